// The composer: builds rows of controls into a container at run time from small
// descriptions (composables), through a fluent interface. Each control is placed at the
// current point, which then moves right by its width; line breaks go back to the start's X
// and down at least by the height of the line's tallest control, so lines never overlap.
#pragma once

#include "Rtl.Controls.h"
#include "XCore.Classes.h"
#include "XCore.Collections.h"

namespace XMorel::VCL::Composer {

class IXComposer;

// A description that creates its control in the composer's container at Point (moving it on).
class IXComposableControlFactory : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E3A9C22, 0x7B4D, 0x4F02, {0x9A, 0x61, 0x2C, 0x8E, 0x31, 0x47, 0xD0, 0x16}};
  virtual Rtl::TControl* Compose(IXComposer* Composer, const QString& SkinName, Rtl::TPoint& Point) = 0;
};

using TXComposableRef = Rtl::TIntf<IXComposableControlFactory>;
using TXComposerRef = Rtl::TIntf<IXComposer>;

// A new composable part of class T made from the arguments, ready for IXComposer::Add.
template <class T, class... Args>
TXComposableRef Composable(Args&&... Arguments) {
  return TXComposableRef(Rtl::New<T>(std::forward<Args>(Arguments)...));
}

class IXComposer : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E3A9C23, 0x7B4D, 0x4F02, {0x9A, 0x61, 0x2C, 0x8E, 0x31, 0x47, 0xD0, 0x17}};
  virtual TXComposerRef Reset() = 0;
  virtual TXComposerRef SetSkinName(const QString& Name) = 0;
  virtual TXComposerRef Add(const TXComposableRef& Composable) = 0;
  virtual TXComposerRef NewLineScaled() = 0;
  virtual TXComposerRef NewLine(int32_t Delta) = 0;
  virtual TXComposerRef NewLine1() = 0;
  virtual TXComposerRef NewLine5() = 0;
  virtual TXComposerRef NewLine8() = 0;
  virtual TXComposerRef NewLine20() = 0;
  virtual TXComposerRef AdjustHeight() = 0;
  virtual Rtl::TControl* GetContainer() = 0;
  virtual bool GetScaled() = 0;
  virtual int32_t GetMaxRight() = 0;
};

// A frame or form that hands out the composer that lays out its text.
class IXComposable : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x5E3A9C24, 0x7B4D, 0x4F02, {0x9A, 0x61, 0x2C, 0x8E, 0x31, 0x47, 0xD0, 0x18}};
  virtual IXComposer* GetComposer() = 0;
};

// A reference-counted composable; descendants create their control in CreateControl.
class TXComposableControl : public XCore::Classes::TXManagedObject, public virtual IXComposableControlFactory {
  RTL_CLASS(TXComposableControl, XCore::Classes::TXManagedObject)
public:
  TXComposableControl() : TXManagedObject(XCore::Classes::cmPlain) {}
  // CreateControl when the composer's container is a windowed control, else no control.
  Rtl::TControl* Compose(IXComposer* Composer, const QString& SkinName, Rtl::TPoint& Point) override;
  virtual Rtl::TControl* CreateControl(IXComposer* Composer, Rtl::TWinControl* Container, Rtl::TPoint& Point,
                                       const QString& SkinName) = 0;
};

class TXComposer : public Rtl::TComponent, public virtual IXComposer {
  RTL_CLASS(TXComposer, Rtl::TComponent)
public:
  explicit TXComposer(Rtl::TComponent* AOwner);
  void Destroy() override;

  // Frees the composed controls and starts again at Point in Container.
  void Start(Rtl::TControl* Container, const Rtl::TPoint& Point, bool Scaled);

  TXComposerRef Reset() override;
  TXComposerRef SetSkinName(const QString& Name) override;
  TXComposerRef Add(const TXComposableRef& Composable) override;
  TXComposerRef NewLineScaled() override;
  TXComposerRef NewLine(int32_t Delta) override;
  TXComposerRef NewLine1() override;
  TXComposerRef NewLine5() override;
  TXComposerRef NewLine8() override;
  TXComposerRef NewLine20() override;
  // Sets the client height of the container's first ancestor (or itself) that is not
  // client-aligned to the current Y, or the bottom of the lowest composed control when that
  // is lower, plus the Top offsets of the client-aligned ones below it.
  TXComposerRef AdjustHeight() override;
  Rtl::TControl* GetContainer() override { return fContainer; }
  bool GetScaled() override { return fScaled; }
  int32_t GetMaxRight() override { return MaxRight(); }

  const Rtl::TPoint& StartPoint() const { return fStartPoint; }
  const Rtl::TPoint& CurrentPoint() const { return fCurrentPoint; }
  // The largest X the current point has reached since Start: the right edge of the widest row.
  int32_t MaxRight() const { return fMaxRight; }
  const QString& SkinName() const { return fSkinName; }
  XCore::Collections::TXComponentList<Rtl::TControl>* Controls() const { return fControls; }

private:
  TXComposerRef Self() { return TXComposerRef(static_cast<IXComposer*>(this)); }
  TXComposerRef LineBreak(int32_t Delta);

  Rtl::TControl* fContainer = nullptr;
  bool fScaled = false;
  QString fSkinName;
  XCore::Collections::TXComponentList<Rtl::TControl>* fControls = nullptr;
  Rtl::TPoint fStartPoint;
  Rtl::TPoint fCurrentPoint;
  int32_t fMaxRight = 0;
  int32_t fLineHeight = 0;  // of the tallest control on the current line
};

}  // namespace XMorel::VCL::Composer

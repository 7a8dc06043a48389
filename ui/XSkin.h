// The older skin model: skin data components that paint one kind of element, skins that
// gather them with their image boxes, the registry of skins by name with its default skin,
// the skin-aware component and control bases, and the broadcast that re-applies skins to
// the open forms.
#pragma once

#include "Rtl.Controls.h"
#include "XControls.h"
#include "XMorel.Skin.Data.h"

#include <QRegion>
#include <optional>

class QPainter;

namespace Rtl {
class TCustomForm;
class TCanvas;
}

namespace XSkin {

using XMorel::Skin::Data::TXPaintState;

// Sent to every form and its controls when the skins changed.
inline constexpr Rtl::UINT XM_SKINCHANGED = Rtl::WM_APP + 100;

RTL_ENUM(TXPaintType, ptWindows, ptSkin, ptImage, ptImageText)

// The control's bounds, one pixel wider and higher, with corners rounded by ScaleByDPI(3).
QRegion RoundedBoundsRegion(Rtl::TControl* Control);

// Paints one kind of element; the classes of the concrete skins override the hooks.
class TXSkinData : public Rtl::TComponent {
  RTL_CLASS(TXSkinData, Rtl::TComponent)
public:
  using TComponent::TComponent;

  TXPaintType PaintType() const { return fPaintType; }
  void SetPaintType(TXPaintType Value) { fPaintType = Value; }

  // The client rectangle of Form within its window, from the window rectangle.
  virtual void NCCalcSize(Rtl::TCustomForm* Form, Rtl::TRect& Rect) {}
  virtual void NCPaint(Rtl::TCustomForm* Form, Rtl::TCanvas* Canvas) {}
  virtual void PaintControl(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState State) {}
  virtual void PaintGlyph(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState State, int32_t ImageIndex,
                          const Rtl::TRect& Rect) {}
  virtual void PaintArea(Rtl::TControl* Control, Rtl::TCanvas* Canvas, XControls::TXHitAreaItem* Area) {}
  virtual void PaintGlyphText(Rtl::TControl* Control, Rtl::TCanvas* Canvas, TXPaintState State, const QString& Text,
                              const Rtl::TRect& Rect) {}
  // The hit-test code of a point in window co-ordinates.
  virtual Rtl::LRESULT NCHitTest(Rtl::TCustomForm* Form, const Rtl::TPoint& Point) { return Rtl::HTCLIENT; }
  // None without MakeRegion; otherwise the control's bounds with rounded corners.
  virtual std::optional<QRegion> GetControlRegion(Rtl::TControl* Control, bool MakeRegion);

private:
  TXPaintType fPaintType = ptSkin;
};

class TXSkinDataList : public XCore::Collections::TXComponentList<TXSkinData> {
public:
  using TXComponentList::TXComponentList;
};

// Skin data and image boxes gathered under a registered name; it owns neither.
class TXSkin : public Rtl::TComponent {
  RTL_CLASS(TXSkin, Rtl::TComponent)
public:
  explicit TXSkin(Rtl::TComponent* AOwner);
  void Destroy() override;

  TXSkinDataList* SkinDatas() const { return fSkinDatas; }
  XControls::TXSkinImagesList* ImagesBoxes() const { return fImagesBoxes; }
  const QString& RegisteredName() const { return fRegisteredName; }
  void SetRegisteredName(const QString& Value) { fRegisteredName = Value; }

  // The first skin data named Name exactly whose class is Class or descends from it.
  TXSkinData* FindSkinData(const QString& Name, Rtl::TClass Class) const;
  // Adds the skin data unless it is listed; answers its index.
  int AddSkinData(TXSkinData* SkinData);

private:
  TXSkinDataList* fSkinDatas;
  XControls::TXSkinImagesList* fImagesBoxes;
  QString fRegisteredName;
};

class TXSkinList : public XCore::Collections::TXComponentList<TXSkin> {
public:
  using TXComponentList::TXComponentList;
};

// The registered skins (not owned) and the default skin "xAppSkin", listed first.
extern TXSkinList* RegisteredSkins;
extern TXSkin* AppSkin;

// The registered skin named Name exactly, else AppSkin.
TXSkin* GetRegisteredSkin(const QString& Name);
// The registered skin named Name exactly; nil when none.
TXSkin* FindRegisteredSkin(const QString& Name);
// Registers Skin under Name.
void RegisterSkin(TXSkin* Skin, const QString& Name);
// A skin registered under the same name leaves the registry (it is not freed); then every
// open form is re-skinned.
void AddRegisteredSkin(TXSkin* Skin);
// Every form of the screen gets XM_SKINCHANGED, then UpdateFormSkins.
void UpdateAllFormSkins();
// A form's or frame's skin components re-apply their skins; its child controls get
// XM_SKINCHANGED, and frames among them, however deep, are updated in the same way.
void UpdateFormSkins(Rtl::TWinControl* Control);

// The hit-test message of a form answered by the skin data for the point relative to the
// form's window.
void FormNCHitTest(TXSkinData* SkinData, Rtl::TCustomForm* Form, Rtl::TMessage& Message);
// The skin data paints the non-client area of Form on the window's painter of the paint in
// progress, clipped to the window less its client area.
void PaintFormNonClient(TXSkinData* SkinData, Rtl::TCustomForm* Form, QPainter* WindowDC);

// The skin data named Name of class Class (or a descendant) in the skin of the skinned
// form that holds Control; nil when that form is not skinned or the skin has none.
TXSkinData* FindFormSkinData(Rtl::TControl* Control, const QString& Name, Rtl::TClass Class);
// The same from the form of the component's first windowed owner.
TXSkinData* FindGlyphGroupSkinData(Rtl::TComponent* GlyphGroup, const QString& Name, Rtl::TClass Class);

// A non-visual component painted by a skin data.
class TXSkinComponent : public Rtl::TComponent {
  RTL_CLASS(TXSkinComponent, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  const QString& SkinDataName() const { return fSkinDataName; }
  void SetSkinDataName(const QString& Value);
  TXSkinData* SkinData() const { return fSkinData; }
  void SetSkinData(TXSkinData* Value);

  virtual void SkinChanged() {}
  virtual void SkinDataChanged() {}

private:
  QString fSkinDataName;
  TXSkinData* fSkinData = nullptr;
};

// A graphic control painted by a skin data.
class TXSkinGraphicControl : public Rtl::TGraphicControl {
  RTL_CLASS(TXSkinGraphicControl, Rtl::TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
  void Dispatch(Rtl::TMessage& Message) override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXSkinData* SkinData() const { return fSkinData; }
  void SetSkinData(TXSkinData* Value);
  bool MouseInControl() const { return fMouseInControl; }

  virtual void SkinChanged() {}

protected:
  void MouseEnter() override;
  void MouseLeave() override;

private:
  TXSkinData* fSkinData = nullptr;
  bool fMouseInControl = false;
};

// A windowed control painted by a skin data.
class TXSkinCustomControl : public Rtl::TCustomControl {
  RTL_CLASS(TXSkinCustomControl, Rtl::TCustomControl)
public:
  using TCustomControl::TCustomControl;
  void Dispatch(Rtl::TMessage& Message) override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  const QString& SkinDataName() const { return fSkinDataName; }
  void SetSkinDataName(const QString& Value);
  TXSkinData* SkinData() const { return fSkinData; }
  void SetSkinData(TXSkinData* Value);

  virtual void SkinChanged() {}

private:
  QString fSkinDataName;
  TXSkinData* fSkinData = nullptr;
};

void InitializeSkin();
void FinalizeSkin();

}  // namespace XSkin

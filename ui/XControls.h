// Hit items of the older controls: a named action (minimise, maximise or close the window,
// start a program, write a mail, open a web page, or a command the owner handles), hit
// areas bound to rectangles with a selection state, their collections with events,
// four-sided borders, the spacer, lists of controls and of skin image boxes, and small
// helpers that move controls and read number edits.
#pragma once

#include "Rtl.Controls.h"
#include "XClasses.h"
#include "XCore.Collections.h"
#include "XEngine.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Skin.Data.h"

namespace XControls {

using XEngine::TXHitType;
using XMorel::Skin::Data::TXPaintState;

class TXHitItem;
class TXHitAreaItem;

using TXHitEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXHitItem* Hit)>;
using TXHandleHitEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXHitItem* Hit, bool& Handled)>;
using TXAreaChangeEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXHitAreaItem* Area, bool& AllowChange)>;
using TXAreaEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXHitAreaItem* Area)>;

// The cursor a hit type shows.
Rtl::TCursor HitCursor(TXHitType Hit);
// The launching hits: an xhtExe hit starts Command with Args through Operation, but only when the
// program made the hit; an xhtMail hit writes a mail to Args; an xhtWeb hit opens the page Args.
// Macros are expanded first. True when Hit is one of them and its target is given.
bool PerformLaunchHit(TXHitType Hit, const QString& Operation, const QString& Command, const QString& Args,
                      bool ProgramMade);

class TXHitItem : public XClasses::TXChangeablePersistentItem {
  RTL_CLASS(TXHitItem, XClasses::TXChangeablePersistentItem)
public:
  using TXChangeablePersistentItem::TXChangeablePersistentItem;
  void Construct() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  // Asks the collection's OnHandleHit, then performs the built-in action of the hit type,
  // then, when neither handled it, the collection's OnHit. True when one of the first two
  // handled it.
  virtual bool Execute();
  // Execute; when that did not handle the hit, Handler decides.
  virtual bool ExecuteWith(const TXHandleHitEvent& Handler);

  TXHitType Hit() const { return fHit; }
  // Also sets the cursor of the hit type.
  void SetHit(TXHitType Value);
  Rtl::TCursor Cursor() const { return fCursor; }
  void SetCursor(Rtl::TCursor Value) { fCursor = Value; }
  const QString& Caption() const { return fCaption; }
  void SetCaption(const QString& Value);
  // The program or document of a program start.
  const QString& Command() const { return fCommand; }
  void SetCommand(const QString& Value) { fCommand = Value; }
  // The parameters of a program start; the address of a mail or web hit.
  const QString& Args() const { return fArgs; }
  void SetArgs(const QString& Value) { fArgs = Value; }
  const QString& Hint() const { return fHint; }
  void SetHint(const QString& Value) { fHint = Value; }

  // Whether the program itself made the item: only then does a program start run. Items
  // read from the program's own form definitions carry the mark; code that builds an item
  // sets it. Never stored, so no file can give it.
  bool ProgramMade() const { return fProgramMade; }
  void SetProgramMade(bool Value) { fProgramMade = Value; }

private:
  bool PerformAction();
  bool SendSystemCommand(Rtl::WPARAM Command);

  TXHitType fHit = XEngine::xhtNone;
  Rtl::TCursor fCursor = 0;
  QString fCaption, fCommand, fArgs, fHint;
  bool fProgramMade = false;
};

class TXHitCollection : public XClasses::TXChangeablePersistentCollection {
  RTL_CLASS(TXHitCollection, XClasses::TXChangeablePersistentCollection)
public:
  explicit TXHitCollection(Rtl::TPersistent* AOwner, Rtl::TClass AItemClass = TXHitItem::StaticClass())
      : TXChangeablePersistentCollection(AOwner, AItemClass) {}
  TXHitItem* GetItem(int Index) const;

  // OnHandleHit with the owner as Sender; its Handled, False without a handler.
  virtual bool DoHandleHit(TXHitItem* Item);
  virtual void DoHit(TXHitItem* Item);

  TXHitEvent OnHit;
  TXHandleHitEvent OnHandleHit;
};

// A hit bound to a rectangle, with a state set (1 or 2 disabled, 4 hot, $10 selected,
// $20 mixed, $40 pressed, $80 focused) and the paint state that follows from it.
class TXHitAreaItem : public TXHitItem {
  RTL_CLASS(TXHitAreaItem, TXHitItem)
public:
  using TXHitItem::TXHitItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  const Rtl::TRect& Area() const { return fArea; }
  void SetArea(const Rtl::TRect& Value) { fArea = Value; }
  // "left,top,right,bottom"; a missing or unreadable field reads as 0.
  QString AreaText() const;
  void SetAreaText(const QString& Value);
  uint8_t State() const { return fState; }
  TXPaintState PaintState() const { return fPaintState; }

  // Sets or clears bit Bit (0 to 7) of the state set; including the selected bit (4)
  // executes the hit and then reports the selection, excluding it reports the
  // deselection. True when the paint state changed.
  bool IncludeState(int Bit);
  bool ExcludeState(int Bit);

private:
  bool SetState(uint8_t Value);

  Rtl::TRect fArea;
  uint8_t fState = 0;
  TXPaintState fPaintState = XMorel::Skin::Data::cstOff;
};

inline constexpr int StateBitSelected = 4;

class TXAreaCollection : public TXHitCollection {
  RTL_CLASS(TXAreaCollection, TXHitCollection)
public:
  explicit TXAreaCollection(Rtl::TPersistent* AOwner, Rtl::TClass AItemClass = TXHitAreaItem::StaticClass())
      : TXHitCollection(AOwner, AItemClass) {}
  TXHitAreaItem* GetItem(int Index) const;

  virtual void DoAreaSelect(TXHitAreaItem* Item, bool& AllowChange);
  virtual void DoAreaDeselect(TXHitAreaItem* Item, bool& AllowChange);
  virtual void DoAreaChanged(TXHitAreaItem* Item);
  virtual void DoAreaSelected(TXHitAreaItem* Item);
  virtual void DoAreaDeselected(TXHitAreaItem* Item);

  TXAreaChangeEvent OnAreaSelect;
  TXAreaChangeEvent OnAreaDeselect;
  TXAreaEvent OnAreaChanged;
  TXAreaEvent OnAreaSelected;
  TXAreaEvent OnAreaDeselected;
};

// An area with its own image (not stored as a property).
class TXHitImageAreaItem : public TXHitAreaItem {
  RTL_CLASS(TXHitImageAreaItem, TXHitAreaItem)
public:
  using TXHitAreaItem::TXHitAreaItem;
  void CreateMembers() override;
  void Destroy() override;
  // The image of another image area is copied; any other source clears it.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  XMedia::Graphics::Containers::TXImageObject* Image() const { return fImage; }

private:
  XMedia::Graphics::Containers::TXImageObject* fImage = nullptr;
};

class TXImageAreaCollection : public TXAreaCollection {
  RTL_CLASS(TXImageAreaCollection, TXAreaCollection)
public:
  explicit TXImageAreaCollection(Rtl::TPersistent* AOwner) : TXAreaCollection(AOwner, TXHitImageAreaItem::StaticClass()) {}
  TXHitImageAreaItem* GetItem(int Index) const;
};

// An image area with nested areas.
class TXHitImageAreasItem : public TXHitImageAreaItem {
  RTL_CLASS(TXHitImageAreasItem, TXHitImageAreaItem)
public:
  using TXHitImageAreaItem::TXHitImageAreaItem;
  void CreateMembers() override;
  void Destroy() override;
  // The areas of another such item are copied; any other source clears them.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  TXImageAreaCollection* Areas() const { return fAreas; }

private:
  TXImageAreaCollection* fAreas = nullptr;
};

// Four border widths.
class TXBorders : public XClasses::TXChangeablePersistent {
  RTL_CLASS(TXBorders, XClasses::TXChangeablePersistent)
public:
  uint16_t Left() const { return fBorders[0]; }
  uint16_t Top() const { return fBorders[1]; }
  uint16_t Right() const { return fBorders[2]; }
  uint16_t Bottom() const { return fBorders[3]; }
  void SetLeft(uint16_t Value) { SetBorder(0, Value); }
  void SetTop(uint16_t Value) { SetBorder(1, Value); }
  void SetRight(uint16_t Value) { SetBorder(2, Value); }
  void SetBottom(uint16_t Value) { SetBorder(3, Value); }
  // 0 left, 1 top, 2 right, 3 bottom; a changed value calls Changed, other indexes do nothing.
  void SetBorder(int Index, uint16_t Value);
  Rtl::TRect InnerRect(int32_t Width, int32_t Height) const;
  void ScaleToScreen();

private:
  std::array<uint16_t, 4> fBorders{};
};

// A gap between controls in a row; Wrap starts a new row after it.
class TXSpacer : public Rtl::TGraphicControl {
  RTL_CLASS(TXSpacer, Rtl::TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
  void Construct() override;
  bool Wrap() const { return fWrap; }
  void SetWrap(bool Value);

private:
  bool fWrap = false;
};

// A box of images that skins find by ImagesName.
class TXSkinImagesBox : public XMedia::Graphics::Containers::TXImagesBox {
  RTL_CLASS(TXSkinImagesBox, XMedia::Graphics::Containers::TXImagesBox)
public:
  using TXImagesBox::TXImagesBox;
  const QString& ImagesName() const { return fImagesName; }
  void SetImagesName(const QString& Value) { fImagesName = Value; }

private:
  QString fImagesName;
};

class TXControlList : public XCore::Collections::TXComponentList<Rtl::TControl> {
public:
  using TXComponentList::TXComponentList;
  Rtl::TControl* GetItems(int Index) const { return GetItem(Index); }
};

class TXSkinImagesList : public XCore::Collections::TXComponentList<TXSkinImagesBox> {
public:
  using TXComponentList::TXComponentList;
  // The first box whose ImagesName is Name exactly; nil when none.
  TXSkinImagesBox* FindByImagesName(const QString& Name) const;
};

void OffsetControl(Rtl::TControl* Control, int32_t DX, int32_t DY);
void GrowControl(Rtl::TControl* Control, int32_t DW, int32_t DH);

// The edit's text as a number (Default when it is none) within Min..Max; the text is
// rewritten when it differs from that number.
int32_t GetEditInt(Rtl::TControl* Edit, int32_t Default, int32_t Min, int32_t Max);
// Writes Round(Value) when the edit's number (Default when none) differs from Value.
void SetEditRounded(Rtl::TControl* Edit, int32_t Default, double Value);
void SetEditProduct(Rtl::TControl* Edit, int32_t Default, double A, double B);

}  // namespace XControls

#include "XControls.h"

#include "Rtl.Forms.h"
#include "Rtl.Math.h"
#include "Rtl.Text.h"
#include "XCore.Registry.h"
#include "XForms.h"
#include "XPlatform.System.h"
#include "XShellUtils.h"
#include "XWinUtils.h"

#include <QStringList>

namespace XControls {

using namespace XEngine;
using XCore::Registry::ExpandMacros;

// ---- Cursors -------------------------------------------------------------------------

Rtl::TCursor HitCursor(TXHitType Hit) {
  static constexpr Rtl::TCursor cursors[] = {
      Rtl::crDefault,    Rtl::crDefault,  XWinUtils::crHMove, XWinUtils::crHPoint, Rtl::crSizeNWSE,
      Rtl::crDefault,    Rtl::crDefault,  Rtl::crDefault,     XWinUtils::crHPoint, XWinUtils::crHPoint,
      Rtl::crSizeWE,     Rtl::crSizeWE,   Rtl::crSizeNS,      Rtl::crSizeNWSE,     Rtl::crSizeNESW,
      Rtl::crSizeNS,     Rtl::crSizeNESW, Rtl::crSizeNWSE,    Rtl::crDefault};
  return size_t(Hit) < std::size(cursors) ? cursors[Hit] : XWinUtils::crHPoint;
}

bool PerformLaunchHit(TXHitType Hit, const QString& Operation, const QString& Command, const QString& Args,
                      bool ProgramMade) {
  switch (Hit) {
    case xhtExe:
      if (Command.isEmpty()) return false;
      // A program start of a hit from outside (a downloaded map, pack or entry) starts nothing.
      if (ProgramMade) XShellUtils::ShellExecuteFile(Operation, ExpandMacros(Command), ExpandMacros(Args), {});
      return true;
    case xhtMail:
      if (Args.isEmpty()) return false;
      XForms::OpenMailTo(ExpandMacros(Args), {}, true);
      return true;
    case xhtWeb:
      if (Args.isEmpty()) return false;
      XForms::OpenURL(ExpandMacros(Args), {}, true);
      return true;
    default: return false;
  }
}

// ---- TXHitItem -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXHitItem,
  .Property("Hit", &TXHitItem::Hit, &TXHitItem::SetHit)
  .Property("Cursor", &TXHitItem::Cursor, &TXHitItem::SetCursor)
  .Property("Caption", &TXHitItem::Caption, &TXHitItem::SetCaption)
  .Property("Command", &TXHitItem::Command, &TXHitItem::SetCommand)
  .Property("Args", &TXHitItem::Args, &TXHitItem::SetArgs)
  .Property("Hint", &TXHitItem::Hint, &TXHitItem::SetHint))

void TXHitItem::Construct() {
  inherited::Construct();
  fProgramMade = Rtl::ReadingOwnDefinition();
}

bool TXHitItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXHitItem*>(Source)) {
    fHit = item->fHit;
    fCursor = item->fCursor;
    fCaption = item->fCaption;
    fCommand = item->fCommand;
    fArgs = item->fArgs;
    fHint = item->fHint;
    fProgramMade = item->fProgramMade;
  }
  return inherited::AssignFrom(Source);
}

void TXHitItem::SetHit(TXHitType Value) {
  fHit = Value;
  fCursor = HitCursor(Value);
}

void TXHitItem::SetCaption(const QString& Value) {
  fCaption = Value;
  Changed();
}

bool TXHitItem::Execute() {
  auto* hits = dynamic_cast<TXHitCollection*>(Collection());
  const bool handled = (hits && hits->DoHandleHit(this)) || PerformAction();
  if (!handled && hits) hits->DoHit(this);
  return handled;
}

bool TXHitItem::ExecuteWith(const TXHandleHitEvent& Handler) {
  if (Execute()) return true;
  bool handled = false;
  if (Handler) Handler(this, this, handled);
  return handled;
}

bool TXHitItem::PerformAction() {
  switch (fHit) {
    case xhtMin: return SendSystemCommand(Rtl::SC_MINIMIZE);
    case xhtMax: return SendSystemCommand(Rtl::SC_MAXIMIZE);
    case xhtClose: return SendSystemCommand(Rtl::SC_CLOSE);
    default: return PerformLaunchHit(fHit, QStringLiteral("open"), fCommand, fArgs, fProgramMade);
  }
}

bool TXHitItem::SendSystemCommand(Rtl::WPARAM Command) {
  auto* control = Collection() ? dynamic_cast<Rtl::TControl*>(Collection()->GetOwner()) : nullptr;
  Rtl::TCustomForm* form = control ? XWinUtils::GetParentFormOf(control) : nullptr;
  if (!form) return false;
  form->Perform(Rtl::WM_SYSCOMMAND, Command, 0);
  return true;
}

// ---- TXHitCollection -----------------------------------------------------------------

RTL_CLASS_IMPL(TXHitCollection,
  .Property("OnChanged", &TXHitCollection::OnChange)
  .Property("OnHit", &TXHitCollection::OnHit)
  .Property("OnHandleHit", &TXHitCollection::OnHandleHit))

TXHitItem* TXHitCollection::GetItem(int Index) const { return dynamic_cast<TXHitItem*>(inherited::GetItem(Index)); }

bool TXHitCollection::DoHandleHit(TXHitItem* Item) {
  bool handled = false;
  if (OnHandleHit) OnHandleHit(GetOwner(), Item, handled);
  return handled;
}

void TXHitCollection::DoHit(TXHitItem* Item) {
  if (OnHit) OnHit(GetOwner(), Item);
}

// ---- TXHitAreaItem -------------------------------------------------------------------

RTL_CLASS_IMPL(TXHitAreaItem,
  .Property("Area", &TXHitAreaItem::AreaText, &TXHitAreaItem::SetAreaText))

bool TXHitAreaItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXHitAreaItem*>(Source)) {
    fPaintState = item->fPaintState;
    fState = item->fState;
    fArea = item->fArea;
  }
  return inherited::AssignFrom(Source);
}

QString TXHitAreaItem::AreaText() const {
  return QStringLiteral("%1,%2,%3,%4").arg(fArea.Left).arg(fArea.Top).arg(fArea.Right).arg(fArea.Bottom);
}

void TXHitAreaItem::SetAreaText(const QString& Value) {
  const QStringList fields = Value.split(u',');
  const auto field = [&](int Index) { return Index < fields.size() ? fields[Index].trimmed().toInt() : 0; };
  fArea = Rtl::Rect(field(0), field(1), field(2), field(3));
}

bool TXHitAreaItem::SetState(uint8_t Value) {
  const TXPaintState previous = fPaintState;
  fState = Value;
  fPaintState = XMorel::Skin::Data::GetPaintState(fState);
  return fPaintState != previous;
}

bool TXHitAreaItem::IncludeState(int Bit) {
  const bool changed = SetState(Bit >= 0 && Bit < 8 ? uint8_t(fState | (1u << Bit)) : fState);
  if (Bit == StateBitSelected) {
    Execute();
    if (auto* areas = dynamic_cast<TXAreaCollection*>(Collection())) areas->DoAreaSelected(this);
  }
  return changed;
}

bool TXHitAreaItem::ExcludeState(int Bit) {
  const bool changed = SetState(Bit >= 0 && Bit < 8 ? uint8_t(fState & ~(1u << Bit)) : fState);
  if (Bit == StateBitSelected)
    if (auto* areas = dynamic_cast<TXAreaCollection*>(Collection())) areas->DoAreaDeselected(this);
  return changed;
}

// ---- TXAreaCollection ----------------------------------------------------------------

RTL_CLASS_IMPL(TXAreaCollection,
  .Property("OnAreaSelect", &TXAreaCollection::OnAreaSelect)
  .Property("OnAreaDeselect", &TXAreaCollection::OnAreaDeselect)
  .Property("OnAreaChanged", &TXAreaCollection::OnAreaChanged)
  .Property("OnAreaSelected", &TXAreaCollection::OnAreaSelected)
  .Property("OnAreaDeselected", &TXAreaCollection::OnAreaDeselected))

TXHitAreaItem* TXAreaCollection::GetItem(int Index) const {
  return dynamic_cast<TXHitAreaItem*>(TXHitCollection::GetItem(Index));
}

void TXAreaCollection::DoAreaSelect(TXHitAreaItem* Item, bool& AllowChange) {
  if (OnAreaSelect) OnAreaSelect(GetOwner(), Item, AllowChange);
}

void TXAreaCollection::DoAreaDeselect(TXHitAreaItem* Item, bool& AllowChange) {
  if (OnAreaDeselect) OnAreaDeselect(GetOwner(), Item, AllowChange);
}

void TXAreaCollection::DoAreaChanged(TXHitAreaItem* Item) {
  if (OnAreaChanged) OnAreaChanged(GetOwner(), Item);
}

void TXAreaCollection::DoAreaSelected(TXHitAreaItem* Item) {
  if (OnAreaSelected) OnAreaSelected(GetOwner(), Item);
}

void TXAreaCollection::DoAreaDeselected(TXHitAreaItem* Item) {
  if (OnAreaDeselected) OnAreaDeselected(GetOwner(), Item);
}

// ---- Image areas ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXHitImageAreaItem)

void TXHitImageAreaItem::CreateMembers() {
  inherited::CreateMembers();
  fImage = Rtl::New<XMedia::Graphics::Containers::TXImageObject>();
}

void TXHitImageAreaItem::Destroy() {
  Rtl::FreeAndNil(fImage);
  inherited::Destroy();
}

bool TXHitImageAreaItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXHitImageAreaItem*>(Source)) fImage->Assign(item->fImage);
  else fImage->Clear();
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXImageAreaCollection)

TXHitImageAreaItem* TXImageAreaCollection::GetItem(int Index) const {
  return dynamic_cast<TXHitImageAreaItem*>(TXAreaCollection::GetItem(Index));
}

RTL_CLASS_IMPL(TXHitImageAreasItem)

void TXHitImageAreasItem::CreateMembers() {
  inherited::CreateMembers();
  fAreas = Rtl::New<TXImageAreaCollection>(this);
}

void TXHitImageAreasItem::Destroy() {
  Rtl::FreeAndNil(fAreas);
  inherited::Destroy();
}

bool TXHitImageAreasItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXHitImageAreasItem*>(Source)) fAreas->Assign(item->fAreas);
  else fAreas->Clear();
  return inherited::AssignFrom(Source);
}

// ---- TXBorders -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXBorders,
  .Property("Left", &TXBorders::Left, &TXBorders::SetLeft).Default(0)
  .Property("Top", &TXBorders::Top, &TXBorders::SetTop).Default(0)
  .Property("Right", &TXBorders::Right, &TXBorders::SetRight).Default(0)
  .Property("Bottom", &TXBorders::Bottom, &TXBorders::SetBottom).Default(0))

void TXBorders::SetBorder(int Index, uint16_t Value) {
  if (Index < 0 || Index >= int(fBorders.size()) || fBorders[size_t(Index)] == Value) return;
  fBorders[size_t(Index)] = Value;
  Changed();
}

Rtl::TRect TXBorders::InnerRect(int32_t Width, int32_t Height) const {
  return Rtl::Rect(Left(), Top(), Width - Right(), Height - Bottom());
}

void TXBorders::ScaleToScreen() {
  for (uint16_t& border : fBorders) border = uint16_t(XPlatform::System::ScaleByDPI(border));
}

// ---- TXSpacer ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXSpacer,
  .Property("Wrap", &TXSpacer::Wrap, &TXSpacer::SetWrap).Default(false))

void TXSpacer::Construct() {
  inherited::Construct();
  SetBounds(Left(), Top(), 8, 23);
}

void TXSpacer::SetWrap(bool Value) {
  if (fWrap == Value) return;
  fWrap = Value;
  if (Parent()) Parent()->Realign();
}

// ---- Lists ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXSkinImagesBox,
  .Property("ImagesName", &TXSkinImagesBox::ImagesName, &TXSkinImagesBox::SetImagesName))

TXSkinImagesBox* TXSkinImagesList::FindByImagesName(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (TXSkinImagesBox* box = GetItem(i); box && box->ImagesName() == Name) return box;
  return nullptr;
}

// ---- Control helpers -----------------------------------------------------------------

void OffsetControl(Rtl::TControl* Control, int32_t DX, int32_t DY) {
  Control->SetBounds(Control->Left() + DX, Control->Top() + DY, Control->Width(), Control->Height());
}

void GrowControl(Rtl::TControl* Control, int32_t DW, int32_t DH) {
  Control->SetBounds(Control->Left(), Control->Top(), Control->Width() + DW, Control->Height() + DH);
}

namespace {

int32_t EditNumber(Rtl::TControl* Edit, int32_t Default) { return Rtl::StrToIntDef(Edit->Text(), Default); }

void SetEditNumber(Rtl::TControl* Edit, int32_t Default, double Value) {
  if (EditNumber(Edit, Default) != Value) Edit->SetText(QString::number(Rtl::Round(Value)));
}

}  // namespace

int32_t GetEditInt(Rtl::TControl* Edit, int32_t Default, int32_t Min, int32_t Max) {
  const int32_t value = std::max(std::min(EditNumber(Edit, Default), Max), Min);
  const QString text = QString::number(value);
  if (Edit->Text() != text) Edit->SetText(text);
  return value;
}

void SetEditRounded(Rtl::TControl* Edit, int32_t Default, double Value) { SetEditNumber(Edit, Default, Value); }

void SetEditProduct(Rtl::TControl* Edit, int32_t Default, double A, double B) { SetEditNumber(Edit, Default, A * B); }

}  // namespace XControls

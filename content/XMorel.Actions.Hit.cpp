#include "XMorel.Actions.Hit.h"

#include "Rtl.Forms.h"
#include "XControls.h"

namespace XMorel::Actions::Hit {

using namespace XEngine;

RTL_CLASS_IMPL(TXHitItem,
  .Property("Name", &TXHitItem::GetDisplayName, &TXHitItem::SetDisplayName)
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

void TXHitItem::Clear() {
  inherited::Clear();
  fHit = xhtNone;
  fCursor = 0;
  fCaption.clear();
  fCommand.clear();
  fArgs.clear();
  fHint.clear();
}

bool TXHitItem::IsEmpty() {
  return fHit == xhtNone && fCursor == 0 && fCaption.isEmpty() && fCommand.isEmpty() && fArgs.isEmpty() &&
         fHint.isEmpty();
}

void TXHitItem::SetHit(TXHitType Value) {
  fHit = Value;
  fCursor = XControls::HitCursor(Value);
}

bool TXHitItem::Execute() {
  auto* hits = dynamic_cast<IXHitCollection*>(Collection());
  const bool handled = (hits && hits->DoHandleHit(this)) || PerformAction();
  if (!handled && hits) hits->DoHit(this);
  return handled;
}

bool TXHitItem::ExecuteOr(const TXHitFallback& Fallback) {
  if (Execute()) return true;
  return Fallback && Fallback(this);
}

bool TXHitItem::PerformAction() {
  return XControls::PerformLaunchHit(fHit, {}, fCommand, fArgs, fProgramMade);
}

}  // namespace XMorel::Actions::Hit

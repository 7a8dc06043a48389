#include "XMorel.Actions.Hit.h"

#include "Rtl.Forms.h"
#include "XControls.h"
#include "XCore.Registry.h"
#include "XForms.h"
#include "XShellUtils.h"

namespace XMorel::Actions::Hit {

using namespace XEngine;
using XCore::Registry::ExpandMacros;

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
  switch (fHit) {
    case xhtExe:
      if (fCommand.isEmpty()) return false;
      // A program start of an action from outside (a downloaded entry or map) starts nothing.
      if (fProgramMade) XShellUtils::ShellExecuteFile({}, ExpandMacros(fCommand), ExpandMacros(fArgs), {});
      return true;
    case xhtMail:
      if (fArgs.isEmpty()) return false;
      XForms::OpenMailTo(ExpandMacros(fArgs), {}, true);
      return true;
    case xhtWeb:
      if (fArgs.isEmpty()) return false;
      XForms::OpenURL(ExpandMacros(fArgs), {}, true);
      return true;
    default:
      return false;
  }
}

}  // namespace XMorel::Actions::Hit

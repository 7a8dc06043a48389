#include "XEngine.RichEdit.h"

namespace XEngine {

using XMorel::VCL::RichEdit::TXRichEdit;

void TXRichEditEventNotifier::Destroy() {
  SetRichEdit(nullptr);
  inherited::Destroy();
}

void TXRichEditEventNotifier::Unhook() {
  if (!fRichEdit) return;
  fRichEdit->OnChange = Rtl::TNotifyEvent();
  fRichEdit->OnSelectionChange = Rtl::TNotifyEvent();
  fRichEdit->RemoveFreeNotification(this);
}

void TXRichEditEventNotifier::SetRichEdit(TXRichEdit* Value) {
  Unhook();
  fRichEdit = Value;
  if (!fRichEdit) return;
  fRichEdit->FreeNotification(this);
  fRichEdit->OnChange = Rtl::TNotifyEvent(this, &TXRichEditEventNotifier::RichEditChange);
  fRichEdit->OnSelectionChange = Rtl::TNotifyEvent(this, &TXRichEditEventNotifier::RichEditSelectionChange);
}

void TXRichEditEventNotifier::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fRichEdit) fRichEdit = nullptr;
}

void TXRichEditEventNotifier::RichEditChange(Rtl::TObject*) { NotifyEvent(fRichEdit, ChangeKind); }

void TXRichEditEventNotifier::RichEditSelectionChange(Rtl::TObject*) { NotifyEvent(fRichEdit, SelectionChangeKind); }

void InitializeRichEditNotifier() { Rtl::RegisterClasses({TXRichEditEventNotifier::StaticClass()}); }

void FinalizeRichEditNotifier() { Rtl::UnRegisterClasses({TXRichEditEventNotifier::StaticClass()}); }

RTL_CLASS_IMPL(TXRichEditEventNotifier,
  .Property("RichEdit", &TXRichEditEventNotifier::RichEdit, &TXRichEditEventNotifier::SetRichEdit))

}  // namespace XEngine

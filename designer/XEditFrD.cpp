#include "XEditFrD.h"

#include "XCommandFr.h"

#include "Rtl.GroupBoxes.h"
#include "Rtl.StdCtrls.h"

namespace XEditFrD {

// ---- TXEditFre -----------------------------------------------------------------------

Rtl::TGroupBox* TXEditFre::EditGroupBox() const {
  return dynamic_cast<Rtl::TGroupBox*>(FindComponent(QStringLiteral("EditGroupBox")));
}

Rtl::TEdit* TXEditFre::Edit() const { return dynamic_cast<Rtl::TEdit*>(FindComponent(QStringLiteral("Edit"))); }

// ---- TXEditDialog --------------------------------------------------------------------

bool TXEditDialog::IsAcceptable(const QString& Text) {
  return std::any_of(Text.begin(), Text.end(), [](QChar C) { return C.unicode() > u' '; });
}

void TXEditDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXEditFre::StaticClass();
  fCommandFrameClass = XCommandFr::TXCmdOKCancel::StaticClass();
}

void TXEditDialog::UpdateForm() {
  inherited::UpdateForm();
  TXEditFre* frame = EditFrame();
  if (!frame || !frame->Edit()) return;
  if (frame->EditGroupBox()) frame->EditGroupBox()->SetCaption(EditCaption);
  frame->Edit()->SetText(EditText);
  frame->Edit()->OnChange = Rtl::TNotifyEvent(this, &TXEditDialog::CheckText);
  CheckText(frame->Edit());
}

void TXEditDialog::CheckText(Rtl::TObject*) {
  TXEditFre* frame = EditFrame();
  if (!frame || !frame->Edit() || !CommandFrame()) return;
  CommandFrame()->Perform(XCommandFr::XM_CMDENABLE, 1, IsAcceptable(frame->Edit()->Text()) ? 1 : 0);
}

void TXEditDialog::UpdateData() {
  inherited::UpdateData();
  TXEditFre* frame = EditFrame();
  if (ModalResult() == 1 && frame && frame->Edit()) EditText = frame->Edit()->Text();
}

// ---- Registration --------------------------------------------------------------------

void InitializeEditFrD() { Rtl::RegisterClasses({TXEditFre::StaticClass(), TXEditDialog::StaticClass()}); }
void FinalizeEditFrD() { Rtl::UnRegisterClasses({TXEditFre::StaticClass(), TXEditDialog::StaticClass()}); }

RTL_CLASS_IMPL(TXEditFre)
RTL_CLASS_IMPL(TXEditDialog,
  .Property("EditCaption", &TXEditDialog::EditCaption)
  .Property("EditText", &TXEditDialog::EditText))

}  // namespace XEditFrD

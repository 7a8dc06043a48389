#include "XVQNoteEditorFrD.h"

#include "XCommandFr.h"
#include "XEditorFrD.h"
#include "XMorel.VCL.RichEdit.h"
#include "XVData.Classes.h"

namespace XVQNoteEditorFrD {

namespace {
constexpr uint32_t QuickNoteCaption = 0x30092;
}

void TXVQNoteEditorFre::SetGear(XVDataD::TXVTreeGear* Value) {
  inherited::SetGear(Value);
  if (!Value) return;
  SetSkinData(QStringLiteral("GlyphGroup"));
  if (XVData::Classes::TXVCalendars* calendars = Value->Calendars())
    Value->SelectObject(calendars->QuickNotes()->GetDefaultNote());
}

void TXVQuickNoteDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXVQNoteEditorFre::StaticClass();
  fCommandFrameClass = XCommandFr::TXCmdClose::StaticClass();
  XStyle()->SetBorderStyle(Rtl::bsSizeable);
}

void TXVQuickNoteDialog::UpdateLanguage() {
  SetCaption(XVDataD::LgText(QuickNoteCaption, "Quick Note"));
  inherited::UpdateLanguage();
}

// The note opens with the focus in its text, so that typing writes the note.
void TXVQuickNoteDialog::UpdateForm() {
  inherited::UpdateForm();
  auto* frame = dynamic_cast<TXVQNoteEditorFre*>(ContentFrame());
  if (!frame) return;
  frame->SetGear(DataGear());
  frame->EditorFrame()->Editor()->SetFocus();
}

void TXVQuickNoteDialog::UpdateData() {
  DataGear()->CommitCurrent();
  inherited::UpdateData();
}

void InitializeQNoteEditorFr() {
  Rtl::RegisterClasses({TXVQNoteEditorFre::StaticClass(), TXVQuickNoteDialog::StaticClass()});
}

void FinalizeQNoteEditorFr() {
  Rtl::UnRegisterClasses({TXVQNoteEditorFre::StaticClass(), TXVQuickNoteDialog::StaticClass()});
}

RTL_CLASS_IMPL(TXVQNoteEditorFre)
RTL_CLASS_IMPL(TXVQuickNoteDialog)

}  // namespace XVQNoteEditorFrD

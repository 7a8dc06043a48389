// The quick-note dialog: the editor of the one default quick note.
#pragma once

#include "XVCustomEditorFr.h"
#include "XVDataD.h"

namespace XVQNoteEditorFrD {

class TXVQNoteEditorFre : public XVCustomEditorFr::TXVCustomEditorFre {
  RTL_CLASS(TXVQNoteEditorFre, XVCustomEditorFr::TXVCustomEditorFre)
public:
  using TXVCustomEditorFre::TXVCustomEditorFre;
  // Binds as every editor does, then selects the default note.
  void SetGear(XVDataD::TXVTreeGear* Value) override;
};

class TXVQuickNoteDialog : public XVDataD::TXCustomVCalendarsDialog {
  RTL_CLASS(TXVQuickNoteDialog, XVDataD::TXCustomVCalendarsDialog)
public:
  using TXCustomVCalendarsDialog::TXCustomVCalendarsDialog;
  void UpdateLanguage() override;

protected:
  void InitDialog() override;
  void UpdateForm() override;
  void UpdateData() override;
};

void InitializeQNoteEditorFr();
void FinalizeQNoteEditorFr();

}  // namespace XVQNoteEditorFrD

// The journal's editor frame.
#pragma once

#include "XVCustomEditorFr.h"

namespace XVJournalEditorFrD {

class TXVJournalEditorFre : public XVCustomEditorFr::TXVCustomEditorFre {
  RTL_CLASS(TXVJournalEditorFre, XVCustomEditorFr::TXVCustomEditorFre)
public:
  using TXVCustomEditorFre::TXVCustomEditorFre;
};

void InitializeJournalEditorFr();
void FinalizeJournalEditorFr();

}  // namespace XVJournalEditorFrD

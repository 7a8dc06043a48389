#include "XVJournalEditorFrD.h"

namespace XVJournalEditorFrD {

RTL_CLASS_IMPL(TXVJournalEditorFre)

void InitializeJournalEditorFr() { Rtl::RegisterClasses({TXVJournalEditorFre::StaticClass()}); }
void FinalizeJournalEditorFr() { Rtl::UnRegisterClasses({TXVJournalEditorFre::StaticClass()}); }

}  // namespace XVJournalEditorFrD

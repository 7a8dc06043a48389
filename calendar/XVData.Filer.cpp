#include "XVData.Filer.h"

#include "XVData.Classes.h"

namespace XVData::Filer {

QString ReadHeaderClassName(const QString& FileName) { return {}; }

void InitializeFiler() {}
void FinalizeFiler() {}

}  // namespace XVData::Filer

namespace XVData::Classes {
Rtl::TClass TXCustomVDataObject::GetFilerClass() const { return nullptr; }
Rtl::TClass TXVQuickNoteObject::GetFilerClass() const { return nullptr; }
Rtl::TClass TXVJournalObject::GetFilerClass() const { return nullptr; }
Rtl::TClass TXVEventObject::GetFilerClass() const { return nullptr; }
Rtl::TClass TXVHolidayObject::GetFilerClass() const { return nullptr; }
Rtl::TClass TXVTabObject::GetFilerClass() const { return nullptr; }
Rtl::TClass TXVNotebookObject::GetFilerClass() const { return nullptr; }
Rtl::TClass TXVVolumeObject::GetFilerClass() const { return nullptr; }
void TXCustomVDataObject::WriteHeader() {}
}  // namespace XVData::Classes

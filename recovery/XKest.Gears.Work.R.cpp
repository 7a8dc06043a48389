#include "XKest.Gears.Work.R.h"

#include "XCore.App.h"
#include "XCore.IO.Classes.h"
#include "XCore.Registry.h"
#include "XCore.Streams.Recovery.h"
#include "XKest.Classes.h"

#include <cerrno>
#include <cmath>
#include <limits>

namespace XKest::Gears::Work::R {

using namespace XCore::Errors;

namespace {

constexpr int32_t OpenFailed = 4;

// The item's name as a file name: a control character or a folder delimiter becomes "_".
QString RestoredName(const QString& Name) {
  QString name = Name;
  for (QChar& c : name)
    if (c.category() == QChar::Other_Control || c == u'/') c = u'_';
  return name;
}

// Writes the item into a new file of its name in Folder, or Name1.ext, Name2.ext ... when
// that name is taken (also by a link, which is never followed); answers success.
bool RestoreItem(const QString& Folder, const Classes::TXKestFileItem* Item, Rtl::TStream* Stream) {
  const QString name = Folder + RestoredName(Item->Name);
  for (int32_t n = 0; n < std::numeric_limits<int32_t>::max(); ++n) {
    if (Item->Blocks().SaveToFile(Stream, XCore::Registry::NumberedFileName(name, n))) return true;
    if (ErrorCode() != OpenFailed || ErrorGetData().SubCode != EEXIST) return false;
  }
  return false;
}

}  // namespace

void RestoreFiles(const QString& Folder, Classes::TXKestFileCollection* Items, Rtl::TStream* Stream,
                  const TXWorkerRef& Worker) {
  XCore::Registry::ForceFolder(Folder);
  Rtl::TIntf<XCore::Workers::IXProgress> progress;
  Worker->GetProgress(progress);
  // The first file that could not be written decides how the restore ends, whatever the
  // files after it do.
  TXErrorData failure;
  const int count = Items->Count();
  for (int index = 0; index < count; ++index) {
    if (XCore::App::BVCoreApp()->Terminating() || Worker->GetTerminated()) break;
    const Classes::TXKestFileItem* item = Items->GetItem(index);
    if (item->Checked && !RestoreItem(Folder, item, Stream) && !EndsAsSuccess(ErrorCode()) && !failure.Code)
      failure = ErrorGetData();
    progress->SetPermille(int32_t(std::nearbyint(double(index + 1) / count * 1000.0)));
  }
  if (failure.Code) ErrorSet(failure.Code, failure.SubCode, failure.Text, 0);
}

RTL_CLASS_IMPL(TXKestRestoreFilesThread)

void TXKestRestoreFilesThread::Work() {
  Name = QStringLiteral("Restore");
  Worker()->SetName(Name);
  ResetWork();
  try {
    if (OpenSource()) RestoreFiles(RestoreFolder, Data()->Items, Data()->Source->Stream(), Worker());
  } catch (...) {
  }
  EndWorkerAsScan(ErrorGetData());
}

RTL_CLASS_IMPL(TXKestDiskRestoreFilesWorkCommand)

TXCustomKestThread* TXKestDiskRestoreFilesWorkCommand::CreateThread() {
  auto* thread = Rtl::New<TXKestRestoreFilesThread>(Gear, Gear->Worker(), Gear->Data());
  thread->DrivePath = Path;
  thread->Size = Size;
  thread->RestoreFolder = RestoreFolder;
  return thread;
}

RTL_CLASS_IMPL(TXKestDiskImageRestoreFilesWorkCommand)

TXCustomKestThread* TXKestDiskImageRestoreFilesWorkCommand::CreateThread() {
  auto* thread = Rtl::New<TXKestRestoreFilesThread>(Gear, Gear->Worker(), Gear->Data());
  thread->RestoreFolder = RestoreFolder;
  return thread;
}

}  // namespace XKest::Gears::Work::R

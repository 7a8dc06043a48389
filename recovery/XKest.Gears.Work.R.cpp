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

}  // namespace

// ---- TXRestoreTargets ----------------------------------------------------------------

TXRestoreTargets::TXRestoreTargets(const QString& Folder) : fFolder(Folder) {}

bool TXRestoreTargets::Write(const Classes::TXKestFileItem* Item, Rtl::TStream* Stream) {
  const QString name = fFolder + RestoredName(Item->Name);
  int32_t& next = fNext[name];
  for (; next < std::numeric_limits<int32_t>::max(); ++next) {
    ++fAttempts;
    if (Item->Blocks().SaveToFile(Stream, XCore::Registry::NumberedFileName(name, next))) {
      ++next;
      return true;
    }
    if (ErrorCode() != OpenFailed || ErrorGetData().SubCode != EEXIST) return false;
  }
  return false;
}

// ---- RestoreFiles --------------------------------------------------------------------

bool RestoreFiles(const QString& Folder, Classes::TXKestFileCollection* Items, Rtl::TStream* Stream,
                  const TXWorkerRef& Worker) {
  XCore::Registry::ForceFolder(Folder);
  Rtl::TIntf<XCore::Workers::IXProgress> progress;
  Worker->GetProgress(progress);
  TXRestoreTargets targets(Folder);
  // The first file that could not be written decides how the restore ends, whatever the
  // files after it do; a file that could not be read does so only when none was restored.
  TXErrorData failure, readFailure;
  int restored = 0;
  const int count = Items->Count();
  for (int index = 0; index < count; ++index) {
    if (XCore::App::BVCoreApp()->Terminating() || Worker->GetTerminated()) break;
    const Classes::TXKestFileItem* item = Items->GetItem(index);
    if (item->Checked && targets.Write(item, Stream)) {
      ++restored;
    } else if (item->Checked) {
      TXErrorData& first = EndsAsSuccess(ErrorCode()) ? readFailure : failure;
      if (!first.Code) first = ErrorGetData();
    }
    progress->SetPermille(int32_t(std::nearbyint(double(index + 1) / count * 1000.0)));
  }
  const bool readNothing = restored == 0 && readFailure.Code != 0;
  if (!failure.Code && readNothing) failure = readFailure;
  if (failure.Code) ErrorSet(failure.Code, failure.SubCode, failure.Text, 0);
  return !readNothing;
}

RTL_CLASS_IMPL(TXKestRestoreFilesThread)

void TXKestRestoreFilesThread::Work() {
  Name = QStringLiteral("Restore");
  Worker()->SetName(Name);
  ResetWork();
  bool readSomething = true;
  try {
    if (OpenSource()) readSomething = RestoreFiles(RestoreFolder, Data()->Items, Data()->Source->Stream(), Worker());
  } catch (...) {
  }
  // A restore that could read none of its files is no success, whatever the code.
  if (readSomething) EndWorkerAsScan(ErrorGetData());
  else EndWorker(ErrorGetData());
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

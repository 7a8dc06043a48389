#include "XKest.Gears.Work.R.h"

#include "XCore.App.h"
#include "XCore.IO.Classes.h"
#include "XCore.Registry.h"
#include "XCore.Streams.Recovery.h"
#include "XKest.Classes.h"

#include <cmath>

namespace XKest::Gears::Work::R {

using namespace XCore::Errors;

void RestoreFiles(const QString& Folder, Classes::TXKestFileCollection* Items, Rtl::TStream* Stream,
                  const TXWorkerRef& Worker) {
  XCore::Registry::ForceFolder(Folder);
  Rtl::TIntf<XCore::Workers::IXProgress> progress;
  Worker->GetProgress(progress);
  const int count = Items->Count();
  for (int index = 0; index < count; ++index) {
    if (XCore::App::BVCoreApp()->Terminating() || Worker->GetTerminated()) return;
    const Classes::TXKestFileItem* item = Items->GetItem(index);
    if (item->Checked) {
      const QString target = XCore::Registry::UniqueFileName(Folder + item->Name);
      if (!target.isEmpty()) item->Blocks().SaveToFile(Stream, target);
    }
    progress->SetPermille(int32_t(std::nearbyint(double(index + 1) / count * 1000.0)));
  }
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

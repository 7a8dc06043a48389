// The restore: copies the checked found files out of the scanned medium into a folder,
// each under a name that no file there has yet.
#pragma once

#include "XKest.Gears.Work.h"

namespace XKest::Gears::Work::R {

// Writes each checked item's extents from Stream into Folder + its name (made unique), in
// collection order, and sets the progress after each item, checked or not. Stops when the
// application terminates or the worker ends.
void RestoreFiles(const QString& Folder, Classes::TXKestFileCollection* Items, Rtl::TStream* Stream,
                  const TXWorkerRef& Worker);

class TXKestRestoreFilesThread : public TXCustomKestThread {
  RTL_CLASS(TXKestRestoreFilesThread, TXCustomKestThread)
public:
  using TXCustomKestThread::TXCustomKestThread;
  QString RestoreFolder;  // with its trailing delimiter

protected:
  void Work() override;
};

// Restores from the drive, opened anew.
class TXKestDiskRestoreFilesWorkCommand : public TXKestWorkCommand {
  RTL_CLASS(TXKestDiskRestoreFilesWorkCommand, TXKestWorkCommand)
public:
  TXKestDiskRestoreFilesWorkCommand(TXKestWorkerGear* Gear, const QString& Path, int64_t Size, const QString& Folder)
      : TXKestWorkCommand(Gear, Path, Size), RestoreFolder(Folder) {}
  TXCustomKestThread* CreateThread() override;
  QString RestoreFolder;
};

// Restores from the card image the scan left open.
class TXKestDiskImageRestoreFilesWorkCommand : public TXKestWorkCommand {
  RTL_CLASS(TXKestDiskImageRestoreFilesWorkCommand, TXKestWorkCommand)
public:
  TXKestDiskImageRestoreFilesWorkCommand(TXKestWorkerGear* Gear, const QString& Folder)
      : TXKestWorkCommand(Gear, QString(), 0), RestoreFolder(Folder) {}
  TXCustomKestThread* CreateThread() override;
  QString RestoreFolder;
};

}  // namespace XKest::Gears::Work::R

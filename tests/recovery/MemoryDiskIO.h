// A card image held in memory, served through the same buffered stream as image files.
#pragma once

#include "Rtl.Streams.h"
#include "XCore.IO.Classes.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Workers.Recovery.h"
#include "XKest.Gears.Work.F.h"

class TMemoryDiskIO : public XCore::IO::Classes::TXCustomDiskIO {
  RTL_CLASS(TMemoryDiskIO, XCore::IO::Classes::TXCustomDiskIO)
public:
  TMemoryDiskIO(const QByteArray& Bytes) : TXCustomDiskIO(nullptr), fBytes(Bytes) {}

protected:
  void DoOpen() override {
    Info.Clear();
    Info.TotalSpace = Info.DiskSize = fBytes.size();
    SetStream(Rtl::New<XCore::Streams::TXCustomBufStream>(Rtl::New<Rtl::TBytesStream>(fBytes),
                                                          XCore::IO::Classes::SourceBufferSize, XCore::Streams::soOwned));
  }

private:
  QByteArray fBytes;
};

inline ::Rtl::TClass TMemoryDiskIO::StaticClass() {
  static const ::Rtl::TClassInfo info = ::Rtl::TClassBuilder<TMemoryDiskIO>("TMemoryDiskIO");
  return &info;
}

// The whole walk over a medium: file system, entries, lost folders. Answers whether the
// file system was read.
inline bool WalkMedium(const QByteArray& Bytes) {
  Rtl::TOwned<TMemoryDiskIO> source(Rtl::New<TMemoryDiskIO>(Bytes));
  source->Open("memory", XCore::Streams::ioRead);
  Rtl::TOwned<XKest::Gears::Work::F::TXKestDisk> disk(Rtl::New<XKest::Gears::Work::F::TXKestDisk>());
  if (!disk->ReadFileSystem(source.get())) return false;
  Rtl::TIntf<XCore::Workers::IXWorker> worker(Rtl::New<XCore::Workers::TXWorker>());
  XCore::Intervals::TXBlocks used;
  disk->ScanEntries(used, worker);
  disk->ScanLostFolders(worker);
  return true;
}

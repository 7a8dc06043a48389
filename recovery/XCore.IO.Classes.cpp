#include "XCore.IO.Classes.h"

#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Workers.h"

namespace XCore::IO::Classes {

using namespace XCore::Streams;

// ---- TXStreamIO ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXStreamIO, .Implements<IXStreamIO>())

void TXStreamIO::Destroy() { Rtl::FreeAndNil(fStream); inherited::Destroy(); }

bool TXStreamIO::Open(const QString& Path, uint32_t Mode) {
  fPath = Path;
  fMode = Mode;
  bool opened = false;
  try {
    Close();
    DoOpen();
    opened = true;
  } catch (...) {
  }
  if (!opened) Close();
  return opened;
}

bool TXStreamIO::Reopen() {
  bool reopened = false;
  try {
    reopened = DoReopen();
  } catch (...) {
  }
  if (!reopened) Close();
  return reopened;
}

void TXStreamIO::Close() {
  try {
    DoClose();
  } catch (...) {
  }
}

void TXStreamIO::DoClose() { Rtl::FreeAndNil(fStream); }

bool TXStreamIO::CopyTo(Rtl::TStream* Target) {
  if (!fStream) return false;
  try {
    if (fStream->Size() > 0) {
      fStream->SetPosition(0);
      Target->CopyFrom(fStream, fStream->Size());
    }
    return true;
  } catch (...) {
    return false;
  }
}

bool TXStreamIO::SaveToFile(const QString& FileName) {
  if (!fStream) return false;
  try {
    bool copied = false;
    Rtl::WithFileStream(FileName, Rtl::fmCreate | Rtl::fmShareExclusive,
                        [&](Rtl::TStream* File) { copied = CopyTo(File); });
    return copied;
  } catch (...) {
    return false;
  }
}

RTL_CLASS_IMPL(TXCustomDiskIO)

// ---- TXFileDiskIO --------------------------------------------------------------------

RTL_CLASS_IMPL(TXFileDiskIO)

void TXFileDiskIO::DoOpen() {
  SetStream(Rtl::New<TXBufFileStream>(Path(), SourceBufferSize, Mode()));
  Info.Clear();
  Info.TotalSpace = Stream()->Size();
  Info.DiskSize = Info.TotalSpace;
  fImageBytes = Info.TotalSpace;
  ReadTrailer();
}

// An image shorter than the search range is searched from its start.
void TXFileDiskIO::ReadTrailer() {
  const int64_t size = Stream()->Size();
  Rtl::TOwned<Workers::TXCustomWorker> worker(Rtl::New<Workers::TXCustomWorker>());
  Rtl::TOwned<Search::TXSearch> search(Rtl::New<Search::TXSearch>(nullptr));
  search->Worker = worker.get();
  search->Stream = Stream();
  int64_t offset = search->FindPattern("<xml>", size - 1, std::max<int64_t>(0, size - TrailerSearchBytes));
  if (offset < 0) return;
  QByteArray trailer(int(size - offset), 0);
  Stream()->SetPosition(offset);
  Stream()->ReadBuffer(trailer.data(), int32_t(trailer.size()));
  Info.LoadFromXML(trailer);
  Info.DiskSize = size;
  fImageBytes = offset;
}

// ---- TXDiskIO ------------------------------------------------------------------------

RTL_CLASS_IMPL(TXDiskIO)

void TXDiskIO::DoOpen() {
  Info.Clear();
  SetStream(Rtl::New<TXBufDiskStream>(Path(), SourceBufferSize, Mode()));
  Info.Read(Path());
  if (Info.DiskSize == 0) Info.DiskSize = PresetSize;
}

bool TXDiskIO::DoReopen() { return Open(Path(), Mode()); }

bool TXDiskIO::CopyTo(Rtl::TStream* Target) {
  try {
    if (!inherited::CopyTo(Target)) return false;
    WriteInfo(Target);
    return true;
  } catch (...) {
    return false;
  }
}

void TXDiskIO::WriteInfo(Rtl::TStream* Stream) {
  const QByteArray trailer = Info.SaveToXML();
  Stream->WriteBuffer(trailer.constData(), int32_t(trailer.size()));
}

// ---- TXDiskAspect --------------------------------------------------------------------

RTL_CLASS_IMPL(TXDiskAspect)

bool TXDiskAspect::AssignFrom(Rtl::TObject* Source) {
  auto* source = dynamic_cast<TXDiskAspect*>(Source);
  if (!source) return inherited::AssignFrom(Source);
  Drive = source->Drive;
  Size = source->Size;
  NotReady = source->NotReady;
  Error = source->Error;
  return true;
}

}  // namespace XCore::IO::Classes

#include "XCore.IO.Classes.h"

#include "Rtl.SafeSave.h"
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Workers.h"

#include <QFile>
#include <QFileInfo>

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
  ReadMap();
}

void TXFileDiskIO::ReadMap() {
  const QString image = Rtl::SaveTarget(Path());
  QFile map(ImageMapFileName(image));
  if (!map.open(QIODevice::ReadOnly) || map.size() > MapLimitBytes) return;
  Intervals::TXBlocks unreadable;
  if (ReadImageMap(map.readAll(), image, fImageBytes, unreadable)) Stream()->SetUnreadable(unreadable);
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

// ---- Card image maps -----------------------------------------------------------------

namespace {

const QByteArray MapHeading = "# card image map: offset and length in bytes of each range the card could not read";
const QByteArray ImageKey = "image=";
const QByteArray BytesKey = "bytes=";

}  // namespace

QString ImageMapFileName(const QString& ImageFileName) { return ImageFileName + QStringLiteral(".map"); }

QByteArray ImageMapText(const QString& ImageFileName, int64_t ImageBytes, const Intervals::TXBlocks& Unreadable) {
  QByteArray text = MapHeading + '\n' + ImageKey + QFileInfo(ImageFileName).fileName().toUtf8() + '\n' + BytesKey +
                    QByteArray::number(qint64(ImageBytes)) + '\n';
  for (int i = 0; i < Unreadable.Count(); ++i) {
    const Intervals::TXBlock& range = Unreadable.GetItem(i);
    text += QByteArray::number(qint64(range.Start)) + ' ' + QByteArray::number(qint64(range.Size)) + '\n';
  }
  return text;
}

bool ReadImageMap(const QByteArray& Text, const QString& ImageFileName, int64_t ImageBytes, Intervals::TXBlocks& Unreadable) {
  Unreadable.Clear();
  const QList<QByteArray> lines = Text.split('\n');
  if (lines.size() < 3 || lines[0] != MapHeading || lines[1] != ImageKey + QFileInfo(ImageFileName).fileName().toUtf8() ||
      lines[2] != BytesKey + QByteArray::number(qint64(ImageBytes)))
    return false;
  for (qsizetype i = 3; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    const QList<QByteArray> fields = lines[i].split(' ');
    bool startOk = false, sizeOk = false;
    const int64_t start = fields.size() == 2 ? fields[0].toLongLong(&startOk) : 0;
    const int64_t size = fields.size() == 2 ? fields[1].toLongLong(&sizeOk) : 0;
    if (!startOk || !sizeOk || start < 0 || size <= 0) {
      Unreadable.Clear();
      return false;
    }
    if (start < ImageBytes) Unreadable.Add(start, std::min(size, ImageBytes - start));
  }
  Unreadable.Normalize();
  return true;
}

bool SaveImageMap(const QString& ImageFileName, int64_t ImageBytes, const Intervals::TXBlocks& Unreadable) {
  const QString map = ImageMapFileName(ImageFileName);
  if (Unreadable.Count() == 0) return !QFileInfo::exists(map) || QFile::remove(map);
  return Rtl::SaveBytesSafely(map, Rtl::TSaveKind::Removable, ImageMapText(ImageFileName, ImageBytes, Unreadable));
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

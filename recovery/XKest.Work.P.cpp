#include "XKest.Work.P.h"

#include "XCore.App.h"
#include "XCore.Errors.h"
#include "XCore.Intervals.Recovery.h"
#include "XCore.Search.h"
#include "XCore.Streams.Containers.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Workers.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace XKest::Work::P {

using XCore::Errors::ErrorCheck;
using XCore::Intervals::TXBlocks;
using XCore::Workers::TXCustomWorker;

RTL_CLASS_IMPL(TXKestScanFormat)

TXSize ThumbnailBox;
TXSize PreviewBox;

namespace {

// Written when the format units start, read only afterwards.
std::array<TXKestScanFormatClassRef, ScanFormatCount> Registered{};

// The bytes of a file from Base on, read at their offsets in the file.
class TFileTail : public Rtl::TStream {
  RTL_CLASS(TFileTail, Rtl::TStream)
public:
  TFileTail(const QByteArray& Bytes, int64_t Base) : fBytes(Bytes), fBase(Base) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    const int64_t at = fPosition - fBase;
    if (Count <= 0 || at < 0 || at >= fBytes.size()) return 0;
    const auto moved = int32_t(std::min<int64_t>(Count, fBytes.size() - at));
    std::memcpy(Buffer, fBytes.constData() + at, size_t(moved));
    fPosition += moved;
    return moved;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t Offset, Rtl::TSeekOrigin Origin) override {
    switch (Origin) {
      case Rtl::soBeginning: fPosition = Offset; break;
      case Rtl::soCurrent: fPosition += Offset; break;
      case Rtl::soEnd: fPosition = Size() + Offset; break;
    }
    return fPosition;
  }
  int64_t Size() override { return fBase + fBytes.size(); }

private:
  const QByteArray& fBytes;
  int64_t fBase;
  int64_t fPosition = 0;
};

// Reads the extents of Medium, in order, into Target, which holds their total. False when a
// read raised (the error state is checked then).
bool ReadExtents(const TXBlocks& Blocks, Rtl::TStream* Medium, char* Target) {
  XCore::Errors::ErrorReset();
  try {
    for (const XCore::Intervals::TXBlock& block : Blocks) {
      if (block.Size <= 0) continue;
      Medium->SetPosition(block.Start);
      Medium->ReadBuffer(Target, block.Size);
      Target += block.Size;
    }
    return true;
  } catch (...) {
    ErrorCheck();
    return false;
  }
}

RTL_CLASS_IMPL(TFileTail)

}  // namespace

const QByteArray& SignatureGroupBytes(int Group) {
  static const std::array<QByteArray, SignatureGroupCount> groups = {
      QByteArray("\xFF\xD8", 2),
      QByteArray("II*\0", 4),
      QByteArray("MM\0*", 4),
      QByteArray("IIRO", 4),
      QByteArray("\0MRM", 4),
      QByteArray("RIFF", 4),
      QByteArray("\0\0\0\x18" "ftyp", 8),
      QByteArray("\0\0\0\x20" "ftyp", 8),
      QByteArray("\0\0\0\x1C" "ftyp", 8),
      QByteArray("\0\0\x01\x18" "skip", 8),
      QByteArray("\0\0\0\x14" "ftyp", 8),
  };
  return groups[size_t(Group)];
}

bool ScanStopped(TXSearch* Search) {
  return XCore::App::BVCoreApp()->Terminating() || Search->Worker->GetTerminated();
}

// ---- TXScanMemo ----------------------------------------------------------------------

int64_t TXScanMemo::NextEndMarker(TXSearch* Search, int64_t From) {
  auto next = fEndMarkers.upper_bound(From);
  if (next != fEndMarkers.begin()) {
    const int64_t known = std::prev(next)->second;
    if (known < 0 || From <= known) return known;
  }
  // Search only up to the next offset searched from: from there on the answer is known.
  static const QByteArray marker(JpegEndMarker, 2);
  const int64_t stop = next == fEndMarkers.end() ? XCore::Search::NoStop : next->first;
  int64_t at = Search->FindPattern(marker, stop, From);
  if (at < 0 && ScanStopped(Search)) return -1;
  if (at < 0 && next != fEndMarkers.end()) at = next->second;
  fEndMarkers[From] = at;
  return at;
}

// ---- TXKestScanFormat ----------------------------------------------------------------

void TXKestScanFormat::CreateMembers() {
  inherited::CreateMembers();
  ID = fClass->FormatID;
}

QString TXKestScanFormat::ExtensionText() const {
  TXKestScanFormatClassRef Class = ScanFormatClass(ID);
  return Class ? Class->ExtensionText() : fClass->ExtensionText();
}

bool TXKestScanFormat::ValidateBlocks(Rtl::TStream* Medium, const TXBlocks& Blocks) {
  try {
    Rtl::TOwned<TXCustomWorker> worker(Rtl::New<TXCustomWorker>());
    Rtl::TOwned<XCore::Streams::TXBlockStream> stream(Rtl::New<XCore::Streams::TXBlockStream>(Medium, &Blocks));
    Rtl::TOwned<TXSearch> search(Rtl::New<TXSearch>(nullptr));
    search->Worker = worker.get();
    search->Stream = stream.get();
    bool valid = Validate(search.get(), 0);
    search.reset();
    return valid;
  } catch (...) {
    return false;
  }
}

bool TXKestScanFormat::ReadPicture(const TXSize& Box, TXSize& Dimensions, TXImage* Image, const TXBlocks& Blocks,
                                   Rtl::TStream* Medium) {
  Dimensions = {};
  Image->Clear();
  if (!HasDetails()) return true;
  TXPictureBytes picture;
  return CopyPicture(Blocks, Medium, picture) && PictureOf(Box, Dimensions, Image, picture);
}

bool TXKestScanFormat::CopyPicture(const TXBlocks& Blocks, Rtl::TStream* Medium, TXPictureBytes& Picture) {
  try {
    // Only the picture's bytes are copied, and only up to a bound.
    const int64_t size = Blocks.Total();
    int64_t offset = 0;
    if (!PictureAt(size, offset) || size - offset > MaxPictureBytes) return false;
    TXBlocks picture;
    picture.Intersect(Blocks, Blocks.DiskOffset(offset), Blocks.DiskOffset(size - 1));
    Picture.Offset = offset;
    // Read straight into the buffer: no zero fill and no copy in between.
    const auto total = qsizetype(picture.Total());
    if (Picture.Bytes.capacity() < total) Picture.Bytes = QByteArray(total, Qt::Uninitialized);
    else Picture.Bytes.resize(total);
    return ReadExtents(picture, Medium, Picture.Bytes.data());
  } catch (...) {
    ErrorCheck();
    return false;
  }
}

bool TXKestScanFormat::PictureAt(int64_t FileSize, int64_t& Offset) {
  return PictureOffset(FileSize, Offset) && Offset >= 0 && Offset < FileSize;
}

bool TXKestScanFormat::PictureTooLarge(int64_t FileSize) {
  int64_t offset = 0;
  return PictureAt(FileSize, offset) && FileSize - offset > MaxPictureBytes;
}

bool TXKestScanFormat::PictureOf(const TXSize& Box, TXSize& Dimensions, TXImage* Image, TXPictureBytes& Picture) {
  Dimensions = {};
  Image->Clear();
  try {
    Rtl::TOwned<TFileTail> file(Rtl::New<TFileTail>(Picture.Bytes, Picture.Offset));
    return ReadDetails(Box, Dimensions, file.get(), Image);
  } catch (...) {
    ErrorCheck();
    return false;
  }
}

bool TXKestScanFormat::ReadThumbnail(TXSize& Dimensions, TXImage* Image, const TXBlocks& Blocks, Rtl::TStream* Medium) {
  return ReadPicture(ThumbnailBox, Dimensions, Image, Blocks, Medium);
}

bool TXKestScanFormat::ReadPreview(TXSize& Dimensions, TXImage* Image, const TXBlocks& Blocks, Rtl::TStream* Medium) {
  return ReadPicture(PreviewBox, Dimensions, Image, Blocks, Medium);
}

// ---- Registry ------------------------------------------------------------------------

void RegisterScanFormat(const TXKestScanFormatClass& Class) { Registered[Class.FormatID] = &Class; }

void UnregisterScanFormat(const TXKestScanFormatClass& Class) {
  if (Registered[Class.FormatID] == &Class) Registered[Class.FormatID] = nullptr;
}

TXKestScanFormatClassRef ScanFormatClass(uint8_t ID) {
  const uint8_t id = ID & 127;
  if (id >= 1 && id < ScanFormatCount && Registered[id]) return Registered[id];
  return Registered[fmtJPG];
}

TXKestScanFormatClassRef ScanFormatByExtension(const QString& Text) {
  const QString extension = Text.toLower();
  for (TXKestScanFormatClassRef Class : Registered)
    if (Class && Class->ExtensionText() == extension) return Class;
  return nullptr;
}

TXScanFormats AllScanFormats() { return TXScanFormats().set(); }

void ScanSignatures(const TXScanFormats& Formats, XCore::Strings::TXByteStrings& Signatures, TXSignatureTable& Table) {
  Signatures.clear();
  Table.fill(-1);
  uint32_t used = 0;
  for (int id = 0; id < ScanFormatCount; ++id)
    if (Formats.test(size_t(id)) && Registered[size_t(id)]) used |= Registered[size_t(id)]->SignatureMask;
  for (int group = 0; group < SignatureGroupCount; ++group) {
    if (!(used & (1u << group))) continue;
    const QByteArray& bytes = SignatureGroupBytes(group);
    XCore::Strings::AddByteString(bytes.constData(), int(bytes.size()) - 1, Signatures);
    Table[size_t(group)] = int(Signatures.size()) - 1;
  }
}

int SignatureGroupOfIndex(const TXSignatureTable& Table, int Index) {
  for (int group = 0; group < SignatureGroupCount; ++group)
    if (Table[size_t(group)] == Index) return group;
  return 0;
}

uint8_t ScanFormatOfGroup(int Group) {
  if (Group < 0 || Group >= SignatureGroupCount) return 0;
  for (TXKestScanFormatClassRef Class : Registered)
    if (Class && (Class->SignatureMask & (1u << Group))) return Class->FormatID;
  return 0;
}

void InitializeScanFormats() {
  ThumbnailBox = {72, 72};
  PreviewBox = {600, 600};
}

void FinalizeScanFormats() { Registered.fill(nullptr); }

}  // namespace XKest::Work::P

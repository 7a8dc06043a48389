#include "XKest.Work.P.TIF.h"

#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"
#include "XCore.Errors.h"
#include "XCore.Search.h"
#include "XCore.Streams.Containers.h"
#include "XCore.Streams.Recovery.h"
#include "XKest.Work.P.JPG.h"

#include <QSet>
#include <array>
#include <vector>

namespace XKest::Work::P::TIF {

using XCore::Errors::ErrorCheck;

RTL_CLASS_IMPL(TXKestScanFormatTIF)

namespace {

constexpr uint16_t TiffGroups = (1 << 1) | (1 << 2);
constexpr uint16_t OrfGroup = 1 << 3;

}  // namespace

RTL_CLASS_IMPL(TXKestScanFormatDNG)
RTL_CLASS_IMPL(TXKestScanFormatCR2)
RTL_CLASS_IMPL(TXKestScanFormatNEF)
RTL_CLASS_IMPL(TXKestScanFormatORF)
RTL_CLASS_IMPL(TXKestScanFormatPEF)
RTL_CLASS_IMPL(TXKestScanFormatARW)
RTL_CLASS_IMPL(TXKestScanFormatARWTIF)
RTL_CLASS_IMPL(TXKestScanFormatSRF)
RTL_CLASS_IMPL(TXKestScanFormatSR2)
RTL_CLASS_IMPL(TXKestScanFormatRAW)

#define TIFF_KIND(Kind, Id, Ext, Mask)                                                                    \
  const TXKestScanFormatClass ScanFormat##Kind{"TXKestScanFormat" #Kind, Id, Ext, Mask,                  \
                                               CreateScanFormat<TXKestScanFormat##Kind>};
TIFF_KIND(TIF, fmtTIF, ".tif", TiffGroups)
TIFF_KIND(DNG, fmtDNG, ".dng", TiffGroups)
TIFF_KIND(CR2, fmtCR2, ".cr2", TiffGroups)
TIFF_KIND(NEF, fmtNEF, ".nef", TiffGroups)
TIFF_KIND(ORF, fmtORF, ".orf", OrfGroup)
TIFF_KIND(PEF, fmtPEF, ".pef", TiffGroups)
TIFF_KIND(ARW, fmtARW, ".arw", TiffGroups)
TIFF_KIND(ARWTIF, fmtARWTIF, ".arw", TiffGroups)
TIFF_KIND(SRF, fmtSRF, ".srf", TiffGroups)
TIFF_KIND(SR2, fmtSR2, ".sr2", TiffGroups)
TIFF_KIND(RAW, fmtRAW, ".raw", TiffGroups)
#undef TIFF_KIND

namespace {

const TXKestScanFormatClass* const Kinds[] = {&ScanFormatTIF, &ScanFormatDNG,    &ScanFormatCR2, &ScanFormatNEF,
                                              &ScanFormatORF, &ScanFormatPEF,    &ScanFormatARW, &ScanFormatARWTIF,
                                              &ScanFormatSRF, &ScanFormatSR2,    &ScanFormatRAW};

constexpr int32_t ReadBeyondEnd = 39;
constexpr int EntrySize = 12;
// Maker and model texts are matched by substring; longer texts are not read further.
constexpr uint32_t MaxTextLength = 1024;
// Sub-directories nested deeper than this are not read.
constexpr int MaxNesting = 16;

enum : uint16_t {
  tagMake = 271,
  tagModel = 272,
  tagStripOffsets = 273,
  tagStripByteCounts = 279,
  tagTileOffsets = 324,
  tagTileByteCounts = 325,
  tagSubIFDs = 330,
  tagJPEGInterchangeFormat = 513,
  tagJPEGInterchangeFormatLength = 514,
  tagExifIFD = 34665,
  tagGPSInfo = 34853,
  tagInteroperabilityIFD = 40965,
  tagDNGVersion = 50706,
};

// The size of one value of a TIFF type; 0 for unknown types.
int64_t TypeSize(uint16_t Type) {
  static constexpr uint8_t sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
  return Type < std::size(sizes) ? sizes[Type] : 0;
}

uint16_t Swap16(uint16_t Value) { return uint16_t(Value << 8 | Value >> 8); }
uint32_t Swap32(uint32_t Value) { return uint32_t(Swap16(uint16_t(Value))) << 16 | Swap16(uint16_t(Value >> 16)); }

struct TEntry {
  int64_t Offset = 0;  // of the entry, from the TIFF start
  uint16_t Tag = 0;
  uint16_t Type = 0;
  uint32_t Count = 0;
  uint32_t Value = 0;

  int64_t DataSize() const { return TypeSize(Type) * Count; }
  bool Fits() const { return DataSize() <= 4; }
  // Where the entry's data lie: in the entry itself, or at the offset in its value field.
  int64_t DataOffset() const { return Fits() ? Offset + 8 : int64_t(Value); }
};

// An entry of a big-endian file, read as little-endian, turned into host order field by field.
void SwapIFDEntry(TEntry& Entry) {
  Entry.Tag = Swap16(Entry.Tag);
  Entry.Type = Swap16(Entry.Type);
  Entry.Count = Swap32(Entry.Count);
  Entry.Value = Swap32(Entry.Value);
}

// Values of one kind in a directory: Count values at Offset, 16-bit for 2-byte types and
// 32-bit for any other.
struct TArray {
  uint32_t Count = 0;
  int64_t Offset = 0;
  int64_t ValueSize = 4;

  void Take(const TEntry& Entry) {
    Count = Entry.Count;
    Offset = Entry.DataOffset();
    ValueSize = TypeSize(Entry.Type) == 2 ? 2 : 4;
  }
};

// One FindEnd run over the directories of a TIFF file that begins at Start.
class TTiffWalk {
public:
  TTiffWalk(TXSearch* Search, int64_t Start, TXKestScanFormatTIF* Format)
      : fSearch(Search), fStart(Start), fFormat(Format) {}

  int64_t Run();

private:
  struct TDirectory {
    int64_t End = 0;
    uint32_t Next = 0;
  };

  void TiffCheckStop();
  // Counts the bytes against the walk's bound; past it the end is unknown.
  void Spend(int64_t Count);
  void ReadAt(int64_t Offset, void* Buffer, int32_t Count);
  uint32_t Read16(int64_t Offset);
  uint32_t Read32(int64_t Offset);
  uint32_t ReadValue(int64_t Offset, int64_t Size) { return Size == 2 ? Read16(Offset) : Read32(Offset); }
  // Refuses (code 39) an array that runs past the end of the stream.
  void CheckArray(const TArray& Array);
  QString TiffReadText(const TEntry& Entry);
  // The entry's first value, in its own type.
  uint32_t TiffReadValue(const TEntry& Entry);
  std::vector<uint32_t> TiffReadLongs(uint32_t Count, int64_t Offset);
  TEntry ReadEntry(int64_t Offset);
  TDirectory ParseIFD(uint32_t Offset, int Nesting);
  void ParseEntry(const TEntry& Entry, TDirectory& Directory, TArray& Offsets, TArray& Counts, TArray& Tiles,
                  TArray& TileCounts, std::vector<uint32_t>& SubIFDs);
  // Raises End to the largest offset + byte count of the pairs.
  void AddPieces(const TArray& Offsets, const TArray& Counts, int64_t& End);
  // Notes a piece of the file from From to To (exclusive, from the TIFF start) that the end
  // of the stream cuts: the file then runs on past the stream's end rather than pointing
  // into nothing.
  void NoteCut(int64_t From, int64_t To);
  // Raises End to To for the piece from From to To.
  void Cover(int64_t& End, int64_t From, int64_t To);
  void DecideKind();

  TXSearch* fSearch;
  int64_t fStart;
  TXKestScanFormatTIF* fFormat;
  bool fBigEndian = false;
  bool fLastReadOK = true;
  QString fMake;
  QString fModel;
  uint32_t fExifIFD = 0;
  uint32_t fGPSIFD = 0;
  uint32_t fInteropIFD = 0;
  bool fStripOffsetsSeen = false;
  uint32_t fSingleStripByteCount = 0;
  uint32_t fDslrA100Value = 0;
  uint32_t fJpegInterchangeFormat = 0;
  QSet<uint32_t> fDirectoriesRead;
  int64_t fBytesLeft = 0;
  int64_t fAvailable = 0;  // bytes of the stream from the TIFF start on
  bool fCutByEnd = false;
};

void TTiffWalk::TiffCheckStop() {
  if (ScanStopped(fSearch)) throw Rtl::EAbort(QString());
  if (!fLastReadOK) XCore::Errors::ErrorSet(ReadBeyondEnd, 0, QString(), 1);
}

void TTiffWalk::Spend(int64_t Count) {
  fBytesLeft -= Count;
  if (fBytesLeft < 0) throw Rtl::EAbort(QString());
}

void TTiffWalk::NoteCut(int64_t From, int64_t To) {
  if (From <= fAvailable && To > fAvailable) fCutByEnd = true;
}

void TTiffWalk::Cover(int64_t& End, int64_t From, int64_t To) {
  NoteCut(From, To);
  End = std::max(End, To);
}

void TTiffWalk::ReadAt(int64_t Offset, void* Buffer, int32_t Count) {
  Spend(Count);
  fLastReadOK = XCore::Streams::StreamReadAt(fSearch->Stream, Buffer, Count, fStart + Offset);
}

uint32_t TTiffWalk::Read16(int64_t Offset) {
  uint8_t b[2] = {};
  ReadAt(Offset, b, 2);
  return fBigEndian ? uint32_t(b[0]) << 8 | b[1] : uint32_t(b[1]) << 8 | b[0];
}

uint32_t TTiffWalk::Read32(int64_t Offset) {
  uint8_t b[4] = {};
  ReadAt(Offset, b, 4);
  return fBigEndian ? uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]
                    : uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
}

void TTiffWalk::CheckArray(const TArray& Array) {
  if (fStart + Array.Offset + int64_t(Array.Count) * Array.ValueSize > fSearch->Stream->Size())
    XCore::Errors::ErrorSet(ReadBeyondEnd, 0, QString(), 1);
}

QString TTiffWalk::TiffReadText(const TEntry& Entry) {
  const int64_t length = std::min<int64_t>(Entry.Count, MaxTextLength);
  QByteArray bytes(qsizetype(length), 0);
  ReadAt(Entry.DataOffset(), bytes.data(), int32_t(length));
  return QString::fromLatin1(bytes).toUpper();
}

uint32_t TTiffWalk::TiffReadValue(const TEntry& Entry) { return ReadValue(Entry.DataOffset(), TypeSize(Entry.Type)); }

std::vector<uint32_t> TTiffWalk::TiffReadLongs(uint32_t Count, int64_t Offset) {
  const TArray array{Count, Offset, 4};
  CheckArray(array);
  if (int64_t(Count) * 4 > fBytesLeft) throw Rtl::EAbort(QString());
  std::vector<uint32_t> values;
  values.reserve(Count);
  for (uint32_t k = 0; k < Count; ++k) values.push_back(Read32(Offset + 4 * int64_t(k)));
  return values;
}

TEntry TTiffWalk::ReadEntry(int64_t Offset) {
  uint8_t b[EntrySize] = {};
  ReadAt(Offset, b, EntrySize);
  const auto little16 = [&b](int At) { return uint16_t(b[At] | b[At + 1] << 8); };
  const auto little32 = [&](int At) { return uint32_t(little16(At)) | uint32_t(little16(At + 2)) << 16; };
  TEntry entry;
  entry.Offset = Offset;
  entry.Tag = little16(0);
  entry.Type = little16(2);
  entry.Count = little32(4);
  entry.Value = little32(8);
  if (fBigEndian) SwapIFDEntry(entry);
  return entry;
}

void TTiffWalk::ParseEntry(const TEntry& Entry, TDirectory& Directory, TArray& Offsets, TArray& Counts,
                           TArray& Tiles, TArray& TileCounts, std::vector<uint32_t>& SubIFDs) {
  // Data outside the entry belong to the file, the offset and count arrays as well.
  if (!Entry.Fits()) Cover(Directory.End, Entry.Value, int64_t(Entry.Value) + Entry.DataSize());
  switch (Entry.Tag) {
    case tagMake:
    case tagModel:
      (Entry.Tag == tagMake ? fMake : fModel) = TiffReadText(Entry);
      break;
    case tagStripOffsets:
    case tagJPEGInterchangeFormat:
      Offsets.Take(Entry);
      if (Entry.Tag == tagStripOffsets) fStripOffsetsSeen = true;
      else fJpegInterchangeFormat = TiffReadValue(Entry);
      if (fFormat->PreviewOffset == 0) fFormat->PreviewOffset = TiffReadValue(Entry);
      break;
    case tagStripByteCounts:
    case tagJPEGInterchangeFormatLength:
      Counts.Take(Entry);
      if (Entry.Tag == tagStripByteCounts && Entry.Fits() && Entry.Count == 1 && TiffReadValue(Entry) != 0)
        fSingleStripByteCount = TiffReadValue(Entry);
      break;
    case tagTileOffsets:
      Tiles.Take(Entry);
      break;
    case tagTileByteCounts:
      TileCounts.Take(Entry);
      break;
    case tagSubIFDs:
      if (fModel.contains(QLatin1String("DSLR-A100"))) {
        fDslrA100Value = Entry.Value;
      } else if (Entry.Count == 1) {
        SubIFDs.push_back(Entry.Value);
      } else {
        const std::vector<uint32_t> offsets = TiffReadLongs(Entry.Count, Entry.DataOffset());
        SubIFDs.insert(SubIFDs.end(), offsets.begin(), offsets.end());
      }
      break;
    case tagExifIFD:
      fExifIFD = Entry.Value;
      break;
    case tagGPSInfo:
      fGPSIFD = Entry.Value;
      break;
    case tagInteroperabilityIFD:
      fInteropIFD = Entry.Value;
      break;
    case tagDNGVersion:
      fFormat->ID = fmtDNG;
      break;
    default:
      if (!Entry.Fits()) Cover(Directory.End, Entry.Value, int64_t(Entry.Value) + Entry.DataSize() + (Entry.Type == 2 ? 1 : 0));
  }
}

void TTiffWalk::AddPieces(const TArray& Offsets, const TArray& Counts, int64_t& End) {
  CheckArray(Offsets);
  for (uint32_t k = 0; k < Offsets.Count; ++k) {
    TiffCheckStop();
    const uint32_t offset = ReadValue(Offsets.Offset + Offsets.ValueSize * k, Offsets.ValueSize);
    const uint32_t count = k < Counts.Count ? ReadValue(Counts.Offset + Counts.ValueSize * k, Counts.ValueSize) : 0;
    if (offset != 0) Cover(End, offset, int64_t(offset) + count);
  }
}

TTiffWalk::TDirectory TTiffWalk::ParseIFD(uint32_t Offset, int Nesting) {
  TDirectory directory;
  fDirectoriesRead.insert(Offset);
  if (fDirectoriesRead.size() > MaxDirectories) throw Rtl::EAbort(QString());
  const uint32_t entries = Read16(Offset);
  TiffCheckStop();
  // The directory itself: its count, its entries and the next-directory offset.
  directory.End = int64_t(Offset) + 2 + int64_t(EntrySize) * entries + 4;
  TArray offsets, counts, tiles, tileCounts;
  std::vector<uint32_t> subIFDs;
  for (uint32_t i = 0; i < entries; ++i) {
    TiffCheckStop();
    ParseEntry(ReadEntry(Offset + 2 + int64_t(EntrySize) * i), directory, offsets, counts, tiles, tileCounts, subIFDs);
  }
  directory.Next = Read32(Offset + 2 + int64_t(EntrySize) * entries);
  AddPieces(offsets, counts, directory.End);
  AddPieces(tiles, tileCounts, directory.End);
  for (uint32_t sub : subIFDs) {
    TiffCheckStop();
    if (Nesting >= MaxNesting || fDirectoriesRead.contains(sub)) continue;
    directory.End = std::max(directory.End, ParseIFD(sub, Nesting + 1).End);
  }
  return directory;
}

void TTiffWalk::DecideKind() {
  auto in = [](const QString& Text, const char* Part) { return Text.contains(QLatin1String(Part)); };
  if (in(fMake, "NIKON")) fFormat->ID = fmtNEF;
  else if (in(fMake, "PENTAX")) fFormat->ID = fmtPEF;
  else if (in(fMake, "CANON")) fFormat->ID = fmtCR2;
  else if (in(fMake, "SONY")) {
    if (in(fModel, "DSLR-A")) fFormat->ID = fmtARWTIF;
    else if (in(fModel, "DSC-R1")) fFormat->ID = fmtSR2;
    else if (!fStripOffsetsSeen && fSingleStripByteCount > 0) fFormat->ID = fmtSRF;
  }
}

int64_t TTiffWalk::Run() {
  fFormat->ID = fmtTIF;
  fFormat->PreviewOffset = 0;
  if (fSearch->MatchAt("II", 1, fStart)) fBigEndian = false;
  else if (fSearch->MatchAt("MM", 1, fStart)) fBigEndian = true;
  else return -1;

  // Real files are read about once; the bound keeps hostile directories from re-reading
  // the same bytes without end.
  fAvailable = std::max<int64_t>(0, fSearch->Stream->Size() - fStart);
  fBytesLeft = std::min(MaxWalkBytes, 8 * fAvailable + 4096);
  int64_t largest = 0;
  uint32_t offset = Read32(4);
  while (offset != 0 && !fDirectoriesRead.contains(offset)) {
    TiffCheckStop();
    const TDirectory directory = ParseIFD(offset, 0);
    largest = std::max(largest, directory.End);
    offset = directory.Next;
  }
  if (fFormat->ID == fmtTIF) DecideKind();

  const uint32_t linked[] = {fExifIFD, fGPSIFD, fInteropIFD};
  for (uint32_t directory : linked) {
    if (directory == 0 || fDirectoriesRead.contains(directory)) continue;
    TiffCheckStop();
    largest = std::max(largest, ParseIFD(directory, 0).End);
  }
  if (fDslrA100Value > 0) {
    fFormat->ID = fmtARW;
    TiffCheckStop();
    if (fDslrA100Value > largest) {
      NoteCut(fDslrA100Value, DslrA100End);
      largest = DslrA100End;
    }
  }
  if (!fStripOffsetsSeen && fSingleStripByteCount > 0) {
    NoteCut(largest, largest + fSingleStripByteCount);
    largest += fSingleStripByteCount;
  }

  if (fFormat->ID == fmtTIF || fFormat->ID == fmtDNG) fFormat->PreviewOffset = 0;
  else if (fFormat->ID == fmtNEF || fFormat->ID == fmtPEF) fFormat->PreviewOffset = fJpegInterchangeFormat;

  if (ScanStopped(fSearch) || largest <= 0) return -1;
  // A file cut by the end of the stream ends past it; one whose pieces all lie beyond the
  // stream's end is none: what it points at is not there.
  if (largest > fAvailable && !fCutByEnd) {
    XCore::Errors::ErrorSet(ReadBeyondEnd, 0, QString(), 0);
    return -1;
  }
  return fStart + largest - 1;
}

}  // namespace

int64_t TXKestScanFormatTIF::FindEnd(TXSearch* Search, int64_t Start) {
  try {
    TTiffWalk walk(Search, Start, this);
    return walk.Run();
  } catch (...) {
    PreviewOffset = 0;
    ErrorCheck();
    return -1;
  }
}

bool TXKestScanFormatTIF::PictureOffset(int64_t FileSize, int64_t& Offset) {
  Offset = PreviewOffset;
  return PreviewOffset > 0 && PreviewOffset < FileSize;
}

bool TXKestScanFormatTIF::ReadDetails(const TXSize& Box, TXSize& Dimensions, Rtl::TStream* Stream, TXImage* Image) {
  Dimensions = {};
  Image->Clear();
  if (Stream->Size() == 0 || PreviewOffset == 0) return false;
  try {
    Stream->SetPosition(PreviewOffset);
    TXSize size;
    JPG::StoreJpegPicture(Stream, Box, Image, size);
    return true;
  } catch (...) {
    Image->Clear();
    ErrorCheck();
    return false;
  }
}

namespace {

// Each kind's class, so that the class registry finds it by its name.
std::array<Rtl::TClass, 11> KindClasses() {
  return {TXKestScanFormatTIF::StaticClass(),   TXKestScanFormatDNG::StaticClass(), TXKestScanFormatCR2::StaticClass(),
          TXKestScanFormatNEF::StaticClass(),   TXKestScanFormatORF::StaticClass(), TXKestScanFormatPEF::StaticClass(),
          TXKestScanFormatARW::StaticClass(),   TXKestScanFormatARWTIF::StaticClass(),
          TXKestScanFormatSRF::StaticClass(),   TXKestScanFormatSR2::StaticClass(), TXKestScanFormatRAW::StaticClass()};
}

}  // namespace

void InitializeTIF() {
  for (const TXKestScanFormatClass* kind : Kinds) RegisterScanFormat(*kind);
  for (Rtl::TClass kind : KindClasses()) Rtl::RegisterClass(kind);
}

void FinalizeTIF() {
  for (Rtl::TClass kind : KindClasses()) Rtl::UnRegisterClass(kind);
  for (const TXKestScanFormatClass* kind : Kinds) UnregisterScanFormat(*kind);
}

}  // namespace XKest::Work::P::TIF

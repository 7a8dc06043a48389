// The scan formats: the file kinds the recovery scan knows by their first bytes. Each kind
// is a class record (id, extension, signature groups, maker) that its own unit registers
// here when it starts; a format object finds the end of a file that begins at an offset,
// checks that a file is one of its kind and, where it can, reads a small picture of it.
#pragma once

#include "Rtl.Streams.h"
#include "XCore.Classes.h"
#include "XCore.Strings.Recovery.h"
#include "XMedia.Types.h"

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>
#include <map>

namespace Rtl {
class TStream;
}

namespace XCore::Intervals {
class TXBlocks;
}

namespace XCore::Search {
class TXSearch;
}

namespace XCore::Streams::Containers {
class TXCustomSizeStreamObject;
}

namespace XKest::Work::P {

using XCore::Search::TXSearch;
using XMedia::Types::TXSize;
// The picture a format reads: its bytes, their graphic class and its size.
using TXImage = XCore::Streams::Containers::TXCustomSizeStreamObject;

// Format ids.
inline constexpr uint8_t fmtJPG = 0;
inline constexpr uint8_t fmtTIF = 1;
inline constexpr uint8_t fmtDNG = 2;
inline constexpr uint8_t fmtCR2 = 3;
inline constexpr uint8_t fmtNEF = 4;
inline constexpr uint8_t fmtORF = 5;
inline constexpr uint8_t fmtPEF = 6;
inline constexpr uint8_t fmtARW = 7;
inline constexpr uint8_t fmtARWTIF = 8;
inline constexpr uint8_t fmtSRF = 9;
inline constexpr uint8_t fmtSR2 = 10;
inline constexpr uint8_t fmtRAW = 11;
inline constexpr uint8_t fmtMRW = 12;
inline constexpr uint8_t fmtRW2 = 13;
inline constexpr uint8_t fmtAVI = 14;
inline constexpr uint8_t fmtMOV = 15;
inline constexpr uint8_t fmtMP4 = 16;
inline constexpr int ScanFormatCount = 17;

// Groups 0 to 9 and group 10, the 20-byte "ftyp" that QuickTime files begin with.
inline constexpr int SignatureGroupCount = 11;

// A set of format ids.
using TXScanFormats = std::bitset<ScanFormatCount>;
// For each signature group, the index its bytes got in a signature list; -1 when unused.
using TXSignatureTable = std::array<int, SignatureGroupCount>;

class TXKestScanFormat;

// What one signature scan learns about its stream that later hits reuse: where the JPEG end
// marker stands after each offset searched from, so that no byte is searched twice.
class TXScanMemo {
public:
  // The first offset at or after From where the end marker stands; -1 when none follows or
  // the search was stopped.
  int64_t NextEndMarker(TXSearch* Search, int64_t From);

private:
  // Offset searched from -> the first marker at or after it (-1: none up to the end).
  std::map<int64_t, int64_t> fEndMarkers;
};

// The class operations of a format and the making of its objects.
struct TXKestScanFormatClass {
  const char* Name;
  uint8_t FormatID;
  const char* Extension;
  uint16_t SignatureMask;  // bit g: signature group g starts a file of the format
  TXKestScanFormat* (*Create)(const TXKestScanFormatClass& Class);

  QString ExtensionText() const { return QString::fromLatin1(Extension); }
};
using TXKestScanFormatClassRef = const TXKestScanFormatClass*;

// A new object of a format class, its ID set from the class.
template <class T>
TXKestScanFormat* CreateScanFormat(const TXKestScanFormatClass& Class) {
  return Rtl::New<T>(Class);
}

// The bytes of a file's picture, copied off the medium: the picture begins at Offset of the
// file, and Bytes hold the file from there on. Bytes given with room to spare are filled
// without being made anew, so one buffer serves picture after picture.
struct TXPictureBytes {
  QByteArray Bytes;
  int64_t Offset = 0;
};

class TXKestScanFormat : public XCore::Classes::TXObject {
  RTL_CLASS(TXKestScanFormat, XCore::Classes::TXObject)
public:
  explicit TXKestScanFormat(const TXKestScanFormatClass& Class) : fClass(&Class) {}
  void CreateMembers() override;

  // The format id; the TIFF and QuickTime families change it while they find the end.
  uint8_t ID = 0;
  // Dimensions that FindEnd may fill.
  TXSize ImageSize;
  // Set by a scan for the formats of its hits; not owned.
  TXScanMemo* Memo = nullptr;

  TXKestScanFormatClassRef FormatClass() const { return fClass; }

  virtual bool HasDetails() { return false; }
  // The picture of a file whose bytes Stream holds from offset 0, shrunk to fit Box, into
  // Image, and its own dimensions.
  virtual bool ReadDetails(const TXSize& Box, TXSize& Dimensions, Rtl::TStream* Stream, TXImage* Image) {
    return true;
  }
  // The offset of the last byte of a file of the format that begins at Start in the search's
  // stream; -1 when none begins there or the search's worker has terminated.
  virtual int64_t FindEnd(TXSearch* Search, int64_t Start) { return -1; }
  virtual bool Validate(TXSearch* Search, int64_t Start) { return true; }
  // Where the picture's bytes begin in a file of FileSize bytes (they run to its end);
  // false when no picture can come of the file.
  virtual bool PictureOffset(int64_t FileSize, int64_t& Offset) {
    Offset = 0;
    return HasDetails() && FileSize > 0;
  }

  // The extension of the class of the current ID.
  QString ExtensionText() const;
  // Validate at offset 0 of the extents of Medium; False on any exception.
  bool ValidateBlocks(Rtl::TStream* Medium, const XCore::Intervals::TXBlocks& Blocks);
  // The picture of the file in Blocks of Medium fitted into ThumbnailBox or PreviewBox; True
  // with 0 x 0 and an empty image for formats without details.
  bool ReadThumbnail(TXSize& Dimensions, TXImage* Image, const XCore::Intervals::TXBlocks& Blocks,
                     Rtl::TStream* Medium);
  bool ReadPreview(TXSize& Dimensions, TXImage* Image, const XCore::Intervals::TXBlocks& Blocks,
                   Rtl::TStream* Medium);

  // ReadThumbnail in two steps, so that the second may run on another thread than the one
  // reading the medium: the picture's bytes (False when no picture can come of the file),
  // then the thumbnail made from them.
  bool CopyPicture(const XCore::Intervals::TXBlocks& Blocks, Rtl::TStream* Medium, TXPictureBytes& Picture);
  bool PictureOf(const TXSize& Box, TXSize& Dimensions, TXImage* Image, TXPictureBytes& Picture);
  // Whether a file of FileSize bytes has a picture too large to be read (MaxPictureBytes).
  bool PictureTooLarge(int64_t FileSize);

private:
  // Where the picture begins in a file of FileSize bytes; false when the file has none.
  bool PictureAt(int64_t FileSize, int64_t& Offset);
  bool ReadPicture(const TXSize& Box, TXSize& Dimensions, TXImage* Image, const XCore::Intervals::TXBlocks& Blocks,
                   Rtl::TStream* Medium);

  TXKestScanFormatClassRef fClass;
};

// Whether the application is terminating or the search's worker has terminated.
bool ScanStopped(TXSearch* Search);

// The most bytes a picture is read from; a larger picture is not read.
inline constexpr int64_t MaxPictureBytes = int64_t(64) << 20;

// The boxes pictures are fitted into; set when the unit starts.
extern TXSize ThumbnailBox;
extern TXSize PreviewBox;

// The bytes of a signature group; FF D9 ends a JPEG.
const QByteArray& SignatureGroupBytes(int Group);
inline constexpr char JpegEndMarker[] = "\xFF\xD9";

// ---- Registry ------------------------------------------------------------------------

// Enters a format class under its id; each format unit registers its classes when it starts.
void RegisterScanFormat(const TXKestScanFormatClass& Class);
void UnregisterScanFormat(const TXKestScanFormatClass& Class);

// The class of the id ID and 127; an id outside 1..16 (or not registered) gives JPEG.
TXKestScanFormatClassRef ScanFormatClass(uint8_t ID);
// The first class, in id order, whose extension equals the lower-cased text; nil when none.
TXKestScanFormatClassRef ScanFormatByExtension(const QString& Text);
TXScanFormats AllScanFormats();
// The bytes of the signature groups the formats use, in group order, and the index each
// group got (-1 for groups not used).
void ScanSignatures(const TXScanFormats& Formats, XCore::Strings::TXByteStrings& Signatures, TXSignatureTable& Table);
// The first group whose table entry is Index; 0 when none.
int SignatureGroupOfIndex(const TXSignatureTable& Table, int Index);
// The lowest format id whose signature mask holds the group; 0 when none.
uint8_t ScanFormatOfGroup(int Group);

// Unit start and end.
void InitializeScanFormats();
void FinalizeScanFormats();

}  // namespace XKest::Work::P

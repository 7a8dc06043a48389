// The scan formats: each knows the signature that starts its files, finds the end of a
// file at an offset, checks a file of its kind and reads a small picture of it; the
// registry maps format ids, extensions and signature groups to format classes.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Intervals.Recovery.h"
#include "XCore.Strings.Recovery.h"
#include "XKest.Classes.h"
#include "XMedia.Types.h"

#include <array>

namespace XCore::Search {
class TXSearch;
}

namespace XKest::Work::P {

class TXKestScanFormat : public XCore::Classes::TXObject {
  RTL_CLASS(TXKestScanFormat, XCore::Classes::TXObject)
public:
  void CreateMembers() override { ID = FormatID(); }

  uint8_t ID = 0;
  XMedia::Types::TXSize ImageSize{0, 0};

  virtual bool HasDetails() { return false; }
  // The offset of the file's last byte in the search's stream; -1 when no file of the
  // format begins at Start.
  virtual int64_t FindEnd(XCore::Search::TXSearch* Search, int64_t Start) { return -1; }
  virtual bool Validate(XCore::Search::TXSearch* Search, int64_t Start) { return true; }
  virtual uint8_t FormatID() const = 0;
  virtual QString Extension() const = 0;
  virtual uint16_t SignatureMask() const = 0;

  // The extension of the format the object has become.
  QString ExtensionText() const;
  // Validate at the start of the extents of Medium.
  bool ValidateBlocks(Rtl::TStream* Medium, const XCore::Intervals::TXBlocks& Blocks);
  bool ReadThumbnail(XMedia::Types::TXSize& Dimensions, Classes::TXKestThumbnail* Image,
                     const XCore::Intervals::TXBlocks& Blocks, Rtl::TStream* Medium);
};

// A set of format ids, bit n for id n.
using TXKestScanFormats = uint32_t;
// The index of each signature group's bytes in a signature list; -1 when unused.
using TXKestSignatureTable = std::array<int, 10>;

Rtl::TClass ScanFormatClass(uint8_t ID);
// The first format, in id order, of the extension (any case); nil when none.
Rtl::TClass ScanFormatByExtension(const QString& Text);
TXKestScanFormats AllScanFormats();
void ScanSignatures(TXKestScanFormats Formats, XCore::Strings::TXByteStrings& Signatures, TXKestSignatureTable& Table);
int SignatureGroupOfIndex(const TXKestSignatureTable& Table, int Index);
uint8_t ScanFormatOfGroup(int Group);

}  // namespace XKest::Work::P

// A stand-in for the scan format table while the formats are built elsewhere: a JPEG-like
// format (FF D8 FF En ... FF D9) and a RIFF-like one (size at offset 4) that searches on
// inside its files, with the registry routines over them.
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Workers.Recovery.h"
#include "XKest.Work.P.h"

namespace XKest::Work::P {

namespace {

class TXTestFormatJPG : public TXKestScanFormat {
  RTL_CLASS(TXTestFormatJPG, TXKestScanFormat)
public:
  uint8_t FormatID() const override { return 0; }
  QString Extension() const override { return ".jpg"; }
  uint16_t SignatureMask() const override { return 1; }
  bool Validate(XCore::Search::TXSearch* Search, int64_t Start) override {
    uint8_t marker = 0;
    static const uint8_t head[] = {0xFF, 0xD8, 0xFF};
    return Search->MatchAt(head, 2, Start) && Search->ReadByte(marker, Start + 3) && (marker & 0xF0) == 0xE0;
  }
  int64_t FindEnd(XCore::Search::TXSearch* Search, int64_t Start) override {
    static const uint8_t end[] = {0xFF, 0xD9};
    if (!Validate(Search, Start)) return -1;
    const int64_t at = Search->FindBytes(end, 1, Start + 4);
    return at > Start ? at + 1 : -1;
  }
};

class TXTestFormatAVI : public TXKestScanFormat {
  RTL_CLASS(TXTestFormatAVI, TXKestScanFormat)
public:
  uint8_t FormatID() const override { return 14; }
  QString Extension() const override { return ".avi"; }
  uint16_t SignatureMask() const override { return 32; }
  int64_t FindEnd(XCore::Search::TXSearch* Search, int64_t Start) override {
    uint8_t size[4] = {};
    for (int i = 0; i < 4; ++i)
      if (!Search->ReadByte(size[i], Start + 4 + i)) return -1;
    const int64_t end = Start + 8 + (size[0] | size[1] << 8 | size[2] << 16 | int64_t(size[3]) << 24) - 1;
    return end < Search->Stream->Size() ? end : -1;
  }
};

RTL_CLASS_IMPL(TXTestFormatJPG)
RTL_CLASS_IMPL(TXTestFormatAVI)

const QByteArray GroupBytes[10] = {
    QByteArray("\xFF\xD8", 2), {}, {}, {}, {}, QByteArray("RIFF"), {}, {}, {}, {},
};

}  // namespace

RTL_CLASS_IMPL(TXKestScanFormat)

QString TXKestScanFormat::ExtensionText() const {
  Rtl::TOwned<TXKestScanFormat> format(static_cast<TXKestScanFormat*>(XCore::Classes::CreateObjectOfClass(ScanFormatClass(ID))));
  return format->Extension();
}

bool TXKestScanFormat::ValidateBlocks(Rtl::TStream* Medium, const XCore::Intervals::TXBlocks& Blocks) {
  Rtl::TOwned<XCore::Streams::TXBlockStream> stream(Rtl::New<XCore::Streams::TXBlockStream>(Medium, &Blocks));
  Rtl::TOwned<XCore::Search::TXSearch> search(Rtl::New<XCore::Search::TXSearch>(nullptr));
  search->Worker = Rtl::TIntf<XCore::Workers::IXWorker>(Rtl::New<XCore::Workers::TXWorker>());
  search->Stream = stream.get();
  return Validate(search.get(), 0);
}

bool TXKestScanFormat::ReadThumbnail(XMedia::Types::TXSize& Dimensions, Classes::TXKestThumbnail* Image,
                                     const XCore::Intervals::TXBlocks& Blocks, Rtl::TStream* Medium) {
  Dimensions = {0, 0};
  return true;
}

Rtl::TClass ScanFormatClass(uint8_t ID) {
  return (ID & 127) == 14 ? TXTestFormatAVI::StaticClass() : TXTestFormatJPG::StaticClass();
}

Rtl::TClass ScanFormatByExtension(const QString& Text) {
  if (Text.toLower() == ".jpg") return TXTestFormatJPG::StaticClass();
  if (Text.toLower() == ".avi") return TXTestFormatAVI::StaticClass();
  return nullptr;
}

TXKestScanFormats AllScanFormats() { return 1u << 0 | 1u << 14; }

void ScanSignatures(TXKestScanFormats Formats, XCore::Strings::TXByteStrings& Signatures, TXKestSignatureTable& Table) {
  Signatures.clear();
  Table.fill(-1);
  uint16_t groups = 0;
  if (Formats & 1u << 0) groups |= 1;
  if (Formats & 1u << 14) groups |= 32;
  for (int group = 0; group < 10; ++group)
    if (groups & 1 << group) {
      Table[size_t(group)] = int(Signatures.size());
      Signatures.append(GroupBytes[group]);
    }
}

int SignatureGroupOfIndex(const TXKestSignatureTable& Table, int Index) {
  for (int group = 0; group < 10; ++group)
    if (Table[size_t(group)] == Index) return group;
  return 0;
}

uint8_t ScanFormatOfGroup(int Group) { return Group == 5 ? 14 : 0; }

}  // namespace XKest::Work::P

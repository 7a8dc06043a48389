#include "XKest.Work.P.JPG.h"

#include "Rtl.Jpeg.h"
#include "XCore.Errors.h"
#include "XCore.Search.h"
#include "XCore.Streams.Containers.h"
#include "XCore.Streams.Recovery.h"
#include "XMedia.Classes.h"
#include "XMedia.Graphics.Filters.h"

#include <algorithm>

namespace XKest::Work::P::JPG {

using XCore::Errors::ErrorCheck;

RTL_CLASS_IMPL(TXKestScanFormatJPG)

const TXKestScanFormatClass ScanFormatJPG{"TXKestScanFormatJPG", fmtJPG, ".jpg", 1 << 0,
                                          CreateScanFormat<TXKestScanFormatJPG>};

namespace {

constexpr uint8_t MarkerSOS = 0xDA;
constexpr uint8_t MarkerDHT = 0xC4;
constexpr uint8_t MarkerJPG = 0xC8;
constexpr uint8_t MarkerDAC = 0xCC;
constexpr uint8_t MarkerAPP0 = 0xE0;
constexpr uint8_t MarkerAPP15 = 0xEF;
// A camera's JPEG has a few dozen segments before its scan; a walk through more is no JPEG.
constexpr int MaxSegments = 4096;

// Start-of-frame markers: C0 to CF but for the table and extension markers among them.
bool IsFrameMarker(uint8_t Marker) {
  return Marker >= 0xC0 && Marker <= 0xCF && Marker != MarkerDHT && Marker != MarkerJPG && Marker != MarkerDAC;
}

// The smallest decoding scale whose picture still covers a W x H target.
Rtl::TJPEGScale ScaleFor(const TXSize& Size, int32_t W, int32_t H) {
  int scale = int(Rtl::jsEighth);
  while (scale > int(Rtl::jsFullSize) && (Size.CX >> scale < W || Size.CY >> scale < H)) --scale;
  return Rtl::TJPEGScale(scale);
}

void StoreBitmap(Rtl::TBitmap* Bitmap, TXImage* Image) {
  Rtl::TOwned<Rtl::TMemoryStream> bytes(Rtl::New<Rtl::TMemoryStream>());
  Bitmap->SaveToStream(bytes.get());
  if (!Image->LoadFromStream(QStringLiteral("TBitmap"), bytes.get())) throw Rtl::EAbort(QStringLiteral("Picture not stored"));
  Image->SetWidth(Bitmap->Width());
  Image->SetHeight(Bitmap->Height());
}

}  // namespace

void StoreJpegPicture(Rtl::TStream* Stream, const TXSize& Box, TXImage* Image, TXSize& Size) {
  Rtl::TOwned<Rtl::TJPEGImage> jpeg(Rtl::New<Rtl::TJPEGImage>());
  jpeg->LoadFromStream(Stream);
  Size = {jpeg->Width(), jpeg->Height()};
  if (Size.CX <= 0 || Size.CY <= 0) throw Rtl::EJPEG(QStringLiteral("JPEG picture without pixels"));
  int32_t w = 0, h = 0;
  XMedia::Types::ShrinkSizeToFit(w, h, Size.CX, Size.CY, Box.CX, Box.CY);
  // A very wide or very tall picture still gets one row or column.
  w = std::max(w, 1);
  h = std::max(h, 1);
  jpeg->SetScale(ScaleFor(Size, w, h));
  Rtl::TOwned<Rtl::TBitmap> fitted(Rtl::New<Rtl::TBitmap>());
  Rtl::TOwned<XMedia::Classes::TXLanczosKernel> kernel(Rtl::New<XMedia::Classes::TXLanczosKernel>());
  XMedia::Graphics::Filters::xFilters::ResampleBitmap(jpeg->Bitmap(), fitted.get(), w, h, kernel.get());
  StoreBitmap(fitted.get(), Image);
}

TXKestScanFormatJPG::TSegmentHeader TXKestScanFormatJPG::ReadSegmentHeader(TXSearch* Search, int64_t Start,
                                                                           int64_t Offset) {
  uint8_t bytes[4] = {};
  TSegmentHeader header;
  header.Read = XCore::Streams::StreamReadAt(Search->Stream, bytes, 4, Start + Offset);
  if (bytes[0] == 0xFF || bytes[1] != 0) {
    header.Marker = bytes[1];
    header.Next = Offset + 2 + (int64_t(bytes[2]) << 8 | bytes[3]);
  }
  return header;
}

TXSize TXKestScanFormatJPG::ReadFrameSize(TXSearch* Search, int64_t Start, int64_t Offset) {
  // The marker and the length, the sample precision, then the height and the width.
  uint8_t bytes[5] = {};
  if (!XCore::Streams::StreamReadAt(Search->Stream, bytes, 5, Start + Offset + 4)) return {};
  return {int32_t(bytes[3]) << 8 | bytes[4], int32_t(bytes[1]) << 8 | bytes[2]};
}

int64_t TXKestScanFormatJPG::WalkMarkers(TXSearch* Search, int64_t Start) {
  if (!Search->MatchAt("\xFF\xD8", 1, Start)) return -1;
  int64_t offset = 2;
  TSegmentHeader header;
  int segments = 0;
  TXSize frame;
  do {
    header = ReadSegmentHeader(Search, Start, offset);
    if (segments == 0 && (header.Marker < MarkerAPP0 || header.Marker > MarkerAPP15)) return -1;
    if (ScanStopped(Search) || header.Next < 0 || !header.Read || ++segments > MaxSegments) return -1;
    if (IsFrameMarker(header.Marker)) frame = ReadFrameSize(Search, Start, offset);
    offset = header.Next;
  } while (header.Marker != MarkerSOS);
  if (!XMedia::Types::SizeIsEmpty(frame)) ImageSize = frame;
  return Start + offset;
}

int64_t TXKestScanFormatJPG::FindEnd(TXSearch* Search, int64_t Start) {
  try {
    const int64_t scan = WalkMarkers(Search, Start);
    if (scan < 0) return -1;
    const int64_t end = Memo ? Memo->NextEndMarker(Search, scan) : Search->FindBytes(JpegEndMarker, 1, scan);
    return end > Start ? end + 1 : -1;
  } catch (...) {
    ErrorCheck();
    return -1;
  }
}

bool TXKestScanFormatJPG::ReadDetails(const TXSize& Box, TXSize& Dimensions, Rtl::TStream* Stream, TXImage* Image) {
  Dimensions = {};
  Image->Clear();
  if (Stream->Size() == 0) return false;
  try {
    Stream->SetPosition(0);
    TXSize size;
    StoreJpegPicture(Stream, Box, Image, size);
    Dimensions = size;
    return true;
  } catch (...) {
    Image->Clear();
    ErrorCheck();
    return false;
  }
}

void InitializeJPG() { RegisterScanFormat(ScanFormatJPG); }
void FinalizeJPG() { UnregisterScanFormat(ScanFormatJPG); }

}  // namespace XKest::Work::P::JPG

#include "Rtl.Icons.h"

#include "Rtl.Png.h"
#include "Rtl.Streams.h"

#include <cstring>
#include <limits>

namespace Rtl {

namespace {

constexpr int DirectoryHeaderSize = 6;
constexpr int DirectoryEntrySize = 16;
constexpr int InfoHeaderSize = 40;
constexpr int MaxIconSide = 1024;

[[noreturn]] void Invalid(const char* What) {
  throw EInvalidGraphic(QStringLiteral("Invalid icon file: %1").arg(QLatin1String(What)));
}

uint16_t Word(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t DWord(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

bool IsPng(const uint8_t* p, uint32_t Size) {
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  return Size >= 8 && std::memcmp(p, signature, 8) == 0;
}

QImage DecodePngImage(const QByteArray& Bytes) {
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>(Bytes);
  TOwned<TPngImage> png = MakeOwned<TPngImage>();
  try {
    png->LoadFromStream(stream.get());
  } catch (const EInvalidGraphic&) {
    Invalid("damaged PNG image");
  }
  return png->ToImage();
}

// A bitmap header with doubled height, an optional palette, the colour rows and the 1-bit
// mask rows, all bottom-up.
QImage DecodeDibImage(const uint8_t* p, uint32_t Size) {
  if (Size < InfoHeaderSize) Invalid("image header cut short");
  uint32_t headerSize = DWord(p), compression = DWord(p + 16), used = DWord(p + 32);
  int32_t width = int32_t(DWord(p + 4)), doubled = int32_t(DWord(p + 8));
  uint16_t planes = Word(p + 12), bits = Word(p + 14);
  if (headerSize < InfoHeaderSize || headerSize > Size) Invalid("bad image header size");
  if (width <= 0 || width > MaxIconSide || doubled <= 0 || doubled > 2 * MaxIconSide) Invalid("bad image size");
  if (planes != 1 || compression != 0) Invalid("unsupported image kind");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) Invalid("unsupported bit count");
  int height = doubled / 2;
  if (height == 0) Invalid("bad image size");
  uint32_t colors = bits <= 8 ? (used ? used : 1u << bits) : 0;
  if (bits <= 8 && colors > (1u << bits)) Invalid("bad palette size");
  uint64_t paletteAt = headerSize;
  uint64_t pixelsAt = paletteAt + uint64_t(colors) * 4;
  uint64_t colorStride = (uint64_t(width) * bits + 31) / 32 * 4;
  uint64_t maskStride = (uint64_t(width) + 31) / 32 * 4;
  uint64_t maskAt = pixelsAt + colorStride * uint64_t(height);
  if (maskAt + maskStride * uint64_t(height) > Size) Invalid("image data cut short");

  QImage image(width, height, QImage::Format_ARGB32);
  bool alphaSeen = false;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = p + pixelsAt + colorStride * uint64_t(height - 1 - y);
    const uint8_t* mask = p + maskAt + maskStride * uint64_t(height - 1 - y);
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      bool masked = (mask[x / 8] >> (7 - x % 8)) & 1;
      int alpha = masked ? 0 : 255;
      const uint8_t* c;
      if (bits <= 8) {
        int shift = 8 - bits - (x * bits) % 8;
        uint32_t index = (row[x * bits / 8] >> shift) & ((1u << bits) - 1);
        if (index >= colors) Invalid("palette index out of range");
        c = p + paletteAt + index * 4;
      } else {
        c = row + x * (bits / 8);
        if (bits == 32) {
          alpha = c[3];
          alphaSeen = alphaSeen || alpha != 0;
        }
      }
      out[x] = qRgba(c[2], c[1], c[0], alpha);
    }
  }
  if (bits == 32 && !alphaSeen) {  // no alpha in the pixels: the mask decides
    for (int y = 0; y < height; ++y) {
      const uint8_t* mask = p + maskAt + maskStride * uint64_t(height - 1 - y);
      auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) out[x] = (out[x] & 0x00FFFFFF) | ((mask[x / 8] >> (7 - x % 8)) & 1 ? 0 : 0xFF000000u);
    }
  }
  return image;
}

}  // namespace

TIconDirectory ReadIconDirectory(const QByteArray& Bytes) {
  auto* p = reinterpret_cast<const uint8_t*>(Bytes.constData());
  uint64_t size = uint64_t(Bytes.size());
  if (size < DirectoryHeaderSize) Invalid("header cut short");
  TIconDirectory directory;
  directory.Type = Word(p + 2);
  uint16_t count = Word(p + 4);
  if (Word(p) != 0 || (directory.Type != 1 && directory.Type != 2)) Invalid("not an icon");
  if (count == 0) Invalid("no images");
  if (DirectoryHeaderSize + uint64_t(count) * DirectoryEntrySize > size) Invalid("directory cut short");
  for (int i = 0; i < count; ++i) {
    const uint8_t* e = p + DirectoryHeaderSize + i * DirectoryEntrySize;
    TIconDirEntry entry{e[0], e[1], e[2], e[3], Word(e + 4), Word(e + 6), DWord(e + 8), DWord(e + 12)};
    if (entry.BytesInRes == 0 || uint64_t(entry.ImageOffset) + entry.BytesInRes > size) Invalid("image outside the file");
    if (entry.ImageOffset < DirectoryHeaderSize + uint64_t(count) * DirectoryEntrySize) Invalid("image inside the directory");
    directory.Entries.push_back(entry);
  }
  return directory;
}

QImage DecodeIconImage(const QByteArray& Bytes, const TIconDirEntry& Entry) {
  if (uint64_t(Entry.ImageOffset) + Entry.BytesInRes > uint64_t(Bytes.size())) Invalid("image outside the file");
  auto* p = reinterpret_cast<const uint8_t*>(Bytes.constData()) + Entry.ImageOffset;
  if (IsPng(p, Entry.BytesInRes)) return DecodePngImage(Bytes.mid(Entry.ImageOffset, Entry.BytesInRes));
  return DecodeDibImage(p, Entry.BytesInRes);
}

int64_t ScreenColorCount(int BitsPerPixel) {
  if (BitsPerPixel <= 8) return int64_t(1) << BitsPerPixel;
  if (BitsPerPixel <= 16) return 65536;
  return std::numeric_limits<int32_t>::max();
}

int64_t IconEntryColorCount(const TIconDirEntry& Entry) {
  if (Entry.ColorCount) return Entry.ColorCount;
  return Entry.BitCount == 32 ? std::numeric_limits<int32_t>::max() : 65536;
}

int ChooseIconEntry(const TIconDirectory& Directory, int WantedWidth, int WantedHeight, int64_t ScreenColors) {
  auto noWorse = [](int New, int Chosen) { return std::abs(New) <= std::abs(Chosen) && (New <= 0 || New <= Chosen); };
  int chosen = 0;
  for (int i = 1; i < int(Directory.Entries.size()); ++i) {
    const TIconDirEntry& entry = Directory.Entries[size_t(i)];
    const TIconDirEntry& best = Directory.Entries[size_t(chosen)];
    int64_t colors = IconEntryColorCount(entry);
    if (colors > ScreenColors || colors < IconEntryColorCount(best)) continue;
    if (noWorse(entry.PixelWidth() - WantedWidth, best.PixelWidth() - WantedWidth) &&
        noWorse(entry.PixelHeight() - WantedHeight, best.PixelHeight() - WantedHeight))
      chosen = i;
  }
  return chosen;
}

void TIcon::Assign(TPersistent* Source) {
  auto* icon = dynamic_cast<TIcon*>(Source);
  if (!icon) return inherited::Assign(Source);
  fBytes = icon->fBytes;
  fDirectory = icon->fDirectory;
  fImage = icon->fImage;
  fWantedWidth = icon->fWantedWidth;
  fWantedHeight = icon->fWantedHeight;
}

void TIcon::Draw(TCanvas* Canvas, const TRect& R) { DrawImageOnCanvas(Canvas, R, fImage); }

void TIcon::LoadFromStream(TStream* Stream) {
  int64_t size = Stream->Size() - Stream->Position();
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) Invalid("empty or too large");
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  Stream->ReadBuffer(bytes.data(), int32_t(size));
  TIconDirectory directory = ReadIconDirectory(bytes);
  fBytes = bytes;
  fDirectory = directory;
  ChooseImage();
}

void TIcon::SaveToStream(TStream* Stream) {
  if (!fBytes.isEmpty()) Stream->WriteBuffer(fBytes.constData(), int32_t(fBytes.size()));
}

void TIcon::SetSize(int32_t W, int32_t H) {
  fWantedWidth = W;
  fWantedHeight = H;
  if (!fBytes.isEmpty()) ChooseImage();
}

void TIcon::ChooseImage() {
  int index = ChooseIconEntry(fDirectory, fWantedWidth, fWantedHeight, ScreenColorCount(32));
  fImage = DecodeIconImage(fBytes, fDirectory.Entries[size_t(index)]);
}

RTL_CLASS_IMPL(TIcon)

}  // namespace Rtl

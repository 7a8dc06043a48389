#include "Rtl.Png.h"

#include "Rtl.Streams.h"

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace Rtl {

namespace {

// The largest picture accepted from a file: 2^26 pixels.
constexpr uint32_t MaxSide = 1u << 18;
constexpr uint64_t MaxPixels = uint64_t(1) << 26;

struct TMemoryReader {
  const uint8_t* Data;
  size_t Size;
  size_t Position;
};

void ReadFromMemory(png_structp Png, png_bytep Out, size_t Count) {
  auto* reader = static_cast<TMemoryReader*>(png_get_io_ptr(Png));
  if (reader->Size - reader->Position < Count) png_error(Png, "unexpected end of PNG data");
  std::memcpy(Out, reader->Data + reader->Position, Count);
  reader->Position += Count;
}

void WriteToBytes(png_structp Png, png_bytep Data, size_t Count) {
  static_cast<QByteArray*>(png_get_io_ptr(Png))->append(reinterpret_cast<const char*>(Data), qsizetype(Count));
}

void FlushNothing(png_structp) {}

void RaiseError(png_structp Png, png_const_charp Message) {
  auto* text = static_cast<char*>(png_get_error_ptr(Png));
  std::snprintf(text, 200, "%s", Message);
  png_longjmp(Png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// What libpng decodes, before it is split into colour rows and the alpha plane. The caller
// owns it, so nothing in the decoding routine needs destroying when libpng jumps back.
struct TDecoded {
  TPNGHeader Header;
  int Channels = 0;
  std::vector<uint8_t> Rows;  // interleaved samples, Channels bytes per pixel
  std::vector<png_bytep> RowPointers;
  std::vector<TColor> Palette;
  std::vector<uint8_t> PaletteAlpha;
  bool HasKey = false;
  TColor Key = 0;
};

TColor RgbToColor(int R, int G, int B) { return TColor(R | (G << 8) | (B << 16)); }

void ReadTransparency(png_structp Png, png_infop Info, int OriginalDepth, TDecoded* Out) {
  png_bytep alpha = nullptr;
  int count = 0;
  png_color_16p key = nullptr;
  if (!png_get_valid(Png, Info, PNG_INFO_tRNS) || !png_get_tRNS(Png, Info, &alpha, &count, &key)) return;
  uint8_t type = Out->Header.ColorType;
  if (type == COLOR_PALETTE) {
    Out->PaletteAlpha.assign(Out->Palette.size(), 255);
    for (int i = 0; i < count && i < int(Out->Palette.size()); ++i) Out->PaletteAlpha[size_t(i)] = alpha[i];
    return;
  }
  if (!key) return;
  auto level = [OriginalDepth](int v) {
    return OriginalDepth == 16 ? v >> 8 : OriginalDepth < 8 ? v * 255 / ((1 << OriginalDepth) - 1) : v;
  };
  Out->HasKey = true;
  Out->Key = type == COLOR_GRAYSCALE ? RgbToColor(level(key->gray), level(key->gray), level(key->gray))
                                     : RgbToColor(level(key->red), level(key->green), level(key->blue));
}

bool Decode(const QByteArray& Bytes, TDecoded* Out, char* Message) {
  TMemoryReader reader{reinterpret_cast<const uint8_t*>(Bytes.constData()), size_t(Bytes.size()), 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, Message, RaiseError, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, MaxSide, MaxSide);
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  int depth = png_get_bit_depth(png, info), type = png_get_color_type(png, info);
  if (uint64_t(width) * height > MaxPixels) png_error(png, "PNG image too large");
  Out->Header = {int32_t(width), int32_t(height), uint8_t(type == COLOR_PALETTE ? depth : 8), uint8_t(type)};
  if (type == COLOR_PALETTE) {
    png_colorp palette = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &palette, &count)) png_error(png, "PNG palette missing");
    for (int i = 0; i < count; ++i) Out->Palette.push_back(RgbToColor(palette[i].red, palette[i].green, palette[i].blue));
  }
  ReadTransparency(png, info, depth, Out);
  if (depth == 16) png_set_strip_16(png);
  if (type == COLOR_GRAYSCALE && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (type == COLOR_PALETTE && depth < 8) png_set_packing(png);
  if (type == COLOR_RGB || type == COLOR_RGBALPHA) png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  Out->Channels = png_get_channels(png, info);
  size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != size_t(width) * size_t(Out->Channels)) png_error(png, "unexpected PNG row layout");
  Out->Rows.resize(rowBytes * height);
  Out->RowPointers.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) Out->RowPointers[y] = Out->Rows.data() + rowBytes * y;
  png_read_image(png, Out->RowPointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

struct TEncoding {
  TPNGHeader Header;
  std::vector<uint8_t> Rows;  // interleaved, 8 bits per sample (palette indices one per byte)
  std::vector<png_color> Palette;
  std::vector<uint8_t> PaletteAlpha;
  bool HasKey = false;
  png_color_16 Key{};
};

bool Encode(TEncoding* In, QByteArray* Out, char* Message) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, Message, RaiseError, IgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, Out, WriteToBytes, FlushNothing);
  const TPNGHeader& h = In->Header;
  png_set_IHDR(png, info, png_uint_32(h.Width), png_uint_32(h.Height), h.BitDepth, h.ColorType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (h.ColorType == COLOR_PALETTE) {
    png_set_PLTE(png, info, In->Palette.data(), int(In->Palette.size()));
    if (!In->PaletteAlpha.empty()) png_set_tRNS(png, info, In->PaletteAlpha.data(), int(In->PaletteAlpha.size()), nullptr);
  } else if (In->HasKey) {
    png_set_tRNS(png, info, nullptr, 0, &In->Key);
  }
  png_write_info(png, info);
  if (h.ColorType == COLOR_RGB || h.ColorType == COLOR_RGBALPHA) png_set_bgr(png);
  if (h.BitDepth < 8) png_set_packing(png);
  size_t rowBytes = In->Rows.size() / size_t(std::max(h.Height, 1));
  for (int32_t y = 0; y < h.Height; ++y) png_write_row(png, In->Rows.data() + rowBytes * size_t(y));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int TPngImage::BytesPerPixel() const {
  return fHeader.ColorType == COLOR_RGB || fHeader.ColorType == COLOR_RGBALPHA ? 3 : 1;
}

void TPngImage::ResetPixels() {
  size_t count = size_t(fHeader.Width) * size_t(fHeader.Height);
  fPixels.assign(count * size_t(BytesPerPixel()), 0);
  bool alpha = fHeader.ColorType == COLOR_GRAYSCALEALPHA || fHeader.ColorType == COLOR_RGBALPHA;
  fAlpha.assign(alpha ? count : 0, 0);
}

void TPngImage::Assign(TPersistent* Source) {
  if (auto* png = dynamic_cast<TPngImage*>(Source)) {
    fHeader = png->fHeader;
    fPixels = png->fPixels;
    fAlpha = png->fAlpha;
    fPalette = png->fPalette;
    fPaletteAlpha = png->fPaletteAlpha;
    fHasKey = png->fHasKey;
    fKey = png->fKey;
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    CreateBlank(COLOR_RGB, 8, bitmap->Width(), bitmap->Height());
    int from = bitmap->PixelFormat() == pf24bit ? 3 : 4;
    for (int32_t y = 0; y < Height(); ++y) {
      const uint8_t* s = bitmap->ScanLine(y);
      uint8_t* d = Scanline(y);
      for (int32_t x = 0; x < Width(); ++x, s += from, d += 3) std::memcpy(d, s, 3);
    }
    return;
  }
  inherited::Assign(Source);
}

void TPngImage::AssignTo(TPersistent* Dest) {
  auto* bitmap = dynamic_cast<TBitmap*>(Dest);
  if (!bitmap) return inherited::AssignTo(Dest);
  QImage image = ToImage();
  bitmap->SetImage(TransparencyMode() == ptmNone ? image.convertToFormat(QImage::Format_BGR888) : image);
}

void TPngImage::Draw(TCanvas* Canvas, const TRect& R) { DrawImageOnCanvas(Canvas, R, ToImage()); }

void TPngImage::LoadFromStream(TStream* Stream) {
  int64_t size = Stream->Size() - Stream->Position();
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) throw EPNGError(QStringLiteral("PNG image is empty or too large"));
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  Stream->ReadBuffer(bytes.data(), int32_t(size));
  TDecoded decoded;
  char message[200] = "invalid PNG image";
  if (!Decode(bytes, &decoded, message)) throw EPNGError(QStringLiteral("PNG error: %1").arg(QString::fromLatin1(message)));
  fHeader = decoded.Header;
  fPalette = std::move(decoded.Palette);
  fPaletteAlpha = std::move(decoded.PaletteAlpha);
  fHasKey = decoded.HasKey;
  fKey = decoded.Key;
  ResetPixels();
  int colorBytes = BytesPerPixel();
  size_t count = size_t(fHeader.Width) * size_t(fHeader.Height);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = decoded.Rows.data() + i * size_t(decoded.Channels);
    std::memcpy(fPixels.data() + i * size_t(colorBytes), s, size_t(colorBytes));
    if (!fAlpha.empty()) fAlpha[i] = s[colorBytes];
  }
}

void TPngImage::SaveToStream(TStream* Stream) {
  TEncoding encoding;
  encoding.Header = fHeader;
  int colorBytes = BytesPerPixel(), channels = colorBytes + (fAlpha.empty() ? 0 : 1);
  size_t count = size_t(fHeader.Width) * size_t(fHeader.Height);
  encoding.Rows.resize(count * size_t(channels));
  for (size_t i = 0; i < count; ++i) {
    uint8_t* d = encoding.Rows.data() + i * size_t(channels);
    std::memcpy(d, fPixels.data() + i * size_t(colorBytes), size_t(colorBytes));
    if (!fAlpha.empty()) d[colorBytes] = fAlpha[i];
  }
  for (TColor c : fPalette) encoding.Palette.push_back({uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
  encoding.PaletteAlpha = fPaletteAlpha;
  encoding.HasKey = fHasKey;
  encoding.Key.red = png_uint_16(fKey & 0xFF);
  encoding.Key.green = png_uint_16((fKey >> 8) & 0xFF);
  encoding.Key.blue = png_uint_16((fKey >> 16) & 0xFF);
  encoding.Key.gray = encoding.Key.red;
  QByteArray bytes;
  char message[200] = "cannot write PNG image";
  if (Empty() || !Encode(&encoding, &bytes, message)) throw EPNGError(QStringLiteral("PNG error: %1").arg(QString::fromLatin1(message)));
  Stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
}

void TPngImage::CreateBlank(uint8_t ColorType, uint8_t BitDepth, int32_t W, int32_t H) {
  bool known = ColorType == COLOR_GRAYSCALE || ColorType == COLOR_RGB || ColorType == COLOR_PALETTE ||
               ColorType == COLOR_GRAYSCALEALPHA || ColorType == COLOR_RGBALPHA;
  bool depthOk = ColorType == COLOR_PALETTE ? (BitDepth == 1 || BitDepth == 2 || BitDepth == 4 || BitDepth == 8) : BitDepth == 8;
  if (!known || !depthOk || W < 0 || H < 0) throw EPNGError(QStringLiteral("Invalid PNG colour type or bit depth"));
  fHeader = {W, H, BitDepth, ColorType};
  fPalette.clear();
  fPaletteAlpha.clear();
  fHasKey = false;
  if (ColorType == COLOR_PALETTE) {
    int colors = 1 << BitDepth;
    for (int i = 0; i < colors; ++i) {
      int level = i * 255 / (colors - 1);
      fPalette.push_back(RgbToColor(level, level, level));
    }
  }
  ResetPixels();
}

void TPngImage::Resize(int32_t W, int32_t H) {
  TOwned<TPngImage> owned = MakeOwned<TPngImage>();
  TPngImage& old = *owned;
  old.fHeader = fHeader;
  old.fPixels.swap(fPixels);
  old.fAlpha.swap(fAlpha);
  fHeader.Width = std::max(W, 0);
  fHeader.Height = std::max(H, 0);
  ResetPixels();
  int colorBytes = BytesPerPixel();
  int32_t rows = std::min(H, old.fHeader.Height), columns = std::min(W, old.fHeader.Width);
  for (int32_t y = 0; y < rows; ++y) {
    std::memcpy(Scanline(y), old.Scanline(y), size_t(columns) * size_t(colorBytes));
    if (!fAlpha.empty()) std::memcpy(AlphaScanline(y), old.AlphaScanline(y), size_t(columns));
  }
}

uint8_t* TPngImage::Scanline(int32_t Row) {
  if (Row < 0 || Row >= Height()) throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range"));
  return fPixels.data() + size_t(Row) * size_t(Width()) * size_t(BytesPerPixel());
}

const uint8_t* TPngImage::Scanline(int32_t Row) const { return const_cast<TPngImage*>(this)->Scanline(Row); }

uint8_t* TPngImage::AlphaScanline(int32_t Row) {
  if (fAlpha.empty()) return nullptr;
  if (Row < 0 || Row >= Height()) throw EInvalidGraphicOperation(QStringLiteral("Scan line index out of range"));
  return fAlpha.data() + size_t(Row) * size_t(Width());
}

void TPngImage::CreateAlpha() {
  uint8_t type = fHeader.ColorType;
  if (type == COLOR_GRAYSCALEALPHA || type == COLOR_RGBALPHA) return;
  size_t count = size_t(Width()) * size_t(Height());
  if (type == COLOR_PALETTE) {
    std::vector<uint8_t> colors(count * 3);
    std::vector<uint8_t> alpha(count);
    for (size_t i = 0; i < count; ++i) {
      size_t index = fPixels[i];
      TColor c = index < fPalette.size() ? fPalette[index] : 0;
      colors[i * 3] = uint8_t(c >> 16);
      colors[i * 3 + 1] = uint8_t(c >> 8);
      colors[i * 3 + 2] = uint8_t(c);
      alpha[i] = index < fPaletteAlpha.size() ? fPaletteAlpha[index] : 255;
    }
    fPixels.swap(colors);
    fAlpha.swap(alpha);
    fPalette.clear();
    fPaletteAlpha.clear();
    fHeader = {Width(), Height(), 8, COLOR_RGBALPHA};
    return;
  }
  fAlpha.assign(count, 255);
  fHasKey = false;
  fHeader.ColorType = type == COLOR_GRAYSCALE ? COLOR_GRAYSCALEALPHA : COLOR_RGBALPHA;
}

TPNGTransparencyMode TPngImage::TransparencyMode() const {
  uint8_t type = fHeader.ColorType;
  if (type == COLOR_GRAYSCALEALPHA || type == COLOR_RGBALPHA) return ptmPartial;
  if (type == COLOR_PALETTE) {
    bool bit = false;
    for (uint8_t a : fPaletteAlpha) {
      if (a != 0 && a != 255) return ptmPartial;
      bit = bit || a == 0;
    }
    return bit ? ptmBit : ptmNone;
  }
  return fHasKey ? ptmBit : ptmNone;
}

TColor TPngImage::TransparentColor() const {
  if (TransparencyMode() != ptmBit) return clNone;
  if (fHeader.ColorType != COLOR_PALETTE) return fKey;
  for (size_t i = 0; i < fPaletteAlpha.size(); ++i)
    if (fPaletteAlpha[i] == 0) return fPalette[i];
  return clNone;
}

TColor TPngImage::Pixel(int32_t X, int32_t Y) const {
  if (X < 0 || X >= Width() || Y < 0 || Y >= Height()) return clNone;
  const uint8_t* p = Scanline(Y) + size_t(X) * size_t(BytesPerPixel());
  switch (fHeader.ColorType) {
    case COLOR_RGB:
    case COLOR_RGBALPHA: return RgbToColor(p[2], p[1], p[0]);
    case COLOR_PALETTE: return *p < fPalette.size() ? fPalette[*p] : clBlack;
    default: return RgbToColor(*p, *p, *p);
  }
}

uint8_t TPngImage::PixelAlpha(int32_t X, int32_t Y) const {
  if (X < 0 || X >= Width() || Y < 0 || Y >= Height()) return 0;
  size_t i = size_t(Y) * size_t(Width()) + size_t(X);
  if (!fAlpha.empty()) return fAlpha[i];
  if (fHeader.ColorType == COLOR_PALETTE) return fPixels[i] < fPaletteAlpha.size() ? fPaletteAlpha[fPixels[i]] : 255;
  return fHasKey && Pixel(X, Y) == fKey ? 0 : 255;
}

QImage TPngImage::ToImage() const {
  QImage image(Width(), Height(), QImage::Format_ARGB32);
  for (int32_t y = 0; y < Height(); ++y) {
    auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int32_t x = 0; x < Width(); ++x) {
      TColor c = Pixel(x, y);
      d[x] = qRgba(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, PixelAlpha(x, y));
    }
  }
  return image;
}

RTL_CLASS_IMPL(TPngImage)

}  // namespace Rtl

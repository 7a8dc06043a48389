#include "Rtl.Jpeg.h"

#include "Rtl.PixelMemory.h"
#include "Rtl.Streams.h"

#include <QTransform>

#include <csetjmp>
#include <future>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace Rtl {

namespace {

// What one decode may take: libjpeg's own memory (a JPEG of several scans keeps the
// coefficients of the whole picture: 384 MiB hold a 64-megapixel photo of full colour
// resolution, more than the largest cameras write) and the scans read. The work of a
// decode is its blocks (bounded by the size and by the bytes, below) times its scans.
// Warnings are no measure of it: each one is damaged data passed over at no cost, and a
// photo with frequent restart markers gives thousands for one bad block.
constexpr int64_t MaxCoefficientBytes = int64_t(384) << 20;
constexpr long MaxDecoderMemory = long(MaxCoefficientBytes + (int64_t(64) << 20));
constexpr int MaxScans = 100;

// libjpeg reports errors by a long jump back into the calling routine; the routines below
// keep no C++ objects of their own alive across it.
struct TJpegError {
  jpeg_error_mgr Manager;
  jpeg_progress_mgr Progress;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(TJpegError* Error) { std::longjmp(Error->Jump, 1); }

void ErrorExit(j_common_ptr Info) {
  auto* error = reinterpret_cast<TJpegError*>(Info->err);
  (*Info->err->format_message)(Info, error->Message);
  Fail(error);
}

// Warnings (damaged data passed over) are not written anywhere.
void IgnoreWarning(j_common_ptr) {}

// Called between the steps of a decode: ends it past the scans allowed.
void CheckDecodeWork(j_common_ptr Info) {
  auto* error = reinterpret_cast<TJpegError*>(Info->err);
  if (reinterpret_cast<j_decompress_ptr>(Info)->input_scan_number > MaxScans) {
    std::snprintf(error->Message, JMSG_LENGTH_MAX, "JPEG image has more than %d scans", MaxScans);
    Fail(error);
  }
}

void InitError(TJpegError& Error) {
  jpeg_std_error(&Error.Manager);
  Error.Manager.error_exit = ErrorExit;
  Error.Manager.output_message = IgnoreWarning;
  Error.Progress = {};
  Error.Progress.progress_monitor = CheckDecodeWork;
  Error.Message[0] = '\0';
}

void Create(jpeg_decompress_struct& Info) { jpeg_create_decompress(&Info); }
void Create(jpeg_compress_struct& Info) { jpeg_create_compress(&Info); }
void Destroy(jpeg_decompress_struct& Info) { jpeg_destroy_decompress(&Info); }
void Destroy(jpeg_compress_struct& Info) { jpeg_destroy_compress(&Info); }

// Runs Work on a fresh decompressor or compressor; an error libjpeg reports on the way
// ends it with its text in Message and false. Work keeps no C++ object alive across its
// libjpeg calls, since the error jumps over its frame.
template <class TInfo, class TWork>
bool RunCodec(char* Message, TWork&& Work) {
  TInfo info;
  TJpegError error;
  InitError(error);
  info.err = &error.Manager;
  Create(info);
  if (setjmp(error.Jump)) {
    std::strcpy(Message, error.Message);
    Destroy(info);
    return false;
  }
  const bool done = Work(info);
  Destroy(info);
  return done;
}

constexpr int ExifMarker = JPEG_APP0 + 1;

// Runs Work on a decompressor that has read the header of Data, its EXIF segments kept.
template <class TWork>
bool WithHeaderRead(const QByteArray& Data, char* Message, TWork&& Work) {
  return RunCodec<jpeg_decompress_struct>(Message, [&](jpeg_decompress_struct& Info) {
    jpeg_mem_src(&Info, reinterpret_cast<const unsigned char*>(Data.constData()), static_cast<unsigned long>(Data.size()));
    jpeg_save_markers(&Info, ExifMarker, 0xFFFF);
    jpeg_read_header(&Info, TRUE);
    return Work(Info);
  });
}

// ---- Orientation ---------------------------------------------------------------------

constexpr int Upright = 1;
constexpr uint16_t OrientationTag = 0x0112, ShortType = 3;

// Reads the numbers of a TIFF structure in its byte order, every read checked against its end.
class TTiffReader {
public:
  TTiffReader(const uint8_t* Data, size_t Size) : fData(Data), fSize(Size) {}
  bool ReadByteOrder() {
    if (fSize < 8) return false;
    if (fData[0] == 'I' && fData[1] == 'I') fBigEndian = false;
    else if (fData[0] == 'M' && fData[1] == 'M') fBigEndian = true;
    else return false;
    return Number(2, 2) == 42;
  }
  // The number of Bytes bytes (2 or 4) at Offset; 0 past the end.
  uint32_t Number(size_t Offset, size_t Bytes) const {
    if (Offset > fSize || Bytes > fSize - Offset) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < Bytes; ++i) {
      const uint32_t byte = fData[Offset + (fBigEndian ? i : Bytes - 1 - i)];
      value = (value << 8) | byte;
    }
    return value;
  }
  size_t Size() const { return fSize; }

private:
  const uint8_t* fData;
  size_t fSize;
  bool fBigEndian = false;
};

// The orientation tag (1 to 8) of the first directory of an EXIF segment's TIFF structure;
// Upright without one. The directory's entries are read no further than the segment goes.
int TiffOrientation(const TTiffReader& Tiff) {
  constexpr size_t EntryBytes = 12;
  const size_t directory = Tiff.Number(4, 4);
  const size_t entries = Tiff.Number(directory, 2);
  for (size_t i = 0; i < entries; ++i) {
    const size_t entry = directory + 2 + i * EntryBytes;
    if (entry > Tiff.Size() || EntryBytes > Tiff.Size() - entry) break;
    if (Tiff.Number(entry, 2) != OrientationTag) continue;
    if (Tiff.Number(entry + 2, 2) != ShortType || Tiff.Number(entry + 4, 4) != 1) return Upright;
    const uint32_t value = Tiff.Number(entry + 8, 2);
    return value >= 1 && value <= 8 ? int(value) : Upright;
  }
  return Upright;
}

// How the camera stood: the orientation tag of the picture's first EXIF segment.
int ExifOrientation(const jpeg_decompress_struct& Info) {
  static constexpr char Header[] = "Exif\0";  // with the string's own NUL: six bytes
  for (jpeg_saved_marker_ptr marker = Info.marker_list; marker; marker = marker->next) {
    if (marker->marker != ExifMarker || marker->data_length < sizeof(Header) ||
        std::memcmp(marker->data, Header, sizeof(Header)) != 0)
      continue;
    TTiffReader tiff(marker->data + sizeof(Header), marker->data_length - sizeof(Header));
    return tiff.ReadByteOrder() ? TiffOrientation(tiff) : Upright;
  }
  return Upright;
}

bool TurnsSideways(int Orientation) { return Orientation >= 5; }

// The picture as the camera meant it, from its rows as stored and its orientation tag:
// mirrored (2, 4), turned half round (3), turned a quarter clockwise (6) or anticlockwise
// (8), or turned a quarter clockwise and mirrored (5, 7).
QImage Uprighted(const QImage& Stored, int Orientation) {
  if (!TurnsSideways(Orientation)) return Stored.mirrored(Orientation != 4, Orientation != 2);
  const QImage quarter =
      Stored.transformed(QTransform().rotate(Orientation == 8 ? 270 : 90)).convertToFormat(Stored.format());
  if (Orientation == 5) return quarter.mirrored(true, false);
  return Orientation == 7 ? quarter.mirrored(false, true) : quarter;
}

struct THeader {
  int Width = 0;  // as stored, before the orientation turns it
  int Height = 0;
  int Orientation = Upright;
  bool Progressive = false;
  int64_t Blocks = 0;  // the 8 x 8 blocks of every component, the picture's edges padded
  int64_t CoefficientBytes = 0;  // what libjpeg keeps of the whole picture while decoding
  bool HoldsItsBlocks = true;  // whether the bytes could code every block (see below)
};

int64_t Blocks(const jpeg_decompress_struct& Info) {
  int64_t blocks = 0;
  for (int c = 0; c < Info.num_components; ++c) {
    const jpeg_component_info& component = Info.comp_info[c];
    const int64_t across = (int64_t(component.width_in_blocks) + component.h_samp_factor - 1) / component.h_samp_factor;
    const int64_t down = (int64_t(component.height_in_blocks) + component.v_samp_factor - 1) / component.v_samp_factor;
    blocks += across * component.h_samp_factor * down * component.v_samp_factor;
  }
  return blocks;
}

// Huffman coding spends at least one bit on every block of a scan that covers it, and some
// scan covers every block. Bytes too few for that are a damaged or crafted JPEG whose
// decode would cost work out of all proportion to them: libjpeg makes up every block the
// data lacks. Arithmetic coding can spend less on a flat picture, but photos are not coded
// so, and its decoder makes up blocks at the same cost: it gets the same budget.
bool HoldsItsBlocks(int64_t Blocks, qsizetype Bytes) { return Blocks <= int64_t(Bytes) * 8; }

bool ReadHeader(const QByteArray& Data, THeader* Header, char* Message) {
  return WithHeaderRead(Data, Message, [&](jpeg_decompress_struct& Info) {
    Header->Width = int(Info.image_width);
    Header->Height = int(Info.image_height);
    Header->Orientation = ExifOrientation(Info);
    Header->Progressive = jpeg_has_multiple_scans(&Info);
    Header->Blocks = Blocks(Info);
    // A JPEG of several scans is read whole before its first row comes out: libjpeg keeps
    // every coefficient of every component, however small the scale.
    Header->CoefficientBytes = Header->Progressive ? Header->Blocks * DCTSIZE2 * int64_t(sizeof(JCOEF)) : 0;
    Header->HoldsItsBlocks = HoldsItsBlocks(Header->Blocks, Data.size());
    return true;
  });
}

struct TDecodeOptions {
  int Eighths = 8;
  bool Fast = false;
  bool Grayscale = false;
  bool Quantize = false;
};

// One decoded row as blue, green, red bytes.
void StoreRow(const jpeg_decompress_struct& Info, const JSAMPLE* Row, uint8_t* Out) {
  int components = Info.out_color_components;
  for (JDIMENSION x = 0; x < Info.output_width; ++x, Out += 3) {
    if (Info.quantize_colors) {
      int index = Row[x];
      for (int c = 0; c < 3; ++c) Out[2 - c] = Info.colormap[components == 1 ? 0 : c][index];
    } else if (Info.out_color_space == JCS_CMYK) {
      const JSAMPLE* p = Row + x * 4;  // inverted CMYK as Adobe writes it
      int k = p[3];
      Out[0] = uint8_t(p[2] * k / 255);
      Out[1] = uint8_t(p[1] * k / 255);
      Out[2] = uint8_t(p[0] * k / 255);
    } else if (components == 1) {
      Out[0] = Out[1] = Out[2] = Row[x];
    } else {
      std::memcpy(Out, Row + x * 3, 3);
    }
  }
}

bool Decode(const QByteArray& Data, const TDecodeOptions& Options, QImage* Out, JSAMPLE* RowBuffer, size_t RowBufferSize,
            char* Message) {
  return WithHeaderRead(Data, Message, [&](jpeg_decompress_struct& info) {
    // Read now: the saved segments go with the picture's memory when the decode finishes.
    const int orientation = ExifOrientation(info);
    info.mem->max_memory_to_use = MaxDecoderMemory;  // past it libjpeg fails for want of a backing store
    info.progress = &reinterpret_cast<TJpegError*>(info.err)->Progress;
    info.scale_num = unsigned(Options.Eighths);
    info.scale_denom = 8;
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    if (Options.Grayscale) info.out_color_space = JCS_GRAYSCALE;
    else if (cmyk) info.out_color_space = JCS_CMYK;
    else if (Options.Quantize) info.out_color_space = JCS_RGB;
    else info.out_color_space = JCS_EXT_BGR;
    if (Options.Quantize && !cmyk) {
      info.quantize_colors = TRUE;
      info.desired_number_of_colors = 256;
    }
    if (Options.Fast) {
      info.dct_method = JDCT_IFAST;
      info.do_fancy_upsampling = FALSE;
      info.two_pass_quantize = FALSE;
      info.dither_mode = JDITHER_ORDERED;
    }
    jpeg_start_decompress(&info);
    size_t rowBytes = size_t(info.output_width) * size_t(info.output_components);
    if (rowBytes > RowBufferSize) {
      std::snprintf(Message, JMSG_LENGTH_MAX, "JPEG image too wide");
      return false;
    }
    *Out = NewLargeImage(int(info.output_width), int(info.output_height), QImage::Format_BGR888);
    if (Out->isNull()) {
      std::snprintf(Message, JMSG_LENGTH_MAX, "Out of memory");
      return false;
    }
    while (info.output_scanline < info.output_height) {
      int y = int(info.output_scanline);
      JSAMPROW row = info.out_color_space == JCS_EXT_BGR && !info.quantize_colors ? Out->scanLine(y) : RowBuffer;
      jpeg_read_scanlines(&info, &row, 1);
      if (row == RowBuffer) StoreRow(info, RowBuffer, Out->scanLine(y));
    }
    jpeg_finish_decompress(&info);
    if (orientation == Upright) return true;
    *Out = Uprighted(*Out, orientation);
    if (Out->isNull()) std::snprintf(Message, JMSG_LENGTH_MAX, "Out of memory");
    return !Out->isNull();
  });
}

struct TEncodeOptions {
  int Quality = 90;
  bool Progressive = false;
  bool Grayscale = false;
};

// Source holds blue, green, red rows; *Out is allocated by libjpeg and freed with free().
bool Encode(const QImage& Source, const TEncodeOptions& Options, unsigned char** Out, unsigned long* OutSize,
            char* Message) {
  return RunCodec<jpeg_compress_struct>(Message, [&](jpeg_compress_struct& info) {
    jpeg_mem_dest(&info, Out, OutSize);
    info.image_width = JDIMENSION(Source.width());
    info.image_height = JDIMENSION(Source.height());
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    if (Options.Grayscale) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    jpeg_set_quality(&info, Options.Quality, TRUE);
    if (Options.Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW row = const_cast<JSAMPLE*>(Source.constScanLine(int(info.next_scanline)));
      jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
  });
}

constexpr int64_t MaxPixels = int64_t(1) << 28;

// Whether a JPEG of this header decodes within the pixels and memory allowed.
bool WithinSize(const THeader& Header) {
  return int64_t(Header.Width) * Header.Height <= MaxPixels && Header.CoefficientBytes <= MaxCoefficientBytes;
}

bool Decodable(const THeader& Header) { return WithinSize(Header) && Header.HoldsItsBlocks; }

// libjpeg's size at M/8: rounded up.
int32_t ScaledLength(int32_t Length, int Eighths) { return int32_t((int64_t(Length) * Eighths + 7) / 8); }

TJPEGDecodesAhead* ActiveDecodesAhead = nullptr;

// Decodes Data with the default options at Eighths / 8; a null image on any failure.
QImage DecodeDefault(const QByteArray& Data, int32_t FullWidth, int Eighths) {
  TDecodeOptions options;
  options.Eighths = Eighths;
  QImage decoded;
  std::vector<JSAMPLE> row(size_t(FullWidth) * 4 + 16);
  char message[JMSG_LENGTH_MAX];
  if (!Decode(Data, options, &decoded, row.data(), row.size(), message)) return {};
  return decoded;
}

}  // namespace

int JPEGEighthsCovering(int32_t FullWidth, int32_t FullHeight, int32_t Width, int32_t Height) {
  for (int eighths = 1; eighths < 8; ++eighths)
    if (ScaledLength(FullWidth, eighths) >= Width && ScaledLength(FullHeight, eighths) >= Height) return eighths;
  return 8;
}

// ---- Decodes ahead -------------------------------------------------------------------

struct TJPEGDecodesAhead::TDecode {
  QByteArray Data;
  int Eighths = 8;
  std::future<QImage> Pixels;
};

TJPEGDecodesAhead::TJPEGDecodesAhead() {
  if (!ActiveDecodesAhead) ActiveDecodesAhead = this;
}

TJPEGDecodesAhead::~TJPEGDecodesAhead() {
  if (ActiveDecodesAhead == this) ActiveDecodesAhead = nullptr;
  for (auto& decode : fDecodes)
    if (decode->Pixels.valid()) decode->Pixels.wait();
}

void TJPEGDecodesAhead::Start(const QByteArray& Data, int32_t Width, int32_t Height) {
  THeader header;
  char message[JMSG_LENGTH_MAX];
  if (!ReadHeader(Data, &header, message) || !Decodable(header)) return;
  const bool sideways = TurnsSideways(header.Orientation);
  const int eighths = JPEGEighthsCovering(sideways ? header.Height : header.Width, sideways ? header.Width : header.Height,
                                          Width, Height);
  for (const auto& decode : fDecodes)
    if (decode->Eighths == eighths && decode->Data == Data) return;
  auto decode = std::make_unique<TDecode>();
  decode->Data = Data;
  decode->Eighths = eighths;
  decode->Pixels = std::async(std::launch::async, DecodeDefault, decode->Data, header.Width, eighths);
  fDecodes.push_back(std::move(decode));
}

QImage TJPEGDecodesAhead::Take(const QByteArray& Data, int Eighths) {
  for (auto& decode : fDecodes)
    if (decode->Pixels.valid() && decode->Eighths == Eighths && decode->Data == Data) {
      QImage pixels = decode->Pixels.get();
      if (!pixels.isNull()) ++fTaken;
      return pixels;
    }
  return {};
}

void TJPEGImage::Destroy() { FreeBitmap(); inherited::Destroy(); }

void TJPEGImage::FreeBitmap() { FreeAndNil(fBitmap); }

void TJPEGImage::Assign(TPersistent* Source) {
  if (auto* jpeg = dynamic_cast<TJPEGImage*>(Source)) {
    if (jpeg->fData.isEmpty() && jpeg->fBitmap) jpeg->Compress();
    FreeBitmap();
    fData = jpeg->fData;
    fFullWidth = jpeg->fFullWidth;
    fFullHeight = jpeg->fFullHeight;
    fOrientation = jpeg->fOrientation;
    fStoredProgressive = jpeg->fStoredProgressive;
    fEighths = jpeg->fEighths;
    fPerformance = jpeg->fPerformance;
    fPixelFormat = jpeg->fPixelFormat;
    fGrayscale = jpeg->fGrayscale;
    fQuality = jpeg->fQuality;
    fProgressive = jpeg->fProgressive;
    return;
  }
  if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
    FreeBitmap();
    fBitmap = New<TBitmap>();
    fBitmap->Assign(bitmap);
    fBitmap->SetPixelFormat(pf24bit);
    fEighths = 8;
    Compress();
    return;
  }
  inherited::Assign(Source);
}

void TJPEGImage::AssignTo(TPersistent* Dest) {
  if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) return bitmap->Assign(Bitmap());
  inherited::AssignTo(Dest);
}

int32_t TJPEGImage::Width() const {
  if (fBitmap) return fBitmap->Width();
  return ScaledLength(TurnsSideways(fOrientation) ? fFullHeight : fFullWidth, fEighths);
}

int32_t TJPEGImage::Height() const {
  if (fBitmap) return fBitmap->Height();
  return ScaledLength(TurnsSideways(fOrientation) ? fFullWidth : fFullHeight, fEighths);
}

void TJPEGImage::Draw(TCanvas* Canvas, const TRect& R) {
  if (!Empty()) Canvas->StretchDraw(R, Bitmap());
}

void TJPEGImage::LoadFromStream(TStream* Stream) {
  int64_t size = Stream->Size() - Stream->Position();
  if (size <= 0 || size > std::numeric_limits<int32_t>::max()) throw EJPEG(QStringLiteral("JPEG image is empty or too large"));
  QByteArray data(qsizetype(size), Qt::Uninitialized);
  Stream->ReadBuffer(data.data(), int32_t(size));
  THeader header;
  char message[JMSG_LENGTH_MAX];
  if (!ReadHeader(data, &header, message)) throw EJPEG(QStringLiteral("JPEG error: %1").arg(QString::fromLatin1(message)));
  if (!WithinSize(header)) throw EJPEG(QStringLiteral("JPEG image is too large"));
  if (!header.HoldsItsBlocks) throw EJPEG(QStringLiteral("JPEG data too short for its picture"));
  FreeBitmap();
  fData = data;
  fFullWidth = header.Width;
  fFullHeight = header.Height;
  fOrientation = header.Orientation;
  fStoredProgressive = header.Progressive;
}

void TJPEGImage::SaveToStream(TStream* Stream) {
  if (fData.isEmpty() && fBitmap) Compress();
  if (!fData.isEmpty()) Stream->WriteBuffer(fData.constData(), int32_t(fData.size()));
}

TBitmap* TJPEGImage::Bitmap() {
  if (fBitmap) return fBitmap;
  fBitmap = New<TBitmap>();
  fBitmap->SetPixelFormat(pf24bit);
  if (fData.isEmpty()) return fBitmap;
  if (ActiveDecodesAhead && fPerformance == jpBestQuality && !fGrayscale && fPixelFormat == jf24Bit) {
    QImage ahead = ActiveDecodesAhead->Take(fData, fEighths);
    if (!ahead.isNull()) {
      fBitmap->SetImage(std::move(ahead));
      return fBitmap;
    }
  }
  TDecodeOptions options;
  options.Eighths = fEighths;
  options.Fast = fPerformance == jpBestSpeed;
  options.Grayscale = fGrayscale;
  options.Quantize = fPixelFormat == jf8Bit;
  QImage decoded;
  std::vector<JSAMPLE> row(size_t(fFullWidth) * 4 + 16);
  char message[JMSG_LENGTH_MAX];
  if (!Decode(fData, options, &decoded, row.data(), row.size(), message)) {
    FreeBitmap();
    throw EJPEG(QStringLiteral("JPEG error: %1").arg(QString::fromLatin1(message)));
  }
  fBitmap->SetImage(std::move(decoded));
  return fBitmap;
}

void TJPEGImage::Compress() {
  if (!fBitmap || fBitmap->Empty()) return;
  QImage source = fBitmap->Image();
  if (fBitmap->PixelFormat() != pf24bit) {
    TOwned<TBitmap> copy = MakeOwned<TBitmap>();
    copy->Assign(fBitmap);
    copy->SetPixelFormat(pf24bit);
    source = copy->Image();
  }
  TEncodeOptions options{fQuality, fProgressive, fGrayscale};
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  char message[JMSG_LENGTH_MAX];
  bool ok = Encode(source, options, &out, &outSize, message);
  if (ok) fData = QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
  std::free(out);
  if (!ok) throw EJPEG(QStringLiteral("JPEG error: %1").arg(QString::fromLatin1(message)));
  fFullWidth = source.width();
  fFullHeight = source.height();
  fOrientation = Upright;
  fStoredProgressive = fProgressive;
}

template <class T>
void TJPEGImage::SetDecodingOption(T& Field, T Value) {
  if (Value == Field) return;
  if (!fData.isEmpty()) FreeBitmap();
  Field = Value;
}

TJPEGScale TJPEGImage::Scale() const {
  for (TJPEGScale scale : {jsEighth, jsQuarter, jsHalf})
    if (fEighths <= 8 >> int(scale)) return scale;
  return jsFullSize;
}

void TJPEGImage::SetScale(TJPEGScale Value) { SetScaleEighths(8 >> int(Value)); }
void TJPEGImage::SetScaleEighths(int Value) { SetDecodingOption(fEighths, std::clamp(Value, 1, 8)); }
void TJPEGImage::SetPerformance(TJPEGPerformance Value) { SetDecodingOption(fPerformance, Value); }
void TJPEGImage::SetPixelFormat(TJPEGPixelFormat Value) { SetDecodingOption(fPixelFormat, Value); }
void TJPEGImage::SetGrayscale(bool Value) { SetDecodingOption(fGrayscale, Value); }

void TJPEGImage::SetCompressionQuality(int Value) { fQuality = std::clamp(Value, 1, 100); }

RTL_CLASS_IMPL(TJPEGImage)

}  // namespace Rtl

// Feeds arbitrary bytes to a JPEG decode started ahead on a worker thread and to a JPEG
// image's own decode at the same scale: both must end alike (the same pixels, or the image
// raising its error), whatever the bytes. The first byte chooses the area to cover.
//
// Built only with -DFUZZ=ON and clang:
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DFUZZ=ON
//   cmake --build build-fuzz --target jpeg_decodes_ahead_fuzz
//   seeds: the fixture JPEGs, each behind a first byte (here 0x21: a 34-pixel area, scale 2/8)
//   mkdir -p corpus && for f in tests/fixtures/scan/*.jpg tests/fixtures/designer/photo.jpg; do
//     (printf '\x21'; cat "$f") > corpus/$(basename "$f"); done
//   build-fuzz/fuzz/jpeg_decodes_ahead_fuzz corpus -max_len=65536 -max_total_time=600 -rss_limit_mb=2048
#include "Rtl.Jpeg.h"
#include "Rtl.Startup.h"
#include "Rtl.Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

std::optional<QImage> Outcome(const QByteArray& Bytes, int Eighths) {
  try {
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
    Rtl::TOwned<Rtl::TJPEGImage> jpeg = Rtl::MakeOwned<Rtl::TJPEGImage>();
    jpeg->LoadFromStream(stream.get());
    jpeg->SetScaleEighths(Eighths);
    return jpeg->Bitmap()->Image();
  } catch (const Rtl::EJPEG&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static Rtl::TLibrary library({&Rtl::PlatformUnits()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2) return 0;
  const int side = 1 + Data[0] % 64;
  const QByteArray bytes(reinterpret_cast<const char*>(Data + 1), qsizetype(Size - 1));
  const int eighths = 1 + Data[0] % 8;
  const std::optional<QImage> own = Outcome(bytes, eighths);
  Rtl::TJPEGDecodesAhead decodes;
  decodes.Start(bytes, side, side);
  const std::optional<QImage> ahead = Outcome(bytes, eighths);
  if (own.has_value() != ahead.has_value() || (own && *own != *ahead)) std::abort();
  return 0;
}

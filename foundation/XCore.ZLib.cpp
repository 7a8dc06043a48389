#include "XCore.ZLib.h"

#include "Rtl.Streams.h"
#include "Rtl.Text.h"
#include "XCore.Errors.h"
#include "XCore.Registry.h"
#include "XCore.Streams.h"
#include "XCore.Workers.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace XCore::ZLib {

using Errors::Guarded;

using Errors::ErrorReport;

namespace {

constexpr int64_t Piece = 65536;
constexpr int32_t CodeWriteFailed = 45;
constexpr int32_t CodeReadFailed = 44;

int ZLevel(uint8_t Level) {
  static constexpr int levels[] = {Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION};
  return levels[std::min<uint8_t>(Level, zlBest)];
}

[[noreturn]] void RaiseZLib(const char* What, const z_stream& Stream) {
  throw EXZLibError(QStringLiteral("%1: %2").arg(QLatin1String(What), QLatin1String(Stream.msg ? Stream.msg : "")));
}

// The percentage of Done in Total, never above 100; errors of the range are swallowed so
// that progress never breaks a transfer.
void SetProgress(TXProgress* Progress, int64_t Total, int64_t Done) {
  if (!Progress || Total <= 0) return;
  try {
    Progress->SetPercent(uint8_t(std::min<int64_t>(100, std::llround(100.0 * double(Done) / double(Total)))));
  } catch (...) {
  }
}

}  // namespace

int64_t InflationBudget(int64_t Packed) {
  constexpr int64_t Floor = int64_t(1) << 20;
  constexpr int64_t Ceiling = int64_t(256) << 20;
  constexpr int64_t Ratio = 1000;
  return std::clamp(std::clamp(Packed, int64_t(0), Ceiling) * Ratio, Floor, Ceiling);
}

// ---- TXZCompressionStream ------------------------------------------------------------

struct TXZCompressionStream::TState {
  z_stream Z{};
  std::vector<Bytef> Out = std::vector<Bytef>(size_t(Piece));
};

RTL_CLASS_IMPL(TXZCompressionStream)

TXZCompressionStream::TXZCompressionStream(Rtl::TStream* Dest, uint8_t Level)
    : fDest(Dest), fState(std::make_unique<TState>()) {
  if (deflateInit2(&fState->Z, ZLevel(Level), Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    RaiseZLib("deflateInit2", fState->Z);
}

void TXZCompressionStream::Destroy() {
  // A writer that frees the stream without finishing it still gets a whole zlib stream; one
  // that must know whether the trailer was written calls Finish first.
  try {
    Finish();
  } catch (...) {
  }
  deflateEnd(&fState->Z);
  inherited::Destroy();
}

void TXZCompressionStream::Deflate(const void* Buffer, int64_t Count, int Flush) {
  z_stream& z = fState->Z;
  z.next_in = static_cast<Bytef*>(const_cast<void*>(Buffer));
  z.avail_in = uInt(Count);
  for (;;) {
    z.next_out = fState->Out.data();
    z.avail_out = uInt(fState->Out.size());
    int result = deflate(&z, Flush);
    if (result == Z_STREAM_ERROR) RaiseZLib("deflate", z);
    auto produced = int32_t(fState->Out.size() - z.avail_out);
    if (produced > 0) fDest->WriteBuffer(fState->Out.data(), produced);
    if (Flush == Z_FINISH ? result == Z_STREAM_END : z.avail_out != 0) break;
  }
}

int64_t TXZCompressionStream::WriteBuffer(const void* Buffer, int64_t Count, TXProgress* Progress) {
  const auto* bytes = static_cast<const char*>(Buffer);
  for (int64_t done = 0; done < Count;) {
    int64_t piece = std::min(Count - done, Piece);
    Deflate(bytes + done, piece, Z_NO_FLUSH);
    done += piece;
    SetProgress(Progress, Count, done);
  }
  return std::max<int64_t>(Count, 0);
}

int64_t TXZCompressionStream::CopyFrom(Rtl::TStream* Source, TXProgress* Progress, int64_t Count) {
  if (Count <= 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  std::vector<char> buffer(size_t(std::min(Count, Piece)));
  for (int64_t done = 0; done < Count;) {
    auto piece = int32_t(std::min(Count - done, Piece));
    Source->ReadBuffer(buffer.data(), piece);
    Deflate(buffer.data(), piece, Z_NO_FLUSH);
    done += piece;
    SetProgress(Progress, Count, done);
  }
  return Count;
}

void TXZCompressionStream::Finish() {
  if (fFinished) return;
  fFinished = true;
  Deflate(nullptr, 0, Z_FINISH);
}

// ---- TXZDecompressionStream ----------------------------------------------------------

struct TXZDecompressionStream::TState {
  z_stream Z{};
  std::vector<Bytef> In = std::vector<Bytef>(size_t(Piece));
  int64_t Consumed = 0;
};

RTL_CLASS_IMPL(TXZDecompressionStream)

TXZDecompressionStream::TXZDecompressionStream(Rtl::TStream* Source)
    : fSource(Source), fState(std::make_unique<TState>()),
      fBudget(InflationBudget(Source->Size() - Source->Position())) {
  if (inflateInit2(&fState->Z, MAX_WBITS) != Z_OK) RaiseZLib("inflateInit2", fState->Z);
}

void TXZDecompressionStream::Destroy() { inflateEnd(&fState->Z); inherited::Destroy(); }

int64_t TXZDecompressionStream::Inflate(void* Buffer, int64_t Count) {
  z_stream& z = fState->Z;
  z.next_out = static_cast<Bytef*>(Buffer);
  z.avail_out = uInt(Count);
  while (z.avail_out > 0 && !fEnded && !fExhausted) {
    if (z.avail_in == 0) {
      int32_t read = fSource->Read(fState->In.data(), int32_t(fState->In.size()));
      if (read <= 0) {
        fExhausted = true;
        break;
      }
      z.next_in = fState->In.data();
      z.avail_in = uInt(read);
    }
    uInt before = z.avail_in;
    int result = inflate(&z, Z_NO_FLUSH);
    fState->Consumed += before - z.avail_in;
    if (result == Z_STREAM_END) fEnded = true;
    else if (result != Z_OK) RaiseZLib("inflate", z);
  }
  return Count - int64_t(z.avail_out);
}

int64_t TXZDecompressionStream::ReadBuffer(void* Buffer, int64_t Count, TXProgress* Progress) {
  auto* bytes = static_cast<char*>(Buffer);
  int64_t done = 0;
  while (done < Count && !fEnded && !fExhausted) {
    done += Inflate(bytes + done, std::min(Count - done, Piece));
    SetProgress(Progress, Count, done);
  }
  return done;
}

int64_t TXZDecompressionStream::CopyTo(Rtl::TStream* Dest, TXProgress* Progress, int64_t ExpectedTotal) {
  std::vector<char> piece(static_cast<size_t>(Piece));
  int64_t total = 0;
  while (!fEnded && !fExhausted) {
    // One byte past the budget tells a stream that would grow further.
    int64_t produced = Inflate(piece.data(), std::min(Piece, fBudget + 1 - total));
    if (total + produced > fBudget) throw EXZLibError(QStringLiteral("inflate: the data grows past its budget"));
    if (produced > 0) Dest->WriteBuffer(piece.data(), int32_t(produced));
    total += produced;
    SetProgress(Progress, ExpectedTotal, fState->Consumed);
  }
  return total;
}

// ---- Block routines ------------------------------------------------------------------

namespace {

int64_t CompressedBlock(Rtl::TStream* Stream, TXProgress* Progress, uint8_t Level,
                        const std::function<void(TXZCompressionStream*)>& Fill) {
  int64_t start = Stream->Position();
  Rtl::TOwned<TXZCompressionStream> zip = Rtl::MakeOwned<TXZCompressionStream>(Stream, Level);
  Fill(zip.get());
  zip->Finish();
  return Stream->Position() - start;
}

}  // namespace

bool ZWriteBlock(Rtl::TStream* Stream, int64_t& Position, int64_t& StoredSize, uint8_t RaiseNow,
                 TXProgress* Progress, uint8_t Level, int32_t Count, const void* Buffer) {
  Position = 0;
  StoredSize = 0;
  bool success = Guarded([&] {
    Position = Stream->Position();
    if (Level == zlNone) {
      Stream->WriteBuffer(Buffer, Count);
      StoredSize = Count;
    } else {
      StoredSize = CompressedBlock(Stream, Progress, Level,
                                   [&](TXZCompressionStream* Zip) { Zip->WriteBuffer(Buffer, Count, Progress); });
    }
    return true;
  });
  ErrorReport(success, CodeWriteFailed, 0, QString(), RaiseNow);
  return success;
}

bool ZWriteBlockStream(Rtl::TStream* Stream, int64_t& Position, int64_t& StoredSize, uint8_t RaiseNow,
                       TXProgress* Progress, uint8_t Level, int64_t Count, int64_t Start, Rtl::TStream* Source) {
  Position = 0;
  StoredSize = 0;
  bool success = Guarded([&] {
    Position = Stream->Position();
    if (Count <= 0) return true;
    Source->SetPosition(Start);
    if (Level == zlNone) {
      StoredSize = Stream->CopyFrom(Source, Count);
    } else {
      StoredSize = CompressedBlock(Stream, Progress, Level,
                                   [&](TXZCompressionStream* Zip) { Zip->CopyFrom(Source, Progress, Count); });
    }
    return true;
  });
  ErrorReport(success, CodeWriteFailed, 0, QString(), RaiseNow);
  return success;
}

bool ZWriteStream(Rtl::TStream* Stream, Rtl::TStream* Source, uint8_t Level, uint8_t RaiseNow, TXProgress* Progress) {
  int64_t position = 0, storedSize = 0;
  int64_t size = 0;
  if (!Guarded([&] { return (size = Source->Size()), true; })) {
    ErrorReport(false, CodeWriteFailed, 0, QString(), RaiseNow);
    return false;
  }
  return ZWriteBlockStream(Stream, position, storedSize, RaiseNow, Progress, Level, size, 0, Source);
}

bool ZWriteBlockCRC(Rtl::TStream* Stream, uint32_t& CRC, int64_t& Position, uint8_t RaiseNow, TXProgress* Progress,
                    uint8_t Level, int32_t Count, const void* Buffer, int64_t& StoredSize) {
  Registry::CRC32Buffer(CRC, Buffer, size_t(std::max(Count, 0)), 0);
  return ZWriteBlock(Stream, Position, StoredSize, RaiseNow, Progress, Level, Count, Buffer);
}

bool ZWriteBlockStreamCRC(Rtl::TStream* Stream, uint32_t& CRC, int64_t& Position, uint8_t RaiseNow,
                          TXProgress* Progress, uint8_t Level, int64_t Count, int64_t Start, Rtl::TStream* Source,
                          int64_t& StoredSize) {
  Position = 0;
  StoredSize = 0;
  if (!Registry::CRC32StreamRange(CRC, Source, RaiseNow, Count, Start)) return false;
  return ZWriteBlockStream(Stream, Position, StoredSize, RaiseNow, Progress, Level, Count, Start, Source);
}

bool ZWriteStreamCRC(Rtl::TStream* Stream, uint32_t& CRC, int64_t& Position, uint8_t RaiseNow, TXProgress* Progress,
                     uint8_t Level, Rtl::TStream* Source, int64_t& StoredSize) {
  int64_t size = 0;
  if (!Guarded([&] { return (size = Source->Size()), true; })) {
    CRC = 0;
    ErrorReport(false, CodeWriteFailed, 0, QString(), RaiseNow);
    return false;
  }
  return ZWriteBlockStreamCRC(Stream, CRC, Position, RaiseNow, Progress, Level, size, 0, Source, StoredSize);
}

bool ZReadBlock(Rtl::TStream* Stream, void* Buffer, bool Compressed, uint8_t RaiseNow, TXProgress* Progress,
                int32_t Count, int64_t Position) {
  bool success = Guarded([&] {
    Stream->SetPosition(Position);
    if (!Compressed) {
      Stream->ReadBuffer(Buffer, Count);
      return true;
    }
    Rtl::TOwned<TXZDecompressionStream> unzip = Rtl::MakeOwned<TXZDecompressionStream>(Stream);
    return unzip->ReadBuffer(Buffer, Count, Progress) == Count;
  });
  ErrorReport(success, CodeReadFailed, 0, QString(), RaiseNow);
  return success;
}

namespace {

// The StoredSize bytes at Position of Stream, inflated or copied into Dest; raises on
// failure.
void ReadBlockInto(Rtl::TStream* Stream, Rtl::TStream* Dest, bool Compressed, TXProgress* Progress,
                   int64_t StoredSize, int64_t Position) {
  if (StoredSize > Stream->Size() - Position || Position < 0)
    throw EXZLibError(QStringLiteral("The block lies outside the stream"));
  Stream->SetPosition(Position);
  if (!Compressed) {
    // The size is known: a memory destination takes it in one piece.
    if (auto* memory = dynamic_cast<Rtl::TMemoryStream*>(Dest)) memory->Reserve(Dest->Position() + StoredSize);
    Dest->CopyFrom(Stream, StoredSize);
    return;
  }
  Rtl::TOwned<Streams::TXSubStream> window = Rtl::MakeOwned<Streams::TXSubStream>(Stream, Rtl::soReference, Position, StoredSize);
  Rtl::TOwned<TXZDecompressionStream> unzip = Rtl::MakeOwned<TXZDecompressionStream>(window.get());
  unzip->CopyTo(Dest, Progress, StoredSize);
}

}  // namespace

bool ZReadBlockStream(Rtl::TStream* Stream, Rtl::TStream* Dest, bool Compressed, uint8_t RaiseNow,
                      TXProgress* Progress, int64_t StoredSize, int64_t Position) {
  bool success = Guarded([&] {
    Dest->SetPosition(0);
    if (StoredSize > 0) ReadBlockInto(Stream, Dest, Compressed, Progress, StoredSize, Position);
    return true;
  });
  ErrorReport(success, CodeReadFailed, 0, QString(), RaiseNow);
  return success;
}

bool ZReadBlockCRC(Rtl::TStream* Stream, uint32_t Expected, void* Buffer, uint8_t RaiseNow, TXProgress* Progress,
                   bool Compressed, int32_t Count, int64_t Position) {
  return ZReadBlock(Stream, Buffer, Compressed, RaiseNow, Progress, Count, Position) &&
         Registry::CheckCRC32Buffer(Expected, Buffer, size_t(std::max(Count, 0)), RaiseNow);
}

bool ZReadBlockStreamCRC(Rtl::TStream* Stream, uint32_t Expected, Rtl::TStream* Dest, uint8_t RaiseNow,
                         TXProgress* Progress, bool Compressed, int64_t StoredSize, int64_t Position) {
  return ZReadBlockStream(Stream, Dest, Compressed, RaiseNow, Progress, StoredSize, Position) &&
         Registry::CheckCRC32Stream(Expected, Dest, RaiseNow);
}

// ---- xZDecompress --------------------------------------------------------------------

bool xZDecompress::ReadBlockText(Rtl::TStream* Stream, QString& Text, uint8_t RaiseNow, TXProgress* Progress,
                                 bool Compressed, int64_t StoredSize, int64_t Position) {
  Text.clear();
  bool success = Guarded([&] {
    if (StoredSize <= 0) return true;
    Rtl::TOwned<Rtl::TBytesStream> bytes = Rtl::MakeOwned<Rtl::TBytesStream>();
    ReadBlockInto(Stream, bytes.get(), Compressed, Progress, StoredSize, Position);
    Text = Compressed ? Rtl::FromAnsi(bytes->Bytes()) : QString::fromUtf8(bytes->Bytes());
    return true;
  });
  ErrorReport(success, CodeReadFailed, 0, QString(), RaiseNow);
  return success;
}

bool xZDecompress::ReadText(Rtl::TStream* Stream, QString& Text, uint8_t RaiseNow, TXProgress* Progress,
                            bool Compressed) {
  int64_t size = 0;
  if (!Guarded([&] { return (size = Stream->Size()), true; })) {
    Text.clear();
    ErrorReport(false, CodeReadFailed, 0, QString(), RaiseNow);
    return false;
  }
  return ReadBlockText(Stream, Text, RaiseNow, Progress, Compressed, size, 0);
}

}  // namespace XCore::ZLib

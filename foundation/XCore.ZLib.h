// Compression: zlib streams over the library's streams with progress reporting, and the
// block routines that store a buffer or a stream range as one block, raw or as a zlib
// stream, with or without a CRC-32, and read it back.
//
// Compression levels: 0 none, 1 fastest, 2 zlib's default, 3 best. In the block routines
// level 0 stores the bytes raw, without zlib framing. Every zlib stream has the two-byte
// header and the checksum trailer (window bits 15, memory level 8, default strategy).
#pragma once

#include "Rtl.Exceptions.h"
#include "XCore.Classes.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace Rtl {
class TStream;
}
namespace XCore::Workers {
class TXProgress;
}

namespace XCore::ZLib {

using Workers::TXProgress;

inline constexpr uint8_t zlNone = 0;
inline constexpr uint8_t zlFastest = 1;
inline constexpr uint8_t zlDefault = 2;
inline constexpr uint8_t zlBest = 3;

// Raised for a damaged or cut-off zlib stream, for one that inflates past its budget and for
// zlib's own failures.
RTL_EXCEPTION(EXZLibError, Rtl::Exception)

// The most a zlib stream of Packed bytes may inflate to: 1000 times its size, at least
// 1 MiB (small blocks of one repeated byte stay readable), never more than 256 MiB.
int64_t InflationBudget(int64_t Packed);

// Deflates what it is given into the destination as the output is produced.
class TXZCompressionStream : public Classes::TXObject {
  RTL_CLASS(TXZCompressionStream, Classes::TXObject)
public:
  TXZCompressionStream(Rtl::TStream* Dest, uint8_t Level);
  void Destroy() override;  // finishes the stream first when it is not finished

  // Progress is measured as the bytes taken in against Count.
  int64_t WriteBuffer(const void* Buffer, int64_t Count, TXProgress* Progress);
  // Count bytes from the source's position; Count 0: the whole source from its start.
  int64_t CopyFrom(Rtl::TStream* Source, TXProgress* Progress, int64_t Count);
  // Writes the remaining output and the trailer; later calls do nothing.
  void Finish();

private:
  struct TState;
  void Deflate(const void* Buffer, int64_t Count, int Flush);

  Rtl::TStream* fDest;
  std::unique_ptr<TState> fState;
  bool fFinished = false;
};

// Inflates a zlib stream read from the source's position on. A source that ends before the
// stream does yields what inflated up to there (Ended tells a whole stream). A damaged
// stream, or output past the budget of the bytes the source holds behind its position
// (InflationBudget), raises EXZLibError.
class TXZDecompressionStream : public Classes::TXObject {
  RTL_CLASS(TXZDecompressionStream, Classes::TXObject)
public:
  explicit TXZDecompressionStream(Rtl::TStream* Source);
  void Destroy() override;

  // Up to Count bytes, fewer only where the zlib stream or the source ends; progress is
  // the bytes produced against Count.
  int64_t ReadBuffer(void* Buffer, int64_t Count, TXProgress* Progress);
  // The rest of the zlib stream into Dest in pieces of 64 KiB; answers the byte count.
  // Progress is the compressed bytes consumed against ExpectedTotal, the stored size,
  // since that is the total known before inflating.
  int64_t CopyTo(Rtl::TStream* Dest, TXProgress* Progress, int64_t ExpectedTotal);
  bool Ended() const { return fEnded; }

private:
  struct TState;
  // Fills up to Count bytes; answers the count produced.
  int64_t Inflate(void* Buffer, int64_t Count);

  Rtl::TStream* fSource;
  std::unique_ptr<TState> fState;
  bool fEnded = false;      // the zlib stream's end was met
  bool fExhausted = false;  // the source ended first
  int64_t fBudget;
};

// ---- Block routines ------------------------------------------------------------------
// Each answers its success, leaves code 45 (writing) or 44 (reading) in the calling
// thread's error state on failure, resets it on success, and raises EXError at once when
// RaiseNow is set and it fails.

bool ZWriteBlock(Rtl::TStream* Stream, int64_t& Position, int64_t& StoredSize, uint8_t RaiseNow,
                 TXProgress* Progress, uint8_t Level, int32_t Count, const void* Buffer);
// Count bytes of Source from Start; a Count of 0 or less writes nothing.
bool ZWriteBlockStream(Rtl::TStream* Stream, int64_t& Position, int64_t& StoredSize, uint8_t RaiseNow,
                       TXProgress* Progress, uint8_t Level, int64_t Count, int64_t Start, Rtl::TStream* Source);
bool ZWriteStream(Rtl::TStream* Stream, Rtl::TStream* Source, uint8_t Level, uint8_t RaiseNow, TXProgress* Progress);
// The same with the CRC-32 of the raw bytes; a CRC that cannot be computed (code 40)
// writes nothing.
bool ZWriteBlockCRC(Rtl::TStream* Stream, uint32_t& CRC, int64_t& Position, uint8_t RaiseNow, TXProgress* Progress,
                    uint8_t Level, int32_t Count, const void* Buffer, int64_t& StoredSize);
bool ZWriteBlockStreamCRC(Rtl::TStream* Stream, uint32_t& CRC, int64_t& Position, uint8_t RaiseNow,
                          TXProgress* Progress, uint8_t Level, int64_t Count, int64_t Start, Rtl::TStream* Source,
                          int64_t& StoredSize);
bool ZWriteStreamCRC(Rtl::TStream* Stream, uint32_t& CRC, int64_t& Position, uint8_t RaiseNow, TXProgress* Progress,
                     uint8_t Level, Rtl::TStream* Source, int64_t& StoredSize);

// Exactly Count bytes at Position into Buffer: inflated when Compressed, else raw.
bool ZReadBlock(Rtl::TStream* Stream, void* Buffer, bool Compressed, uint8_t RaiseNow, TXProgress* Progress,
                int32_t Count, int64_t Position);
// The block of StoredSize bytes at Position into Dest from its position 0; a StoredSize of 0
// or less reads nothing.
bool ZReadBlockStream(Rtl::TStream* Stream, Rtl::TStream* Dest, bool Compressed, uint8_t RaiseNow,
                      TXProgress* Progress, int64_t StoredSize, int64_t Position);
// The same, then the CRC-32 of what was read must be Expected (else code 41).
bool ZReadBlockCRC(Rtl::TStream* Stream, uint32_t Expected, void* Buffer, uint8_t RaiseNow, TXProgress* Progress,
                   bool Compressed, int32_t Count, int64_t Position);
bool ZReadBlockStreamCRC(Rtl::TStream* Stream, uint32_t Expected, Rtl::TStream* Dest, uint8_t RaiseNow,
                         TXProgress* Progress, bool Compressed, int64_t StoredSize, int64_t Position);

// Reading compressed texts.
class xZDecompress {
public:
  xZDecompress() = delete;
  // An inflated block is taken as ANSI text, a raw block as UTF-8; empty on failure.
  static bool ReadBlockText(Rtl::TStream* Stream, QString& Text, uint8_t RaiseNow, TXProgress* Progress,
                            bool Compressed, int64_t StoredSize, int64_t Position);
  static bool ReadText(Rtl::TStream* Stream, QString& Text, uint8_t RaiseNow, TXProgress* Progress, bool Compressed);
};

}  // namespace XCore::ZLib

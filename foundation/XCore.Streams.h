// Streams over other streams: a wrapper that forwards to a stream it may own, and a
// sub-stream that reads a window of another stream; and the shared empty stream.
//
// Like all the library's streams, these seek from the end as size minus the offset.
#pragma once

#include "Rtl.Streams.h"

#include <cstdint>

namespace XCore::Streams {

using Rtl::soOwned;
using Rtl::soReference;
using Rtl::TStreamOwnership;

// Forwards everything to the wrapped stream, which it frees with itself when owned.
class TXStreamWrapper : public Rtl::TStream {
  RTL_CLASS(TXStreamWrapper, Rtl::TStream)
public:
  TXStreamWrapper(Rtl::TStream* Stream, TStreamOwnership Ownership) : fStream(Stream), fOwnership(Ownership) {}
  void Destroy() override;  // frees the wrapped stream when owned

  Rtl::TStream* Stream() const { return fStream; }
  TStreamOwnership Ownership() const { return fOwnership; }

  // Read and Write answer 0 where the wrapped stream answers -1.
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, Rtl::TSeekOrigin Origin) override;
  int64_t Size() override;
  void SetSize(int64_t NewSize) override;

private:
  Rtl::TStream* fStream;
  TStreamOwnership fOwnership;
};

// Reads the bytes Start .. Start + Size - 1 of the wrapped stream. Its position is the
// wrapped stream's minus Start; reading never goes past the window's end, and reading
// from before the window starts at Start. Writes go to the wrapped stream unwindowed.
class TXCustomSubStream : public TXStreamWrapper {
  RTL_CLASS(TXCustomSubStream, TXStreamWrapper)
public:
  TXCustomSubStream(Rtl::TStream* Stream, TStreamOwnership Ownership, int64_t Start, int64_t Size);

  int64_t Start() const { return fStart; }

  int32_t Read(void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, Rtl::TSeekOrigin Origin) override;
  int64_t Size() override { return fSize; }
  // Sets the window's size, cut to what the wrapped stream holds behind Start.
  void SetSize(int64_t NewSize) override;

private:
  int64_t fStart;
  int64_t fSize = 0;
};

class TXSubStream : public TXCustomSubStream {
  RTL_CLASS(TXSubStream, TXCustomSubStream)
public:
  using TXCustomSubStream::TXCustomSubStream;
};

// One empty memory stream for the whole process, from library start to library end, for
// routines that must hand out a stream but have none.
Rtl::TStream* EmptyStream();

// Unit start-up and shut-down.
void InitializeStreams();
void FinalizeStreams();

}  // namespace XCore::Streams

// Bytes that count what is read of them: the work of a reader, measured without a clock.
#pragma once

#include "Rtl.Streams.h"
#include "Rtl.TypInfo.h"

namespace TestStreams {

class TCountingStream : public Rtl::TBytesStream {
  RTL_CLASS(TCountingStream, Rtl::TBytesStream)
public:
  using TBytesStream::TBytesStream;
  int32_t Read(void* Buffer, int32_t Count) override {
    const int32_t read = TBytesStream::Read(Buffer, Count);
    BytesRead += read;
    return read;
  }
  int64_t BytesRead = 0;
};

}  // namespace TestStreams

inline ::Rtl::TClass TestStreams::TCountingStream::StaticClass() {
  static const ::Rtl::TClassInfo info = ::Rtl::TClassBuilder<TCountingStream>("TCountingStream");
  return &info;
}

// The stream wrapper, the sub-stream's window and the shared empty stream.
#include "XCore.Streams.h"

#include <gtest/gtest.h>

#include <memory>

using namespace XCore::Streams;
using Rtl::New;

namespace {


// A stream of Size bytes whose byte i is i mod 251.
Rtl::TBytesStream* Numbered(int Size) {
  QByteArray bytes(Size, 0);
  for (int i = 0; i < Size; ++i) bytes[i] = char(i % 251);
  return New<Rtl::TBytesStream>(bytes);
}

QByteArray ReadUpTo(Rtl::TStream* Stream, int Count) {
  QByteArray buffer(Count, 0);
  buffer.resize(Stream->Read(buffer.data(), Count));
  return buffer;
}

QByteArray Slice(int From, int Count) {
  Rtl::TOwned<Rtl::TBytesStream> all(Numbered(From + Count));
  return all->Bytes().mid(From);
}

// Refuses every transfer with -1 and counts its destruction.
class TRefusingStream : public Rtl::TMemoryStream {
public:
  explicit TRefusingStream(int* Destroyed) : fDestroyed(Destroyed) {}
  ~TRefusingStream() override { ++*fDestroyed; }
  int32_t Read(void*, int32_t) override { return -1; }
  int32_t Write(const void*, int32_t) override { return -1; }

private:
  int* fDestroyed;
};

}  // namespace

TEST(SubStream, WindowsOverStreamsOfEverySize) {
  struct Case {
    int UnderlyingSize;
    int64_t Start, Size;
    int ExpectedSize;
  };
  const Case cases[] = {
      {1000, 100, 50, 50},   // inside
      {120, 100, 50, 20},    // cut at the underlying end
      {90, 100, 50, 0},      // starting past the end
      {1000, 100, -5, 0},    // negative size
      {1000, 0, 1000, 1000}, // the whole stream
      {1000, 990, 0, 0},     // empty window
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.UnderlyingSize << " " << c.Start << " " << c.Size);
    Rtl::TOwned<Rtl::TBytesStream> underlying(Numbered(c.UnderlyingSize));
    Rtl::TOwned<TXSubStream> window(New<TXSubStream>(underlying.get(), soReference, c.Start, c.Size));
    EXPECT_EQ(window->Size(), c.ExpectedSize);

    EXPECT_EQ(window->Seek(0, Rtl::soBeginning), 0);
    EXPECT_EQ(ReadUpTo(window.get(), c.ExpectedSize + 30), Slice(int(c.Start), c.ExpectedSize));
    EXPECT_EQ(ReadUpTo(window.get(), 10), QByteArray());
    EXPECT_EQ(window->Position(), c.ExpectedSize);

    // from the end: size minus offset
    EXPECT_EQ(window->Seek(0, Rtl::soEnd), c.ExpectedSize);
    EXPECT_EQ(window->Seek(5, Rtl::soEnd), c.ExpectedSize - 5);
    EXPECT_EQ(underlying->Position(), c.Start + c.ExpectedSize - 5);
  }
}

TEST(SubStream, PositionFollowsTheUnderlyingStream) {
  Rtl::TOwned<Rtl::TBytesStream> underlying(Numbered(1000));
  Rtl::TOwned<TXSubStream> window(New<TXSubStream>(underlying.get(), soReference, 100, 50));

  underlying->SetPosition(10);  // before the window: reading starts at its start
  EXPECT_EQ(window->Position(), -90);
  EXPECT_EQ(ReadUpTo(window.get(), 5), Slice(100, 5));
  EXPECT_EQ(window->Position(), 5);

  EXPECT_EQ(window->Seek(20, Rtl::soBeginning), 20);
  EXPECT_EQ(underlying->Position(), 120);
  EXPECT_EQ(window->Seek(-30, Rtl::soCurrent), -10);  // not clamped
  EXPECT_EQ(ReadUpTo(window.get(), 3), Slice(100, 3));

  underlying->SetPosition(145);
  EXPECT_EQ(ReadUpTo(window.get(), 80), Slice(145, 5));
}

TEST(SubStream, WritesGoToTheUnderlyingStreamUnwindowed) {
  Rtl::TOwned<Rtl::TBytesStream> underlying(Numbered(200));
  Rtl::TOwned<TXSubStream> window(New<TXSubStream>(underlying.get(), soReference, 100, 50));
  window->Seek(60, Rtl::soBeginning);  // past the window's end
  EXPECT_EQ(window->Write("xy", 2), 2);
  EXPECT_EQ(underlying->Bytes().mid(160, 2), QByteArray("xy"));
  EXPECT_EQ(window->Size(), 50);
}

TEST(StreamWrapper, ForwardsAndFreesOwnedStreams) {
  int destroyed = 0;
  {
    Rtl::TOwned<TXStreamWrapper> wrapper(New<TXStreamWrapper>(New<TRefusingStream>(&destroyed), soOwned));
    char byte = 0;
    EXPECT_EQ(wrapper->Read(&byte, 1), 0);  // -1 becomes 0
    EXPECT_EQ(wrapper->Write(&byte, 1), 0);
    wrapper->SetSize(30);
    EXPECT_EQ(wrapper->Size(), 30);
    EXPECT_EQ(wrapper->Seek(-10, Rtl::soEnd), 20);  // unchanged: the wrapped stream's rule
  }
  EXPECT_EQ(destroyed, 1);

  Rtl::TOwned<TRefusingStream> kept(New<TRefusingStream>(&destroyed));
  New<TXSubStream>(kept.get(), soReference, 0, 0)->Free();
  EXPECT_EQ(destroyed, 1);
}

TEST(StreamWrapper, EmptyStreamIsSharedAndEmpty) {
  ASSERT_NE(EmptyStream(), nullptr);
  EXPECT_EQ(EmptyStream(), EmptyStream());
  EXPECT_EQ(EmptyStream()->Size(), 0);
}

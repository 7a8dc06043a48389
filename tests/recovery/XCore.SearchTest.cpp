// The signature search at aligned candidates (lowest index wins, unaligned hits are not
// found, cancel), single patterns with their restart and stop, and byte runs.
#include "XCore.Search.h"

#include <gtest/gtest.h>

using namespace XCore::Search;
using XCore::Strings::TXByteStrings;
using XCore::Workers::TXCustomWorker;

namespace {

// Cancels the worker once a read reaches an offset.
class TCancellingStream : public Rtl::TBytesStream {
  RTL_CLASS(TCancellingStream, Rtl::TBytesStream)
public:
  TCancellingStream(const QByteArray& Bytes, TXCustomWorker* Worker, int64_t CancelAt)
      : TBytesStream(Bytes), fWorker(Worker), fCancelAt(CancelAt) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    if (Position() >= fCancelAt) fWorker->Cancel();
    return TBytesStream::Read(Buffer, Count);
  }

private:
  TXCustomWorker* fWorker;
  int64_t fCancelAt;
};

RTL_CLASS_IMPL(TCancellingStream)

struct TSearchFixture {
  explicit TSearchFixture(const QByteArray& Bytes, int64_t CancelAt = INT64_MAX)
      : Worker(Rtl::New<TXCustomWorker>()),
        Stream(Rtl::New<TCancellingStream>(Bytes, Worker.get(), CancelAt)),
        Search(Rtl::New<TXSearch>(nullptr)) {
    Search->Worker = Worker.get();
    Search->Stream = Stream.get();
  }
  ~TSearchFixture() { Search.reset(); }

  Rtl::TOwned<TXCustomWorker> Worker;
  Rtl::TOwned<TCancellingStream> Stream;
  Rtl::TOwned<TXSearch> Search;
};

// Zeros with the given bytes planted at offsets.
QByteArray Planted(int Size, std::initializer_list<std::pair<int, QByteArray>> Plants) {
  QByteArray bytes(Size, 0);
  for (const auto& [offset, plant] : Plants) bytes.replace(offset, plant.size(), plant);
  return bytes;
}

}  // namespace

TEST(Search, FindsSignaturesAtAlignedCandidatesOnly) {
  struct Case {
    const char* What;
    QByteArray Bytes;
    TXByteStrings Signatures;
    int64_t Start, Stop, Origin;
    int64_t Offset;
    int Index;
  };
  const QByteArray ab("\x41\x42"), a("\x41");
  const Case cases[] = {
      {"the longer lower index wins", Planted(2048, {{1024, ab}}), {ab, a}, 0, NoStop, 0, 1024, 0},
      {"the shorter lower index wins", Planted(2048, {{1024, ab}}), {a, ab}, 0, NoStop, 0, 1024, 0},
      {"unaligned is not found", Planted(2048, {{1000, ab}, {1537, ab}}), {ab}, 0, NoStop, 0, -1, -1},
      {"start 1 begins at 512", Planted(2048, {{0, ab}, {512, ab}}), {ab}, 1, NoStop, 0, 512, 0},
      {"start 512 begins at 512", Planted(2048, {{0, ab}, {512, ab}}), {ab}, 512, NoStop, 0, 512, 0},
      {"a partial match goes on at the next candidate", Planted(2048, {{512, a}, {1024, ab}}), {ab}, 0, NoStop, 0, 1024, 0},
      {"origin moves the candidates", Planted(2048, {{612, ab}}), {ab}, 0, NoStop, 100, 612, 0},
      {"a candidate beyond stop ends it", Planted(2048, {{1024, ab}}), {ab}, 0, 1023, 0, -1, -1},
      {"first candidate beyond stop", Planted(2048, {{1024, ab}}), {ab}, 513, 1000, 0, -1, -1},
      {"the end of the stream ends it", Planted(1025, {{1024, a}}), {ab}, 0, NoStop, 0, -1, -1},
      {"the first of several", Planted(4096, {{2048, "\xFF\xD8\xFF"}, {3072, "II*"}}), {"II*", "\xFF\xD8\xFF"}, 0, NoStop, 0, 2048, 1},
  };
  for (const Case& c : cases) {
    TSearchFixture fixture(c.Bytes);
    int index = 99;
    EXPECT_EQ(fixture.Search->Search(c.Signatures, index, c.Start, c.Stop, c.Origin, 512), c.Offset) << c.What;
    EXPECT_EQ(index, c.Index) << c.What;
  }
}

TEST(Search, StopsWhenTheWorkerTerminates) {
  TSearchFixture fixture(Planted(1 << 20, {{1 << 19, "SIG"}}), 4096);
  int index = 99;
  EXPECT_EQ(fixture.Search->Search({"SIG"}, index, 0, NoStop, 0, 512), -1);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(fixture.Search->FindPattern("SIG", NoStop, 0), -1);
  uint8_t byte = 0;
  EXPECT_FALSE(fixture.Search->ReadByte(byte, 0));
}

TEST(Search, FindPatternRestartsAndRespectsStop) {
  struct Case {
    QByteArray Bytes, Pattern;
    int64_t Stop, Start, Offset;
  };
  const Case cases[] = {
      {"aaab", "aab", NoStop, 0, 1},
      {"xxabcxxabc", "abc", NoStop, 3, 7},
      {"xxabcxx", "abc", 3, 0, -1},  // the match would end after Stop
      {"xxabcxx", "abc", 4, 0, 2},
      {"xxab", "abc", NoStop, 0, -1},
      {"abc", "abc", NoStop, 1, -1},
      // Long runs without the first byte, with matches across the windows the stream is read in.
      {Planted(20000, {{4095, "ab"}}), "ab", NoStop, 0, 4095},
      {Planted(20000, {{4095, "a"}, {12287, "ab"}}), "ab", NoStop, 0, 12287},
      {Planted(20000, {{9000, "ab"}}), "ab", 9000, 0, -1},
      {Planted(20000, {{9000, "ab"}}), "ab", 9001, 0, 9000},
      {Planted(20000, {{9000, "aab"}}), "ab", NoStop, 100, 9001},
      {Planted(20000, {{19999, "a"}}), "ab", NoStop, 0, -1},
  };
  for (const Case& c : cases) {
    TSearchFixture fixture(c.Bytes);
    EXPECT_EQ(fixture.Search->FindPattern(c.Pattern, c.Stop, c.Start), c.Offset)
        << c.Bytes.left(16).toHex().constData() << " " << c.Pattern.constData() << " stop " << c.Stop;
  }
  TSearchFixture fixture(QByteArray("..<xml>.."));
  EXPECT_EQ(fixture.Search->FindBytes("<xml>", 4, 0), 2);
}

TEST(Search, MatchesBytesAndRuns) {
  QByteArray bytes(1024, 0);
  bytes.replace(600, 4, "RIFF");
  TSearchFixture fixture(bytes);
  EXPECT_TRUE(fixture.Search->MatchRepeated(0, 512, 0));
  EXPECT_FALSE(fixture.Search->MatchRepeated(0, 512, 100));
  EXPECT_TRUE(fixture.Search->MatchRepeated(7, 0, 0));
  EXPECT_FALSE(fixture.Search->MatchRepeated(0, 10, 1020));  // runs past the end
  EXPECT_TRUE(fixture.Search->MatchAt("RIFF", 3, 600));
  EXPECT_FALSE(fixture.Search->MatchAt("RIFX", 3, 600));
  EXPECT_FALSE(fixture.Search->MatchAt("\0\0", 1, 1023));
}

// Compression streams and block routines: raw and compressed blocks round-trip, compressed
// blocks are plain zlib streams, damaged or cut-off blocks fail with a code instead of
// coming back short, and progress of a whole-block read ends at its top.
#include "XCore.ZLib.h"

#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XCore.Registry.h"
#include "XCore.Workers.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QtEndian>

using namespace XCore::ZLib;
using XCore::Errors::ErrorCode;
using XCore::Errors::ErrorSet;

namespace {

// Text-like bytes that compress well but not to nothing.
QByteArray Sample(int Size) {
  QByteArray bytes(Size, 0);
  uint32_t state = 12345;
  for (int i = 0; i < Size; ++i) {
    state = state * 1103515245 + 12345;
    bytes[i] = char('a' + (state >> 16) % 8);
  }
  return bytes;
}

QByteArray Inflated(const QByteArray& ZStream, int Size) {
  QByteArray out(Size, 0);
  uLongf length = uLongf(Size);
  if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(ZStream.constData()),
                 uLong(ZStream.size())) != Z_OK)
    return "<not a zlib stream>";
  out.resize(int(length));
  return out;
}

struct Block {
  Rtl::TOwned<Rtl::TBytesStream> Stream = Rtl::MakeOwned<Rtl::TBytesStream>();
  uint32_t CRC = 0;
  int64_t Position = 0;
  int64_t StoredSize = 0;
};

// The bytes written behind a 5-byte lead-in, so positions are not 0.
Block Written(const QByteArray& Data, uint8_t Level) {
  Block block;
  block.Stream->WriteBuffer("lead-", 5);
  EXPECT_TRUE(ZWriteBlockCRC(block.Stream.get(), block.CRC, block.Position, 0, nullptr, Level, int32_t(Data.size()),
                             Data.constData(), block.StoredSize));
  return block;
}

}  // namespace

TEST(ZBlocks, EveryLevelRoundTripsAndCompressedBlocksArePlainZlibStreams) {
  const QByteArray data = Sample(200000);
  for (uint8_t level : {zlNone, zlFastest, zlDefault, zlBest}) {
    SCOPED_TRACE(level);
    Block block = Written(data, level);
    EXPECT_EQ(block.Position, 5);
    EXPECT_EQ(block.StoredSize, block.Stream->Size() - 5);
    QByteArray stored = block.Stream->Bytes().mid(5);
    if (level == zlNone) EXPECT_EQ(stored, data);
    else EXPECT_EQ(Inflated(stored, data.size()), data);
    EXPECT_EQ(block.CRC, XCore::Registry::CRC32Update(0, data.constData(), size_t(data.size())));

    QByteArray back(data.size(), 0);
    EXPECT_TRUE(ZReadBlockCRC(block.Stream.get(), block.CRC, back.data(), 0, nullptr, level != zlNone,
                              int32_t(back.size()), block.Position));
    EXPECT_EQ(back, data);
    Rtl::TOwned<Rtl::TBytesStream> dest = Rtl::MakeOwned<Rtl::TBytesStream>();
    EXPECT_TRUE(ZReadBlockStreamCRC(block.Stream.get(), block.CRC, dest.get(), 0, nullptr, level != zlNone,
                                    block.StoredSize, block.Position));
    EXPECT_EQ(dest->Bytes(), data);
  }
}

TEST(ZStreams, ACompressionStreamFreedWithoutFinishingStillWritesAWholeZlibStream) {
  const QByteArray data = Sample(70000);
  for (bool finishFirst : {false, true}) {
    Rtl::TOwned<Rtl::TBytesStream> dest = Rtl::MakeOwned<Rtl::TBytesStream>();
    {
      Rtl::TOwned<TXZCompressionStream> zip = Rtl::MakeOwned<TXZCompressionStream>(dest.get(), zlDefault);
      zip->WriteBuffer(data.constData(), data.size(), nullptr);
      if (finishFirst) zip->Finish();
    }
    EXPECT_EQ(Inflated(dest->Bytes(), data.size()), data) << "finished first: " << finishFirst;
  }
}

TEST(ZBlocks, EmptyBlocksWriteAndReadNothing) {
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("abc"));
  Rtl::TOwned<Rtl::TBytesStream> source = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("xyz"));
  stream->SetPosition(3);
  int64_t position = -1, stored = -1;
  ErrorSet(7, 0, {}, 0);
  EXPECT_TRUE(ZWriteBlockStream(stream.get(), position, stored, 0, nullptr, zlDefault, 0, 0, source.get()));
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(stored, 0);
  EXPECT_EQ(stream->Size(), 3);

  Rtl::TOwned<Rtl::TBytesStream> dest = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("old"));
  dest->SetPosition(2);
  EXPECT_TRUE(ZReadBlockStream(stream.get(), dest.get(), true, 0, nullptr, 0, 0));
  EXPECT_EQ(dest->Position(), 0);
}

TEST(ZBlocks, DamagedOrCutCompressedBlocksFailWithACodeNeverShort) {
  const QByteArray data = Sample(100000);
  Block block = Written(data, zlDefault);
  const QByteArray good = block.Stream->Bytes();
  struct Case {
    const char* Name;
    QByteArray Bytes;
    int64_t StoredSize;
    bool Windowed;  // only whole-block reads see the window
  };
  QByteArray flippedHeader = good, flippedBody = good, flippedTrailer = good;
  flippedHeader[5] = char(flippedHeader[5] ^ 0x01);
  flippedBody[int(good.size() / 2)] = char(flippedBody[int(good.size() / 2)] ^ 0x40);
  flippedTrailer[int(good.size() - 1)] = char(flippedTrailer[int(good.size() - 1)] ^ 0x01);
  const Case cases[] = {
      {"header", flippedHeader, block.StoredSize, false},
      {"body", flippedBody, block.StoredSize, false},
      {"trailer", flippedTrailer, block.StoredSize, false},
      {"cut window", good, block.StoredSize / 2, true},
      {"cut stream", good.left(int(good.size() / 2)), block.StoredSize, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(c.Bytes);
    Rtl::TOwned<Rtl::TBytesStream> dest = Rtl::MakeOwned<Rtl::TBytesStream>();
    EXPECT_FALSE(ZReadBlockStreamCRC(stream.get(), block.CRC, dest.get(), 0, nullptr, true, c.StoredSize, 5));
    EXPECT_TRUE(ErrorCode() == 44 || ErrorCode() == 41) << ErrorCode();
    if (c.Windowed) continue;
    QByteArray buffer(data.size(), 0);
    EXPECT_FALSE(ZReadBlockCRC(stream.get(), block.CRC, buffer.data(), 0, nullptr, true, int32_t(buffer.size()), 5));
    EXPECT_TRUE(ErrorCode() == 44 || ErrorCode() == 41) << ErrorCode();
  }
}

// A window that cuts the zlib stream short yields what inflates; the CRC tells it apart.
TEST(ZBlocks, ACutWindowReadsWhatInflates) {
  const QByteArray data = Sample(100000);
  Block block = Written(data, zlDefault);
  Rtl::TOwned<Rtl::TBytesStream> dest = Rtl::MakeOwned<Rtl::TBytesStream>();
  ASSERT_TRUE(ZReadBlockStream(block.Stream.get(), dest.get(), true, 0, nullptr, block.StoredSize / 2, 5));
  EXPECT_EQ(ErrorCode(), 0);
  const QByteArray read = dest->Bytes();
  EXPECT_GT(read.size(), 0);
  EXPECT_LT(read.size(), data.size());
  EXPECT_TRUE(data.startsWith(read));
  QString text;
  EXPECT_TRUE(xZDecompress::ReadBlockText(block.Stream.get(), text, 0, nullptr, true, block.StoredSize / 2, 5));
  EXPECT_TRUE(QString::fromLatin1(data).startsWith(text));
}

TEST(ZBlocks, ARawBlockShorterThanAskedFails) {
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray("0123456789"));
  char buffer[8];
  EXPECT_FALSE(ZReadBlock(stream.get(), buffer, false, 0, nullptr, 8, 4));
  EXPECT_EQ(ErrorCode(), 44);
  Rtl::TOwned<Rtl::TBytesStream> dest = Rtl::MakeOwned<Rtl::TBytesStream>();
  EXPECT_FALSE(ZReadBlockStream(stream.get(), dest.get(), false, 0, nullptr, 8, 4));
  EXPECT_EQ(ErrorCode(), 44);
  EXPECT_THROW(ZReadBlockStream(stream.get(), dest.get(), false, 1, nullptr, 8, 4), XCore::Errors::EXError);
}

TEST(ZBlocks, ACRCThatCannotBeComputedWritesNothingAndKeepsItsCode) {
  // A source that cannot be positioned.
  class TUnseekable : public Rtl::TBytesStream {
  public:
    int64_t Seek(int64_t, Rtl::TSeekOrigin) override { throw Rtl::EStreamError(QStringLiteral("no seek")); }
  };
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>();
  Rtl::TOwned<TUnseekable> source = Rtl::MakeOwned<TUnseekable>();
  uint32_t crc = 1;
  int64_t position = 0, stored = 0;
  EXPECT_FALSE(ZWriteBlockStreamCRC(stream.get(), crc, position, 0, nullptr, zlDefault, 10, 0, source.get(), stored));
  EXPECT_EQ(ErrorCode(), 40);
  EXPECT_EQ(stream->Size(), 0);
}

TEST(ZTexts, CompressedTextIsAnsiRawTextIsUtf8AndNonZlibIsAnError) {
  const QByteArray ansi("caf\xE9", 4);
  Rtl::TOwned<Rtl::TBytesStream> zipped = Rtl::MakeOwned<Rtl::TBytesStream>();
  ASSERT_TRUE(ZWriteStream(zipped.get(), Rtl::MakeOwned<Rtl::TBytesStream>(ansi).get(), zlDefault, 0, nullptr));
  QString text;
  EXPECT_TRUE(xZDecompress::ReadText(zipped.get(), text, 0, nullptr, true));
  EXPECT_EQ(text, QStringLiteral(u"café"));

  Rtl::TOwned<Rtl::TBytesStream> utf8 = Rtl::MakeOwned<Rtl::TBytesStream>(QStringLiteral(u"café").toUtf8());
  EXPECT_TRUE(xZDecompress::ReadText(utf8.get(), text, 0, nullptr, false));
  EXPECT_EQ(text, QStringLiteral(u"café"));

  text = QStringLiteral("stale");
  EXPECT_FALSE(xZDecompress::ReadText(utf8.get(), text, 0, nullptr, true));
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(ErrorCode(), 44);
}

TEST(ZProgress, AWholeBlockReadClimbsToItsTopAndNeverBeyond) {
  using namespace XCore::Workers;
  Rtl::TOwned<TXProgressGear> gear{Rtl::New<TXProgressGear>(nullptr)};
  QByteArray data;
  for (int i = 0; data.size() < 3000000; ++i) data += "wallpaper calendar photo " + QByteArray::number(i % 997);
  Block block = Written(data, zlDefault);
  ASSERT_LT(block.StoredSize * 4, data.size());  // inflating makes far more than is stored

  TXProgress* root = gear->Manager()->Start({});
  std::vector<int32_t> seen;
  // Watch the overall position after each piece written into the destination.
  class TWatched : public Rtl::TBytesStream {
  public:
    TWatched(TXProgressManager* Manager, std::vector<int32_t>* Seen) : fManager(Manager), fSeen(Seen) {}
    int32_t Write(const void* Buffer, int32_t Count) override {
      fSeen->push_back(fManager->GetPosition());
      return TBytesStream::Write(Buffer, Count);
    }

  private:
    TXProgressManager* fManager;
    std::vector<int32_t>* fSeen;
  };
  Rtl::TOwned<TWatched> dest = Rtl::MakeOwned<TWatched>(gear->Manager(), &seen);
  ASSERT_TRUE(ZReadBlockStream(block.Stream.get(), dest.get(), true, 0, root, block.StoredSize, block.Position));
  EXPECT_EQ(dest->Bytes(), data);
  EXPECT_EQ(gear->Manager()->GetPosition(), 1000);
  // Half-way through the output, progress stands well below the top.
  EXPECT_LT(seen[seen.size() / 2], 800);
}

namespace {

// A destination that keeps only the count of the bytes written to it.
class TCountingStream : public Rtl::TStream {
  RTL_CLASS(TCountingStream, Rtl::TStream)
public:
  int32_t Read(void*, int32_t) override { return 0; }
  int32_t Write(const void*, int32_t Count) override {
    fSize += Count;
    return Count;
  }
  int64_t Seek(int64_t, Rtl::TSeekOrigin) override { return fSize; }
  int64_t Size() override { return fSize; }

private:
  int64_t fSize = 0;
};

// A zlib stream of Mebibytes MiB of zero bytes, built from one flushed piece repeated, so
// that a large one costs no compression.
QByteArray Zeros(int Mebibytes) {
  z_stream z{};
  deflateInit(&z, Z_BEST_COMPRESSION);
  QByteArray zeros(1 << 20, '\0');
  auto deflated = [&](int Flush) {
    QByteArray out(1 << 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(zeros.data());
    z.avail_in = Flush == Z_FINISH ? 0 : uInt(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Flush);
    out.resize(out.size() - int(z.avail_out));
    return out;
  };
  QByteArray first = deflated(Z_FULL_FLUSH);
  QByteArray piece = deflated(Z_FULL_FLUSH);
  QByteArray result = first + piece.repeated(Mebibytes - 1) + deflated(Z_FINISH);
  deflateEnd(&z);
  // The trailer is the checksum of what the stream holds.
  const uLong one = adler32(1, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
  uLong adler = one;
  for (int i = 1; i < Mebibytes; ++i) adler = adler32_combine(adler, one, zeros.size());
  qToBigEndian(uint32_t(adler), result.data() + result.size() - 4);
  return result;
}

}  // namespace

RTL_CLASS_IMPL(TCountingStream)

// A block inflates to at most 1000 times its stored size (at least 1 MiB) and never past
// 256 MiB: past that the read fails with 44 and what it delivered stays within the budget.
TEST(ZBlocks, ABlockThatInflatesPastItsBudgetFails) {
  struct Case {
    const char* What;
    QByteArray Packed;
    bool Reads;
  };
  const QByteArray bomb = Zeros(1024);
  EXPECT_EQ(InflationBudget(bomb.size()), 256 << 20);
  const Case cases[] = {
      {"1 MiB of zeros, under the floor", Zeros(1), true},
      {"4 MiB of text", qCompress(Sample(4 << 20)).mid(4), true},
      {"8 MiB of zeros, over 1000 times", Zeros(8), false},
      {"1 GiB of zeros from 1 MB, over the ceiling", bomb, false},
  };
  for (const Case& c : cases) {
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(c.Packed);
    Rtl::TOwned<TCountingStream> dest = Rtl::MakeOwned<TCountingStream>();
    EXPECT_EQ(ZReadBlockStream(stream.get(), dest.get(), true, 0, nullptr, c.Packed.size(), 0), c.Reads) << c.What;
    EXPECT_EQ(ErrorCode(), c.Reads ? 0 : 44) << c.What;
    EXPECT_LE(dest->Size(), InflationBudget(c.Packed.size())) << c.What;
  }
}

// Extent lists: merging on add, normalising, complement, intersection, disk offsets, the
// cursor, list comparison and copying extents out.
#include "XCore.Errors.h"
#include "XCore.Intervals.Recovery.h"
#include "../support/OpenFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace XCore::Intervals;

namespace {

using TExtents = std::vector<TXBlock>;

TXBlocks Make(const TExtents& Extents) {
  TXBlocks blocks;
  for (const TXBlock& block : Extents) blocks.Append(block);
  return blocks;
}

TExtents Of(const TXBlocks& Blocks) { return TExtents(Blocks.begin(), Blocks.end()); }

int64_t SumOf(const TXBlocks& Blocks) {
  int64_t sum = 0;
  for (const TXBlock& block : Blocks) sum += block.Size;
  return sum;
}

// A stream of Size bytes whose byte i is i mod 251.
Rtl::TBytesStream* Numbered(int Size) {
  QByteArray bytes(Size, 0);
  for (int i = 0; i < Size; ++i) bytes[i] = char(i % 251);
  return Rtl::New<Rtl::TBytesStream>(bytes);
}

// Numbered bytes whose reads from Failing on go wrong the way a medium does.
class TFailingMedium : public Rtl::TBytesStream {
  RTL_CLASS(TFailingMedium, Rtl::TBytesStream)
public:
  enum TFault { Cut, FailedRead, Gone };
  TFailingMedium(int Size, int64_t Failing, TFault Fault)
      : TBytesStream(QByteArray(Size, 'p')), fFailing(Failing), fFault(Fault) {}
  int32_t Read(void* Buffer, int32_t Count) override {
    const int64_t good = std::max<int64_t>(0, std::min<int64_t>(Count, fFailing - Position()));
    if (good == Count) return TBytesStream::Read(Buffer, Count);
    if (fFault == Gone) XCore::Errors::ErrorSet(11, 0, QString(), 1);
    if (fFault == Cut) return TBytesStream::Read(Buffer, int32_t(good));
    // A buffered stream's zeros for a block it could not read: the code stays behind.
    std::memset(Buffer, 0, size_t(Count));
    XCore::Errors::ErrorSet(44, 5, QString(), 0);
    SetPosition(Position() + Count);
    return Count;
  }

private:
  int64_t fFailing;
  TFault fFault;
};

RTL_CLASS_IMPL(TFailingMedium)

QByteArray BytesOf(const TExtents& Extents) {
  QByteArray bytes;
  for (const TXBlock& block : Extents)
    for (int64_t i = block.Start; i < block.Start + block.Size; ++i) bytes.append(char(i % 251));
  return bytes;
}

}  // namespace

TEST(Block, UnionCoversBothAndTheGap) {
  TXBlock block{100, 10};
  block.Union(130, 5);
  EXPECT_EQ(block, (TXBlock{100, 35}));
  EXPECT_EQ(block.Last(), 134);
  block.Union(TXBlock{50, 1});
  EXPECT_EQ(block, (TXBlock{50, 85}));
  TXBlock empty{10, -20};
  empty.Union(5, -20);  // both last bytes lie before the new start
  EXPECT_EQ(empty, (TXBlock{5, 0}));
}

TEST(Blocks, AddMergesWithTheLastExtentOnly) {
  struct Case {
    TExtents Before;
    TXBlock Added;
    TExtents After;
  };
  const Case cases[] = {
      {{}, {0, 0}, {}},
      {{}, {5, -3}, {}},
      {{{0, 100}}, {7, 0}, {{0, 100}}},
      {{}, {10, 5}, {{10, 5}}},
      {{{0, 100}}, {100, 50}, {{0, 150}}},
      {{{0, 100}}, {101, 10}, {{0, 100}, {101, 10}}},
      {{{100, 10}}, {99, 5}, {{99, 11}}},
      {{{100, 10}}, {50, 10}, {{100, 10}, {50, 10}}},
      {{{0, 10}, {100, 10}}, {5, 10}, {{0, 10}, {100, 10}, {5, 10}}},  // only the last is looked at
      {{{100, 10}}, {105, 2}, {{100, 10}}},                            // inside
  };
  for (const Case& c : cases) {
    TXBlocks blocks = Make(c.Before);
    blocks.Add(c.Added.Start, c.Added.Size);
    EXPECT_EQ(Of(blocks), c.After) << "adding " << c.Added.Start << "," << c.Added.Size;
    EXPECT_EQ(blocks.Total(), SumOf(blocks));
  }
}

TEST(Blocks, NormalizeSortsMergesAndRecounts) {
  TXBlocks blocks = Make({{10, 5}, {0, 10}, {30, 5}});
  blocks.Normalize();
  EXPECT_EQ(Of(blocks), (TExtents{{0, 15}, {30, 5}}));
  EXPECT_EQ(blocks.Total(), 20);

  TXBlocks overlapping = Make({{50, 100}, {0, 10}, {60, 5}, {10, 3}, {149, 10}, {14, 1}});
  overlapping.Normalize();
  EXPECT_EQ(Of(overlapping), (TExtents{{0, 13}, {14, 1}, {50, 109}}));  // a one-byte gap stays
  EXPECT_EQ(overlapping.Total(), 123);
}

TEST(Blocks, ComplementIsTheUncoveredSpaceBelowTheLimit) {
  struct Case {
    TExtents Used;
    int64_t Limit;
    TExtents Free;
  };
  const Case cases[] = {
      {{}, 1000, {{0, 1000}}},
      {{{0, 100}, {200, 50}}, 1000, {{100, 100}, {250, 750}}},
      {{{0, 1000}}, 1000, {}},
      {{{100, 100}}, 1000, {{0, 100}, {200, 800}}},
      {{{100, 100}, {300, 700}}, 1000, {{0, 100}, {200, 100}}},
      {{{100, 50}}, 50, {{0, 50}}},  // used space beyond the limit
  };
  for (const Case& c : cases) {
    TXBlocks free;
    free.Add(1, 1);  // replaced
    free.Complement(Make(c.Used), c.Limit);
    EXPECT_EQ(Of(free), c.Free);
    EXPECT_EQ(free.Total(), SumOf(free));
  }
}

TEST(Blocks, IntersectFollowsTheExtentsFromTheOneHoldingFirst) {
  struct Case {
    int64_t First, Last;
    TExtents Result;
  };
  const TXBlocks source = Make({{0, 100}, {200, 100}});
  const Case cases[] = {
      {50, 249, {{50, 50}, {200, 50}}},
      {150, 249, {}},  // First in a gap
      {0, 99, {{0, 100}}},
      {10, 20, {{10, 11}}},
      {20, 10, {}},
      {250, 1000, {{250, 50}}},
      {99, 200, {{99, 1}, {200, 1}}},
  };
  for (const Case& c : cases) {
    TXBlocks result;
    result.Intersect(source, c.First, c.Last);
    EXPECT_EQ(Of(result), c.Result) << c.First << ".." << c.Last;
    EXPECT_EQ(result.Total(), SumOf(result));
  }
}

TEST(Blocks, DiskOffsetMapsPositionsAcrossExtents) {
  struct Case {
    int64_t Position, Offset;
    int Index;
  };
  const TXBlocks blocks = Make({{1000, 10}, {5000, 10}});
  const Case cases[] = {{0, 1000, 0}, {9, 1009, 0}, {10, 5000, 1}, {19, 5009, 1},
                        {20, 5010, 1}, {500, 5010, 1}, {-1, -1, 0}};
  for (const Case& c : cases) {
    int index = -5;
    EXPECT_EQ(blocks.DiskOffset(c.Position, index), c.Offset) << c.Position;
    EXPECT_EQ(index, c.Index) << c.Position;
  }
  int index = -5;
  EXPECT_EQ(TXBlocks().DiskOffset(0, index), -1);
  EXPECT_EQ(index, 0);
}

TEST(BlocksCursor, WalksEveryMappedByteThenStops) {
  const TXBlocks blocks = Make({{1000, 2}, {5000, 3}});
  TXBlocksCursor cursor;
  cursor.Init(&blocks);
  std::vector<int64_t> visited = {cursor.DiskPosition};
  while (cursor.Next()) visited.push_back(cursor.DiskPosition);
  EXPECT_EQ(visited, (std::vector<int64_t>{1000, 1001, 5000, 5001, 5002}));
  EXPECT_TRUE(cursor.Eof());
  EXPECT_FALSE(cursor.Next());

  cursor.SetPosition(3);
  EXPECT_EQ(cursor.DiskPosition, 5001);
  cursor.SetPosition(4);  // one on: a step
  EXPECT_EQ(cursor.DiskPosition, 5002);
  EXPECT_EQ(cursor.Index, 1);
}

TEST(BlocksComparer, OrdersByCountThenExtentByExtent) {
  TXBlocksComparer comparer;
  const TXBlocks a = Make({{0, 10}, {20, 5}});
  EXPECT_EQ(comparer.Compare(a, Make({{0, 10}, {20, 5}})), 0);
  EXPECT_EQ(comparer.Compare(a, Make({{0, 10}})), 1);
  EXPECT_EQ(comparer.Compare(Make({}), a), -2);
  EXPECT_EQ(comparer.Compare(a, Make({{0, 10}, {20, 6}})), -1);
  EXPECT_EQ(comparer.Compare(a, Make({{0, 9}, {30, 5}})), 1);
  EXPECT_TRUE(a == Make({{0, 10}, {20, 5}}));
  EXPECT_FALSE(a == Make({{0, 10}, {21, 5}}));
}

TEST(Blocks, CopyToWritesTheExtentsInListOrderSkippingEmptyOnes) {
  Rtl::TOwned<Rtl::TBytesStream> medium(Numbered(6000));
  Rtl::TOwned<Rtl::TBytesStream> target(Rtl::New<Rtl::TBytesStream>());
  const TExtents extents = {{5000, 10}, {7, 0}, {1000, 10}};
  EXPECT_TRUE(Make(extents).CopyTo(medium.get(), target.get()));
  EXPECT_EQ(target->Bytes(), BytesOf(extents));
}

TEST(Blocks, CopyToStopsAtAnExtentBeyondTheSource) {
  Rtl::TOwned<Rtl::TBytesStream> medium(Numbered(100));
  Rtl::TOwned<Rtl::TBytesStream> target(Rtl::New<Rtl::TBytesStream>());
  EXPECT_FALSE(Make({{0, 10}, {95, 10}, {20, 5}}).CopyTo(medium.get(), target.get()));
  EXPECT_EQ(target->Bytes(), BytesOf({{0, 10}}));
}

TEST(Blocks, SaveToFileWritesTheExtentsOrFailsWithCode4) {
  QTemporaryDir folder;
  Rtl::TOwned<Rtl::TBytesStream> medium(Numbered(3000));
  const TExtents extents = {{2000, 100}, {10, 20}};
  const QString name = folder.filePath("found.jpg");
  ASSERT_TRUE(Make(extents).SaveToFile(medium.get(), name));
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), BytesOf(extents));

  EXPECT_FALSE(Make(extents).SaveToFile(medium.get(), folder.filePath("missing/found.jpg")));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 4);
}

TEST(Blocks, SaveToFileNeverWritesOverAFileNorThroughALink) {
  QTemporaryDir folder;
  Rtl::TOwned<Rtl::TBytesStream> medium(Numbered(3000));
  const QString taken = folder.filePath("taken.jpg"), link = folder.filePath("link.jpg");
  const QString outside = folder.filePath("outside.jpg");
  QFile file(taken);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("kept");
  file.close();
  ASSERT_TRUE(QFile::link(outside, link));
  for (const QString& name : {taken, link}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(Make({{0, 100}}).SaveToFile(medium.get(), name));
    EXPECT_EQ(XCore::Errors::ErrorCode(), 4);
    EXPECT_EQ(XCore::Errors::ErrorGetData().SubCode, EEXIST);
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("kept"));
  EXPECT_FALSE(QFileInfo::exists(outside));
}

// A photo whose extents could not all be read is no restored photo: its file goes, and is
// closed, also when the medium vanishes mid-copy and the copy raises.
TEST(Blocks, SaveToFileLeavesNoFileThatWasNotCopiedInFull) {
  struct TRow {
    const char* Name;
    TFailingMedium::TFault Fault;
    int32_t Code;
    bool Raises;
  };
  const TRow rows[] = {{"a medium cut short", TFailingMedium::Cut, 44, false},
                       {"zeros for a block that could not be read", TFailingMedium::FailedRead, 44, false},
                       {"a medium that has gone", TFailingMedium::Gone, 11, true}};
  const XCore::Errors::TXErrorData saved = XCore::Errors::ErrorGetData();
  XCore::Errors::TXErrorData options = saved;
  options.RaiseSet = uint64_t(1) << 11;  // a lost medium raises, as in the recovery's work
  XCore::Errors::ErrorSetData(options);
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Name);
    QTemporaryDir folder;
    Rtl::TOwned<TFailingMedium> medium(Rtl::New<TFailingMedium>(300000, 150000, row.Fault));
    const QString name = folder.filePath("cut.jpg");
    bool saved = false, raised = false;
    try {
      saved = Make({{1000, 200000}}).SaveToFile(medium.get(), name);
    } catch (const XCore::Errors::EXError&) {
      raised = true;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(raised, row.Raises);
    EXPECT_EQ(XCore::Errors::ErrorCode(), row.Code);
    EXPECT_FALSE(QFileInfo::exists(name));
    EXPECT_EQ(TestFiles::OpenFilesUnder(folder.path()), QStringList());
    // The part before the failure is intact and copies.
    EXPECT_TRUE(Make({{1000, 100000}}).SaveToFile(medium.get(), folder.filePath("whole.jpg")));
  }
  XCore::Errors::ErrorSetData(saved);
  XCore::Errors::ErrorReset();
}

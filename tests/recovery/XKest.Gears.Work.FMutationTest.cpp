// Damaged cards: the walk over FAT16 and FAT32 images whose boot sector, tables and
// directories have random bytes changed (fixed seed, bounded count) ends without a crash,
// a hang or a runaway allocation.
#include "FatCorpus.h"
#include "MemoryDiskIO.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

namespace {

class DamagedCard : public testing::TestWithParam<int> {};

}  // namespace

TEST_P(DamagedCard, TheWalkEndsOnEveryMutation) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  FatCorpus::TCorpus corpus;
  ASSERT_TRUE(corpus.Build(GetParam())) << corpus.Error.toStdString();
  QFile file(corpus.Image);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The volume's first 4 MB hold its tables, directories and files; the walk takes the
  // rest as cut off.
  const QByteArray original = file.read(4 << 20);
  ASSERT_TRUE(WalkMedium(original));
  XCore::IO::Disk::FAT::TXBootSector boot;
  std::copy_n(original.constData(), 512, reinterpret_cast<char*>(boot.Bytes));
  // Where damage matters: the boot sector, the start of the table, the first directories.
  const int64_t regions[][2] = {{0, 512}, {boot.FATOffset(0), 4096}, {boot.RootDirOffset(), boot.DataOffset() - boot.RootDirOffset() + 16384}};
  std::mt19937 random(20261214u + uint32_t(GetParam()));
  int walked = 0;
  for (int round = 0; round < 60; ++round) {
    QByteArray damaged = original;
    const int changes = 1 + int(random() % 16);
    for (int c = 0; c < changes; ++c) {
      const auto& region = regions[random() % 3];
      const int64_t at = region[0] + int64_t(random() % uint64_t(region[1]));
      damaged.data()[at] = char(random() % 4 == 0 ? 0xFF * (random() % 2) : random());
    }
    if (WalkMedium(damaged)) ++walked;
  }
  EXPECT_GT(walked, 0) << "some damaged cards still hold a readable file system";
}

TEST(DamagedCard, ShortAndEmptyMediaAreNoFileSystem) {
  EXPECT_FALSE(WalkMedium(QByteArray()));
  EXPECT_FALSE(WalkMedium(QByteArray(100, '\xF6')));
}

INSTANTIATE_TEST_SUITE_P(Fat, DamagedCard, testing::Values(16, 32), [](const auto& Info) {
  return "FAT" + std::to_string(Info.param);
});

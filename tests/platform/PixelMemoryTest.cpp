// Large images: their memory goes back to a bounded reserve when let go and serves the next
// image of that size, never an image still alive; small images never touch the reserve; what
// the reserve gives back leaves the program.
#include "Rtl.PixelMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace Rtl;

namespace {

// 3840 x 2160 pixels of 32 bits: a page of a 4K monitor.
constexpr int PageWidth = 3840, PageHeight = 2160;

class PixelMemory : public testing::Test {
protected:
  void SetUp() override { ReleaseLargeImageReserve(); }
  void TearDown() override { ReleaseLargeImageReserve(); }
};

}  // namespace

TEST_F(PixelMemory, ALargeImagesMemoryServesTheNextImageOfItsSizeOnlyOnceLetGo) {
  const int reusesBefore = LargeImageReuses();
  QImage first = NewLargeImage(PageWidth, PageHeight, QImage::Format_ARGB32);
  const uchar* firstBits = first.constBits();
  QImage second = NewLargeImage(PageWidth, PageHeight, QImage::Format_ARGB32);
  EXPECT_NE(second.constBits(), firstBits) << "memory of a living image was handed out again";
  EXPECT_EQ(LargeImageReuses(), reusesBefore);

  first = QImage();
  EXPECT_GT(LargeImageReserveHeld(), size_t(0));
  QImage third = NewLargeImage(PageWidth, PageHeight, QImage::Format_ARGB32);
  EXPECT_EQ(third.constBits(), firstBits);
  EXPECT_EQ(LargeImageReuses(), reusesBefore + 1);
  EXPECT_EQ(LargeImageReserveHeld(), size_t(0));

  // Another size takes fresh memory and leaves the reserve alone.
  second = QImage();
  QImage wider = NewLargeImage(2 * PageWidth, PageHeight, QImage::Format_ARGB32);
  EXPECT_EQ(LargeImageReuses(), reusesBefore + 1);
  EXPECT_GT(LargeImageReserveHeld(), size_t(0));
}

TEST_F(PixelMemory, LargeImagesBehaveAsOrdinaryImages) {
  struct Case {
    QImage::Format Format;
    int Width;
  };
  for (const Case c : {Case{QImage::Format_ARGB32, PageWidth}, Case{QImage::Format_BGR888, 6001}}) {
    SCOPED_TRACE(c.Width);
    QImage image = NewLargeImage(c.Width, PageHeight, c.Format);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(c.Width, PageHeight));
    EXPECT_EQ(image.format(), c.Format);
    EXPECT_EQ(image.bytesPerLine(), QImage(c.Width, 1, c.Format).bytesPerLine());
    image.fill(Qt::red);
    // A shared copy that is written gets pixels of its own.
    QImage copy = image;
    copy.setPixelColor(5, 5, Qt::blue);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(copy.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(copy.pixelColor(c.Width - 1, PageHeight - 1), QColor(Qt::red));
  }
}

TEST_F(PixelMemory, SmallAndEmptyImagesNeverUseTheReserve) {
  const int reusesBefore = LargeImageReuses();
  for (int i = 0; i < 3; ++i) {
    QImage small = NewLargeImage(100, 100, QImage::Format_ARGB32);
    EXPECT_EQ(small.size(), QSize(100, 100));
  }
  EXPECT_TRUE(NewLargeImage(0, PageHeight, QImage::Format_ARGB32).isNull());
  EXPECT_TRUE(NewLargeImage(-5, -5, QImage::Format_ARGB32).isNull());
  EXPECT_EQ(LargeImageReserveHeld(), size_t(0));
  EXPECT_EQ(LargeImageReuses(), reusesBefore);
}

TEST_F(PixelMemory, TheReserveHoldsNoMoreThanItsBudget) {
  // More pages than the budget holds, let go at once; their memory is never touched.
  const size_t pageBytes = size_t(PageWidth) * PageHeight * 4;
  std::vector<QImage> pages(LargeImageReserveBytes / pageBytes + 4);
  for (QImage& page : pages) page = NewLargeImage(PageWidth, PageHeight, QImage::Format_ARGB32);
  pages.clear();
  EXPECT_LE(LargeImageReserveHeld(), LargeImageReserveBytes);
  EXPECT_GT(LargeImageReserveHeld(), LargeImageReserveBytes - 2 * pageBytes);
  ReleaseLargeImageReserve();
  EXPECT_EQ(LargeImageReserveHeld(), size_t(0));
}

TEST_F(PixelMemory, ImagesMadeAndLetGoOnManyThreadsKeepTheirOwnPixels) {
  std::vector<std::thread> threads;
  std::vector<int> faults(8, 0);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &faults] {
      for (int round = 0; round < 4; ++round) {
        QImage image = NewLargeImage(1024, 1024 + t, QImage::Format_ARGB32);
        image.fill(QColor(t * 30, round * 60, 0));
        if (image.pixelColor(1023, 1023) != QColor(t * 30, round * 60, 0)) ++faults[size_t(t)];
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(faults, std::vector<int>(8, 0));
}

namespace {

// How many pages of [Memory, Memory + Bytes) the program holds in memory; none once the
// range is no longer mapped.
size_t ResidentPages(const uchar* Memory, size_t Bytes) {
  const size_t page = size_t(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> pages((Bytes + page - 1) / page);
  if (::mincore(const_cast<uchar*>(Memory), Bytes, pages.data()) != 0) return 0;
  return size_t(std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; }));
}

}  // namespace

// Given back, a block leaves the program whichever thread drew in it, also once the heap
// keeps requests of its size for itself (as it does after a larger mapping was freed).
TEST_F(PixelMemory, ABlockGivenBackLeavesTheProgramWhicheverThreadTookIt) {
  std::free(std::malloc(size_t(30) << 20));
  const size_t bytes = size_t(2000) * 1500 * 4;
  const uchar* bits = nullptr;
  std::thread([&] {
    QImage image = NewLargeImage(2000, 1500, QImage::Format_ARGB32);
    image.fill(Qt::red);
    bits = image.constBits();
    ASSERT_GT(ResidentPages(bits, bytes), size_t(0));
  }).join();
  ASSERT_GT(LargeImageReserveHeld(), size_t(0));
  ReleaseLargeImageReserve();
  EXPECT_EQ(ResidentPages(bits, bytes), size_t(0));
}

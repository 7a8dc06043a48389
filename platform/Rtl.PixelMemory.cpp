#include "Rtl.PixelMemory.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

#include <malloc.h>
#include <sys/mman.h>

namespace Rtl {

namespace {

constexpr size_t HugePage = size_t(2) << 20;
using TClock = std::chrono::steady_clock;

struct TBlock {
  void* Memory = nullptr;
  size_t Size = 0;
  TClock::time_point Returned;
};

// What the work on the images left free in the heap stays with the program unless the heap
// hands its free pages back to the system.
void GiveHeapBack() { ::malloc_trim(0); }

// A block of Size bytes (a whole number of huge pages) on a huge-page boundary, mapped on
// its own rather than taken from the heap: the heap neither keeps it when it is given back
// nor raises the size from which it maps its own large requests.
void* FreshBlock(size_t Size) {
  const size_t span = Size + HugePage;
  void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  // The mapping has room for the block at its first huge-page boundary; the rest goes.
  auto* start = static_cast<char*>(mapped);
  auto* block = start + (HugePage - reinterpret_cast<uintptr_t>(start) % HugePage) % HugePage;
  if (block > start) ::munmap(start, size_t(block - start));
  if (block + Size < start + span) ::munmap(block + Size, size_t(start + span - block - Size));
  ::madvise(block, Size, MADV_HUGEPAGE);
  return block;
}

void FreeBlock(const TBlock& Block) { ::munmap(Block.Memory, Block.Size); }

class TReserve {
public:
  void* Take(size_t Size) {
    {
      std::lock_guard<std::mutex> guard(fLock);
      for (auto block = fBlocks.begin(); block != fBlocks.end(); ++block)
        if (block->Size == Size) {
          void* memory = block->Memory;
          fHeld -= Size;
          fBlocks.erase(block);
          ++fReuses;
          return memory;
        }
    }
    return FreshBlock(Size);
  }

  void Return(void* Memory, size_t Size) {
    std::vector<TBlock> released;
    {
      std::lock_guard<std::mutex> guard(fLock);
      fBlocks.push_back({Memory, Size, TClock::now()});
      fHeld += Size;
      while (fHeld > LargeImageReserveBytes) released.push_back(RemoveOldest());
      if (!fBlocks.empty()) ScheduleTrim();
    }
    for (const TBlock& block : released) FreeBlock(block);
  }

  // Gives back the blocks that waited longer than Age; whether there were any.
  bool Trim(TClock::duration Age) {
    std::vector<TBlock> released;
    {
      std::lock_guard<std::mutex> guard(fLock);
      const TClock::time_point limit = TClock::now() - Age;
      while (!fBlocks.empty() && fBlocks.front().Returned <= limit) released.push_back(RemoveOldest());
      if (!fBlocks.empty()) ScheduleTrim();
    }
    for (const TBlock& block : released) FreeBlock(block);
    return !released.empty();
  }

  void TrimTimerFired() {
    {
      std::lock_guard<std::mutex> guard(fLock);
      fTrimScheduled = false;
    }
    if (Trim(std::chrono::seconds(LargeImageReserveSeconds))) GiveHeapBack();
  }

  size_t Held() {
    std::lock_guard<std::mutex> guard(fLock);
    return fHeld;
  }

  int Reuses() {
    std::lock_guard<std::mutex> guard(fLock);
    return fReuses;
  }

private:
  TBlock RemoveOldest() {
    const TBlock oldest = fBlocks.front();
    fHeld -= oldest.Size;
    fBlocks.erase(fBlocks.begin());
    return oldest;
  }

  // Images are let go on any thread; the timer runs on the application's thread.
  void ScheduleTrim();

  std::mutex fLock;
  std::vector<TBlock> fBlocks;  // oldest first
  size_t fHeld = 0;
  int fReuses = 0;
  bool fTrimScheduled = false;
};

// Never destroyed: images may be let go while the program ends.
TReserve& Reserve() {
  static auto* reserve = new TReserve;
  return *reserve;
}

void TReserve::ScheduleTrim() {
  QCoreApplication* application = QCoreApplication::instance();
  if (fTrimScheduled || !application) return;
  fTrimScheduled = true;
  QMetaObject::invokeMethod(
      application,
      [] {
        QTimer::singleShot(std::chrono::seconds(LargeImageReserveSeconds),
                           [] { Reserve().TrimTimerFired(); });
      },
      Qt::QueuedConnection);
}

struct TLargeImageBlock {
  void* Memory;
  size_t Size;
};

void ReturnBlock(void* Info) {
  auto* block = static_cast<TLargeImageBlock*>(Info);
  Reserve().Return(block->Memory, block->Size);
  delete block;
}

}  // namespace

QImage NewLargeImage(int Width, int Height, QImage::Format Format) {
  if (Width <= 0 || Height <= 0) return QImage(std::max(Width, 0), std::max(Height, 0), Format);
  const qsizetype bytesPerLine = ((qsizetype(Width) * QImage::toPixelFormat(Format).bitsPerPixel() + 31) >> 5) << 2;
  const size_t bytes = size_t(bytesPerLine) * size_t(Height);
  if (bytes < LargeImageBytes) return QImage(Width, Height, Format);
  const size_t size = (bytes + HugePage - 1) / HugePage * HugePage;
  void* memory = Reserve().Take(size);
  if (!memory) return {};
  return QImage(static_cast<uchar*>(memory), Width, Height, bytesPerLine, Format, ReturnBlock,
                new TLargeImageBlock{memory, size});
}

size_t LargeImageReserveHeld() { return Reserve().Held(); }
int LargeImageReuses() { return Reserve().Reuses(); }
void ReleaseLargeImageReserve() {
  Reserve().Trim(TClock::duration::zero());
  GiveHeapBack();
}

}  // namespace Rtl

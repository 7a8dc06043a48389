#include "Rtl.PixelMemory.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

// A block freed can stay with the heap, below memory still in use: the heap's free pages
// are handed back to the system too.
void GiveHeapBack() { ::malloc_trim(0); }

void* FreshBlock(size_t Size) {
  void* memory = std::aligned_alloc(HugePage, Size);
  if (memory) ::madvise(memory, Size, MADV_HUGEPAGE);
  return memory;
}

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
    std::vector<void*> released;
    {
      std::lock_guard<std::mutex> guard(fLock);
      fBlocks.push_back({Memory, Size, TClock::now()});
      fHeld += Size;
      while (fHeld > LargeImageReserveBytes) released.push_back(RemoveOldest());
      if (!fBlocks.empty()) ScheduleTrim();
    }
    for (void* memory : released) std::free(memory);
  }

  // Gives back the blocks that waited longer than Age; whether there were any.
  bool Trim(TClock::duration Age) {
    std::vector<void*> released;
    {
      std::lock_guard<std::mutex> guard(fLock);
      const TClock::time_point limit = TClock::now() - Age;
      while (!fBlocks.empty() && fBlocks.front().Returned <= limit) released.push_back(RemoveOldest());
      if (!fBlocks.empty()) ScheduleTrim();
    }
    for (void* memory : released) std::free(memory);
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
  void* RemoveOldest() {
    void* memory = fBlocks.front().Memory;
    fHeld -= fBlocks.front().Size;
    fBlocks.erase(fBlocks.begin());
    return memory;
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

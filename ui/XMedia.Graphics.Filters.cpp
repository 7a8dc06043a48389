#include "XMedia.Graphics.Filters.h"

#include "Rtl.PixelMemory.h"
#include "Rtl.Png.h"
#include "Rtl.Strips.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

// The eight-lane helpers below are inlined into their callers: their vectors never cross a
// call, whatever the caller's instruction set.
#pragma GCC diagnostic ignored "-Wpsabi"

// The two hot loops get an AVX2 version picked at load time. A ThreadSanitizer build keeps
// only the plain one: the loader calls the picker before that sanitizer's runtime has started.
// So does a clang build, as clang refuses eight-lane vectors passed from an AVX2 clone to a
// helper built without AVX.
#if defined(__SANITIZE_THREAD__) || defined(__clang__)
#define AVX2_AND_DEFAULT_CLONES
#else
#define AVX2_AND_DEFAULT_CLONES [[gnu::target_clones("avx2", "default")]]
#endif

namespace XMedia::Graphics::Filters {

using Classes::TXByteMap;
using Classes::TXRGBMap;
using Types::TXPixWeight;
using Types::TXRGBAColor;
using Types::TXRGBColor;

namespace {

constexpr int CacheCapacity = 6;

TXWeightMapCache* WeightMaps = nullptr;
const TXFilterKernel* CurrentKernel = nullptr;
// The cache and the current kernel are shared by the main thread and the worker threads
// that make thumbnails.
std::mutex WeightMapsLock;

// Four channels summed at once: blue, green, red and alpha.
using TChannels = float __attribute__((vector_size(16)));
// Eight channel values summed at once: two pixels, or one pixel of two rows.
using TLanes = float __attribute__((vector_size(32)));
using TLaneInts = int32_t __attribute__((vector_size(32)));
using TLaneBytes = uint8_t __attribute__((vector_size(8)));
using TLaneBytes32 = uint8_t __attribute__((vector_size(32)));

// A sum rounded to the nearest integer (halves to even) and limited to 0..255.
inline uint8_t RoundToByte(float Value) {
  constexpr float Shift = 12582912.0f;  // 1.5 * 2^23: adding it leaves only the integer part
  Value = Value < 0 ? 0 : Value > 255 ? 255 : Value;
  return uint8_t(int((Value + Shift) - Shift));
}

// Eight sums rounded as RoundToByte rounds each.
inline TLaneBytes RoundToBytes(TLanes Value) {
  const TLanes zero = {}, top = zero + 255, shift = zero + 12582912.0f;
  Value = Value < zero ? zero : Value;
  Value = Value > top ? top : Value;
  return __builtin_convertvector(__builtin_convertvector((Value + shift) - shift, TLaneInts), TLaneBytes);
}

// The weight map's entries, column after column, each column padded to the same number of
// entries with zero weights at its end (adding nothing leaves every sum as it was). A
// column whose source pixels follow each other is read from its first one on.
struct TTaps {
  int32_t Stride = 0;
  std::vector<TXPixWeight> Entries;
  std::vector<float> Weights;
  std::vector<int32_t> First;  // the first source pixel of a column that runs on, else -1
  std::vector<int32_t> Last;   // the source pixel of each column's last real entry
  const TXPixWeight* Column(int32_t I) const { return Entries.data() + size_t(I) * size_t(Stride); }
  const float* ColumnWeights(int32_t I) const { return Weights.data() + size_t(I) * size_t(Stride); }
};

TTaps FlattenMap(TXPixWeightMap* Map) {
  TTaps taps;
  int32_t n = Map->Size().CX;
  taps.Stride = std::max(Map->Size().CY, 1);
  const size_t stride = size_t(taps.Stride);
  taps.Entries.resize(size_t(n) * stride);
  taps.Weights.resize(size_t(n) * stride);
  taps.First.resize(size_t(n));
  taps.Last.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) {
    int32_t count = Map->Counts()[size_t(i)];
    bool runs = count > 0;
    for (int32_t k = 0; k < count; ++k) {
      const TXPixWeight& entry = Map->At(i, k);
      taps.Entries[size_t(i) * stride + size_t(k)] = entry;
      taps.Weights[size_t(i) * stride + size_t(k)] = entry.Weight;
      runs = runs && entry.Index == Map->At(i, 0).Index + k;
    }
    taps.First[size_t(i)] = runs ? Map->At(i, 0).Index : -1;
    taps.Last[size_t(i)] = count > 0 ? Map->At(i, count - 1).Index : 0;
  }
  return taps;
}

TTaps TapsFor(int32_t N, int32_t Count, const TXFilterKernel* Kernel) {
  std::lock_guard<std::mutex> guard(WeightMapsLock);
  CurrentKernel = Kernel;
  TXWeightMapContainer container;
  WeightMaps->GetItem(WeightMapKey(N, Count, Kernel), container);
  return FlattenMap(container->GetObject());
}

// One row of target pixels from a row of source pixels (as channel vectors); four target
// pixels at a time, each summed in its own entry order.
void ResampleRow(const TTaps& Taps, const TChannels* Source, TChannels* Target, int32_t N) {
  int32_t stride = Taps.Stride, i = 0;
  for (; i + 4 <= N; i += 4) {
    const TXPixWeight* e0 = Taps.Column(i);
    const TXPixWeight* e1 = e0 + stride;
    const TXPixWeight* e2 = e1 + stride;
    const TXPixWeight* e3 = e2 + stride;
    TChannels s0 = {0, 0, 0, 0}, s1 = s0, s2 = s0, s3 = s0;
    for (int32_t k = 0; k < stride; ++k) {
      s0 += e0[k].Weight * Source[e0[k].Index];
      s1 += e1[k].Weight * Source[e1[k].Index];
      s2 += e2[k].Weight * Source[e2[k].Index];
      s3 += e3[k].Weight * Source[e3[k].Index];
    }
    Target[i] = s0;
    Target[i + 1] = s1;
    Target[i + 2] = s2;
    Target[i + 3] = s3;
  }
  for (; i < N; ++i) {
    const TXPixWeight* e = Taps.Column(i);
    TChannels sum = {0, 0, 0, 0};
    for (int32_t k = 0; k < stride; ++k) sum += e[k].Weight * Source[e[k].Index];
    Target[i] = sum;
  }
}

// The horizontal pass over two rows at once, which share their weights: Pairs holds the
// pixels of both rows side by side as channel values (first row in lanes 0 to 3, second in
// 4 to 7), padded with Stride zero pixels; Out(x, sums) takes each target pixel's sums.
template <class Store>
[[gnu::always_inline]] inline void ResampleRowPair(const TTaps& Taps, const TLanes* Pairs, int32_t N, Store Out) {
  const int32_t stride = Taps.Stride;
  for (int32_t x = 0; x < N; ++x) {
    const float* weights = Taps.ColumnWeights(x);
    TLanes sum = {};
    if (const int32_t first = Taps.First[size_t(x)]; first >= 0) {
      const TLanes* source = Pairs + first;
      for (int32_t k = 0; k < stride; ++k) sum += weights[k] * source[k];
    } else {
      const TXPixWeight* entries = Taps.Column(x);
      for (int32_t k = 0; k < stride; ++k) sum += weights[k] * Pairs[entries[k].Index];
    }
    Out(x, sum);
  }
}

// Eight bytes of All (group Group of four) as channel values: the bytes spread out to
// 32-bit lanes by one shuffle with the all-zero vector (indices from 32 on), then converted.
template <int Group, size_t... Byte>
inline TLanes SpreadBytes(TLaneBytes32 All, std::index_sequence<Byte...>) {
  constexpr int Zero = 32;
  return __builtin_convertvector(
      reinterpret_cast<TLaneInts>(__builtin_shufflevector(All, TLaneBytes32{}, (Byte % 4 ? Zero : Group * 8 + int(Byte / 4))...)),
      TLanes);
}

template <int Group>
inline TLanes SpreadBytes(TLaneBytes32 All) {
  return SpreadBytes<Group>(All, std::make_index_sequence<32>{});
}

// Target row bytes from weighted source rows of Bytes bytes each: Rows[k] has weight
// Weights[k], summed in that order, 32 bytes at a time.
AVX2_AND_DEFAULT_CLONES void WeighRows(const uint8_t* const* Rows, const float* Weights, int32_t Taps,
                                                        int32_t Bytes, uint8_t* Out) {
  for (int32_t i = 0; i < Bytes; i += 32) {
    const size_t count = size_t(std::min(32, Bytes - i));
    TLanes s0 = {}, s1 = {}, s2 = {}, s3 = {};
    for (int32_t k = 0; k < Taps; ++k) {
      TLaneBytes32 all = {};
      if (count == sizeof all) std::memcpy(&all, Rows[k] + i, sizeof all);
      else std::memcpy(&all, Rows[k] + i, count);
      const float w = Weights[k];
      s0 += w * SpreadBytes<0>(all);
      s1 += w * SpreadBytes<1>(all);
      s2 += w * SpreadBytes<2>(all);
      s3 += w * SpreadBytes<3>(all);
    }
    const TLaneBytes b[] = {RoundToBytes(s0), RoundToBytes(s1), RoundToBytes(s2), RoundToBytes(s3)};
    std::memcpy(Out + i, b, count);
  }
}

// Source rows as channel vectors, each converted once while the rows in use slide down.
template <class Load>
class TRowWindow {
public:
  TRowWindow(int32_t Width, int32_t Slots, Load LoadRow) : fWidth(Width), fRows(size_t(Slots), -1), fLoad(LoadRow) {
    fSlots.resize(size_t(Slots) * size_t(Width));
  }
  const TChannels* Row(int32_t Index) {
    size_t slot = 0;
    for (size_t i = 0; i < fRows.size(); ++i) {
      if (fRows[i] == Index) return fSlots.data() + i * size_t(fWidth);
      if (fRows[i] < fRows[slot]) slot = i;
    }
    fRows[slot] = Index;
    TChannels* row = fSlots.data() + slot * size_t(fWidth);
    fLoad(Index, row);
    return row;
  }

private:
  int32_t fWidth;
  std::vector<int32_t> fRows;  // the row in each slot; the lowest row gives way
  std::vector<TChannels> fSlots;
  Load fLoad;
};

// Target rows From to To (excluded) from weighted source rows: Load(row, vectors) gives a
// source row.
template <class Load, class Store>
void ResampleColumns(const TTaps& Taps, int32_t Width, int32_t From, int32_t To, Load LoadRow, Store StoreRow) {
  TRowWindow<Load> window(Width, Taps.Stride + 2, LoadRow);
  std::vector<TChannels> sum(static_cast<size_t>(Width));
  for (int32_t y = From; y < To; ++y) {
    std::fill(sum.begin(), sum.end(), TChannels{0, 0, 0, 0});
    const TXPixWeight* entries = Taps.Column(y);
    for (int32_t k = 0; k < Taps.Stride; ++k) {
      if (entries[k].Weight == 0) continue;
      const TChannels* row = window.Row(entries[k].Index);
      float weight = entries[k].Weight;
      for (int32_t x = 0; x < Width; ++x) sum[size_t(x)] += weight * row[x];
    }
    StoreRow(y, sum.data(), Taps.Last[size_t(y)]);
  }
}

void LoadRGBAndAlpha(const TXRGBColor* Row, const uint8_t* Alpha, int32_t Count, TChannels* Out) {
  for (int32_t x = 0; x < Count; ++x)
    Out[x] = TChannels{float(Row[x].Blue), float(Row[x].Green), float(Row[x].Red), float(Alpha[x])};
}

// Below this many rows a resample pass stays on one thread.
constexpr int32_t ResampleRowsPerStrip = 64;

bool TooSmall(int32_t SrcW, int32_t SrcH, int32_t W, int32_t H) { return SrcW <= 3 || SrcH <= 3 || W <= 3 || H <= 3; }

// The nearest source pixel of every target pixel, colour and alpha.
void StretchPng(TPngImage* Src, TPngImage* Dst) {
  for (int32_t y = 0; y < Dst->Height(); ++y) {
    int32_t sy = int32_t(int64_t(y) * Src->Height() / Dst->Height());
    for (int32_t x = 0; x < Dst->Width(); ++x) {
      int32_t sx = int32_t(int64_t(x) * Src->Width() / Dst->Width());
      std::memcpy(Dst->Scanline(y) + x * 3, Src->Scanline(sy) + sx * 3, 3);
      Dst->AlphaScanline(y)[x] = Src->AlphaScanline(sy)[sx];
    }
  }
}

// Src as 8-bit colour triples with an alpha plane: Src itself or a converted copy.
TPngImage* WithColourAndAlpha(TPngImage* Src, Rtl::TOwned<TPngImage>& Holder) {
  if (Src->Header().ColorType == Rtl::COLOR_RGBALPHA) return Src;
  Holder = Rtl::MakeOwned<TPngImage>();
  Holder->CreateBlank(Rtl::COLOR_RGBALPHA, 8, Src->Width(), Src->Height());
  for (int32_t y = 0; y < Src->Height(); ++y)
    for (int32_t x = 0; x < Src->Width(); ++x) {
      Rtl::TColor c = Src->Pixel(x, y);
      uint8_t* p = Holder->Scanline(y) + x * 3;
      p[0] = uint8_t(c >> 16);
      p[1] = uint8_t(c >> 8);
      p[2] = uint8_t(c);
      Holder->AlphaScanline(y)[x] = Src->PixelAlpha(x, y);
    }
  return Holder.get();
}

}  // namespace

TXWeightMapKey WeightMapKey(int32_t N, int32_t Count, const TXFilterKernel* Kernel) {
  return {{N, Count}, Kernel ? Kernel->ClassType() : nullptr, Kernel ? Kernel->Radius() : 0};
}

void xFilters::BuildWeightMap(TXPixWeightMap* Map, int32_t N, int32_t Count, const TXFilterKernel* Kernel, bool Flag) {
  Map->Clear();
  if (Count < 2 || N < 2) return;
  float scale = Flag ? float(double(N) / Count) : float(double(N - 1) / (Count - 1));
  float inv = 1 / scale;
  float support = scale >= 1 ? Kernel->Radius() : Kernel->Radius() * inv;
  int32_t rows = int32_t(std::trunc(2 * double(support) + 1));
  Map->SetSize(N, rows);
  for (int32_t i = 0; i < N; ++i) {
    float center = float(i) * inv;
    float sum = 0;
    int32_t& used = Map->Counts()[size_t(i)];
    for (int32_t j = int32_t(std::floor(center - support)); j <= int32_t(std::ceil(center + support)); ++j) {
      float w = scale >= 1 ? Kernel->Weight(float(center - j)) : float(scale * Kernel->Weight(float((center - j) * scale)));
      if (w == 0 || used == rows) continue;
      int32_t index = j < 0 ? -j : j >= Count ? 2 * Count - 1 - j : j;
      Map->At(i, used++) = {std::clamp(index, 0, Count - 1), w};
      sum += w;
    }
    if (sum == 0 || sum == 1) continue;
    float factor = 1 / sum;
    for (int32_t k = 0; k < used; ++k) Map->At(i, k).Weight *= factor;
  }
}

void xFilters::NewWeightMapContainer(const TXWeightMapKey& Key, TXWeightMapContainer& Value) {
  TXPixWeightMap* map = Rtl::New<TXPixWeightMap>();
  Value = TXWeightMapContainer(Rtl::New<XCore::Classes::TXManagedContainer<TXPixWeightMap>>(map));
  BuildWeightMap(map, Key.Size.CX, Key.Size.CY, CurrentKernel, false);
}

TXWeightMapCache* xFilters::Cache() { return WeightMaps; }

namespace {

// Rows From to To (excluded) of the horizontal pass, two rows at a time: Source rows of
// SrcW pixels (3 or 4 bytes each) into Between rows of 4-byte pixels, the alpha byte of
// each the last contributing source pixel's (0 for 3-byte pixels).
AVX2_AND_DEFAULT_CLONES void ResampleAcross(const TTaps& Taps, const uint8_t* Source,
                                                             qsizetype SourceLine, bool Narrow, int32_t SrcW,
                                                             uint8_t* Between, qsizetype BetweenLine, int32_t W,
                                                             int32_t From, int32_t To) {
  // Zero past the row's end; aligned by hand, as the allocator need not align vectors of
  // eight lanes to their size.
  const size_t count = size_t(SrcW) + size_t(Taps.Stride);
  std::vector<float> store((count + 1) * 8);
  void* start = store.data();
  size_t space = store.size() * sizeof(float);
  auto* pairs = static_cast<TLanes*>(std::align(alignof(TLanes), count * sizeof(TLanes), start, space));
  const int step = Narrow ? 3 : 4;
  for (int32_t y = From; y < To; y += 2) {
    const int32_t second = std::min(y + 1, To - 1);
    const uint8_t* a = Source + y * SourceLine;
    const uint8_t* b = Source + second * SourceLine;
    for (int32_t x = 0; x < SrcW; ++x, a += step, b += step)
      pairs[x] = TLanes{float(a[0]), float(a[1]), float(a[2]), 0, float(b[0]), float(b[1]), float(b[2]), 0};
    auto* first = reinterpret_cast<TXRGBAColor*>(Between + y * BetweenLine);
    auto* next = reinterpret_cast<TXRGBAColor*>(Between + second * BetweenLine);
    const auto* firstSource = reinterpret_cast<const TXRGBAColor*>(Source + y * SourceLine);
    const auto* nextSource = reinterpret_cast<const TXRGBAColor*>(Source + second * SourceLine);
    ResampleRowPair(Taps, pairs, W, [&](int32_t X, const TLanes& Sum) {
      const TLaneBytes bytes = RoundToBytes(Sum);
      const int32_t last = Taps.Last[size_t(X)];
      next[X] = {bytes[4], bytes[5], bytes[6], Narrow ? uint8_t(0) : nextSource[last].Alpha};
      first[X] = {bytes[0], bytes[1], bytes[2], Narrow ? uint8_t(0) : firstSource[last].Alpha};
    });
  }
}

// Rows From to To (excluded) of the vertical pass: each target row from the weighted
// Between rows, its alpha bytes the last contributing row's.
void ResampleDown(const TTaps& Taps, const uint8_t* Between, qsizetype BetweenLine, int32_t W, uint8_t* Target,
                  qsizetype TargetLine, int32_t From, int32_t To) {
  std::vector<const uint8_t*> rows(size_t(Taps.Stride));
  std::vector<float> weights(size_t(Taps.Stride));
  for (int32_t y = From; y < To; ++y) {
    int32_t used = 0;
    const TXPixWeight* entries = Taps.Column(y);
    for (int32_t k = 0; k < Taps.Stride; ++k) {
      if (entries[k].Weight == 0) continue;
      rows[size_t(used)] = Between + entries[k].Index * BetweenLine;
      weights[size_t(used++)] = entries[k].Weight;
    }
    uint8_t* out = Target + y * TargetLine;
    WeighRows(rows.data(), weights.data(), used, W * 4, out);
    const uint8_t* last = Between + Taps.Last[size_t(y)] * BetweenLine;
    for (int32_t x = 0; x < W; ++x) out[x * 4 + 3] = last[x * 4 + 3];
  }
}

}  // namespace

void xFilters::ResampleBitmap(TBitmap* Src, TBitmap* Dst, int32_t W, int32_t H, const TXFilterKernel* Kernel) {
  Dst->SetPixelFormat(Rtl::pf32bit);
  Dst->SetSize(W, H);
  int32_t srcW = Src->Width(), srcH = Src->Height();
  if (TooSmall(srcW, srcH, W, H)) {
    Dst->Canvas()->StretchDraw(Rtl::Rect(0, 0, W, H), Src);
    return;
  }
  // 24-bit rows are read as they are, as 32-bit pixels of alpha 0. Both passes run in strips
  // of rows on threads; rows are taken here, since taking a writable row may copy an image.
  // The intermediate rows come from the large-image reserve: fresh memory of that size
  // would cost a page fault every 4 KB on every call.
  const bool narrow = Src->PixelFormat() != Rtl::pf32bit;
  const TBitmap* source = Src;
  const uint8_t* const sourceBits = source->ScanLine(0);
  const qsizetype sourceLine = srcH > 1 ? source->ScanLine(1) - sourceBits : 0;
  uint8_t* const targetBits = Dst->ScanLine(0);
  const qsizetype targetLine = H > 1 ? Dst->ScanLine(1) - targetBits : 0;
  QImage between = Rtl::NewLargeImage(W, srcH, QImage::Format_ARGB32);
  if (between.isNull()) throw std::bad_alloc();
  uint8_t* const betweenBits = between.bits();
  const qsizetype betweenLine = between.bytesPerLine();
  const TTaps columns = TapsFor(W, srcW, Kernel);
  Rtl::ForEachStrip(srcH, ResampleRowsPerStrip, [&](int32_t From, int32_t To) {
    ResampleAcross(columns, sourceBits, sourceLine, narrow, srcW, betweenBits, betweenLine, W, From, To);
  });
  const TTaps rows = TapsFor(H, srcH, Kernel);
  Rtl::ForEachStrip(H, ResampleRowsPerStrip, [&](int32_t From, int32_t To) {
    ResampleDown(rows, betweenBits, betweenLine, W, targetBits, targetLine, From, To);
  });
}

void xFilters::ResamplePng(TPngImage* Src, TPngImage* Dst, int32_t W, int32_t H, const TXFilterKernel* Kernel) {
  Rtl::TOwned<TPngImage> converted;
  TPngImage* source = WithColourAndAlpha(Src, converted);
  Dst->CreateBlank(Rtl::COLOR_RGBALPHA, 8, W, H);
  int32_t srcW = source->Width(), srcH = source->Height();
  if (TooSmall(srcW, srcH, W, H)) {
    if (srcW > 0 && srcH > 0) StretchPng(source, Dst);
    return;
  }
  Rtl::TOwned<TXRGBMap> colours = Rtl::MakeOwned<TXRGBMap>();
  Rtl::TOwned<TXByteMap> alphas = Rtl::MakeOwned<TXByteMap>();
  colours->SetSize(W, srcH);
  alphas->SetSize(W, srcH);
  TTaps columns = TapsFor(W, srcW, Kernel);
  std::vector<TChannels> row(static_cast<size_t>(srcW)), target(static_cast<size_t>(W));
  for (int32_t y = 0; y < srcH; ++y) {
    LoadRGBAndAlpha(reinterpret_cast<const TXRGBColor*>(source->Scanline(y)), source->AlphaScanline(y), srcW, row.data());
    ResampleRow(columns, row.data(), target.data(), W);
    for (int32_t x = 0; x < W; ++x) {
      colours->At(x, y) = {RoundToByte(target[size_t(x)][0]), RoundToByte(target[size_t(x)][1]), RoundToByte(target[size_t(x)][2])};
      alphas->At(x, y) = RoundToByte(target[size_t(x)][3]);
    }
  }
  TTaps rows = TapsFor(H, srcH, Kernel);
  ResampleColumns(
      rows, W, 0, H, [&](int32_t Row, TChannels* Out) { LoadRGBAndAlpha(colours->Line(Row), alphas->Line(Row), W, Out); },
      [&](int32_t Row, const TChannels* Sum, int32_t) {
        uint8_t* out = Dst->Scanline(Row);
        uint8_t* alpha = Dst->AlphaScanline(Row);
        for (int32_t x = 0; x < W; ++x) {
          for (int c = 0; c < 3; ++c) out[x * 3 + c] = RoundToByte(Sum[x][c]);
          alpha[x] = RoundToByte(Sum[x][3]);
        }
      });
}

void InitializeFilters() {
  WeightMaps = Rtl::New<TXWeightMapCache>(CacheCapacity, std::make_shared<XCore::Cache::TXCacheLTEComparer>(),
                                          xFilters::NewWeightMapContainer);
}

void FinalizeFilters() {
  Rtl::FreeAndNil(WeightMaps);
  CurrentKernel = nullptr;
}

}  // namespace XMedia::Graphics::Filters

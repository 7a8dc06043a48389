// Weight maps, their cache (keyed by kernel as well as lengths) and the two resamplers.
#include "XMedia.Graphics.Filters.h"

#include "Rtl.Png.h"
#include "Rtl.Strips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

using namespace XMedia::Graphics::Filters;
using namespace XMedia::Classes;
using namespace Rtl;

namespace {

TOwned<TXLanczosKernel> Lanczos(float Radius) {
  TOwned<TXLanczosKernel> kernel = MakeOwned<TXLanczosKernel>();
  kernel->SetRadius(Radius);
  return kernel;
}

TOwned<TXPixWeightMap> BuiltMap(int N, int Count, float Radius = 3) {
  TOwned<TXPixWeightMap> map = MakeOwned<TXPixWeightMap>();
  xFilters::BuildWeightMap(map.get(), N, Count, Lanczos(Radius).get(), false);
  return map;
}

float ColumnSum(TXPixWeightMap* Map, int Column) {
  float sum = 0;
  for (int k = 0; k < Map->Counts()[size_t(Column)]; ++k) sum += Map->At(Column, k).Weight;
  return sum;
}

// A 32-bit bitmap whose pixel x, y is Pixel(x, y).
template <class F>
TOwned<TBitmap> MakeBitmap(int W, int H, F Pixel) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf32bit);
  bitmap->SetSize(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint32_t v = Pixel(x, y);
      std::memcpy(bitmap->ScanLine(y) + x * 4, &v, 4);
    }
  return bitmap;
}

uint32_t PixelOf(TBitmap* Bitmap, int X, int Y) {
  uint32_t v;
  std::memcpy(&v, Bitmap->ScanLine(Y) + X * 4, 4);
  return v;
}

}  // namespace

TEST(WeightMaps, EnlargingPlacesTheEndsOnTheEndsAndNormalises) {
  TOwned<TXPixWeightMap> map = BuiltMap(8, 4);
  EXPECT_EQ(map->Size(), (TXSize{8, 7}));
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(ColumnSum(map.get(), i), 1, 1e-6) << i;
  // Target 0 and 7 sit on source 0 and 3: the mirrored neighbours weigh next to nothing.
  for (int column : {0, 7}) {
    int centre = column == 0 ? 0 : 3;
    for (int k = 0; k < map->Counts()[size_t(column)]; ++k) {
      const TXPixWeight& entry = map->At(column, k);
      if (entry.Index == centre && std::fabs(entry.Weight) > 0.5f) EXPECT_NEAR(entry.Weight, 1, 1e-6);
      else EXPECT_LT(std::fabs(entry.Weight), 1e-6) << column << " " << entry.Index;
    }
  }
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < map->Counts()[size_t(i)]; ++k) {
      EXPECT_GE(map->At(i, k).Index, 0);
      EXPECT_LT(map->At(i, k).Index, 4);
    }
}

TEST(WeightMaps, EqualLengthsWeighEachPixelAlmostOnlyByItself) {
  TOwned<TXPixWeightMap> map = BuiltMap(4, 4);
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < map->Counts()[size_t(i)]; ++k) {
      const TXPixWeight& entry = map->At(i, k);
      if (entry.Index == i && k == map->Counts()[size_t(i)] / 2) continue;
      if (entry.Index == i) continue;
      EXPECT_LT(std::fabs(entry.Weight), 1e-7f);
    }
  TOwned<TBitmap> source = MakeBitmap(4, 4, [](int x, int y) { return uint32_t(x * 60 + y * 3) | uint32_t(x * 40) << 8 | 0x7F000000u; });
  TOwned<TBitmap> target = MakeOwned<TBitmap>();
  xFilters::ResampleBitmap(source.get(), target.get(), 4, 4, Lanczos(3).get());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelOf(target.get(), x, y), PixelOf(source.get(), x, y));
}

TEST(WeightMaps, ReducingStretchesTheKernelOverMoreSourcePixels) {
  TOwned<TXPixWeightMap> map = BuiltMap(3840, 6000);
  float scale = float(3839.0 / 5999.0);
  EXPECT_EQ(map->Size().CY, int(std::trunc(2 * double(3 * (1 / scale)) + 1)));
  for (int i : {0, 1, 1919, 3839}) EXPECT_NEAR(ColumnSum(map.get(), i), 1, 1e-5) << i;
  EXPECT_EQ(BuiltMap(1, 6000)->Size(), (TXSize{0, 0}));
  EXPECT_EQ(BuiltMap(100, 1)->Size(), (TXSize{0, 0}));
}

TEST(WeightMapCache, HandsOutOneMapPerLengthsAndKernel) {
  // Unlimited while the test runs: dearer maps that other drawing left in the shared cache
  // would otherwise keep this test's cheap maps out.
  const int capacity = xFilters::Cache()->Capacity();
  xFilters::Cache()->SetCapacity(0);
  TOwned<TXLanczosKernel> three = Lanczos(3), two = Lanczos(2);
  TXWeightMapContainer first, again, other;
  TOwned<TBitmap> source = MakeBitmap(40, 30, [](int x, int y) { return uint32_t(x * 6 + y); });
  TOwned<TBitmap> target = MakeOwned<TBitmap>();
  xFilters::ResampleBitmap(source.get(), target.get(), 17, 13, three.get());
  xFilters::Cache()->GetItem(WeightMapKey(17, 40, three.get()), first);
  xFilters::Cache()->GetItem(WeightMapKey(17, 40, three.get()), again);
  EXPECT_EQ(first->GetObject(), again->GetObject());
  xFilters::ResampleBitmap(source.get(), target.get(), 17, 13, two.get());
  xFilters::Cache()->GetItem(WeightMapKey(17, 40, two.get()), other);
  EXPECT_NE(first->GetObject(), other->GetObject());
  EXPECT_LT(other->GetObject()->Size().CY, first->GetObject()->Size().CY);
  xFilters::Cache()->SetCapacity(capacity);
}

TEST(WeightMapCache, AFullCacheKeepsTheDearestMapsAndReturnsCheapOnesUnkept) {
  TOwned<TXLanczosKernel> kernel = Lanczos(3);
  auto factory = [&](const TXWeightMapKey& Key, TXWeightMapContainer& Value) {
    TXPixWeightMap* map = New<TXPixWeightMap>();
    Value = TXWeightMapContainer(New<XCore::Classes::TXManagedContainer<TXPixWeightMap>>(map));
    xFilters::BuildWeightMap(map, Key.Size.CX, Key.Size.CY, kernel.get(), false);
  };
  TOwned<TXWeightMapCache> cache = MakeOwned<TXWeightMapCache>(6, std::make_shared<XCore::Cache::TXCacheLTEComparer>(), factory);
  TXWeightMapContainer value;
  for (int i = 0; i < 6; ++i) cache->GetItem(WeightMapKey(200000 + i, 300000, kernel.get()), value);
  EXPECT_EQ(cache->Count(), 6);
  TXWeightMapContainer cheap, cheapAgain;
  cache->GetItem(WeightMapKey(5, 7, kernel.get()), cheap);
  EXPECT_EQ(cache->Count(), 6);
  EXPECT_EQ(cheap->GetObject()->Size().CX, 5);
  cache->GetItem(WeightMapKey(5, 7, kernel.get()), cheapAgain);
  EXPECT_NE(cheap->GetObject(), cheapAgain->GetObject());
  cache->SetCapacity(2);
  EXPECT_EQ(cache->Count(), 2);
  EXPECT_GE(cache->Entries().GetItem(0).Value1.BuildTicks, cache->Entries().GetItem(1).Value1.BuildTicks);
}

TEST(ResampleBitmap, SidesOfThreeOrLessAreOnlyStretched) {
  TOwned<TXLanczosKernel> kernel = Lanczos(3);
  struct TCase {
    int SrcW, SrcH, W, H;
  } cases[] = {{3, 100, 6, 50}, {100, 3, 50, 6}, {50, 50, 3, 20}, {50, 50, 20, 3}};
  for (const TCase& c : cases) {
    TOwned<TBitmap> source = MakeBitmap(c.SrcW, c.SrcH, [](int x, int y) { return uint32_t(x * 1000 + y) | 0x5A000000u; });
    TOwned<TBitmap> target = MakeOwned<TBitmap>();
    xFilters::ResampleBitmap(source.get(), target.get(), c.W, c.H, kernel.get());
    ASSERT_EQ(target->Width(), c.W);
    ASSERT_EQ(target->PixelFormat(), pf32bit);
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x)
        ASSERT_EQ(PixelOf(target.get(), x, y), PixelOf(source.get(), x * c.SrcW / c.W, y * c.SrcH / c.H));
  }
}

TEST(ResampleBitmap, FlatAreasStayFlatAndAlphaComesFromTheLastContributor) {
  TOwned<TBitmap> source = MakeBitmap(60, 40, [](int x, int y) { return 0x00336699u | uint32_t(x) << 24; });
  TOwned<TBitmap> target = MakeOwned<TBitmap>();
  xFilters::ResampleBitmap(source.get(), target.get(), 23, 17, Lanczos(3).get());
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) ASSERT_EQ(PixelOf(target.get(), x, y) & 0xFFFFFF, 0x336699u);
  // The last target pixel's last entry lies 8 pixels past the right edge, mirrored to 52.
  EXPECT_EQ(PixelOf(target.get(), 22, 5) >> 24, 52u);
  EXPECT_GT(PixelOf(target.get(), 0, 5) >> 24, 0u);
}

TEST(ResampleBitmap, EdgesRingAndClampWithinBytes) {
  TOwned<TBitmap> source = MakeBitmap(40, 8, [](int x, int) { return x < 20 ? 0u : 0x00FFFFFFu; });
  TOwned<TBitmap> target = MakeOwned<TBitmap>();
  xFilters::ResampleBitmap(source.get(), target.get(), 80, 8, Lanczos(3).get());
  EXPECT_EQ(PixelOf(target.get(), 0, 3) & 0xFF, 0u);
  EXPECT_EQ(PixelOf(target.get(), 79, 3) & 0xFF, 255u);
  int rising = 0;
  for (int x = 1; x < 80; ++x) rising += (PixelOf(target.get(), x, 3) & 0xFF) >= (PixelOf(target.get(), x - 1, 3) & 0xFF);
  EXPECT_LT(rising, 79);  // the Lanczos lobes dip before the edge
}

TEST(ResamplePng, ResamplesColourAndAlphaAlikeAndConvertsPaletteImages) {
  TOwned<TPngImage> source = MakeOwned<TPngImage>();
  source->CreateBlank(COLOR_RGBALPHA, 8, 30, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      uint8_t* p = source->Scanline(y) + x * 3;
      p[0] = 10;
      p[1] = 20;
      p[2] = 30;
      source->AlphaScanline(y)[x] = 200;
    }
  TOwned<TPngImage> target = MakeOwned<TPngImage>();
  xFilters::ResamplePng(source.get(), target.get(), 11, 9, Lanczos(3).get());
  EXPECT_EQ(target->Header().ColorType, COLOR_RGBALPHA);
  EXPECT_EQ(target->Width(), 11);
  EXPECT_EQ(target->Pixel(5, 4), TColor(0x0A141E));
  EXPECT_EQ(target->PixelAlpha(5, 4), 200);

  TOwned<TPngImage> palette = MakeOwned<TPngImage>();
  palette->CreateBlank(COLOR_PALETTE, 8, 20, 20);
  TOwned<TPngImage> fromPalette = MakeOwned<TPngImage>();
  xFilters::ResamplePng(palette.get(), fromPalette.get(), 2, 40, Lanczos(3).get());
  EXPECT_EQ(fromPalette->Height(), 40);
  EXPECT_EQ(fromPalette->PixelAlpha(1, 39), 255);
}

namespace {

// The resampler written out plainly: per target pixel, single-precision sums over the
// entries in order, rounded halves to even and limited to bytes, through a byte map.
std::vector<TXRGBAColor> PlainResample(TBitmap* Src, int W, int H, const TXFilterKernel* Kernel) {
  int srcW = Src->Width(), srcH = Src->Height();
  TOwned<TXPixWeightMap> across = MakeOwned<TXPixWeightMap>(), down = MakeOwned<TXPixWeightMap>();
  xFilters::BuildWeightMap(across.get(), W, srcW, Kernel, false);
  xFilters::BuildWeightMap(down.get(), H, srcH, Kernel, false);
  auto toByte = [](float v) { return uint8_t(std::clamp<long>(std::lrint(v), 0, 255)); };
  auto pass = [&](TXPixWeightMap* Map, int Count, auto Read) {
    std::vector<TXRGBAColor> out(static_cast<size_t>(Count));
    for (int i = 0; i < Count; ++i) {
      float b = 0, g = 0, r = 0;
      TXRGBAColor p{};
      for (int k = 0; k < Map->Counts()[size_t(i)]; ++k) {
        const TXPixWeight& e = Map->At(i, k);
        p = Read(e.Index);
        if (e.Weight == 0) continue;
        b += e.Weight * p.Blue;
        g += e.Weight * p.Green;
        r += e.Weight * p.Red;
      }
      out[size_t(i)] = {toByte(b), toByte(g), toByte(r), p.Alpha};
    }
    return out;
  };
  std::vector<std::vector<TXRGBAColor>> between;
  for (int y = 0; y < srcH; ++y)
    between.push_back(pass(across.get(), W, [&](int x) {
      TXRGBAColor p;
      std::memcpy(&p, Src->ScanLine(y) + x * 4, 4);
      return p;
    }));
  std::vector<TXRGBAColor> result(size_t(W) * size_t(H));
  for (int x = 0; x < W; ++x) {
    std::vector<TXRGBAColor> column = pass(down.get(), H, [&](int y) { return between[size_t(y)][size_t(x)]; });
    for (int y = 0; y < H; ++y) result[size_t(y) * size_t(W) + size_t(x)] = column[size_t(y)];
  }
  return result;
}

}  // namespace

TEST(ResampleBitmap, GivesExactlyThePlainSumsOfTheWeightMaps) {
  std::mt19937 random(11);
  TOwned<TBitmap> source = MakeBitmap(97, 61, [&](int, int) { return uint32_t(random()); });
  struct TCase {
    int W, H;
    float Radius;
  } cases[] = {{41, 23, 3}, {150, 130, 3}, {97, 20, 2}, {33, 61, 4}};
  for (const TCase& c : cases) {
    TOwned<TXLanczosKernel> kernel = Lanczos(c.Radius);
    TOwned<TBitmap> target = MakeOwned<TBitmap>();
    xFilters::ResampleBitmap(source.get(), target.get(), c.W, c.H, kernel.get());
    std::vector<TXRGBAColor> expected = PlainResample(source.get(), c.W, c.H, kernel.get());
    for (int y = 0; y < c.H; ++y)
      for (int x = 0; x < c.W; ++x) {
        TXRGBAColor got;
        std::memcpy(&got, target->ScanLine(y) + x * 4, 4);
        ASSERT_EQ(got, expected[size_t(y) * size_t(c.W) + size_t(x)]) << c.W << "x" << c.H << " at " << x << "," << y;
      }
  }
}

// 24-bit sources are read as they are: the result is the 32-bit resample of the same colours
// with alpha 0.
TEST(ResampleBitmap, TwentyFourBitSourcesResampleAsThirtyTwoBitOnesOfAlphaZero) {
  std::mt19937 random(5);
  TOwned<TBitmap> wide = MakeBitmap(53, 37, [&](int, int) { return uint32_t(random()) & 0x00FFFFFFu; });
  TOwned<TBitmap> narrow = MakeOwned<TBitmap>();
  narrow->Assign(wide.get());
  narrow->SetPixelFormat(pf24bit);
  TOwned<TXLanczosKernel> kernel = Lanczos(3);
  for (const auto& size : {std::pair{20, 15}, std::pair{80, 70}}) {
    TOwned<TBitmap> fromWide = MakeOwned<TBitmap>(), fromNarrow = MakeOwned<TBitmap>();
    xFilters::ResampleBitmap(wide.get(), fromWide.get(), size.first, size.second, kernel.get());
    xFilters::ResampleBitmap(narrow.get(), fromNarrow.get(), size.first, size.second, kernel.get());
    EXPECT_EQ(narrow->PixelFormat(), pf24bit);
    for (int y = 0; y < size.second; ++y)
      ASSERT_EQ(std::memcmp(fromWide->ScanLine(y), fromNarrow->ScanLine(y), size_t(size.first) * 4), 0) << "row " << y;
  }
}

namespace {

// Strips run on Threads threads while it lives.
struct TStripThreadsSet {
  explicit TStripThreadsSet(int Threads) { SetStripThreads(Threads); }
  ~TStripThreadsSet() { SetStripThreads(0); }
};

// The result of Make on one thread and in strips on six threads.
template <class F>
std::pair<QImage, QImage> OnOneThreadAndOnSix(F Make) {
  QImage one, six;
  {
    TStripThreadsSet threads(1);
    one = Make();
  }
  {
    TStripThreadsSet threads(6);
    six = Make();
  }
  return {one, six};
}

}  // namespace

// Both resampling passes and the plain stretch work in strips of rows on threads; every
// strip must give exactly the rows one thread gives, at the strip edges too.
TEST(ResampleBitmap, StripsOnThreadsGiveThePixelsOfOneThread) {
  std::mt19937 random(23);
  TOwned<TBitmap> wide = MakeBitmap(301, 709, [&](int, int) { return uint32_t(random()); });
  TOwned<TBitmap> narrow = MakeOwned<TBitmap>();
  narrow->Assign(wide.get());
  narrow->SetPixelFormat(pf24bit);
  TOwned<TXLanczosKernel> kernel = Lanczos(3);
  struct TCase {
    TBitmap* Source;
    int W, H;
    bool Resample;
  } cases[] = {{wide.get(), 257, 530, true}, {narrow.get(), 257, 530, true}, {wide.get(), 640, 900, true},
               {wide.get(), 257, 530, false}, {narrow.get(), 640, 900, false}};
  for (const TCase& c : cases) {
    auto [one, six] = OnOneThreadAndOnSix([&] {
      TOwned<TBitmap> target = MakeOwned<TBitmap>();
      if (c.Resample) {
        xFilters::ResampleBitmap(c.Source, target.get(), c.W, c.H, kernel.get());
      } else {
        target->SetPixelFormat(pf32bit);
        target->SetSize(c.W, c.H);
        target->Canvas()->StretchDraw(Rtl::Rect(0, 0, c.W, c.H), c.Source);
      }
      return target->Image();
    });
    EXPECT_EQ(one.size(), QSize(c.W, c.H));
    EXPECT_TRUE(one == six) << c.W << "x" << c.H << (c.Resample ? " resampled" : " stretched");
  }
}

// Filter kernels and data maps.
#include "XMedia.Classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace XMedia::Classes;
using Rtl::MakeOwned;
using Rtl::TOwned;

TEST(LanczosKernel, WeighsOneAtTheCentreAndNothingFromTheRadiusOn) {
  TOwned<TXLanczosKernel> kernel = MakeOwned<TXLanczosKernel>();
  EXPECT_EQ(kernel->Radius(), 3);
  EXPECT_EQ(kernel->Weight(0), 1);
  EXPECT_EQ(kernel->Weight(3), 0);
  EXPECT_EQ(kernel->Weight(-3.5f), 0);
  EXPECT_LT(kernel->Weight(1.5f), 0);
  EXPECT_GT(kernel->Weight(1.5f), -0.2f);
  EXPECT_LT(std::fabs(kernel->Weight(1)), 1e-7f);
  EXPECT_NE(kernel->Weight(1), 0);
  EXPECT_FLOAT_EQ(kernel->Weight(0.5f), kernel->Weight(-0.5f));
}

TEST(LanczosKernel, RadiusIsKeptBetweenOneAndFour) {
  struct TCase {
    float Value, Radius;
  } cases[] = {{5, 4}, {0, 1}, {2.5f, 2.5f}, {4, 4}, {std::numeric_limits<float>::quiet_NaN(), 4}};
  for (const TCase& c : cases) {
    TOwned<TXLanczosKernel> kernel = MakeOwned<TXLanczosKernel>();
    kernel->SetRadius(c.Value);
    EXPECT_EQ(kernel->Radius(), c.Radius) << c.Value;
  }
  TOwned<TXLanczosKernel> copy = MakeOwned<TXLanczosKernel>();
  TOwned<TXLanczosKernel> source = MakeOwned<TXLanczosKernel>();
  source->SetRadius(2);
  copy->Assign(source.get());
  EXPECT_EQ(copy->Radius(), 2);
  copy->Clear();
  EXPECT_EQ(copy->Radius(), 3);
}

TEST(DataMaps, ResizingKeepsTheOverlapAndCopiesAreDeep) {
  TOwned<TXRGBAMap> map = MakeOwned<TXRGBAMap>();
  EXPECT_TRUE(map->IsEmpty());
  map->SetSize(3, 2);
  map->At(2, 1) = {1, 2, 3, 4};
  map->At(0, 0) = {5, 6, 7, 8};
  map->SetSize(4, 3);
  EXPECT_EQ(map->At(2, 1), (TXRGBAColor{1, 2, 3, 4}));
  EXPECT_EQ(map->At(0, 0), (TXRGBAColor{5, 6, 7, 8}));
  EXPECT_EQ(map->At(3, 2), (TXRGBAColor{}));
  TOwned<TXRGBAMap> copy = MakeOwned<TXRGBAMap>();
  copy->Assign(map.get());
  map->At(2, 1) = {};
  EXPECT_EQ(copy->Size(), (TXSize{4, 3}));
  EXPECT_EQ(copy->At(2, 1), (TXRGBAColor{1, 2, 3, 4}));
  map->Clear();
  EXPECT_TRUE(map->IsEmpty());

  TOwned<TXPixWeightMap> weights = MakeOwned<TXPixWeightMap>();
  weights->SetSize(5, 2);
  EXPECT_EQ(weights->Counts().size(), 5u);
  weights->Counts()[4] = 2;
  TOwned<TXPixWeightMap> weightsCopy = MakeOwned<TXPixWeightMap>();
  weightsCopy->Assign(weights.get());
  EXPECT_EQ(weightsCopy->Counts()[4], 2);
}

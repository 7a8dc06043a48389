// The separable resampler: weight maps that say which source pixels make each target pixel
// and how much, a cache of them, and resizing of 32-bit bitmaps and of PNG images with alpha
// in two one-dimensional passes.
#pragma once

#include "XCore.Cache.h"
#include "XMedia.Classes.h"

namespace Rtl {
class TPngImage;
}

namespace XMedia::Graphics::Filters {

using Classes::TXFilterKernel;
using Classes::TXPixWeightMap;
using Rtl::TBitmap;
using Rtl::TPngImage;
using Types::TXSize;

// A weight map's key: the target and source lengths (CX, CY) and the kernel that weighs
// them, so that maps of different kernels are never handed out for one another.
struct TXWeightMapKey {
  TXSize Size;
  Rtl::TClass KernelClass = nullptr;
  float Radius = 0;
  bool operator==(const TXWeightMapKey&) const = default;
};

using TXWeightMapContainer = Rtl::TIntf<XCore::Interfaces::IXManagedContainer<TXPixWeightMap>>;
using TXWeightMapCache = XCore::Cache::TXObjectCache<TXWeightMapKey, TXWeightMapContainer>;

// The key of the map of N target pixels from Count source pixels under Kernel.
TXWeightMapKey WeightMapKey(int32_t N, int32_t Count, const TXFilterKernel* Kernel);

class xFilters {
public:
  // Fills Map for N target pixels taken from Count source pixels; the scale is N / Count
  // with Flag, (N - 1) / (Count - 1) without it (first and last pixels on each other).
  static void BuildWeightMap(TXPixWeightMap* Map, int32_t N, int32_t Count, const TXFilterKernel* Kernel, bool Flag);
  // The cache's factory: a new map built with the current kernel.
  static void NewWeightMapContainer(const TXWeightMapKey& Key, TXWeightMapContainer& Value);
  static TXWeightMapCache* Cache();
  // Dst becomes a 32-bit W x H bitmap holding Src resampled; a side of 3 or less is only
  // stretched.
  static void ResampleBitmap(TBitmap* Src, TBitmap* Dst, int32_t W, int32_t H, const TXFilterKernel* Kernel);
  // Dst becomes an RGB-with-alpha W x H image holding Src resampled, colour and alpha alike.
  static void ResamplePng(TPngImage* Src, TPngImage* Dst, int32_t W, int32_t H, const TXFilterKernel* Kernel);
};

// Unit start and end: the cache of six weight maps.
void InitializeFilters();
void FinalizeFilters();

}  // namespace XMedia::Graphics::Filters

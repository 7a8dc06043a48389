// A small cache of objects that are costly to build: entries are found by key, built by a
// factory when missing, and when the cache is full the cheapest entry to rebuild gives way.
#pragma once

#include "Rtl.DateTime.h"
#include "XCore.App.h"
#include "XCore.Classes.h"
#include "XCore.Collections.h"

#include <chrono>
#include <functional>

namespace XCore::Cache {

// How an entry has been used: hits, the time of the last use, and how long it took to build
// (in steady-clock ticks).
struct TXCacheAlgorithm {
  int64_t Hits = 0;
  Rtl::TDateTime LastAccess{};
  int64_t BuildTicks = 0;
  int64_t Reserved = 0;
  bool operator==(const TXCacheAlgorithm&) const = default;
};

// Orders the most expensive entry to build first.
class TXCacheLTEComparer : public Rtl::TComparer<TXCacheAlgorithm> {
public:
  int Compare(const TXCacheAlgorithm& Left, const TXCacheAlgorithm& Right) const override {
    return Right.BuildTicks < Left.BuildTicks ? -1 : Right.BuildTicks > Left.BuildTicks ? 1 : 0;
  }
};

// Compares cache entries by their algorithm records.
template <class K, class V>
class TXCacheExpiryComparer : public Rtl::TComparer<Collections::TXDoublePair<K, TXCacheAlgorithm, V>> {
public:
  explicit TXCacheExpiryComparer(Rtl::TComparerRef<TXCacheAlgorithm> Algorithms) : fAlgorithms(std::move(Algorithms)) {}
  int Compare(const Collections::TXDoublePair<K, TXCacheAlgorithm, V>& Left,
              const Collections::TXDoublePair<K, TXCacheAlgorithm, V>& Right) const override {
    return fAlgorithms->Compare(Left.Value1, Right.Value1);
  }

private:
  Rtl::TComparerRef<TXCacheAlgorithm> fAlgorithms;
};

template <class K, class V>
class TXObjectCache : public Classes::TXManagedObject {
  RTL_TEMPLATE_CLASS(TXObjectCache, Classes::TXManagedObject)
public:
  using TFactory = std::function<void(const K& Key, V& Value)>;

  TXObjectCache(int Capacity, Rtl::TComparerRef<TXCacheAlgorithm> Comparer, TFactory Factory)
      : TXManagedObject(Classes::cmPlain), fCapacity(Capacity), fComparer(std::move(Comparer)), fFactory(std::move(Factory)) {}

  int Capacity() const { return fCapacity; }
  int Count() const { return fEntries.Count(); }

  // Keeps the N most expensive entries when N is positive and fewer than there are.
  void SetCapacity(int N) {
    if (N == fCapacity) return;
    fCapacity = N;
    if (N <= 0 || N >= fEntries.Count()) return;
    SortByExpense();
    while (fEntries.Count() > N) fEntries.Delete(fEntries.Count() - 1);
  }

  // The cached value of Key, or a value built now (kept when it is worth its place).
  void GetItem(const K& Key, V& Value) {
    int index = fEntries.IndexOfKey(Key);
    if (index >= 0) {
      auto* entry = fEntries.GetPItem(index);
      ++entry->Value1.Hits;
      entry->Value1.LastAccess = App::BVCoreApp()->Now();
      Value = entry->Value2;
      return;
    }
    auto started = std::chrono::steady_clock::now();
    fFactory(Key, Value);
    TXCacheAlgorithm algorithm;
    algorithm.Hits = 1;
    algorithm.LastAccess = App::BVCoreApp()->Now();
    algorithm.BuildTicks = (std::chrono::steady_clock::now() - started).count();
    if (fCapacity > 0 && fEntries.Count() == fCapacity) {
      SortByExpense();
      if (algorithm.BuildTicks < fEntries.GetItem(fEntries.Count() - 1).Value1.BuildTicks) return;
      fEntries.Delete(fEntries.Count() - 1);
    }
    fEntries.Add({Key, algorithm, Value});
  }

  // The entries in their current order (for inspection).
  const Collections::TXDoublePairs<K, TXCacheAlgorithm, V>& Entries() const { return fEntries; }

private:
  void SortByExpense() { fEntries.Sort(TXCacheExpiryComparer<K, V>(fComparer)); }

  int fCapacity;
  Rtl::TComparerRef<TXCacheAlgorithm> fComparer;
  TFactory fFactory;
  Collections::TXDoublePairs<K, TXCacheAlgorithm, V> fEntries;
};

}  // namespace XCore::Cache

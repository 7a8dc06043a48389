// Light record lists for the core's hot paths: one inline array, no notifications, no
// ownership beyond the copies they hold, in-place access by address.
#pragma once

#include "Rtl.Lists.h"
#include "XCore.Types.h"

#include <QString>
#include <cstdint>
#include <limits>
#include <vector>

namespace XCore::Collections::Lite {

[[noreturn]] void OutOfMemoryError();
[[noreturn]] void RaiseListError(const QString& Message, intptr_t Data);

// Orders pairs by key, then by value.
template <class K, class V>
Rtl::TComparerRef<Types::TXPair<K, V>> MakePairComparer(Rtl::TComparerRef<K> KeyComparer,
                                                        Rtl::TComparerRef<V> ValueComparer) {
  return Rtl::TComparer<Types::TXPair<K, V>>::Construct(
      [KeyComparer, ValueComparer](const Types::TXPair<K, V>& Left, const Types::TXPair<K, V>& Right) {
        int byKey = KeyComparer->Compare(Left.Key, Right.Key);
        return byKey != 0 ? byKey : ValueComparer->Compare(Left.Value, Right.Value);
      });
}

// A list of values in an array whose length is the capacity; the slots beyond the count
// hold default (zero) values, so they keep nothing alive.
template <class T>
class TXLiteList : public Rtl::TObject {
public:
  explicit TXLiteList(Rtl::TComparerRef<T> Comparer = nullptr)
      : fComparer(Rtl::ComparerOrDefault(std::move(Comparer))) {}

  int Count() const { return fCount; }
  int Capacity() const { return int(fItems.size()); }
  const Rtl::TComparerRef<T>& Comparer() const { return fComparer; }

  T GetItem(int Index) const { return fItems[CheckIndex(Index)]; }
  void SetItem(int Index, const T& Item) { fItems[CheckIndex(Index)] = Item; }
  // The slot's address, unchecked: Index must be below the count.
  T* GetPItem(int Index) { return &fItems[size_t(Index)]; }

  int Add(const T& Item) {
    T copy = Item;  // Item may live in a slot that growing moves
    if (fCount == std::numeric_limits<int32_t>::max()) OutOfMemoryError();
    if (fCount + 1 > Capacity()) Grow(fCount + 1);
    fItems[size_t(fCount)] = std::move(copy);
    return fCount++;
  }
  int AddUnique(const T& Item) {
    int index = IndexOf(Item);
    return index >= 0 ? index : Add(Item);
  }
  int IndexOf(const T& Item) const {
    for (int i = 0; i < fCount; ++i)
      if (fComparer->Compare(fItems[size_t(i)], Item) == 0) return i;
    return -1;
  }

  void Delete(int Index) {
    // The item is released on return, once the list is consistent again.
    [[maybe_unused]] T removed = std::exchange(fItems[CheckIndex(Index)], T{});
    --fCount;
    if (Index < fCount) {
      auto first = fItems.begin() + Index;
      std::move(first + 1, fItems.begin() + fCount + 1, first);
      fItems[size_t(fCount)] = T{};
    }
  }
  // Raises EArgumentOutOfRangeException unless Index and Count are not negative and
  // Index + Count lies within the list.
  void DeleteRange(int Index, int Count) {
    if (Index < 0 || Count < 0 || int64_t(Index) + Count > fCount) Rtl::ArgumentOutOfRangeError();
    if (Count == 0) return;
    auto first = fItems.begin() + Index;
    // The removed items are released on return, once the list is consistent again.
    std::vector<T> removed(std::make_move_iterator(first), std::make_move_iterator(first + Count));
    std::move(first + Count, fItems.begin() + fCount, first);
    std::fill(fItems.begin() + (fCount - Count), fItems.begin() + fCount, T{});
    fCount -= Count;
  }
  void Clear() {
    SetCount(0);
    SetCapacity(0);
  }
  // Raising the count above the capacity raises the capacity to exactly the new count;
  // new items read as default values.
  void SetCount(int Value) {
    if (Value < 0) Rtl::ArgumentOutOfRangeError();
    if (Value > Capacity()) SetCapacity(Value);
    if (Value < fCount) DeleteRange(Value, fCount - Value);
    fCount = Value;
  }
  // A capacity below the count cuts the count to it first.
  void SetCapacity(int Value) {
    if (Value < fCount) SetCount(Value);
    try {
      fItems.resize(size_t(Value));
    } catch (const std::bad_alloc&) {
      OutOfMemoryError();
    }
  }

  // Raises EListError with Message, its %1 replaced by Data.
  virtual void Error(const QString& Message, intptr_t Data) const;

protected:
  // Makes room for MinCount items: from nothing exactly MinCount, else by doubling.
  void Grow(int MinCount) {
    int capacity = Capacity();
    if (capacity == 0) capacity = MinCount;
    while (capacity < MinCount) {
      if (capacity >= (1 << 30)) OutOfMemoryError();
      capacity *= 2;
    }
    SetCapacity(capacity);
  }

private:
  size_t CheckIndex(int Index) const {
    if (Index < 0 || Index >= fCount) Rtl::ArgumentOutOfRangeError();
    return size_t(Index);
  }

  std::vector<T> fItems;
  int32_t fCount = 0;
  Rtl::TComparerRef<T> fComparer;
};

template <class T>
void TXLiteList<T>::Error(const QString& Message, intptr_t Data) const {
  RaiseListError(Message, Data);
}

// Key/value pairs in a light list, compared by key, then by value.
template <class K, class V>
class TXLitePairs : public TXLiteList<Types::TXPair<K, V>> {
public:
  explicit TXLitePairs(Rtl::TComparerRef<K> KeyComparer = nullptr, Rtl::TComparerRef<V> ValueComparer = nullptr)
      : TXLiteList<Types::TXPair<K, V>>(
            MakePairComparer(Rtl::ComparerOrDefault(KeyComparer), Rtl::ComparerOrDefault(ValueComparer))),
        fKeyComparer(Rtl::ComparerOrDefault(std::move(KeyComparer))),
        fValueComparer(Rtl::ComparerOrDefault(std::move(ValueComparer))) {}

  const Rtl::TComparerRef<K>& KeyComparer() const { return fKeyComparer; }
  const Rtl::TComparerRef<V>& ValueComparer() const { return fValueComparer; }

private:
  Rtl::TComparerRef<K> fKeyComparer;
  Rtl::TComparerRef<V> fValueComparer;
};

}  // namespace XCore::Collections::Lite

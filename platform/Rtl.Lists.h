// The runtime's lists: comparers, the generic list and queue, and the pointer lists of
// objects, classes and components.
#pragma once

#include "Rtl.Objects.h"

#include <algorithm>
#include <compare>
#include <concepts>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

namespace Rtl {

class TComponent;

[[noreturn]] void ArgumentOutOfRangeError();
[[noreturn]] void ListIndexError(int Index);
[[noreturn]] void EmptyQueueError();

// ---- Comparers -----------------------------------------------------------------------

// Compares two values: negative when Left comes first, 0 when they are equal, positive
// when Right comes first.
template <class T>
class IComparer {
public:
  virtual ~IComparer() = default;
  virtual int Compare(const T& Left, const T& Right) const = 0;
};

template <class T>
using TComparerRef = std::shared_ptr<const IComparer<T>>;

template <class T>
class TComparer : public IComparer<T> {
public:
  using TCompareFunc = std::function<int(const T& Left, const T& Right)>;

  // Orders by <=> where the type has it, else by < where it is totally ordered; a type
  // with equality only compares 0 (equal) or 1 (different).
  static TComparerRef<T> Default()
    requires std::equality_comparable<T>
  {
    static const TComparerRef<T> instance = std::make_shared<TDefault>();
    return instance;
  }

  static TComparerRef<T> Construct(TCompareFunc Compare) { return std::make_shared<TConstructed>(std::move(Compare)); }

private:
  class TDefault;
  class TConstructed;
};

template <class T>
class TComparer<T>::TDefault : public TComparer<T> {
public:
  int Compare(const T& Left, const T& Right) const override {
    if constexpr (requires { Left <=> Right; }) {
      auto order = Left <=> Right;
      return order < 0 ? -1 : (order > 0 ? 1 : 0);
    } else if constexpr (std::totally_ordered<T>) {
      return Left < Right ? -1 : (Right < Left ? 1 : 0);
    } else {
      return Left == Right ? 0 : 1;
    }
  }
};

template <class T>
class TComparer<T>::TConstructed : public TComparer<T> {
public:
  explicit TConstructed(TCompareFunc Compare) : fCompare(std::move(Compare)) {}
  int Compare(const T& Left, const T& Right) const override { return fCompare(Left, Right); }

private:
  TCompareFunc fCompare;
};

template <class T>
TComparerRef<T> ComparerOrDefault(TComparerRef<T> Comparer) {
  return Comparer ? std::move(Comparer) : TComparer<T>::Default();
}

// ---- TList<T> ------------------------------------------------------------------------

// A list of values; bad indexes raise EArgumentOutOfRangeException. Searching and sorting
// use the list's comparer (the type's default one unless another is given).
template <class T>
class TList {
public:
  explicit TList(TComparerRef<T> Comparer = nullptr) : fComparer(ComparerOrDefault(std::move(Comparer))) {}

  int Count() const { return int(fItems.size()); }
  int Capacity() const { return int(fItems.capacity()); }
  // Raises when Value is below the count.
  void SetCapacity(int Value) {
    if (Value < Count()) ArgumentOutOfRangeError();
    std::vector<T> resized;
    resized.reserve(size_t(Value));
    std::move(fItems.begin(), fItems.end(), std::back_inserter(resized));
    fItems.swap(resized);
  }

  const T& GetItem(int Index) const { return fItems[CheckIndex(Index)]; }
  void SetItem(int Index, const T& Value) { fItems[CheckIndex(Index)] = Value; }
  const T& First() const { return GetItem(0); }
  const T& Last() const { return GetItem(Count() - 1); }
  auto begin() const { return fItems.begin(); }
  auto end() const { return fItems.end(); }

  int Add(const T& Value) {
    fItems.push_back(Value);
    return Count() - 1;
  }
  void Insert(int Index, const T& Value) {
    if (Index < 0 || Index > Count()) ArgumentOutOfRangeError();
    fItems.insert(fItems.begin() + Index, Value);
  }
  void Delete(int Index) { fItems.erase(fItems.begin() + CheckIndex(Index)); }
  // Raises unless Index and Count are not negative and Index + Count is within the list.
  void DeleteRange(int Index, int Count) {
    if (Index < 0 || Count < 0 || int64_t(Index) + Count > this->Count()) ArgumentOutOfRangeError();
    fItems.erase(fItems.begin() + Index, fItems.begin() + Index + Count);
  }
  // Deletes the first item equal to Value; its index, or -1 when there was none.
  int Remove(const T& Value) {
    int index = IndexOf(Value);
    if (index >= 0) Delete(index);
    return index;
  }
  // Takes the first item equal to Value out of the list; the default value when absent.
  T Extract(const T& Value) {
    int index = IndexOf(Value);
    if (index < 0) return T{};
    T result = std::move(fItems[size_t(index)]);
    Delete(index);
    return result;
  }
  void Clear() { fItems.clear(); }

  int IndexOf(const T& Value) const {
    for (size_t i = 0; i < fItems.size(); ++i)
      if (fComparer->Compare(fItems[i], Value) == 0) return int(i);
    return -1;
  }
  bool Contains(const T& Value) const { return IndexOf(Value) >= 0; }

  void Exchange(int Index1, int Index2) { std::swap(fItems[CheckIndex(Index1)], fItems[CheckIndex(Index2)]); }
  void Move(int CurIndex, int NewIndex) {
    CheckIndex(NewIndex);
    T item = std::move(fItems[CheckIndex(CurIndex)]);
    fItems.erase(fItems.begin() + CurIndex);
    fItems.insert(fItems.begin() + NewIndex, std::move(item));
  }
  void Sort() { Sort(*fComparer); }
  void Sort(const IComparer<T>& Comparer) {
    std::stable_sort(fItems.begin(), fItems.end(),
                     [&Comparer](const T& a, const T& b) { return Comparer.Compare(a, b) < 0; });
  }

  const TComparerRef<T>& Comparer() const { return fComparer; }

protected:
  T* ItemAddress(int Index) { return fItems.data() + Index; }

private:
  size_t CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) ArgumentOutOfRangeError();
    return size_t(Index);
  }

  std::vector<T> fItems;
  TComparerRef<T> fComparer;
};

// ---- TQueue<T> -----------------------------------------------------------------------

// First in, first out; Dequeue and Peek of an empty queue raise EListError.
template <class T>
class TQueue {
public:
  int Count() const { return int(fItems.size()); }
  void Enqueue(const T& Value) { fItems.push_back(Value); }
  T Dequeue() {
    if (fItems.empty()) EmptyQueueError();
    T result = std::move(fItems.front());
    fItems.pop_front();
    return result;
  }
  const T& Peek() const {
    if (fItems.empty()) EmptyQueueError();
    return fItems.front();
  }
  void Clear() { fItems.clear(); }

private:
  std::deque<T> fItems;
};

// ---- Pointer lists -------------------------------------------------------------------

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// A list of pointers; bad indexes raise EListError. Every non-nil pointer that enters or
// leaves the list is announced to Notify, after the list has changed.
template <class P>
class TPointerList : public TObject {
public:
  using TCompare = int (*)(P Item1, P Item2);

  int Count() const { return int(fItems.size()); }
  P GetItem(int Index) const;
  // Replaces the item at Index: the old one is announced as deleted, the new one as added.
  void SetItem(int Index, P Item);
  P First() const { return GetItem(0); }
  P Last() const { return GetItem(Count() - 1); }

  int Add(P Item);
  void Insert(int Index, P Item);
  void Delete(int Index);
  int Remove(P Item);  // the index the item had, or -1
  P Extract(P Item);   // the item, or nil when it is not listed
  void Clear();
  int IndexOf(P Item) const;

  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  void Sort(TCompare Compare);

protected:
  virtual void Notify(P Item, TListNotification Action) {}

private:
  size_t CheckIndex(int Index) const;
  void NotifyIfAssigned(P Item, TListNotification Action);

  std::vector<P> fItems;
};

extern template class TPointerList<TObject*>;
extern template class TPointerList<TClass>;

using TListSortCompare = TPointerList<TObject*>::TCompare;

// A list of objects that frees the objects it owns when they are deleted or replaced, and
// when the list is cleared or freed; Extract hands an object back without freeing it.
class TObjectList : public TPointerList<TObject*> {
  RTL_CLASS(TObjectList, TPointerList<TObject*>)
public:
  explicit TObjectList(bool AOwnsObjects = true) : fOwnsObjects(AOwnsObjects) {}
  void Destroy() override;

  bool OwnsObjects() const { return fOwnsObjects; }
  void SetOwnsObjects(bool Value) { fOwnsObjects = Value; }

protected:
  void Notify(TObject* Item, TListNotification Action) override;

private:
  bool fOwnsObjects;
};

class TClassList : public TPointerList<TClass> {
  RTL_CLASS(TClassList, TPointerList<TClass>)
};

class TComponentListNexus;

// A list of components that drops a component as soon as it is freed. It owns nothing
// unless asked to.
class TComponentList : public TObjectList {
  RTL_CLASS(TComponentList, TObjectList)
public:
  explicit TComponentList(bool AOwnsObjects = false);
  void Destroy() override;

  TComponent* GetItem(int Index) const;
  void SetItem(int Index, TComponent* Item);
  TComponent* First() const { return GetItem(0); }
  TComponent* Last() const { return GetItem(Count() - 1); }

protected:
  void Notify(TObject* Item, TListNotification Action) override;

private:
  friend class TComponentListNexus;
  void ComponentFreed(TComponent* Component);

  TComponentListNexus* fNexus;
};

}  // namespace Rtl

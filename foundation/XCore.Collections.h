// The library's containers: class, object and component lists with the operations the
// library needs everywhere, owned collections with name lookup, merging and synchronising,
// and the generic list, pair lists and queue.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.Lists.h"
#include "Rtl.Text.h"
#include "XCore.Collections.Lite.h"
#include "XCore.Types.h"

#include <QString>

namespace XCore::Collections {

using Types::TXAnyProcedure;
using Types::TXPair;

// ---- Class, object and component lists -----------------------------------------------

class TXClassList : public Rtl::TClassList {
  RTL_CLASS(TXClassList, Rtl::TClassList)
public:
  // Appends the classes of Source when it is a class list.
  void AddList(Rtl::TObject* Source);
  // Makes this list a copy of Source when it is a class list.
  void AssignList(Rtl::TObject* Source);
};

class TXCustomObjectList : public Rtl::TObjectList {
  RTL_CLASS(TXCustomObjectList, Rtl::TObjectList)
public:
  using TObjectList::TObjectList;

  Rtl::TListSortCompare Compare() const { return fCompare; }
  void SetCompare(Rtl::TListSortCompare Value) { fCompare = Value; }
  // Sorts with the compare function; without one the order stays.
  void Sort();
  // The first item that is a named persistent of that name, ignoring case; -1 when none.
  int IndexOfName(const QString& Name) const;

private:
  Rtl::TListSortCompare fCompare = nullptr;
};

template <class T>
class TXObjectList : public TXCustomObjectList {
public:
  using TXCustomObjectList::TXCustomObjectList;
  T* GetItem(int Index) const { return dynamic_cast<T*>(TXCustomObjectList::GetItem(Index)); }
  void SetItem(int Index, T* Item) { TXCustomObjectList::SetItem(Index, Item); }
};

// TXComponentList<> is the list of plain components.
template <class T = Rtl::TComponent>
class TXComponentList : public Rtl::TComponentList {
public:
  using TComponentList::TComponentList;
  T* GetItem(int Index) const { return dynamic_cast<T*>(TComponentList::GetItem(Index)); }
  void SetItem(int Index, T* Item) { TComponentList::SetItem(Index, Item); }

  // The component's index, appending it first when it is not listed.
  int AddUnique(T* Component) {
    int index = IndexOf(Component);
    return index >= 0 ? index : Add(Component);
  }
  // The first component whose name is Name, compared case-sensitively; -1 when none.
  int IndexOfName(const QString& Name) const {
    for (int i = 0; i < Count(); ++i) {
      Rtl::TComponent* component = TComponentList::GetItem(i);
      if (component && component->Name() == Name) return i;
    }
    return -1;
  }
  T* FindByName(const QString& Name) const {
    int index = IndexOfName(Name);
    return index >= 0 ? GetItem(index) : nullptr;
  }
};

// ---- Collections ---------------------------------------------------------------------


// A collection that owns its items and finds, merges and synchronises them by name.
class TXCustomCollection : public Rtl::TOwnedCollection {
  RTL_CLASS(TXCustomCollection, Rtl::TOwnedCollection)
public:
  using TOwnedCollection::TOwnedCollection;

  bool Sorted() const { return fSorted; }
  void SetSorted(bool Value) { fSorted = Value; }

  // The first item whose display name equals Name, ignoring the case of ASCII letters.
  int IndexOfName(const QString& Name) const;
  Rtl::TCollectionItem* FindItem(const QString& Name) const;
  void DeleteByName(const QString& Name);

  // Adds a copy of every item of Source, in order.
  void AppendFrom(Rtl::TCollection* Source);
  // Merges Source by item name: 0 adds new names only, 2 raises "Duplicate: " for a name
  // present, 3 updates or adds, 4 updates existing names only; any other mode adds all.
  void MergeFrom(Rtl::TCollection* Source, int Mode);
  // Makes this collection hold one item per source item in the source's order, reusing
  // the items of the same (case-sensitive) name and assigning each its source item.
  void SyncWith(Rtl::TCollection* Source);
  // Tells every item whether its data block is to be written (items of the library's
  // collection-item class only).
  void SetStoreData(bool Value);

private:
  Rtl::TCollectionItem* AddCopy(Rtl::TCollectionItem* Source);
  void MergeItem(Rtl::TCollectionItem* Source, int Mode);
  void DeleteItemsNotNamedIn(Rtl::TCollection* Source);

  bool fSorted = false;
};

// Orders collection items by display name, ignoring the case of ASCII letters.
template <class T>
class TXCollectionNameAscComparer : public Rtl::TComparer<T*> {
public:
  int Compare(T* const& Left, T* const& Right) const override {
    return Rtl::CompareText(Left->GetDisplayName(), Right->GetDisplayName());
  }
};

// A collection of items of class T (or of a descendant given at creation).
template <class T>
class TXCollection : public TXCustomCollection {
public:
  TXCollection(Rtl::TPersistent* Owner, Rtl::TClass ItemClass)
      : TXCustomCollection(Owner, ItemClass && ItemClass->InheritsFrom(T::StaticClass()) ? ItemClass : T::StaticClass()) {}
  explicit TXCollection(Rtl::TPersistent* Owner) : TXCustomCollection(Owner, T::StaticClass()) {}

  void Construct() override {
    TXCustomCollection::Construct();
    CreateMembers();
  }
  virtual void CreateMembers() {}

  T* GetItem(int Index) const { return static_cast<T*>(TXCustomCollection::GetItem(Index)); }
  void SetItem(int Index, T* Value) { TXCustomCollection::SetItem(Index, Value); }
  T* Add() { return static_cast<T*>(TXCustomCollection::Add()); }
  T* FindItem(const QString& Name) const { return static_cast<T*>(TXCustomCollection::FindItem(Name)); }

  // Appends copies of Source's items, then sorts when the collection is sorted.
  void AddItems(Rtl::TCollection* Source) {
    AppendFrom(Source);
    if (Sorted()) Sort();
  }
  // Sorts the items by display name, moving them with SetIndex.
  void Sort() {
    if (!fComparer) fComparer = std::make_shared<TXCollectionNameAscComparer<T>>();
    if (Count() > 0) QuickSort(0, Count() - 1, *fComparer);
  }

protected:
  void QuickSort(int From, int To, const Rtl::IComparer<T*>& Comparer) {
    while (From < To) {
      T* pivot = GetItem(From + (To - From) / 2);
      int i = From, j = To;
      do {
        while (Comparer.Compare(GetItem(i), pivot) < 0) ++i;
        while (Comparer.Compare(GetItem(j), pivot) > 0) --j;
        if (i <= j) {
          if (i != j) ExchangeItems(i, j);
          ++i;
          --j;
        }
      } while (i <= j);
      if (From < j) QuickSort(From, j, Comparer);
      From = i;
    }
  }

private:
  // Exchanges the items at I < J by moving the J item to I, then the former I item to J.
  void ExchangeItems(int I, int J) {
    T* former = GetItem(I);
    GetItem(J)->SetIndex(I);
    former->SetIndex(J);
  }

  std::shared_ptr<const Rtl::IComparer<T*>> fComparer;
};

// ---- Generic lists -------------------------------------------------------------------

template <class T>
class TXList : public Rtl::TList<T> {
public:
  using Rtl::TList<T>::TList;

  // The item's address, unchecked.
  T* GetPItem(int Index) { return this->ItemAddress(Index); }
  // Appends Value unless an equal item is listed.
  void AddUnique(const T& Value) {
    if (this->IndexOf(Value) < 0) this->Add(Value);
  }
  // Deletes the items From..To. Nothing happens unless From and To are not negative, From
  // is below the count and To is not below From; a To past the end raises.
  void DeleteFromTo(int From, int To) {
    if (From < 0 || To < 0 || From >= this->Count() || To < From) return;
    if (To >= this->Count()) Rtl::ArgumentOutOfRangeError();
    this->DeleteRange(From, To - From + 1);
  }
};

// Callbacks compared by identity of code and object.
class TXAnyProcedureList : public TXList<TXAnyProcedure> {
public:
  TXAnyProcedureList();
};

// Key/value pairs in order; keys are found by a linear scan with the key comparer.
template <class K, class V>
class TXPairs : public TXList<TXPair<K, V>> {
public:
  explicit TXPairs(Rtl::TComparerRef<K> KeyComparer = nullptr, Rtl::TComparerRef<V> ValueComparer = nullptr)
      : TXList<TXPair<K, V>>(
            Lite::MakePairComparer(Rtl::ComparerOrDefault(KeyComparer), Rtl::ComparerOrDefault(ValueComparer))),
        fKeyComparer(Rtl::ComparerOrDefault(std::move(KeyComparer))),
        fValueComparer(Rtl::ComparerOrDefault(std::move(ValueComparer))) {}

  int IndexOfKey(const K& Key) const {
    for (int i = 0; i < this->Count(); ++i)
      if (fKeyComparer->Compare(this->GetItem(i).Key, Key) == 0) return i;
    return -1;
  }
  // The value of the first pair with Key; the empty value when there is none.
  V GetValue(const K& Key) const {
    int index = IndexOfKey(Key);
    return index >= 0 ? this->GetItem(index).Value : V{};
  }
  // Replaces the value of the first pair with Key, or appends a pair when there is none.
  void SetValue(const K& Key, const V& Value) {
    int index = IndexOfKey(Key);
    if (index >= 0) this->SetItem(index, TXPair<K, V>::Create(Key, Value));
    else this->Add(TXPair<K, V>::Create(Key, Value));
  }

  const Rtl::TComparerRef<K>& KeyComparer() const { return fKeyComparer; }
  const Rtl::TComparerRef<V>& ValueComparer() const { return fValueComparer; }

private:
  Rtl::TComparerRef<K> fKeyComparer;
  Rtl::TComparerRef<V> fValueComparer;
};

// A key with two values.
template <class A, class B, class C>
struct TXDoublePair {
  A Key{};
  B Value1{};
  C Value2{};
  bool operator==(const TXDoublePair&) const = default;
};

// Records of a key and two values in order, compared part by part.
template <class A, class B, class C>
class TXDoublePairs : public TXList<TXDoublePair<A, B, C>> {
public:
  using TRecord = TXDoublePair<A, B, C>;

  explicit TXDoublePairs(Rtl::TComparerRef<A> KeyComparer = nullptr, Rtl::TComparerRef<B> Value1Comparer = nullptr,
                         Rtl::TComparerRef<C> Value2Comparer = nullptr)
      : TXList<TRecord>(RecordComparer(Rtl::ComparerOrDefault(KeyComparer), Rtl::ComparerOrDefault(Value1Comparer),
                                       Rtl::ComparerOrDefault(Value2Comparer))),
        fKeyComparer(Rtl::ComparerOrDefault(std::move(KeyComparer))) {}

  // The first record whose key equals Key; -1 when none.
  int IndexOfKey(const A& Key) const {
    for (int i = 0; i < this->Count(); ++i)
      if (fKeyComparer->Compare(this->GetItem(i).Key, Key) == 0) return i;
    return -1;
  }

private:
  static Rtl::TComparerRef<TRecord> RecordComparer(Rtl::TComparerRef<A> First, Rtl::TComparerRef<B> Second,
                                                   Rtl::TComparerRef<C> Third) {
    return Rtl::TComparer<TRecord>::Construct([First, Second, Third](const TRecord& Left, const TRecord& Right) {
      if (int c = First->Compare(Left.Key, Right.Key)) return c;
      if (int c = Second->Compare(Left.Value1, Right.Value1)) return c;
      return Third->Compare(Left.Value2, Right.Value2);
    });
  }

  Rtl::TComparerRef<A> fKeyComparer;
};

template <class T>
class TXQueue : public Rtl::TQueue<T> {};

}  // namespace XCore::Collections

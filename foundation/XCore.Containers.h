// Values kept as collection items: named integers and named texts, with their collections
// that find items by value and read and write values by name.
#pragma once

#include "Rtl.Lists.h"
#include "XCore.Classes.h"
#include "XCore.Collections.h"

#include <QString>
#include <cstdint>

namespace XCore::Containers {

// A named value of type T; the name is published as Name.
template <class T>
class TXValueItem : public Classes::TXCollectionItem {
  RTL_TEMPLATE_CLASS(TXValueItem, Classes::TXCollectionItem,
    .Property("Name", &TXValueItem::GetDisplayName, &TXValueItem::SetDisplayName))
public:
  explicit TXValueItem(Rtl::TCollection* Collection) : Classes::TXCollectionItem(Collection) {}

  const T& Value() const { return fValue; }
  virtual void SetValue(const T& Value) { fValue = Value; }

  // Takes the value of a value item of the same kind, then the name.
  bool AssignFrom(Rtl::TPersistent* Source) override {
    if (auto* item = dynamic_cast<TXValueItem*>(Source)) SetValue(item->fValue);
    return Classes::TXCollectionItem::AssignFrom(Source);
  }

private:
  T fValue{};
};

class TXIntegerItem : public TXValueItem<int32_t> {
  RTL_CLASS(TXIntegerItem, TXValueItem<int32_t>)
public:
  using TXValueItem::TXValueItem;
};

class TXNameValueItem : public TXValueItem<QString> {
  RTL_CLASS(TXNameValueItem, TXValueItem<QString>)
public:
  using TXValueItem::TXValueItem;
};

// Value items of class TItem holding values of type T, compared by T's default comparer.
template <class T, class TItem>
class TXValueCollection : public Collections::TXCollection<TItem> {
public:
  using Collections::TXCollection<TItem>::TXCollection;

  void CreateMembers() override {
    Collections::TXCollection<TItem>::CreateMembers();
    fValueComparer = Rtl::TComparer<T>::Default();
  }

  TItem* AddValue(const T& Value) {
    TItem* item = this->Add();
    item->SetValue(Value);
    return item;
  }
  // The first item holding Value; nil when none.
  TItem* FindValue(const T& Value) const {
    for (int i = 0; i < this->Count(); ++i)
      if (fValueComparer->Compare(this->GetItem(i)->Value(), Value) == 0) return this->GetItem(i);
    return nullptr;
  }
  // Sets the value of the item named Name (ignoring case), adding one when there is none.
  TItem* SetValue(const QString& Name, const T& Value) {
    TItem* item = this->FindItem(Name);
    if (!item) {
      item = this->Add();
      item->SetDisplayName(Name);
    }
    item->SetValue(Value);
    return item;
  }
  // The value of the item named Name (ignoring case); the empty value when there is none.
  T GetValue(const QString& Name) const {
    int index = this->IndexOfName(Name);
    return index >= 0 ? this->GetItem(index)->Value() : T{};
  }

private:
  Rtl::TComparerRef<T> fValueComparer;
};

class TXIntegerCollection : public TXValueCollection<int32_t, TXIntegerItem> {
public:
  using TXValueCollection::TXValueCollection;
};

class TXNameValueCollection : public TXValueCollection<QString, TXNameValueItem> {
public:
  using TXValueCollection::TXValueCollection;
};

}  // namespace XCore::Containers

#include "XCore.Collections.h"

#include "Rtl.Exceptions.h"
#include "XCore.Classes.h"

namespace XCore::Collections {

using Rtl::TClassList;
using Rtl::TCollection;
using Rtl::TCollectionItem;

namespace {

constexpr const char* DuplicateMessage = "Duplicate: ";

int SourceCount(TCollection* Source) { return Source ? Source->Count() : 0; }

bool HasItemNamed(TCollection* Source, const QString& Name) {
  for (int i = 0; i < SourceCount(Source); ++i)
    if (Source->GetItem(i)->GetDisplayName() == Name) return true;
  return false;
}

// Removes the first item named exactly Name from Items and answers it; nil when none.
TCollectionItem* TakeNamed(std::vector<TCollectionItem*>& Items, const QString& Name) {
  auto it = std::find_if(Items.begin(), Items.end(), [&](TCollectionItem* item) { return item->GetDisplayName() == Name; });
  if (it == Items.end()) return nullptr;
  TCollectionItem* item = *it;
  Items.erase(it);
  return item;
}

}  // namespace

// ---- TXClassList ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXClassList)

void TXClassList::AddList(Rtl::TObject* Source) {
  auto* source = dynamic_cast<TClassList*>(Source);
  if (!source) return;
  int count = source->Count();  // a list added to itself gets its classes once more
  for (int i = 0; i < count; ++i) Add(source->GetItem(i));
}

void TXClassList::AssignList(Rtl::TObject* Source) {
  if (Source == this || !dynamic_cast<TClassList*>(Source)) return;
  Clear();
  AddList(Source);
}

// ---- TXCustomObjectList --------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomObjectList)

void TXCustomObjectList::Sort() {
  if (fCompare) TObjectList::Sort(fCompare);
}

int TXCustomObjectList::IndexOfName(const QString& Name) const {
  for (int i = 0; i < Count(); ++i) {
    auto* item = dynamic_cast<Classes::TXNamedPersistent*>(GetItem(i));
    if (item && Rtl::AnsiSameText(item->GetName(), Name)) return i;
  }
  return -1;
}

// ---- TXCustomCollection --------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomCollection)

int TXCustomCollection::IndexOfName(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (Rtl::CompareText(GetItem(i)->GetDisplayName(), Name) == 0) return i;
  return -1;
}

TCollectionItem* TXCustomCollection::FindItem(const QString& Name) const {
  int index = IndexOfName(Name);
  return index >= 0 ? GetItem(index) : nullptr;
}

void TXCustomCollection::DeleteByName(const QString& Name) {
  int index = IndexOfName(Name);
  if (index >= 0) Delete(index);
}

void TXCustomCollection::AppendFrom(TCollection* Source) {
  int count = SourceCount(Source);  // a collection appended to itself gets its items once more
  for (int i = 0; i < count; ++i) AddCopy(Source->GetItem(i));
}

void TXCustomCollection::MergeFrom(TCollection* Source, int Mode) {
  int count = SourceCount(Source);
  for (int i = 0; i < count; ++i) MergeItem(Source->GetItem(i), Mode);
}

void TXCustomCollection::MergeItem(TCollectionItem* Source, int Mode) {
  QString name = Source->GetDisplayName();
  TCollectionItem* existing = FindItem(name);
  switch (Mode) {
    case 0:
      if (!existing) AddCopy(Source);
      break;
    case 2:
      if (existing) throw Rtl::EListError(QString::fromLatin1(DuplicateMessage) + name);
      AddCopy(Source);
      break;
    case 3:
      if (existing) existing->Assign(Source);
      else AddCopy(Source);
      break;
    case 4:
      if (existing) existing->Assign(Source);
      break;
    default:
      AddCopy(Source);
  }
}

void TXCustomCollection::SyncWith(TCollection* Source) {
  if (Source == this) return;
  DeleteItemsNotNamedIn(Source);
  std::vector<TCollectionItem*> detached;
  while (Count() > 0) {
    TCollectionItem* item = GetItem(0);
    item->SetCollection(nullptr);
    detached.push_back(item);
  }
  try {
    for (int i = 0; i < SourceCount(Source); ++i) {
      TCollectionItem* source = Source->GetItem(i);
      TCollectionItem* target = TakeNamed(detached, source->GetDisplayName());
      if (target) target->SetCollection(this);
      else target = Add();
      target->Assign(source);
    }
  } catch (...) {
    for (TCollectionItem* item : detached) item->SetCollection(this);
    throw;
  }
  // Left over only when this collection held a name twice.
  for (TCollectionItem* item : detached) item->Free();
}

void TXCustomCollection::SetStoreData(bool Value) {
  if (!ItemClass() || !ItemClass()->InheritsFrom(Classes::TXCollectionItem::StaticClass())) return;
  for (int i = 0; i < Count(); ++i)
    if (auto* item = dynamic_cast<Classes::TXCollectionItem*>(GetItem(i))) item->SetStoreData(Value);
}

TCollectionItem* TXCustomCollection::AddCopy(TCollectionItem* Source) {
  TCollectionItem* item = Add();
  try {
    item->Assign(Source);
  } catch (...) {
    item->Free();
    throw;
  }
  return item;
}

void TXCustomCollection::DeleteItemsNotNamedIn(TCollection* Source) {
  for (int i = Count() - 1; i >= 0; --i)
    if (!HasItemNamed(Source, GetItem(i)->GetDisplayName())) Delete(i);
}

// ---- TXAnyProcedureList --------------------------------------------------------------

TXAnyProcedureList::TXAnyProcedureList()
    : TXList(Rtl::TComparer<TXAnyProcedure>::Construct([](const TXAnyProcedure& Left, const TXAnyProcedure& Right) {
        return Types::TXAnyProcedureComparer().Compare(Left, Right);
      })) {}

}  // namespace XCore::Collections

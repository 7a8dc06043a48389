#include "XClasses.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Text.h"
#include "XCore.Locale.h"

#include <algorithm>

namespace XClasses {

using Rtl::TObject;
using Rtl::TPersistent;
using XCore::Classes::TXPersistent;
using XCore::Locale::LgIDEnglish;
using XCore::Locale::LgIDFallbackIndex;

namespace {

// State bits that every copy of a filed object changes: bit 2 is cleared, bit 6 (the
// modified mark) set.
constexpr uint32_t CopyClearedBit = 2;
constexpr uint32_t ModifiedBit = 6;


// Runs Step between Open and Close; Close runs also when Step raises.
template <class Open, class Close, class Step>
void Bracketed(Open open, Close close, Step step) {
  open();
  try {
    step();
  } catch (...) {
    close();
    throw;
  }
  close();
}

template <class Updatable, class Step>
void InUpdate(Updatable& Target, Step step) {
  Bracketed([&] { Target.BeginUpdate(); }, [&] { Target.EndUpdate(); }, step);
}

// AssignFrom, an exception counting as a refusal; a refused non-nil Source is asked to
// assign itself.
template <class Target>
void AssignSafely(Target* Self, TPersistent* Source) {
  bool assigned;
  try {
    assigned = Self->AssignFrom(Source);
  } catch (...) {
    assigned = false;
  }
  if (!assigned && Source) Source->AssignTo(Self);
}

void ClearFiling(TXFilingData& Data) {
  Data.LgID = 0;
  Data.Text.clear();
  Data.StoreData = true;
  Data.FilerID = -1;
}

// Copies the filing fields but the store flag, which goes through the target's setter.
void CopyFiling(TXFilingData& Dest, const TXFilingData& Source) {
  Dest.LgID = Source.LgID;
  Dest.Text = Source.Text;
  Dest.FilerID = Source.FilerID;
  Dest.StateBits = XCore::Types::SetBit(Dest.StateBits, CopyClearedBit, false);
  Dest.StateBits = XCore::Types::SetBit(Dest.StateBits, ModifiedBit, true);
}

// A new object of Class made by its parameterless constructor.
TObject* NewObjectOf(Rtl::TClass Class) {
  if (!Class->NewObject) throw Rtl::EInvalidOperation(QStringLiteral("Cannot create objects of %1").arg(Class->Name));
  return Class->NewObject();
}

// The index of the first item of Collection that is a T and matches; -1 when none.
template <class T, class Matches>
int IndexWhere(const Rtl::TCollection* Collection, Matches matches) {
  for (int i = 0; i < Collection->Count(); ++i)
    if (auto* item = dynamic_cast<T*>(Collection->GetItem(i)); item && matches(item)) return i;
  return -1;
}

intptr_t TagOf(TObject* Item) {
  auto* component = dynamic_cast<Rtl::TComponent*>(Item);
  return component ? component->Tag() : 0;
}

}  // namespace

// ---- TXEventObject -------------------------------------------------------------------

RTL_CLASS_IMPL(TXEventObject)

// ---- TXChangeBracket, TXChangeablePersistent -----------------------------------------

void TXChangeBracket::Init(std::function<void()> OnBegin, std::function<void()> OnEnd) {
  Count = 0;
  Begin = std::move(OnBegin);
  End = std::move(OnEnd);
}

void TXChangeBracket::Enter() {
  if (Count == 0 && Begin) Begin();
  ++Count;
}

void TXChangeBracket::Leave() {
  --Count;
  if (Count <= 0 && End) End();
}

RTL_CLASS_IMPL(TXChangeablePersistent)

void TXChangeablePersistent::CreateMembers() {
  inherited::CreateMembers();
  fBracket.Init([this] { Changing(); }, [this] { Changed(); });
}

void TXChangeablePersistent::Assign(TPersistent* Source) {
  Bracketed([this] { fBracket.Enter(); }, [this] { fBracket.Leave(); }, [&] { inherited::Assign(Source); });
}

// ---- TXFilerableObject, TXLgObject, TXChangeableObject -------------------------------

RTL_CLASS_IMPL(TXFilerableObject,
  .Property("LgID", &TXFilerableObject::LgID, &TXFilerableObject::SetLgID).Default(0))

void TXFilerableObject::CreateMembers() {
  inherited::CreateMembers();
  fFiling.StateBits = 0;
}

void TXFilerableObject::Assign(TPersistent* Source) {
  if (auto* source = dynamic_cast<TXFilerableObject*>(Source)) SetName(source->GetName());
  inherited::Assign(Source);
}

bool TXFilerableObject::AssignFrom(TPersistent* Source) {
  if (auto* source = dynamic_cast<TXFilerableObject*>(Source)) {
    CopyFiling(fFiling, source->fFiling);
    SetStoreData(source->StoreData());
  }
  return inherited::AssignFrom(Source);
}

void TXFilerableObject::AssignSafe(TPersistent* Source) { AssignSafely(this, Source); }

void TXFilerableObject::Clear() {
  inherited::Clear();
  ClearFiling(fFiling);
  fName.clear();
}

bool TXFilerableObject::IsEmpty() {
  return inherited::IsEmpty() && fName.isEmpty() && fFiling.LgID == 0 && fFiling.Text.isEmpty();
}

RTL_CLASS_IMPL(TXLgObject)

void TXLgObject::Clear() {
  inherited::Clear();
  SetLgID(LgIDEnglish);
}

RTL_CLASS_IMPL(TXChangeableObject)

void TXChangeableObject::Assign(TPersistent* Source) {
  InUpdate(*this, [&] { inherited::Assign(Source); });
}

void TXChangeableObject::AssignSafe(TPersistent* Source) {
  InUpdate(*this, [&] { inherited::AssignSafe(Source); });
}

void TXChangeableObject::Changed() {
  if (fUpdate.IsIdle() && OnChange) OnChange(this);
}

void TXChangeableObject::BeginUpdate() { fUpdate.BeginUpdate(); }

void TXChangeableObject::EndUpdate() {
  fUpdate.EndUpdate();
  if (fUpdate.IsIdle()) Changed();
}

// ---- Object lists --------------------------------------------------------------------

int DefaultCompare(TObject*, TObject*) { return 0; }

bool DefaultSame(TObject*, TObject*) { return false; }

int CompareByTag(TObject* Item1, TObject* Item2) {
  intptr_t tag1 = TagOf(Item1), tag2 = TagOf(Item2);
  return tag1 < tag2 ? -1 : (tag1 > tag2 ? 1 : 0);
}

RTL_CLASS_IMPL(TXObjectList)

TXObjectList::TXObjectList(bool AOwnsObjects)
    : Rtl::TObjectList(AOwnsObjects), fLgObject(Rtl::New<TXLgObject>()) {}

void TXObjectList::Destroy() {
  Rtl::FreeAndNil(fLgObject);
  inherited::Destroy();
}

int TXObjectList::Add(TObject* Item) {
  int index = Count();
  if (fSorted && Find(Item, index)) {
    if (fDuplicates == Rtl::dupIgnore) return index;
    if (fDuplicates == Rtl::dupError) throw Rtl::EListError(QStringLiteral("Duplicate"));
  }
  Insert(index, Item);
  return index;
}

int TXObjectList::AddUnique(TObject* Item) {
  int index = IndexOf(Item);
  return index >= 0 ? index : Add(Item);
}

bool TXObjectList::Find(TObject* Item, int& Index) const {
  bool found = false;
  int low = 0;
  int high = Count() - 1;
  while (low <= high) {
    int middle = (low + high) / 2;
    TObject* listed = GetItem(middle);
    int order = fCompare(listed, Item);
    if (order < 0) {
      low = middle + 1;
      continue;
    }
    high = middle - 1;
    if (order == 0 && fSame(listed, Item)) {
      found = true;
      // Accepted duplicates go before the first equal item; otherwise the search ends here.
      if (fDuplicates != Rtl::dupAccept) low = middle;
    } else if (order == 0) {
      low = middle + 1;
    }
  }
  Index = low;
  return found;
}

int TXObjectList::IndexOfName(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (auto* item = dynamic_cast<TXFilerableObject*>(GetItem(i)); item && Rtl::AnsiSameText(item->GetName(), Name)) return i;
  return -1;
}

void TXObjectList::SetSorted(bool Value) {
  if (fSorted == Value) return;
  fSorted = Value;
  if (fSorted) Sort(fCompare);
}

void TXObjectList::AddCopies(Rtl::TObjectList* Source) {
  if (!Source) return;
  const int count = Source->Count();  // Source may be this list
  for (int i = 0; i < count; ++i) {
    auto* item = dynamic_cast<TXPersistent*>(Source->GetItem(i));
    if (!item) continue;
    // The copy gets its values before it is added, so that it lands at its sorted place.
    auto* copy = static_cast<TXPersistent*>(NewObjectOf(item->ClassType()));
    try {
      copy->Assign(item);
    } catch (...) {
      copy->Free();
      throw;
    }
    AddCreated(copy);
  }
}

void TXObjectList::AddFrom(Rtl::TObjectList* Source) {
  if (auto* source = dynamic_cast<TXObjectList*>(Source)) fLgObject->Assign(source->fLgObject);
  AddCopies(Source);
}

void TXObjectList::AssignList(Rtl::TObjectList* Source) {
  if (!Source || Source == this) return;
  Clear();
  AddFrom(Source);
}

bool TXObjectList::IsEmpty() const {
  for (int i = 0; i < Count(); ++i) {
    auto* item = dynamic_cast<TXFilerableObject*>(GetItem(i));
    if (!item || !item->IsEmpty()) return false;
  }
  return true;
}

TObject* TXObjectList::AddCreated(TObject* Item) {
  try {
    if (GetItem(Add(Item)) == Item) return Item;
  } catch (...) {
    Item->Free();
    throw;
  }
  Item->Free();
  return nullptr;
}

RTL_CLASS_IMPL(TXTypedObjectList)

TObject* TXTypedObjectList::AddNew() { return fItemClass ? AddCreated(NewObjectOf(fItemClass)) : nullptr; }

int InsertOrMoveItem(Rtl::TObjectList* List, int Index, TObject* Item) {
  int current = List->IndexOf(Item);
  if (current < 0) {
    Index = std::clamp(Index, 0, List->Count());
    List->Insert(Index, Item);
  } else {
    Index = std::clamp(Index, 0, List->Count() - 1);
    List->Move(current, Index);
  }
  return Index;
}

void DeleteObjectsByName(Rtl::TObjectList* List, const QString& Name) {
  for (int i = List->Count() - 1; i >= 0; --i)
    if (auto* item = dynamic_cast<TXFilerableObject*>(List->GetItem(i)); item && item->GetName() == Name) List->Delete(i);
}

// ---- Collection items ----------------------------------------------------------------

RTL_CLASS_IMPL(TXPersistentItem,
  .Property("Name", &TXPersistentItem::GetDisplayName, &TXPersistentItem::SetDisplayName))

void TXPersistentItem::Construct() {
  inherited::Construct();
  CreateMembers();
  Clear();
}

void TXPersistentItem::Assign(TPersistent* Source) {
  if (auto* item = dynamic_cast<Rtl::TCollectionItem*>(Source)) SetDisplayName(item->GetDisplayName());
  AssignSafely(this, Source);
}

void TXPersistentItem::AssignSafe(TPersistent* Source) { AssignSafely(this, Source); }

bool TXPersistentItem::SameName(TPersistent* Source) {
  auto* item = dynamic_cast<Rtl::TCollectionItem*>(Source);
  return item && item->GetDisplayName() == fDisplayName;
}

RTL_CLASS_IMPL(TXChangeablePersistentItem)

void TXChangeablePersistentItem::Assign(TPersistent* Source) {
  InUpdate(*this, [&] { inherited::Assign(Source); });
}

void TXChangeablePersistentItem::CreateMembers() {
  inherited::CreateMembers();
  fUpdateCount = 0;
}

void TXChangeablePersistentItem::AssignSafe(TPersistent* Source) {
  InUpdate(*this, [&] { inherited::AssignSafe(Source); });
}

void TXChangeablePersistentItem::Changed() {
  if (fUpdateCount == 0 && OnChange) OnChange(this);
}

void TXChangeablePersistentItem::BeginUpdate() { ++fUpdateCount; }

void TXChangeablePersistentItem::EndUpdate() {
  if (fUpdateCount > 0) --fUpdateCount;
  Changed();
}

RTL_CLASS_IMPL(TXYCollectionItem,
  .Property("LgID", &TXYCollectionItem::LgID, &TXYCollectionItem::SetLgID).Default(0))

void TXYCollectionItem::CreateMembers() {
  inherited::CreateMembers();
  fFiling.StateBits = 0;
}

bool TXYCollectionItem::AssignFrom(TPersistent* Source) {
  inherited::AssignFrom(Source);
  if (auto* source = dynamic_cast<TXYCollectionItem*>(Source)) {
    CopyFiling(fFiling, source->fFiling);
    SetStoreData(source->StoreData());
  }
  return true;
}

void TXYCollectionItem::Clear() {
  inherited::Clear();
  ClearFiling(fFiling);
}

bool TXYCollectionItem::IsEmpty() { return inherited::IsEmpty() && fFiling.LgID == 0 && fFiling.Text.isEmpty(); }

RTL_CLASS_IMPL(TXClassItem)

void TXClassItem::CreateMembers() {
  inherited::CreateMembers();
  fClassRef = nullptr;
}

bool TXClassItem::AssignFrom(TPersistent* Source) {
  if (auto* source = dynamic_cast<TXClassItem*>(Source)) fClassRef = source->fClassRef;
  return inherited::AssignFrom(Source);
}

// ---- Collections ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXPersistentCollection)

void TXPersistentCollection::Assign(TPersistent* Source) {
  if (!dynamic_cast<Rtl::TCollection*>(Source)) {
    inherited::Assign(Source);
    return;
  }
  if (Source == this) return;
  Clear();
  AssignItems(Source);
}

void TXPersistentCollection::AppendFrom(TPersistent* Source) {
  auto* source = dynamic_cast<Rtl::TCollection*>(Source);
  if (!source) return;
  const int count = source->Count();  // Source may be this collection
  for (int i = 0; i < count; ++i) Add()->Assign(source->GetItem(i));
}

void TXPersistentCollection::AssignItems(TPersistent* Source) { AppendFrom(Source); }

Rtl::TCollectionItem* TXPersistentCollection::FindItem(const QString& Name) const {
  int index = IndexOfName(Name);
  return index >= 0 ? GetItem(index) : nullptr;
}

int TXPersistentCollection::IndexOfName(const QString& Name) const {
  return IndexWhere<Rtl::TCollectionItem>(this, [&](auto* item) { return Rtl::AnsiSameText(item->GetDisplayName(), Name); });
}

RTL_CLASS_IMPL(TXChangeablePersistentCollection)

void TXChangeablePersistentCollection::Update(Rtl::TCollectionItem* Item) {
  inherited::Update(Item);
  if (OnChange) OnChange(this);
}

void TXChangeablePersistentCollection::Notify(Rtl::TCollectionItem* Item, Rtl::TCollectionNotification Action) {
  inherited::Notify(Item, Action);
  auto* item = dynamic_cast<TXChangeablePersistentItem*>(Item);
  if (!item) return;
  if (Action == Rtl::cnAdded) item->OnChange = Rtl::TNotifyEvent(this, &TXChangeablePersistentCollection::ItemChanged);
  // An item that leaves stops reporting here, so that it never calls a freed collection.
  else if (Action == Rtl::cnExtracting && item->OnChange.Data() == this) item->OnChange.Clear();
}

void TXChangeablePersistentCollection::ItemChanged(TObject*) { Changed(); }

RTL_CLASS_IMPL(TXCollection)

TXCollection::TXCollection(Rtl::TPersistent* AOwner, Rtl::TClass AItemClass)
    : TXPersistentCollection(AOwner, AItemClass), fLgObject(Rtl::New<TXLgObject>()) {}

void TXCollection::Destroy() {
  Rtl::FreeAndNil(fLgObject);
  inherited::Destroy();
}

void TXCollection::AppendFrom(TPersistent* Source) {
  if (auto* source = dynamic_cast<TXCollection*>(Source)) fLgObject->Assign(source->fLgObject);
  inherited::AppendFrom(Source);
}

bool TXCollection::IsEmpty() const {
  for (int i = 0; i < Count(); ++i) {
    auto* item = dynamic_cast<TXYCollectionItem*>(GetItem(i));
    if (!item || !item->IsEmpty()) return false;
  }
  return true;
}

int TXCollection::IndexOfLgID(uint32_t LgID) const {
  return IndexWhere<TXYCollectionItem>(this, [&](auto* item) { return item->LgID() == LgID; });
}

int TXCollection::IndexOfNameAndLgID(const QString& Name, uint32_t LgID) const {
  return IndexWhere<TXYCollectionItem>(
      this, [&](auto* item) { return item->LgID() == LgID && item->GetDisplayName() == Name; });
}

int TXCollection::IndexOfLgIDFallback(uint32_t LgID) const {
  return LgIDFallbackIndex(LgID, fLgObject->LgID(), true, [this](uint32_t Candidate) { return IndexOfLgID(Candidate); });
}

RTL_CLASS_IMPL(TXClassCollection)

TXClassItem* TXClassCollection::GetItem(int Index) const {
  return static_cast<TXClassItem*>(TXPersistentCollection::GetItem(Index));
}

TXClassItem* TXClassCollection::FindOrAddClass(Rtl::TClass Class) {
  int index = IndexOfName(Class->Name);
  if (index >= 0) return GetItem(index);
  auto* item = static_cast<TXClassItem*>(Add());
  item->SetDisplayName(Class->Name);
  item->SetClassRef(Class);
  return item;
}

Rtl::TCollectionItem* FirstCollectionItem(Rtl::TCollection* Collection) {
  if (Collection->Count() == 0) Collection->Add();
  return Collection->GetItem(0);
}

}  // namespace XClasses

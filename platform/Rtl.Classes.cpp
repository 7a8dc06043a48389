#include "Rtl.Classes.h"

#include "Rtl.Exceptions.h"

#include <map>
#include <mutex>

namespace Rtl {

// ---- TPersistent ---------------------------------------------------------------------

RTL_CLASS_IMPL(TPersistent)
RTL_CLASS_IMPL(TInterfacedPersistent)

void TPersistent::Assign(TPersistent* Source) {
  if (!Source) AssignError(nullptr);
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* Source) {
  QString sourceName = Source ? Source->ClassName() : QStringLiteral("nil");
  throw EConvertError(QString::fromLatin1(Messages::AssignError).arg(sourceName, ClassName()));
}

QString TPersistent::GetNamePath() {
  TPersistent* owner = GetOwner();
  QString ownerPath = owner ? owner->GetNamePath() : QString();
  return ownerPath.isEmpty() ? ClassName() : ownerPath + u'.' + ClassName();
}

namespace {

// Erases Item, searched from the end: lists are mostly emptied from their end, which makes
// each such erasure constant time.
template <class T>
void EraseLast(std::vector<T*>& Items, const T* Item) {
  const auto it = std::find(Items.rbegin(), Items.rend(), Item);
  if (it != Items.rend()) Items.erase(std::next(it).base());
}

// Whether the free-notification lists of Left and Right link them. Each link is kept on both
// sides, so the shorter list tells.
bool Linked(const std::vector<TComponent*>& LeftLinks, const TComponent* Left,
            const std::vector<TComponent*>& RightLinks, const TComponent* Right) {
  const bool leftShorter = LeftLinks.size() <= RightLinks.size();
  const std::vector<TComponent*>& links = leftShorter ? LeftLinks : RightLinks;
  const TComponent* other = leftShorter ? Right : Left;
  return std::find(links.rbegin(), links.rend(), other) != links.rend();
}

}  // namespace

// ---- TCollectionItem -----------------------------------------------------------------

RTL_CLASS_IMPL(TCollectionItem)

void TCollectionItem::Construct() {
  inherited::Construct();
  SetCollection(fCreatedIn);
}

void TCollectionItem::Destroy() {
  SetCollection(nullptr);
  inherited::Destroy();
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (fCollection == Value) return;
  if (fCollection) fCollection->RemoveItem(this);
  if (Value) Value->InsertItem(this);
}

int TCollectionItem::Index() const { return fCollection ? fCollection->IndexOf(this) : -1; }

void TCollectionItem::SetIndex(int Value) {
  if (!fCollection || Value < 0 || Value == Index()) return;
  fCollection->MoveItem(this, Value);
  Changed(true);
}

QString TCollectionItem::GetDisplayName() const { return ClassName(); }

void TCollectionItem::SetDisplayName(const QString&) { Changed(false); }

TPersistent* TCollectionItem::GetOwner() { return fCollection; }

QString TCollectionItem::GetNamePath() {
  if (!fCollection) return ClassName();
  return QStringLiteral("%1[%2]").arg(fCollection->GetNamePath()).arg(Index());
}

void TCollectionItem::Changed(bool AllItems) {
  if (fCollection && fCollection->UpdateCount() == 0) fCollection->Update(AllItems ? nullptr : this);
}

// ---- TCollection ---------------------------------------------------------------------

RTL_CLASS_IMPL(TCollection)

TCollection::TCollection(TClass ItemClass) : fItemClass(ItemClass) {}

void TCollection::Destroy() {
  fUpdateCount = 1;
  Clear();
  inherited::Destroy();
}

TCollectionItem* TCollection::Add() { return NewItem(this); }

TCollectionItem* TCollection::NewItem(TCollection* Into) const {
  if (!fItemClass || !fItemClass->NewItem)
    throw EInvalidOperation(QStringLiteral("Cannot create items of %1").arg(fItemClass ? fItemClass->Name : "nil"));
  return fItemClass->NewItem(Into);
}

TCollectionItem* TCollection::Insert(int Index) {
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Delete(int Index) {
  CheckIndex(Index);
  TCollectionItem* item = fItems[size_t(Index)];
  Notify(item, cnDeleting);
  item->Free();
}

void TCollection::Clear() {
  if (fItems.empty()) return;
  BeginUpdate();
  try {
    while (!fItems.empty()) fItems.back()->Free();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::BeginUpdate() { ++fUpdateCount; }

void TCollection::EndUpdate() {
  --fUpdateCount;
  Changed();
}

TCollectionItem* TCollection::GetItem(int Index) const {
  CheckIndex(Index);
  return fItems[size_t(Index)];
}

void TCollection::SetItem(int Index, TCollectionItem* Value) { GetItem(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(int ID) const {
  for (TCollectionItem* item : fItems)
    if (item->ID() == ID) return item;
  return nullptr;
}

int TCollection::IndexOf(const TCollectionItem* Item) const {
  auto it = std::find(fItems.begin(), fItems.end(), Item);
  return it == fItems.end() ? -1 : int(it - fItems.begin());
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (!source) {
    inherited::Assign(Source);
    return;
  }
  // The copies are made detached first, so that a failing copy leaves this collection as it was.
  std::vector<TOwned<TCollectionItem>> copies;
  for (TCollectionItem* item : source->fItems) {
    copies.emplace_back(NewItem(nullptr));
    copies.back()->Assign(item);
  }
  BeginUpdate();
  Clear();
  for (auto& copy : copies) copy.release()->SetCollection(this);
  EndUpdate();
}


void TCollection::Changed() {
  if (fUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  if (fItemClass && !Item->InheritsFrom(fItemClass))
    throw EListError(QStringLiteral("Invalid item class %1").arg(Item->ClassName()));
  fItems.push_back(Item);
  Item->fCollection = this;
  Item->fID = fNextID++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  Notify(Item, cnExtracting);
  EraseLast(fItems, Item);
  Item->fCollection = nullptr;
  Changed();
}

void TCollection::MoveItem(TCollectionItem* Item, int NewIndex) {
  int current = IndexOf(Item);
  NewIndex = std::min(NewIndex, Count() - 1);
  fItems.erase(fItems.begin() + current);
  fItems.insert(fItems.begin() + NewIndex, Item);
}

void TCollection::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) throw EListError(QString::fromLatin1(Messages::ListIndexError).arg(Index));
}

RTL_CLASS_IMPL(TOwnedCollection)

TOwnedCollection::TOwnedCollection(TPersistent* Owner, TClass ItemClass) : TCollection(ItemClass), fOwner(Owner) {}

// ---- TComponent ----------------------------------------------------------------------

RTL_CLASS_IMPL(TComponent,
  .Implements<IInterface>()
  .Property("Name", &TComponent::Name, &TComponent::SetName).Stored(false)
  .Property("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0))

void TComponent::Construct() {
  inherited::Construct();
  if (fCreatedBy) fCreatedBy->InsertComponent(this);
}

void TComponent::Destroy() {
  Destroying();
  while (!fFreeNotifies.empty()) fFreeNotifies.back()->Notification(this, opRemove);
  DestroyComponents();
  if (fOwner) fOwner->RemoveComponent(this);
  inherited::Destroy();
}

void TComponent::BeforeDestruction() {
  inherited::BeforeDestruction();
  Destroying();
}

int TComponent::ComponentIndex() const {
  if (!fOwner) return -1;
  auto& siblings = fOwner->fComponents;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

TComponent* TComponent::FindComponent(const QString& Name) const {
  if (Name.isEmpty()) return nullptr;
  for (TComponent* component : fComponents)
    if (component->fName.compare(Name, Qt::CaseInsensitive) == 0) return component;
  return nullptr;
}

void TComponent::SetName(const QString& NewName) {
  if (fName == NewName) return;
  if (!NewName.isEmpty() && !IsValidIdent(NewName))
    throw EComponentError(QString::fromLatin1(Messages::InvalidName).arg(NewName));
  if (fOwner) fOwner->ValidateRename(this, fName, NewName);
  else ValidateRename(nullptr, fName, NewName);
  fName = NewName;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  ValidateRename(AComponent, QString(), AComponent->fName);
  if (AComponent->fOwner) AComponent->fOwner->RemoveComponent(AComponent);
  fComponents.push_back(AComponent);
  AComponent->fOwner = this;
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  Notification(AComponent, opRemove);
  EraseLast(fComponents, AComponent);
  AComponent->fOwner = nullptr;
}

void TComponent::DestroyComponents() {
  while (!fComponents.empty()) {
    TComponent* component = fComponents.back();
    RemoveComponent(component);
    component->Free();
  }
}

void TComponent::Destroying() { fComponentState.Include(csDestroying); }

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (!fOwner || AComponent->fOwner != fOwner) {
    // The link is made on both sides at once, as it is removed.
    if (!Linked(fFreeNotifies, this, AComponent->fFreeNotifies, AComponent)) {
      fFreeNotifies.push_back(AComponent);
      AComponent->fFreeNotifies.push_back(this);
      AComponent->fComponentState.Include(csFreeNotification);
    }
  }
  fComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) { EraseLast(fFreeNotifies, AComponent); }

void TComponent::ValidateRename(TComponent* AComponent, const QString& CurName, const QString& NewName) {
  if (AComponent && CurName.compare(NewName, Qt::CaseInsensitive) != 0 && AComponent->fOwner == this &&
      FindComponent(NewName))
    throw EComponentError(QString::fromLatin1(Messages::DuplicateName).arg(NewName));
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  for (int i = ComponentCount() - 1; i >= 0; --i) {
    fComponents[size_t(i)]->Notification(AComponent, Operation);
    i = std::min(i, ComponentCount());
  }
}

void TComponent::Loaded() { fComponentState.Exclude(csLoading); }

HRESULT TInterfacedPersistent::QueryInterface(const TGUID& IID, void** Obj) {
  return GetInterface(IID, Obj) ? S_OK : E_NOINTERFACE;
}

HRESULT TComponent::QueryInterface(const TGUID& IID, void** Obj) {
  return GetInterface(IID, Obj) ? S_OK : E_NOINTERFACE;
}

bool IsValidIdent(const QString& Ident) {
  auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
  if (Ident.isEmpty() || !isLetter(Ident[0])) return false;
  return std::all_of(Ident.begin(), Ident.end(), [&](QChar c) { return isLetter(c) || (c >= u'0' && c <= u'9'); });
}

// ---- Class registry ------------------------------------------------------------------

namespace {

struct Registry {
  std::mutex Lock;
  std::map<QString, TClass> ByName;  // keyed by the upper-case name
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterClass(TClass Class) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.Lock);
  TClass& slot = r.ByName[Class->Name.toUpper()];
  if (slot && slot != Class) throw EInvalidOperation(QStringLiteral("A class named %1 already exists").arg(Class->Name));
  slot = Class;
}

void RegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass c : Classes) RegisterClass(c);
}

void UnRegisterClass(TClass Class) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.Lock);
  auto it = r.ByName.find(Class->Name.toUpper());
  if (it != r.ByName.end() && it->second == Class) r.ByName.erase(it);
}

void UnRegisterClasses(std::initializer_list<TClass> Classes) {
  for (TClass c : Classes) UnRegisterClass(c);
}

TClass GetClass(const QString& ClassName) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.Lock);
  auto it = r.ByName.find(ClassName.toUpper());
  return it == r.ByName.end() ? nullptr : it->second;
}

TClass FindClass(const QString& ClassName) {
  TClass c = GetClass(ClassName);
  if (!c) throw EClassNotFound(QString::fromLatin1(Messages::ClassNotFound).arg(ClassName));
  return c;
}

}  // namespace Rtl

#include "Rtl.Lists.h"

#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"

#include <unordered_map>

namespace Rtl {

namespace {
constexpr const char* EmptyQueueMessage = "Unbalanced stack or queue operation";
}  // namespace

void ArgumentOutOfRangeError() { throw EArgumentOutOfRangeException(QString::fromLatin1(Messages::ArgumentOutOfRange)); }

void ListIndexError(int Index) { throw EListError(QString::fromLatin1(Messages::ListIndexError).arg(Index)); }

void EmptyQueueError() { throw EListError(QString::fromLatin1(EmptyQueueMessage)); }

// ---- TPointerList --------------------------------------------------------------------

template <class P>
P TPointerList<P>::GetItem(int Index) const {
  return fItems[CheckIndex(Index)];
}

template <class P>
void TPointerList<P>::SetItem(int Index, P Item) {
  P& slot = fItems[CheckIndex(Index)];
  if (slot == Item) return;
  P old = std::exchange(slot, Item);
  NotifyIfAssigned(old, lnDeleted);
  NotifyIfAssigned(Item, lnAdded);
}

template <class P>
int TPointerList<P>::Add(P Item) {
  fItems.push_back(Item);
  NotifyIfAssigned(Item, lnAdded);
  return Count() - 1;
}

template <class P>
void TPointerList<P>::Insert(int Index, P Item) {
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  fItems.insert(fItems.begin() + Index, Item);
  NotifyIfAssigned(Item, lnAdded);
}

template <class P>
void TPointerList<P>::Delete(int Index) {
  P item = fItems[CheckIndex(Index)];
  fItems.erase(fItems.begin() + Index);
  NotifyIfAssigned(item, lnDeleted);
}

template <class P>
int TPointerList<P>::Remove(P Item) {
  int index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

template <class P>
P TPointerList<P>::Extract(P Item) {
  int index = IndexOf(Item);
  if (index < 0) return nullptr;
  fItems.erase(fItems.begin() + index);
  NotifyIfAssigned(Item, lnExtracted);
  return Item;
}

template <class P>
void TPointerList<P>::Clear() {
  while (!fItems.empty()) Delete(Count() - 1);
}

template <class P>
int TPointerList<P>::IndexOf(P Item) const {
  auto it = std::find(fItems.begin(), fItems.end(), Item);
  return it == fItems.end() ? -1 : int(it - fItems.begin());
}

template <class P>
void TPointerList<P>::Exchange(int Index1, int Index2) {
  std::swap(fItems[CheckIndex(Index1)], fItems[CheckIndex(Index2)]);
}

template <class P>
void TPointerList<P>::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  CheckIndex(NewIndex);
  P item = fItems[CheckIndex(CurIndex)];
  fItems.erase(fItems.begin() + CurIndex);
  fItems.insert(fItems.begin() + NewIndex, item);
}

template <class P>
void TPointerList<P>::Sort(TCompare Compare) {
  std::stable_sort(fItems.begin(), fItems.end(), [Compare](P a, P b) { return Compare(a, b) < 0; });
}

template <class P>
size_t TPointerList<P>::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
  return size_t(Index);
}

template <class P>
void TPointerList<P>::NotifyIfAssigned(P Item, TListNotification Action) {
  if (Item) Notify(Item, Action);
}

template class TPointerList<TObject*>;
template class TPointerList<TClass>;

// ---- TObjectList ---------------------------------------------------------------------

RTL_CLASS_IMPL(TObjectList)

void TObjectList::Destroy() {
  Clear();
  inherited::Destroy();
}

void TObjectList::Notify(TObject* Item, TListNotification Action) {
  if (fOwnsObjects && Action == lnDeleted) Item->Free();
}

RTL_CLASS_IMPL(TClassList)

// ---- TComponentList ------------------------------------------------------------------

// Hears of the destruction of every listed component and takes it out of the list. It counts
// how often each component is listed, so that a removal tells at once whether it was the
// component's last.
class TComponentListNexus : public TComponent {
public:
  explicit TComponentListNexus(TComponentList* List) : TComponent(nullptr), fList(List) {}

  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) fList->ComponentFreed(AComponent);
  }

  // Counts one more listing of Component; whether it is its first.
  bool Listed(TComponent* Component) { return ++fListings[Component] == 1; }
  // Counts one listing less; whether it was the last.
  bool Unlisted(TComponent* Component) {
    const auto listing = fListings.find(Component);
    if (listing == fListings.end()) return true;
    if (--listing->second > 0) return false;
    fListings.erase(listing);
    return true;
  }
  int Listings(TComponent* Component) const {
    const auto listing = fListings.find(Component);
    return listing == fListings.end() ? 0 : listing->second;
  }

private:
  TComponentList* fList;
  std::unordered_map<TComponent*, int> fListings;
};

RTL_CLASS_IMPL(TComponentList)

TComponentList::TComponentList(bool AOwnsObjects)
    : TObjectList(AOwnsObjects), fNexus(New<TComponentListNexus>(this)) {}

void TComponentList::Destroy() {
  Clear();
  FreeAndNil(fNexus);
  inherited::Destroy();
}

TComponent* TComponentList::GetItem(int Index) const { return dynamic_cast<TComponent*>(TObjectList::GetItem(Index)); }

void TComponentList::SetItem(int Index, TComponent* Item) { TObjectList::SetItem(Index, Item); }

void TComponentList::Notify(TObject* Item, TListNotification Action) {
  if (auto* component = dynamic_cast<TComponent*>(Item)) {
    if (Action == lnAdded) {
      if (fNexus->Listed(component)) fNexus->FreeNotification(component);
    } else if (fNexus->Unlisted(component)) {
      fNexus->RemoveFreeNotification(component);
    }
  }
  inherited::Notify(Item, Action);
}

void TComponentList::ComponentFreed(TComponent* Component) {
  for (int listings = fNexus->Listings(Component); listings > 0; --listings) Extract(Component);
}

}  // namespace Rtl

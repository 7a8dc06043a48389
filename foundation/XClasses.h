// The earlier generation of persistent bases: persistents with a change bracket, filed
// objects with a language id, name, store flag and filer id, an object list with sorting
// and a duplicate rule, collection items and collections with name lookup and change
// notification, and the event record object.
#pragma once

#include "Rtl.Lists.h"
#include "Rtl.StringList.h"
#include "XCore.Classes.h"
#include "XCore.Types.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace XClasses {

// ---- Event records -------------------------------------------------------------------

// A kind number and the method to call for it.
class TXEventObject : public Rtl::TObject {
  RTL_CLASS(TXEventObject, Rtl::TObject)
public:
  explicit TXEventObject(int32_t AKind = 0, const Rtl::TNotifyEvent& AEvent = {}) : Kind(AKind), Event(AEvent) {}

  int32_t Kind;
  Rtl::TNotifyEvent Event;
};

// ---- Change brackets -----------------------------------------------------------------

// A nesting count that calls Begin when the outermost level opens and End whenever a
// level closes at or below the outermost one.
struct TXChangeBracket {
  int32_t Count = 0;
  std::function<void()> Begin;
  std::function<void()> End;

  void Init(std::function<void()> OnBegin, std::function<void()> OnEnd);
  void Enter();
  void Leave();
};

// A persistent whose assignments announce themselves through Changing and Changed.
class TXChangeablePersistent : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXChangeablePersistent, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Assign(Rtl::TPersistent* Source) override;

  virtual void Changing() {}
  virtual void Changed() {}

private:
  TXChangeBracket fBracket;
};

// ---- Filed objects -------------------------------------------------------------------

// The filing fields that filed objects and filed collection items share. The state bits
// belong to the owners of the filed objects; a copy clears bit 2 and sets bit 6, the
// modified mark.
struct TXFilingData {
  uint32_t LgID = 0;
  QString Text;
  bool StoreData = true;
  int32_t FilerID = -1;
  uint32_t StateBits = 0;
};

class TXFilerableObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFilerableObject, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  // Copies the name, then everything AssignFrom copies.
  void Assign(Rtl::TPersistent* Source) override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  bool IsEmpty() override;

  virtual void SetName(const QString& Value) { fName = Value; }
  virtual QString GetName() const { return fName; }
  virtual void SetStoreData(bool Value) { fFiling.StoreData = Value; }
  virtual void SetLgID(uint32_t Value) { fFiling.LgID = Value; }
  // AssignFrom, with its failure (also by exception) handed to Source->AssignTo; the
  // name is not copied.
  virtual void AssignSafe(Rtl::TPersistent* Source);

  uint32_t LgID() const { return fFiling.LgID; }
  bool StoreData() const { return fFiling.StoreData; }
  const QString& Text() const { return fFiling.Text; }
  void SetText(const QString& Value) { fFiling.Text = Value; }
  int32_t FilerID() const { return fFiling.FilerID; }
  void SetFilerID(int32_t Value) { fFiling.FilerID = Value; }
  uint32_t StateBits() const { return fFiling.StateBits; }
  void SetStateBits(uint32_t Value) { fFiling.StateBits = Value; }

private:
  QString fName;
  TXFilingData fFiling;
};

// A filed object whose language is English (9) once cleared: the default language of
// lists and collections.
class TXLgObject : public TXFilerableObject {
  RTL_CLASS(TXLgObject, TXFilerableObject)
public:
  void Clear() override;
};

// A filed object that announces a change through OnChange when its outermost update ends.
class TXChangeableObject : public TXFilerableObject {
  RTL_CLASS(TXChangeableObject, TXFilerableObject)
public:
  void Assign(Rtl::TPersistent* Source) override;
  void AssignSafe(Rtl::TPersistent* Source) override;

  // Calls OnChange unless an update is open.
  virtual void Changed();
  virtual void BeginUpdate();
  virtual void EndUpdate();

  bool IsUpdating() const { return !fUpdate.IsIdle(); }

  Rtl::TNotifyEvent OnChange;

private:
  XCore::Types::TXUpdateCounter fUpdate;
};

// ---- Object lists --------------------------------------------------------------------

using TXListSame = bool (*)(Rtl::TObject* Item1, Rtl::TObject* Item2);

int DefaultCompare(Rtl::TObject* Item1, Rtl::TObject* Item2);
bool DefaultSame(Rtl::TObject* Item1, Rtl::TObject* Item2);
// Orders two components by their Tag.
int CompareByTag(Rtl::TObject* Item1, Rtl::TObject* Item2);

// An object list that keeps its items in Compare order while Sorted is on. Two items are
// duplicates when Compare answers 0 and Same confirms it; Duplicates decides what Add does
// with one.
class TXObjectList : public Rtl::TObjectList {
  RTL_CLASS(TXObjectList, Rtl::TObjectList)
public:
  explicit TXObjectList(bool AOwnsObjects = true);
  void Destroy() override;

  // Appends Item, or inserts it at its sorted place; answers its index. A duplicate is
  // ignored (the listed one's index answered), accepted, or refused with EListError.
  int Add(Rtl::TObject* Item);
  // Adds Item unless that very object is listed already.
  int AddUnique(Rtl::TObject* Item);
  // Binary search for Item's place; true when a duplicate was found there.
  bool Find(Rtl::TObject* Item, int& Index) const;
  // The first filed object with that name, in any letter case; -1 when none.
  int IndexOfName(const QString& Name) const;

  bool Sorted() const { return fSorted; }
  void SetSorted(bool Value);
  Rtl::TDuplicates Duplicates() const { return fDuplicates; }
  void SetDuplicates(Rtl::TDuplicates Value) { fDuplicates = Value; }
  Rtl::TListSortCompare Compare() const { return fCompare; }
  void SetCompare(Rtl::TListSortCompare Value) { fCompare = Value; }
  TXListSame Same() const { return fSame; }
  void SetSame(TXListSame Value) { fSame = Value; }
  // The list's default language.
  TXLgObject* LgObject() const { return fLgObject; }

  // Adds a copy of every persistent item of Source; other items are skipped.
  virtual void AddCopies(Rtl::TObjectList* Source);
  // Takes the language of a TXObjectList Source, then adds copies of its items.
  virtual void AddFrom(Rtl::TObjectList* Source);
  // Replaces the items with copies of Source's.
  virtual void AssignList(Rtl::TObjectList* Source);
  // True when every item is an empty filed object.
  virtual bool IsEmpty() const;
  // A new item of the list's own kind, added; nil when the list makes none.
  virtual Rtl::TObject* NewItem() { return nullptr; }

protected:
  // Adds an object the list has just made; frees it and answers nil when Add refused it.
  Rtl::TObject* AddCreated(Rtl::TObject* Item);

private:
  bool fSorted = false;
  Rtl::TDuplicates fDuplicates = Rtl::dupIgnore;
  Rtl::TListSortCompare fCompare = DefaultCompare;
  TXListSame fSame = DefaultSame;
  TXLgObject* fLgObject;
};

// An object list that makes new items of a persistent class.
class TXTypedObjectList : public TXObjectList {
  RTL_CLASS(TXTypedObjectList, TXObjectList)
public:
  explicit TXTypedObjectList(bool AOwnsObjects = true, Rtl::TClass AItemClass = nullptr)
      : TXObjectList(AOwnsObjects), fItemClass(AItemClass) {}

  Rtl::TClass ItemClass() const { return fItemClass; }
  void SetItemClass(Rtl::TClass Value) { fItemClass = Value; }
  // A new object of the item class (no parent, no file), added; nil without an item class
  // or when the list refuses it.
  Rtl::TObject* AddNew();
  Rtl::TObject* NewItem() override { return AddNew(); }

private:
  Rtl::TClass fItemClass;
};

// Inserts Item at Index, or moves it there when it is listed; Index is clamped to the
// list. Answers the index used.
int InsertOrMoveItem(Rtl::TObjectList* List, int Index, Rtl::TObject* Item);
// Deletes every filed object named exactly Name.
void DeleteObjectsByName(Rtl::TObjectList* List, const QString& Name);

// ---- Collection items ----------------------------------------------------------------

// A collection item whose display name is its published Name.
class TXPersistentItem : public Rtl::TCollectionItem {
  RTL_CLASS(TXPersistentItem, Rtl::TCollectionItem)
public:
  explicit TXPersistentItem(Rtl::TCollection* Collection) : Rtl::TCollectionItem(Collection) {}
  void Construct() override;
  // Copies the display name of a collection item, then AssignFrom as AssignSafe does.
  void Assign(Rtl::TPersistent* Source) override;
  QString GetDisplayName() const override { return fDisplayName; }
  void SetDisplayName(const QString& Value) override { fDisplayName = Value; }

  virtual void CreateMembers() {}
  virtual bool AssignFrom(Rtl::TPersistent* Source) { return true; }
  // AssignFrom, with its failure (also by exception) handed to Source->AssignTo.
  virtual void AssignSafe(Rtl::TPersistent* Source);
  virtual void Clear() { fDisplayName.clear(); }
  virtual bool IsEmpty() { return fDisplayName.isEmpty(); }
  // True when Source is a collection item of exactly this display name.
  virtual bool SameName(Rtl::TPersistent* Source);

private:
  QString fDisplayName;
};

// A collection item that announces a change through OnChange when its outermost update
// ends.
class TXChangeablePersistentItem : public TXPersistentItem {
  RTL_CLASS(TXChangeablePersistentItem, TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void Assign(Rtl::TPersistent* Source) override;
  void CreateMembers() override;
  void AssignSafe(Rtl::TPersistent* Source) override;

  // Calls OnChange unless an update is open.
  virtual void Changed();
  virtual void BeginUpdate();
  // Closes one update level (never below none) and calls Changed.
  virtual void EndUpdate();

  int32_t UpdateCount() const { return fUpdateCount; }

  Rtl::TNotifyEvent OnChange;

private:
  int32_t fUpdateCount = 0;
};

// A filed collection item: a language id, a text, a store flag, a filer id and state bits.
class TXYCollectionItem : public TXPersistentItem {
  RTL_CLASS(TXYCollectionItem, TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void Clear() override;
  bool IsEmpty() override;

  virtual void SetStoreData(bool Value) { fFiling.StoreData = Value; }

  uint32_t LgID() const { return fFiling.LgID; }
  void SetLgID(uint32_t Value) { fFiling.LgID = Value; }
  bool StoreData() const { return fFiling.StoreData; }
  const QString& Text() const { return fFiling.Text; }
  void SetText(const QString& Value) { fFiling.Text = Value; }
  int32_t FilerID() const { return fFiling.FilerID; }
  void SetFilerID(int32_t Value) { fFiling.FilerID = Value; }
  uint32_t StateBits() const { return fFiling.StateBits; }
  void SetStateBits(uint32_t Value) { fFiling.StateBits = Value; }

private:
  TXFilingData fFiling;
};

// A collection item that holds a class reference.
class TXClassItem : public TXPersistentItem {
  RTL_CLASS(TXClassItem, TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Rtl::TClass ClassRef() const { return fClassRef; }
  void SetClassRef(Rtl::TClass Value) { fClassRef = Value; }

private:
  Rtl::TClass fClassRef = nullptr;
};

// ---- Collections ---------------------------------------------------------------------

class TXPersistentCollection : public Rtl::TOwnedCollection {
  RTL_CLASS(TXPersistentCollection, Rtl::TOwnedCollection)
public:
  TXPersistentCollection(Rtl::TPersistent* AOwner, Rtl::TClass AItemClass) : Rtl::TOwnedCollection(AOwner, AItemClass) {}
  // From a collection: replaces the items with copies of Source's.
  void Assign(Rtl::TPersistent* Source) override;

  // Appends a copy of every item of a collection Source.
  virtual void AppendFrom(Rtl::TPersistent* Source);
  virtual void AssignItems(Rtl::TPersistent* Source);

  // The first item with that display name, in any letter case.
  Rtl::TCollectionItem* FindItem(const QString& Name) const;
  int IndexOfName(const QString& Name) const;  // -1 when none
};

// A collection that calls OnChange after every change, also one finished on one of its
// changeable items.
class TXChangeablePersistentCollection : public TXPersistentCollection {
  RTL_CLASS(TXChangeablePersistentCollection, TXPersistentCollection)
public:
  using TXPersistentCollection::TXPersistentCollection;
  void Update(Rtl::TCollectionItem* Item) override;
  void Notify(Rtl::TCollectionItem* Item, Rtl::TCollectionNotification Action) override;

  Rtl::TNotifyEvent OnChange;

private:
  void ItemChanged(Rtl::TObject* Sender);
};

// A collection of filed items with a default language (9 unless set otherwise).
class TXCollection : public TXPersistentCollection {
  RTL_CLASS(TXCollection, TXPersistentCollection)
public:
  TXCollection(Rtl::TPersistent* AOwner, Rtl::TClass AItemClass);
  void Destroy() override;
  // Takes the default language of a TXCollection Source, then appends copies of its items.
  void AppendFrom(Rtl::TPersistent* Source) override;

  // True when every item is an empty filed item.
  virtual bool IsEmpty() const;

  TXLgObject* LgObject() const { return fLgObject; }
  int IndexOfLgID(uint32_t LgID) const;
  int IndexOfNameAndLgID(const QString& Name, uint32_t LgID) const;
  // The item for LgID, else for its primary language, else for the default language,
  // else for every language (0), else for English (9); -1 when none.
  int IndexOfLgIDFallback(uint32_t LgID) const;

private:
  TXLgObject* fLgObject;
};

// A collection of class references named after their classes; its item class is
// TXClassItem or a descendant.
class TXClassCollection : public TXPersistentCollection {
  RTL_CLASS(TXClassCollection, TXPersistentCollection)
public:
  using TXPersistentCollection::TXPersistentCollection;

  TXClassItem* GetItem(int Index) const;
  // The item named after Class, added when there is none.
  TXClassItem* FindOrAddClass(Rtl::TClass Class);
};

// The first item of Collection, added when the collection is empty.
Rtl::TCollectionItem* FirstCollectionItem(Rtl::TCollection* Collection);

}  // namespace XClasses

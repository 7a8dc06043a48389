// The persistent class family: TPersistent with its assignment protocol, owned collections
// of items, components with owners, names and free notification, and the class registry.
#pragma once

#include "Rtl.TypInfo.h"

#include <QString>
#include <functional>
#include <vector>

namespace Rtl {

class TFiler;

// ---- TPersistent ---------------------------------------------------------------------

class TPersistent : public TObject {
  RTL_CLASS(TPersistent, TObject)
public:
  // Copies Source into this object; the default hands over to Source->AssignTo, which
  // raises EConvertError unless Source knows how to assign itself to this class.
  virtual void Assign(TPersistent* Source);
  virtual void AssignTo(TPersistent* Dest);
  // Streams data that is not a published property (component streaming).
  virtual void DefineProperties(TFiler* Filer) {}
  virtual TPersistent* GetOwner() { return nullptr; }
  virtual QString GetNamePath();

protected:
  [[noreturn]] void AssignError(TPersistent* Source);
};

// A persistent reached through interfaces that are not reference counted: it lives until
// it is freed.
class TInterfacedPersistent : public TPersistent, public virtual IInterface {
  RTL_CLASS(TInterfacedPersistent, TPersistent)
public:
  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
};

// ---- Collections ---------------------------------------------------------------------

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  RTL_CLASS(TCollectionItem, TPersistent)
public:
  using TCollectionItemKind = void;  // class references construct it with a collection
  // The item inserts itself into Collection (when given) as its construction step.
  explicit TCollectionItem(TCollection* Collection) : fCreatedIn(Collection) {}
  void Construct() override;
  void Destroy() override;

  TCollection* Collection() const { return fCollection; }
  // Moves the item into another collection (nil: detached, owned by nobody).
  virtual void SetCollection(TCollection* Value);
  int Index() const;
  virtual void SetIndex(int Value);
  int ID() const { return fID; }
  virtual QString GetDisplayName() const;
  virtual void SetDisplayName(const QString& Value);
  QString DisplayName() const { return GetDisplayName(); }

  TPersistent* GetOwner() override;
  QString GetNamePath() override;

protected:
  // Tells the collection that this item (or, with AllItems, every item) changed.
  void Changed(bool AllItems);

private:
  friend class TCollection;
  TCollection* fCreatedIn;
  TCollection* fCollection = nullptr;
  int fID = 0;
};

class TCollection : public TPersistent {
  RTL_CLASS(TCollection, TPersistent)
public:
  explicit TCollection(TClass ItemClass);
  void Destroy() override;

  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return fUpdateCount; }

  int Count() const { return int(fItems.size()); }
  TCollectionItem* GetItem(int Index) const;
  void SetItem(int Index, TCollectionItem* Value);  // assigns Value to the item at Index
  TCollectionItem* FindItemID(int ID) const;
  int IndexOf(const TCollectionItem* Item) const;
  TClass ItemClass() const { return fItemClass; }

  void Assign(TPersistent* Source) override;

  // Change notification: Update runs after every change outside Begin/EndUpdate, with the
  // changed item or nil for the whole collection.
  virtual void Update(TCollectionItem* Item) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}

protected:
  void Changed();
  void SetItemClass(TClass ItemClass) { fItemClass = ItemClass; }

private:
  friend class TCollectionItem;
  // A new item of the item class, inserted into Into (nil: detached).
  TCollectionItem* NewItem(TCollection* Into) const;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void MoveItem(TCollectionItem* Item, int NewIndex);
  void CheckIndex(int Index) const;

  std::vector<TCollectionItem*> fItems;
  TClass fItemClass;
  int fNextID = 0;
  int fUpdateCount = 0;
};

// A collection that names its owner (for name paths and streaming).
class TOwnedCollection : public TCollection {
  RTL_CLASS(TOwnedCollection, TCollection)
public:
  TOwnedCollection(TPersistent* Owner, TClass ItemClass);
  TPersistent* GetOwner() override { return fOwner; }

private:
  TPersistent* fOwner;
};

// ---- Components ----------------------------------------------------------------------

enum TOperation { opInsert, opRemove };
RTL_ENUM(TComponentStateItem, csLoading, csReading, csDestroying, csFreeNotification)
using TComponentState = TSet<TComponentStateItem>;

// Components own the components created with them as owner and free them with themselves.
// Their interfaces are not reference counted: a component lives until its owner frees it.
class TComponent : public TPersistent, public virtual IInterface {
  RTL_CLASS(TComponent, TPersistent)
public:
  using TComponentKind = void;  // class references construct it with an owner
  // The component inserts itself into AOwner (when given) as its construction step.
  explicit TComponent(TComponent* AOwner) : fCreatedBy(AOwner) {}
  void Construct() override;
  void BeforeDestruction() override;
  // Tells the free-notified components, frees the owned ones and leaves the owner.
  void Destroy() override;

  TComponent* Owner() const { return fOwner; }
  int ComponentCount() const { return int(fComponents.size()); }
  TComponent* Components(int Index) const { return fComponents.at(size_t(Index)); }
  int ComponentIndex() const;
  TComponent* FindComponent(const QString& Name) const;  // case-insensitive; nil when none

  const QString& Name() const { return fName; }
  // Renames after validation: the name must be an identifier (or empty), and unique among
  // the owner's components; raises EComponentError otherwise.
  virtual void SetName(const QString& NewName);
  intptr_t Tag() const { return fTag; }
  void SetTag(intptr_t Value) { fTag = Value; }
  TComponentState ComponentState() const { return fComponentState; }

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  void Destroying();

  // Free notification: AComponent's Notification hears of this component's destruction.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Raises EComponentError when AComponent (owned by this component) may not be renamed.
  virtual void ValidateRename(TComponent* AComponent, const QString& CurName, const QString& NewName);
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void Loaded();

  TPersistent* GetOwner() override { return fOwner; }
  QString GetNamePath() override { return fName; }

  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // ---- Component streaming ----
  // The components written inside this one when it is streamed as a root (none here).
  virtual void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) {}
  // The component that a child read from a stream is placed in (the one it was nested in).
  virtual void SetParentComponent(TComponent* Value) {}

protected:
  void SetComponentState(TComponentState Value) { fComponentState = Value; }
  friend class TReader;  // marks components as loading while it reads them

private:
  void RemoveNotification(TComponent* AComponent);

  TComponent* fCreatedBy;
  TComponent* fOwner = nullptr;
  QString fName;
  intptr_t fTag = 0;
  TComponentState fComponentState;
  std::vector<TComponent*> fComponents;
  std::vector<TComponent*> fFreeNotifies;
};

bool IsValidIdent(const QString& Ident);

// ---- Class registry ------------------------------------------------------------------

void RegisterClass(TClass Class);
void RegisterClasses(std::initializer_list<TClass> Classes);
void UnRegisterClass(TClass Class);
void UnRegisterClasses(std::initializer_list<TClass> Classes);
TClass GetClass(const QString& ClassName);   // nil when not registered
TClass FindClass(const QString& ClassName);  // raises EClassNotFound when not registered

}  // namespace Rtl

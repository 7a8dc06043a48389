// Object lifetime, reference counting, the assignment protocol, unique component names and
// creation from class references.
#include "XCore.Classes.h"

#include "Rtl.Exceptions.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace XCore::Classes;
using Rtl::New;
using Rtl::TIntf;

namespace {

int destroyed = 0;

// Takes and drops an interface reference to itself while its members are created.
class TCounted : public TXManagedObject {
  RTL_CLASS(TCounted, TXManagedObject)
public:
  using TXManagedObject::TXManagedObject;
  void Destroy() override {
    ++destroyed;
    inherited::Destroy();
  }
  void CreateMembers() override {
    StateWhileCreating = State();
    TIntf<IXThreadable> self(this);
  }
  uint8_t StateWhileCreating = 0xFF;
};

class TPerson : public TXNamedPersistent {
  RTL_CLASS(TPerson, TXNamedPersistent)
public:
  int Age = 0;
  bool FailNextAssign = false;
  bool AssigningSeen = false;
  bool AssignFrom(Rtl::TPersistent* Source) override {
    inherited::AssignFrom(Source);
    AssigningSeen = IsAssigning();
    if (FailNextAssign) throw Rtl::EConvertError("refused");
    if (auto* person = dynamic_cast<TPerson*>(Source)) Age = person->Age;
    return true;
  }
};

// A persistent whose construction hooks fill it, as classes created by name rely on.
class TGadget : public TXPersistent {
  RTL_CLASS(TGadget, TXPersistent)
public:
  QString Label;
  int Size = 0;
  void CreateMembers() override { Label = "made"; }
  void SetDefaults() override { Size = 7; }
};

// Fails in CreateMembers after making a member, and counts its destruction steps.
class TBroken : public TXPersistent {
  RTL_CLASS(TBroken, TXPersistent)
public:
  void CreateMembers() override {
    fMember = New<TGadget>();
    throw Rtl::EInvalidOperation("cannot");
  }
  void BeforeDestruction() override { ++BeforeDestructions; }
  void Destroy() override {
    ++Destructions;
    Rtl::FreeAndNil(fMember);
    inherited::Destroy();
  }
  static inline int BeforeDestructions = 0;
  static inline int Destructions = 0;

private:
  TGadget* fMember = nullptr;
};

class TNamedItem : public TXManagedCollectionItem {
  RTL_CLASS(TNamedItem, TXManagedCollectionItem)
public:
  using TXManagedCollectionItem::TXManagedCollectionItem;
};

class TStarter : public TXInitializableObject {
  RTL_CLASS(TStarter, TXInitializableObject)
public:
  int Initialized = 0;
  void Initialize() override { ++Initialized; }
};

}  // namespace

RTL_CLASS_IMPL(TCounted)
RTL_CLASS_IMPL(TPerson)
RTL_CLASS_IMPL(TGadget)
RTL_CLASS_IMPL(TBroken)
RTL_CLASS_IMPL(TNamedItem)
RTL_CLASS_IMPL(TStarter)

TEST(ReferenceCounting, InterlockedObjectDiesOnItsLastRelease) {
  destroyed = 0;
  TCounted* object = New<TCounted>(cmInterlocked);
  EXPECT_EQ(object->StateWhileCreating, stConstructing);
  EXPECT_EQ(object->State(), stAlive);
  EXPECT_EQ(object->RefCount(), 0);  // the construction reference is gone, the object is not
  EXPECT_EQ(destroyed, 0);

  EXPECT_EQ(object->_AddRef(), 1);
  EXPECT_EQ(object->_AddRef(), 2);
  EXPECT_EQ(object->_Release(), 1);
  EXPECT_EQ(destroyed, 0);
  EXPECT_EQ(object->_Release(), 0);
  EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceCounting, InterlockedReferencesFromManyThreads) {
  destroyed = 0;
  TIntf<IXThreadable> shared(New<TCounted>(cmInterlocked));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([shared] {
      for (int i = 0; i < 10000; ++i) TIntf<IXThreadable> copy(shared);
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(destroyed, 0);
  shared.reset();
  EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceCounting, UncountedObjectIgnoresReferences) {
  destroyed = 0;
  TCounted* object = New<TCounted>();
  EXPECT_EQ(object->_AddRef(), -1);
  EXPECT_EQ(object->_Release(), -1);
  EXPECT_EQ(object->_Release(), -1);
  EXPECT_EQ(destroyed, 0);
  object->_AddRef();
  EXPECT_NO_THROW(object->Free());
  EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceCounting, FreeingAReferencedObjectIsRefused) {
  destroyed = 0;
  TCounted* object = New<TCounted>(cmPlain);
  TIntf<IXThreadable> reference(object);
  try {
    object->Free();
    FAIL() << "expected Interface Destruction Error";
  } catch (const Rtl::EInvalidOperation& error) {
    EXPECT_EQ(error.Message(), "Interface Destruction Error");
  }
  EXPECT_EQ(destroyed, 0);
  reference.reset();  // the last reference frees it after all
  EXPECT_EQ(destroyed, 1);
}

TEST(ReferenceCounting, CountedCollectionItemAndPersistentFollowTheSameRules) {
  TNamedItem* item = New<TNamedItem>(nullptr, uint8_t(cmPlain));
  EXPECT_EQ(item->RefCount(), 0);
  {
    TIntf<IXNameable> name(item);
    EXPECT_THROW(item->Free(), Rtl::EInvalidOperation);
  }  // released to 0: freed

  TPerson* person = New<TPerson>();
  EXPECT_EQ(person->_AddRef(), -1);
  EXPECT_NO_THROW(person->Free());
}

TEST(Construction, FailingHookDestroysTheObjectAndPassesTheErrorOn) {
  TBroken::BeforeDestructions = TBroken::Destructions = 0;
  EXPECT_THROW(New<TBroken>(), Rtl::EInvalidOperation);
  EXPECT_EQ(CreateObjectOfClass(TBroken::StaticClass()), nullptr);
  // Destroyed twice, without BeforeDestruction; the member it made is freed with it (the
  // leak checker of the sanitizer build sees a lost one).
  EXPECT_EQ(TBroken::Destructions, 2);
  EXPECT_EQ(TBroken::BeforeDestructions, 0);
}

TEST(Construction, InitializeRunsOnceAfterConstruction) {
  Rtl::TOwned starter(New<TStarter>());
  EXPECT_EQ(starter->Initialized, 1);
}

TEST(Assignment, CopiesNameFromNamedPersistentsAndNameables) {
  Rtl::TOwned source(New<TPerson>()), target(New<TPerson>());
  source->SetName("Ada");
  source->Age = 36;
  target->Assign(source.get());
  EXPECT_EQ(target->GetName(), "Ada");
  EXPECT_EQ(target->Age, 36);
  EXPECT_TRUE(target->AssigningSeen);

  // Any object implementing IXNameable lends its name, also through an interface.
  Rtl::TOwned items(New<Rtl::TOwnedCollection>(nullptr, TNamedItem::StaticClass()));
  auto* item = static_cast<TNamedItem*>(items->Add());
  item->SetName("Grace");
  target->Assign(item);
  EXPECT_EQ(target->GetName(), "Grace");
  EXPECT_EQ(target->Age, 36);

  item->SetName("Linus");
  target->AssignIntf(static_cast<IXNameable*>(item));
  EXPECT_EQ(target->GetName(), "Linus");
}

TEST(Assignment, KeepNameCopiesEverythingButTheName) {
  Rtl::TOwned source(New<TPerson>()), target(New<TPerson>());
  source->SetName("Ada");
  source->Age = 36;
  target->SetName("Kept");
  target->AssignKeepName(source.get());
  EXPECT_EQ(target->GetName(), "Kept");
  EXPECT_EQ(target->Age, 36);
  EXPECT_FALSE(target->AssigningSeen);  // keep-name assignments run without the assigning flag

  target->AssignKeepNameIntf(static_cast<IXNameable*>(source.get()));
  EXPECT_EQ(target->GetName(), "Kept");
}

TEST(Assignment, FlagsAreClearAfterAFailedAssignment) {
  Rtl::TOwned source(New<TPerson>()), target(New<TPerson>());
  source->SetName("Ada");
  target->FailNextAssign = true;
  EXPECT_THROW(target->AssignKeepName(source.get()), Rtl::EConvertError);
  EXPECT_EQ(target->State(), stAlive);

  target->FailNextAssign = false;
  target->Assign(source.get());  // the keep-name flag did not survive the failure
  EXPECT_EQ(target->GetName(), "Ada");
}

TEST(Assignment, UnhandledSourceFallsBackToTheSourceAndNilIsHarmless) {
  Rtl::TOwned gadget(New<TGadget>());
  EXPECT_NO_THROW(gadget->Assign(nullptr));

  Rtl::TOwned component(New<Rtl::TComponent>(nullptr));
  TXComponent* target = New<TXComponent>(nullptr);
  EXPECT_NO_THROW(target->Assign(component.get()));  // the base AssignFrom accepts everything
  target->Free();

  Rtl::TOwned items(New<Rtl::TOwnedCollection>(nullptr, TNamedItem::StaticClass()));
  auto* item = static_cast<TNamedItem*>(items->Add());
  item->SetName("Kept");
  item->AssignKeepName(gadget.get());
  EXPECT_EQ(item->GetName(), "Kept");
  item->Assign(items->Add());  // from a plain collection item: its display name
  EXPECT_EQ(item->GetName(), "");
}

TEST(Interfaces, xSupportsFindsImplementedInterfacesOnly) {
  Rtl::TOwned person(New<TPerson>());
  TIntf<IXNameable> nameable;
  EXPECT_TRUE(xSupports(person.get(), nameable));
  EXPECT_EQ(dynamic_cast<TPerson*>(nameable.get()), person.get());
  TIntf<IXDataStorable> storable;
  EXPECT_FALSE(xSupports(person.get(), storable));
  EXPECT_FALSE(xSupports(nullptr, nameable));
  Rtl::TOwned gadget(New<TGadget>());
  EXPECT_FALSE(xSupports(gadget.get(), nameable));
}

TEST(ComponentNames, UniqueNameCountsUpFromTheBase) {
  Rtl::TOwned owner(New<Rtl::TComponent>(nullptr));
  for (const char* name : {"Panel", "Panel1"}) New<Rtl::TComponent>(owner.get())->SetName(name);
  auto* fresh = New<Rtl::TComponent>(owner.get());
  QString name;
  MakeUniqueComponentName(fresh, "Panel", name);
  EXPECT_EQ(name, "Panel2");
  MakeUniqueComponentName(fresh, "Label", name);
  EXPECT_EQ(name, "Label");

  auto* orphan = New<Rtl::TComponent>(nullptr);
  MakeUniqueComponentName(orphan, "Panel", name);
  EXPECT_EQ(name, "Panel");
  orphan->Free();
}

TEST(ClassReferences, ObjectsCreatedByClassNameAreComplete) {
  Rtl::RegisterClasses({TGadget::StaticClass(), TNamedItem::StaticClass(), TXComponent::StaticClass()});
  EXPECT_EQ(FindClassSafe("TNoSuchClass"), nullptr);

  Rtl::TOwned<Rtl::TObject> object(CreateObjectOfClass(FindClassSafe("TGadget")));
  auto* gadget = dynamic_cast<TGadget*>(object.get());
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget->Label, "made");
  EXPECT_EQ(gadget->Size, 7);
  EXPECT_EQ(gadget->State(), stAlive);

  Rtl::TOwned<Rtl::TObject> item(CreateObjectOfClass(FindClassSafe("TNamedItem")));
  ASSERT_NE(dynamic_cast<TNamedItem*>(item.get()), nullptr);
  EXPECT_EQ(static_cast<TNamedItem*>(item.get())->Collection(), nullptr);
  EXPECT_TRUE(static_cast<TNamedItem*>(item.get())->StoreData());

  Rtl::TObject* component = CreateObjectOfClass(FindClassSafe("TXComponent"));
  ASSERT_NE(dynamic_cast<TXComponent*>(component), nullptr);
  EXPECT_EQ(static_cast<TXComponent*>(component)->Owner(), nullptr);
  component->Free();

  EXPECT_EQ(CreateObjectOfClass(nullptr), nullptr);
  Rtl::UnRegisterClasses({TGadget::StaticClass(), TNamedItem::StaticClass(), TXComponent::StaticClass()});
}

TEST(Monitor, LockIsReentrantAndExcludesOtherThreads) {
  Rtl::TOwned gadget(New<TGadget>());
  gadget->Lock();
  gadget->Lock();
  gadget->Unlock();  // still held once
  bool held = true;  // written by this thread inside the monitor only
  std::promise<void> trying;
  std::promise<bool> entered;
  std::thread other([&] {
    trying.set_value();
    gadget->Lock();
    entered.set_value(held);
    gadget->Unlock();
  });
  trying.get_future().wait();
  std::future<bool> enteredSeen = entered.get_future();
  // A monitor that let the other thread in now would answer well within this wait.
  EXPECT_EQ(enteredSeen.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  held = false;
  gadget->Unlock();
  EXPECT_FALSE(enteredSeen.get());  // it entered only after the last Unlock
  other.join();
}

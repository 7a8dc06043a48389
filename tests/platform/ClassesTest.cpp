// Persistent classes of the runtime: collections with their change notification, components
// with owners, names and free notification, and the class registry.
#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

class TNote : public TCollectionItem {
  RTL_CLASS(TNote, TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  QString Text;
  QString GetDisplayName() const override { return Text; }
  // Copies another note, except one that says "refuse".
  void Assign(TPersistent* Source) override {
    auto* note = dynamic_cast<TNote*>(Source);
    if (note && note->Text != "refuse") Text = note->Text;
    else inherited::Assign(Source);
  }
};

// Records the collection's notifications as text.
class TNotes : public TCollection {
  RTL_CLASS(TNotes, TCollection)
public:
  TNotes() : TCollection(TNote::StaticClass()) {}
  QStringList Log;
  void Update(TCollectionItem* Item) override { Log << "update " + (Item ? Item->GetDisplayName() : "all"); }
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    static const char* names[] = {"added", "extracting", "deleting"};
    Log << QString::fromLatin1(names[Action]);
  }
  TNote* AddNote(const QString& Text) {
    auto* note = static_cast<TNote*>(Add());
    note->Text = Text;
    return note;
  }
};

QStringList Texts(const TCollection& Notes) {
  QStringList texts;
  for (int i = 0; i < Notes.Count(); ++i) texts << Notes.GetItem(i)->GetDisplayName();
  return texts;
}

// Remembers the components it heard were removed.
class TListener : public TComponent {
  RTL_CLASS(TListener, TComponent)
public:
  using TComponent::TComponent;
  std::vector<TComponent*> Removed;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove) Removed.push_back(AComponent);
    inherited::Notification(AComponent, Operation);
  }
};

QStringList teardown;  // what the classes below heard while they were being freed

// Notes that report their notifications to `teardown`.
class TReportingNotes : public TNotes {
  RTL_CLASS(TReportingNotes, TNotes)
public:
  void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
    teardown << "notify " + Item->GetDisplayName();
  }
};

// A component that reports the class of each component removed from it to `teardown`.
class TReportingOwner : public TComponent {
  RTL_CLASS(TReportingOwner, TComponent)
public:
  using TComponent::TComponent;
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove) teardown << Name() + " heard " + AComponent->ClassName() + " " + AComponent->Name();
    inherited::Notification(AComponent, Operation);
  }
};

}  // namespace

RTL_CLASS_IMPL(TNote)
RTL_CLASS_IMPL(TNotes)
RTL_CLASS_IMPL(TListener)
RTL_CLASS_IMPL(TReportingNotes)
RTL_CLASS_IMPL(TReportingOwner)

TEST(Collections, ItemsJoinMoveAndLeaveWithNotifications) {
  Rtl::TOwned notes(Rtl::New<TNotes>());
  TNote* a = notes->AddNote("a");
  notes->AddNote("b");
  notes->AddNote("c");
  EXPECT_EQ(notes->Log.first(), "added");
  EXPECT_EQ(a->Collection(), notes.get());
  EXPECT_EQ(notes->GetItem(2)->ID(), 2);

  notes->Log.clear();
  a->SetIndex(2);
  EXPECT_EQ(Texts(*notes), QStringList({"b", "c", "a"}));
  EXPECT_EQ(notes->Log, QStringList({"update all"}));

  notes->Log.clear();
  notes->Delete(0);
  EXPECT_EQ(Texts(*notes), QStringList({"c", "a"}));
  EXPECT_EQ(notes->Log, QStringList({"deleting", "extracting", "update all"}));

  notes->Log.clear();
  notes->BeginUpdate();
  notes->AddNote("d");
  notes->Clear();
  notes->EndUpdate();
  EXPECT_EQ(notes->Count(), 0);
  EXPECT_EQ(notes->Log.count("update all"), 1);  // one update at the end of the bracket

  EXPECT_THROW(notes->GetItem(0), EListError);
}

TEST(Collections, AssignCopiesItemsAndDetachedItemsLiveOnTheirOwn) {
  Rtl::TOwned source(Rtl::New<TNotes>()), target(Rtl::New<TNotes>());
  source->AddNote("x");
  source->AddNote("y");
  target->AddNote("old");
  target->Assign(source.get());
  EXPECT_EQ(Texts(*target), QStringList({"x", "y"}));

  source->AddNote("refuse");
  EXPECT_THROW(target->Assign(source.get()), EConvertError);
  EXPECT_EQ(Texts(*target), QStringList({"x", "y"}));  // a failed copy changes nothing
  source->Delete(2);

  TNote* detached = static_cast<TNote*>(source->GetItem(0));
  detached->SetCollection(nullptr);
  EXPECT_EQ(Texts(*source), QStringList({"y"}));
  EXPECT_EQ(detached->Collection(), nullptr);
  detached->SetCollection(target.get());
  EXPECT_EQ(Texts(*target), QStringList({"x", "y", "x"}));

  Rtl::TOwned wrongKind(Rtl::New<TOwnedCollection>(nullptr, TListener::StaticClass()));
  EXPECT_THROW(wrongKind->Add(), EInvalidOperation);
}

TEST(Components, OwnersFreeTheirComponentsAndNamesStayUnique) {
  TOwned<TListener> owner(New<TListener>(nullptr));
  TComponent* first = New<TComponent>(owner.get());
  first->SetName("Panel");
  EXPECT_EQ(owner->FindComponent("PANEL"), first);
  EXPECT_EQ(first->Owner(), owner.get());

  TComponent* second = New<TComponent>(owner.get());
  EXPECT_THROW(second->SetName("panel"), EComponentError);
  EXPECT_THROW(second->SetName("2nd"), EComponentError);
  EXPECT_THROW(second->SetName("has space"), EComponentError);
  second->SetName("Panel_2");
  first->SetName("PANEL");  // a change of case only is no clash with itself
  EXPECT_EQ(owner->ComponentCount(), 2);

  second->Free();
  EXPECT_EQ(owner->ComponentCount(), 1);
  EXPECT_EQ(owner->Removed, std::vector<TComponent*>({second}));
}

TEST(Components, FreeNotificationReachesComponentsOfOtherOwners) {
  TOwned<TListener> listener(New<TListener>(nullptr));
  TComponent* watched = New<TComponent>(nullptr);
  watched->FreeNotification(listener.get());
  EXPECT_TRUE(watched->ComponentState().Contains(csFreeNotification));
  watched->Free();
  EXPECT_EQ(listener->Removed, std::vector<TComponent*>({watched}));

  // The notification is mutual: freeing the listener first tells the watched component,
  // which then holds nothing of it any more.
  TListener* other = New<TListener>(nullptr);
  TListener* shortLived = New<TListener>(nullptr);
  other->FreeNotification(shortLived);
  shortLived->Free();
  EXPECT_EQ(other->Removed, std::vector<TComponent*>({shortLived}));
  other->Free();  // would reach the freed listener if it were still listed (sanitizer builds)
}

TEST(Teardown, DerivedOwnerAndOwnedComponentsAreWholeWhileTheOwnerIsFreed) {
  teardown.clear();
  auto* owner = New<TReportingOwner>(nullptr);
  owner->SetName("Owner");
  New<TReportingOwner>(owner)->SetName("Child");
  New<TComponent>(owner)->SetName("Plain");
  owner->Free();
  // The owner forwards each removal to the components it owns, the removed one included.
  EXPECT_EQ(teardown, QStringList({"Owner heard TComponent Plain", "Child heard TComponent Plain",
                                   "Owner heard TReportingOwner Child", "Child heard TReportingOwner Child"}));

  teardown.clear();
  auto* watcher = New<TReportingOwner>(nullptr);
  watcher->SetName("Watcher");
  auto* watched = New<TReportingOwner>(nullptr);
  watched->SetName("Watched");
  watched->FreeNotification(watcher);
  watched->Free();
  EXPECT_EQ(teardown, QStringList({"Watcher heard TReportingOwner Watched"}));
  watcher->Free();
}

TEST(Teardown, FreeingADerivedCollectionNotifiesAsClearDoes) {
  teardown.clear();
  auto* notes = New<TReportingNotes>();
  notes->AddNote("a");
  notes->AddNote("b");
  teardown.clear();
  notes->Clear();
  const QStringList cleared = teardown;
  EXPECT_EQ(cleared.size(), 2);

  teardown.clear();
  notes->AddNote("a");
  notes->AddNote("b");
  teardown.clear();
  notes->Free();
  EXPECT_EQ(teardown, cleared);
}

TEST(ClassRegistry, FindsRegisteredClassesByNameInAnyCase) {
  RegisterClass(TNote::StaticClass());
  EXPECT_EQ(GetClass("tnote"), TNote::StaticClass());
  EXPECT_EQ(FindClass("TNote"), TNote::StaticClass());
  UnRegisterClass(TNote::StaticClass());
  EXPECT_EQ(GetClass("TNote"), nullptr);
  EXPECT_THROW(FindClass("TNote"), EClassNotFound);
}

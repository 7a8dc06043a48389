// The earlier persistent bases: filed objects and their copies, change brackets, the sorted
// object list, collection items and collections with name and language lookups.
#include "XClasses.h"

#include "Rtl.Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace XClasses;
using Rtl::New;
using Rtl::TObject;

namespace {


template <class T, class... Args>
Rtl::TOwned<T> Make(Args&&... args) {
  return Rtl::TOwned<T>(New<T>(std::forward<Args>(args)...));
}

int keyedAlive = 0;

// A filed object ordered by Key; two of them are the same when their names match.
class TKeyed : public TXFilerableObject {
  RTL_CLASS(TKeyed, TXFilerableObject)
public:
  TKeyed() { ++keyedAlive; }
  void Destroy() override {
    --keyedAlive;
    inherited::Destroy();
  }
  static TKeyed* Of(int Key, const QString& Name = {}) {
    TKeyed* keyed = New<TKeyed>();
    keyed->Key = Key;
    keyed->SetName(Name);
    return keyed;
  }
  bool AssignFrom(Rtl::TPersistent* Source) override {
    if (Refuse) throw Rtl::EConvertError("refused");
    if (auto* keyed = dynamic_cast<TKeyed*>(Source)) Key = keyed->Key;
    return inherited::AssignFrom(Source);
  }
  void SetStoreData(bool Value) override {
    ++StoreDataCalls;
    inherited::SetStoreData(Value);
  }
  int Key = 0;
  bool Refuse = false;
  int StoreDataCalls = 0;
};

int CompareKeys(TObject* Item1, TObject* Item2) {
  return static_cast<TKeyed*>(Item1)->Key - static_cast<TKeyed*>(Item2)->Key;
}

bool SameNames(TObject* Item1, TObject* Item2) {
  return static_cast<TKeyed*>(Item1)->GetName() == static_cast<TKeyed*>(Item2)->GetName();
}

// Counts the change notifications it receives.
class TListener : public TObject {
  RTL_CLASS(TListener, TObject)
public:
  void Heard(TObject* Sender) {
    ++Count;
    LastSender = Sender;
  }
  Rtl::TNotifyEvent Event() { return Rtl::TNotifyEvent(this, &TListener::Heard); }
  int Count = 0;
  TObject* LastSender = nullptr;
};

class TCountedChanges : public TXChangeablePersistent {
  RTL_CLASS(TCountedChanges, TXChangeablePersistent)
public:
  void Changing() override { ++ChangingCalls; }
  void Changed() override { ++ChangedCalls; }
  int ChangingCalls = 0;
  int ChangedCalls = 0;
};

// A change-announcing filed object whose copies can be made to fail.
class TRefusingChangeable : public TXChangeableObject {
  RTL_CLASS(TRefusingChangeable, TXChangeableObject)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override {
    if (Refuse) throw Rtl::EConvertError("refused");
    return inherited::AssignFrom(Source);
  }
  bool Refuse = false;
};

// A source that knows how to assign itself to anything.
class TSelfAssigning : public XCore::Classes::TXPersistent {
  RTL_CLASS(TSelfAssigning, XCore::Classes::TXPersistent)
public:
  void AssignTo(Rtl::TPersistent* Dest) override { AssignedTo = Dest; }
  Rtl::TPersistent* AssignedTo = nullptr;
};

class TRefusingItem : public TXPersistentItem {
  RTL_CLASS(TRefusingItem, TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  bool AssignFrom(Rtl::TPersistent*) override { throw Rtl::EConvertError("refused"); }
};

// A sorted list of keyed objects holding the keys given, named after their keys.
Rtl::TOwned<TXObjectList> SortedList(Rtl::TDuplicates Duplicates, std::initializer_list<int> Keys) {
  auto list = Make<TXObjectList>(true);
  list->SetCompare(CompareKeys);
  list->SetSame(SameNames);
  list->SetDuplicates(Duplicates);
  list->SetSorted(true);
  for (int key : Keys) list->Add(TKeyed::Of(key, QString::number(key)));
  return list;
}

std::vector<int> Keys(const Rtl::TObjectList& List) {
  std::vector<int> keys;
  for (int i = 0; i < List.Count(); ++i) keys.push_back(static_cast<TKeyed*>(List.GetItem(i))->Key);
  return keys;
}

std::vector<QString> Names(const Rtl::TObjectList& List) {
  std::vector<QString> names;
  for (int i = 0; i < List.Count(); ++i) names.push_back(static_cast<TXFilerableObject*>(List.GetItem(i))->GetName());
  return names;
}

TXYCollectionItem* AddFiled(TXCollection& Collection, const QString& Name, uint32_t LgID) {
  auto* item = static_cast<TXYCollectionItem*>(Collection.Add());
  item->SetDisplayName(Name);
  item->SetLgID(LgID);
  return item;
}

}  // namespace

RTL_CLASS_IMPL(TKeyed)
RTL_CLASS_IMPL(TListener, .Method("Heard", &TListener::Heard))
RTL_CLASS_IMPL(TCountedChanges)
RTL_CLASS_IMPL(TRefusingChangeable)
RTL_CLASS_IMPL(TSelfAssigning)
RTL_CLASS_IMPL(TRefusingItem)

// ---- Filed objects -------------------------------------------------------------------

TEST(XClassesFilerableObject, NewObjectsStartCleared) {
  auto filed = Make<TXFilerableObject>();
  EXPECT_EQ(filed->LgID(), 0u);
  EXPECT_EQ(filed->FilerID(), -1);
  EXPECT_TRUE(filed->StoreData());
  EXPECT_EQ(filed->StateBits(), 0u);
  EXPECT_TRUE(filed->IsEmpty());

  auto language = Make<TXLgObject>();
  EXPECT_EQ(language->LgID(), 9u);
  EXPECT_FALSE(language->IsEmpty());
}

TEST(XClassesFilerableObject, IsEmptyAsksNameLanguageAndText) {
  auto filed = Make<TXFilerableObject>();
  filed->SetName("a");
  EXPECT_FALSE(filed->IsEmpty());
  filed->Clear();
  filed->SetText("t");
  EXPECT_FALSE(filed->IsEmpty());
  filed->Clear();
  filed->SetFilerID(4);
  EXPECT_TRUE(filed->IsEmpty());  // the filer id is no content
}

TEST(XClassesFilerableObject, AssignCopiesTheNameAndAssignSafeDoesNot) {
  auto source = Rtl::TOwned<TKeyed>(TKeyed::Of(7, "Source"));
  source->SetLgID(0x0407);
  source->SetText("text");
  source->SetFilerID(3);
  source->SetStoreData(false);

  auto viaAssign = Rtl::TOwned<TKeyed>(TKeyed::Of(0, "Target"));
  auto viaAssignSafe = Rtl::TOwned<TKeyed>(TKeyed::Of(0, "Target"));
  viaAssign->SetStateBits(0b100);
  viaAssignSafe->SetStateBits(0b100);
  viaAssign->Assign(source.get());
  viaAssignSafe->AssignSafe(source.get());

  EXPECT_EQ(viaAssign->GetName(), "Source");
  EXPECT_EQ(viaAssignSafe->GetName(), "Target");
  for (TKeyed* copy : {viaAssign.get(), viaAssignSafe.get()}) {
    EXPECT_EQ(copy->Key, 7);
    EXPECT_EQ(copy->LgID(), 0x0407u);
    EXPECT_EQ(copy->Text(), "text");
    EXPECT_EQ(copy->FilerID(), 3);
    EXPECT_FALSE(copy->StoreData());
    EXPECT_EQ(copy->StoreDataCalls, 1);  // the store flag travels through the setter
    EXPECT_EQ(copy->StateBits(), 1u << 6);  // bit 2 cleared, the modified mark set
  }
}

TEST(XClassesFilerableObject, AssignSafeHandsARefusalToTheSource) {
  auto target = Rtl::TOwned<TKeyed>(TKeyed::Of(1));
  target->Refuse = true;

  auto source = Make<TSelfAssigning>();
  EXPECT_NO_THROW(target->AssignSafe(source.get()));
  EXPECT_EQ(source->AssignedTo, target.get());

  // A source that cannot assign itself either raises the platform's assignment error.
  auto other = Rtl::TOwned<TKeyed>(TKeyed::Of(2));
  EXPECT_THROW(target->AssignSafe(other.get()), Rtl::EConvertError);
  EXPECT_NO_THROW(target->AssignSafe(nullptr));
}

TEST(XClassesFilerableObject, PublishesLgIDAsCardinalWithDefaultZero) {
  const Rtl::TPropInfo* lgID = Rtl::GetPropInfo(TXLgObject::StaticClass(), "LgID");
  ASSERT_NE(lgID, nullptr);
  EXPECT_EQ(lgID->PropType->OrdType, Rtl::otULong);
  EXPECT_EQ(lgID->Default.value_or(-1), 0);
  auto language = Make<TXLgObject>();
  Rtl::SetOrdProp(language.get(), lgID, 0x0409);
  EXPECT_EQ(language->LgID(), 0x0409u);

  std::vector<QString> itemProps;
  for (const Rtl::TPropInfo* prop : Rtl::GetPropInfos(TXYCollectionItem::StaticClass())) itemProps.push_back(prop->Name);
  EXPECT_EQ(itemProps, (std::vector<QString>{"Name", "LgID"}));
}

// ---- Change brackets -----------------------------------------------------------------

TEST(XClassesChangeBracket, OutermostLevelAnnouncesAndExtraLeavesAnnounceAgain) {
  int begun = 0, ended = 0;
  TXChangeBracket bracket;
  bracket.Init([&] { ++begun; }, [&] { ++ended; });
  bracket.Enter();
  bracket.Enter();
  bracket.Leave();
  EXPECT_EQ(std::pair(begun, ended), std::pair(1, 0));
  bracket.Leave();
  EXPECT_EQ(std::pair(begun, ended), std::pair(1, 1));
  bracket.Leave();
  EXPECT_EQ(ended, 2);
}

TEST(XClassesChangeablePersistent, AssignRunsInsideOneChangingChangedPair) {
  auto source = Make<TCountedChanges>();
  auto target = Make<TCountedChanges>();
  target->Assign(source.get());
  EXPECT_EQ(target->ChangingCalls, 1);
  EXPECT_EQ(target->ChangedCalls, 1);
}

TEST(XClassesChangeableObject, OnChangeFiresOncePerOutermostEndUpdate) {
  auto listener = Make<TListener>();
  auto object = Make<TXChangeableObject>();
  object->OnChange = listener->Event();

  object->Changed();
  EXPECT_EQ(listener->Count, 1);
  EXPECT_EQ(listener->LastSender, object.get());

  object->BeginUpdate();
  object->BeginUpdate();
  object->Changed();  // changes inside the bracket stay silent
  object->Assign(Make<TXChangeableObject>().get());
  object->EndUpdate();
  EXPECT_EQ(listener->Count, 1);
  EXPECT_TRUE(object->IsUpdating());
  object->EndUpdate();
  EXPECT_EQ(listener->Count, 2);
  EXPECT_FALSE(object->IsUpdating());

  object->Assign(Make<TXChangeableObject>().get());
  EXPECT_EQ(listener->Count, 3);
  object->AssignSafe(Make<TXChangeableObject>().get());
  EXPECT_EQ(listener->Count, 4);

  object->EndUpdate();  // unmatched: the counter stays idle and announces
  EXPECT_EQ(listener->Count, 5);
  object->BeginUpdate();
  object->EndUpdate();
  EXPECT_EQ(listener->Count, 6);
}

TEST(XClassesChangeableObject, FailedAssignStillClosesItsUpdate) {
  auto listener = Make<TListener>();
  auto object = Make<TRefusingChangeable>();
  object->OnChange = listener->Event();
  object->Refuse = true;
  EXPECT_THROW(object->Assign(Make<TXChangeableObject>().get()), Rtl::EConvertError);
  EXPECT_FALSE(object->IsUpdating());
  EXPECT_EQ(listener->Count, 1);
}

// ---- Object lists --------------------------------------------------------------------

TEST(XClassesObjectList, SortedDuplicateRules) {
  struct Case {
    Rtl::TDuplicates Duplicates;
    bool Raises;
    int Index;
    std::vector<int> KeysAfter;
  };
  const Case cases[] = {
      {Rtl::dupIgnore, false, 1, {1, 3, 5}},
      {Rtl::dupAccept, false, 1, {1, 3, 3, 5}},
      {Rtl::dupError, true, -1, {1, 3, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Duplicates));
    auto list = SortedList(c.Duplicates, {5, 1, 3});
    auto duplicate = Rtl::TOwned<TKeyed>(TKeyed::Of(3, "3"));
    if (c.Raises) {
      try {
        list->Add(duplicate.get());
        FAIL() << "expected Duplicate";
      } catch (const Rtl::EListError& error) {
        EXPECT_EQ(error.Message(), "Duplicate");
      }
    } else {
      EXPECT_EQ(list->Add(duplicate.get()), c.Index);
    }
    EXPECT_EQ(Keys(*list), c.KeysAfter);
    if (list->IndexOf(duplicate.get()) >= 0) duplicate.release();  // the list owns it now
  }
}

TEST(XClassesObjectList, EqualButNotSameIsNoDuplicate) {
  auto list = SortedList(Rtl::dupError, {1, 3, 5});
  EXPECT_EQ(list->Add(TKeyed::Of(3, "other")), 2);
  EXPECT_EQ(list->Add(TKeyed::Of(4, "4")), 3);
  EXPECT_EQ(Keys(*list), (std::vector<int>{1, 3, 3, 4, 5}));
}

TEST(XClassesObjectList, DefaultFunctionsNeverFindDuplicates) {
  auto list = Make<TXObjectList>(true);
  list->SetSorted(true);
  list->SetDuplicates(Rtl::dupError);
  for (int key : {3, 1, 2}) EXPECT_NO_THROW(list->Add(TKeyed::Of(key)));
  EXPECT_EQ(list->Count(), 3);
}

TEST(XClassesObjectList, SwitchingSortedOnSortsAtOnce) {
  auto list = Make<TXObjectList>(true);
  for (int key : {4, 2, 9, 1}) list->Add(TKeyed::Of(key));
  EXPECT_EQ(Keys(*list), (std::vector<int>{4, 2, 9, 1}));
  list->SetCompare(CompareKeys);
  list->SetSorted(true);
  EXPECT_EQ(Keys(*list), (std::vector<int>{1, 2, 4, 9}));
  list->Add(TKeyed::Of(3));
  EXPECT_EQ(Keys(*list), (std::vector<int>{1, 2, 3, 4, 9}));
}

TEST(XClassesObjectList, AddUniqueSkipsTheSameObjectOnly) {
  auto list = Make<TXObjectList>(false);
  auto a = Rtl::TOwned<TKeyed>(TKeyed::Of(1)), b = Rtl::TOwned<TKeyed>(TKeyed::Of(1));
  EXPECT_EQ(list->AddUnique(a.get()), 0);
  EXPECT_EQ(list->AddUnique(a.get()), 0);
  EXPECT_EQ(list->AddUnique(b.get()), 1);
  EXPECT_EQ(list->Count(), 2);
}

TEST(XClassesObjectList, NamesAreFoundInAnyCaseButDeletedExactly) {
  auto list = Make<TXObjectList>(true);
  for (const char* name : {"A", "a", "B", "A"}) list->Add(TKeyed::Of(0, name));
  list->Add(Make<TCountedChanges>().release());  // not a filed object
  EXPECT_EQ(list->IndexOfName("b"), 2);
  EXPECT_EQ(list->IndexOfName("Ä"), -1);
  DeleteObjectsByName(list.get(), "A");
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->IndexOfName("A"), 0);
  EXPECT_EQ(static_cast<TKeyed*>(list->GetItem(0))->GetName(), "a");
}

TEST(XClassesObjectList, InsertOrMoveClampsTheIndex) {
  struct Case {
    int Index;
    bool Listed;
    int Expected;
  };
  const Case cases[] = {{99, false, 3}, {99, true, 2}, {-5, false, 0}, {-5, true, 0}, {1, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Index << (c.Listed ? " listed" : " new"));
    auto list = Make<TXObjectList>(false);
    auto items = std::vector<Rtl::TOwned<TKeyed>>();
    for (int key : {0, 1, 2}) items.emplace_back(TKeyed::Of(key));
    auto extra = Rtl::TOwned<TKeyed>(TKeyed::Of(9));
    for (int i = 0; i < 2; ++i) list->Add(items[size_t(i)].get());
    list->Add(c.Listed ? extra.get() : items[2].get());
    EXPECT_EQ(InsertOrMoveItem(list.get(), c.Index, extra.get()), c.Expected);
    EXPECT_EQ(list->IndexOf(extra.get()), c.Expected);
    EXPECT_EQ(list->Count(), 3 + (c.Listed ? 0 : 1));
  }
}

TEST(XClassesObjectList, AssignListCopiesPersistentItemsAndTheLanguage) {
  auto source = Make<TXObjectList>(true);
  source->Add(TKeyed::Of(1, "one"));
  source->Add(Make<TListener>().release());  // not persistent: skipped
  source->Add(TKeyed::Of(2, "two"));
  source->LgObject()->SetLgID(0x0407);

  auto target = Make<TXObjectList>(true);
  target->Add(TKeyed::Of(8, "old"));
  target->AssignList(source.get());
  EXPECT_EQ(Names(*target), (std::vector<QString>{"one", "two"}));
  EXPECT_EQ(Keys(*target), (std::vector<int>{1, 2}));
  EXPECT_NE(target->GetItem(0), source->GetItem(0));
  EXPECT_EQ(target->LgObject()->LgID(), 0x0407u);

  target->AssignList(target.get());  // assigning a list to itself keeps it
  EXPECT_EQ(Names(*target), (std::vector<QString>{"one", "two"}));
  target->AddCopies(target.get());
  EXPECT_EQ(Names(*target), (std::vector<QString>{"one", "two", "one", "two"}));
}

TEST(XClassesObjectList, CopiesLandAtTheirSortedPlaceAndRefusedOnesAreFreed) {
  auto source = Make<TXObjectList>(true);
  for (int key : {5, 2, 7}) source->Add(TKeyed::Of(key, QString::number(key)));
  auto target = SortedList(Rtl::dupIgnore, {2, 6});
  int aliveBefore = keyedAlive;
  target->AddCopies(source.get());
  EXPECT_EQ(Keys(*target), (std::vector<int>{2, 5, 6, 7}));
  EXPECT_EQ(keyedAlive, aliveBefore + 2);  // the duplicate copy of 2 was not kept

  auto strict = SortedList(Rtl::dupError, {2});
  aliveBefore = keyedAlive;
  EXPECT_THROW(strict->AddCopies(source.get()), Rtl::EListError);
  EXPECT_EQ(Keys(*strict), (std::vector<int>{2, 5}));
  EXPECT_EQ(keyedAlive, aliveBefore + 1);  // the refused copy of 2 was freed
}

TEST(XClassesObjectList, IsEmptyWhenEveryItemIsAnEmptyFiledObject) {
  auto list = Make<TXObjectList>(true);
  EXPECT_TRUE(list->IsEmpty());
  list->Add(New<TXFilerableObject>());
  EXPECT_TRUE(list->IsEmpty());
  list->Add(New<TXLgObject>());
  EXPECT_FALSE(list->IsEmpty());
  list->Delete(1);
  list->Add(New<TCountedChanges>());
  EXPECT_FALSE(list->IsEmpty());
}

TEST(XClassesObjectList, TypedListMakesItemsOfItsClass) {
  auto list = Make<TXTypedObjectList>(true);
  EXPECT_EQ(list->AddNew(), nullptr);
  EXPECT_EQ(Make<TXObjectList>(true)->NewItem(), nullptr);

  list->SetItemClass(TKeyed::StaticClass());
  TObject* item = list->AddNew();
  ASSERT_NE(dynamic_cast<TKeyed*>(item), nullptr);
  EXPECT_EQ(list->IndexOf(item), 0);
  // Through the object list's own hook, as code that knows only an object list makes items.
  TObject* second = static_cast<TXObjectList*>(list.get())->NewItem();
  ASSERT_NE(dynamic_cast<TKeyed*>(second), nullptr);
  EXPECT_EQ(list->IndexOf(second), 1);
  list->Delete(1);

  // A sorted list that ignores duplicates refuses a second blank item.
  list->SetCompare(CompareKeys);
  list->SetSame(SameNames);
  list->SetSorted(true);
  const int aliveBefore = keyedAlive;
  EXPECT_EQ(list->AddNew(), nullptr);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(keyedAlive, aliveBefore);
}

TEST(XClassesObjectList, CompareByTagOrdersComponents) {
  Rtl::TOwned low(Rtl::New<Rtl::TComponent>(nullptr)), high(Rtl::New<Rtl::TComponent>(nullptr));
  low->SetTag(-4);
  high->SetTag(12);
  EXPECT_EQ(CompareByTag(low.get(), high.get()), -1);
  EXPECT_EQ(CompareByTag(high.get(), low.get()), 1);
  EXPECT_EQ(CompareByTag(high.get(), high.get()), 0);
}

// ---- Collection items ----------------------------------------------------------------

TEST(XClassesPersistentItem, AssignCopiesTheDisplayNameThenFallsBackOnRefusal) {
  Rtl::TOwned items(Rtl::New<TXPersistentCollection>(nullptr, TXPersistentItem::StaticClass()));
  auto* source = static_cast<TXPersistentItem*>(items->Add());
  auto* target = static_cast<TXPersistentItem*>(items->Add());
  source->SetDisplayName("Alpha");
  target->Assign(source);
  EXPECT_EQ(target->GetDisplayName(), "Alpha");
  EXPECT_TRUE(target->SameName(source));
  source->SetDisplayName("alpha");
  EXPECT_FALSE(target->SameName(source));
  EXPECT_FALSE(target->SameName(nullptr));

  Rtl::TOwned refusing(Rtl::New<TXPersistentCollection>(nullptr, TRefusingItem::StaticClass()));
  auto* refuser = refusing->Add();
  auto selfAssigning = Make<TSelfAssigning>();
  EXPECT_NO_THROW(refuser->Assign(selfAssigning.get()));
  EXPECT_EQ(selfAssigning->AssignedTo, refuser);
  EXPECT_THROW(refuser->Assign(source), Rtl::EConvertError);
  EXPECT_EQ(refuser->GetDisplayName(), "alpha");  // the name was copied before the refusal
}

TEST(XClassesChangeablePersistentItem, ExtraEndUpdatesAnnounceAgain) {
  Rtl::TOwned items(Rtl::New<TXPersistentCollection>(nullptr, TXChangeablePersistentItem::StaticClass()));
  auto* item = static_cast<TXChangeablePersistentItem*>(items->Add());
  auto listener = Make<TListener>();
  item->OnChange = listener->Event();

  item->BeginUpdate();
  item->BeginUpdate();
  item->EndUpdate();
  EXPECT_EQ(listener->Count, 0);
  item->EndUpdate();
  EXPECT_EQ(listener->Count, 1);
  item->EndUpdate();
  EXPECT_EQ(listener->Count, 2);
  EXPECT_EQ(item->UpdateCount(), 0);
  item->Assign(items->Add());
  EXPECT_EQ(listener->Count, 3);
}

TEST(XClassesYCollectionItem, FiledFieldsClearCopyAndCount) {
  Rtl::TOwned items(Rtl::New<TXCollection>(nullptr, TXYCollectionItem::StaticClass()));
  auto* source = AddFiled(*items, "Data", 0x0409);
  EXPECT_EQ(source->FilerID(), -1);
  EXPECT_TRUE(source->StoreData());
  EXPECT_FALSE(source->IsEmpty());
  source->SetText("*.jpg");
  source->SetFilerID(2);
  source->SetStoreData(false);

  auto* target = AddFiled(*items, "", 0);
  EXPECT_TRUE(target->IsEmpty());
  target->SetStateBits(0b100);
  target->Assign(source);
  EXPECT_EQ(target->GetDisplayName(), "Data");
  EXPECT_EQ(target->LgID(), 0x0409u);
  EXPECT_EQ(target->Text(), "*.jpg");
  EXPECT_EQ(target->FilerID(), 2);
  EXPECT_FALSE(target->StoreData());
  EXPECT_EQ(target->StateBits(), 1u << 6);

  target->Clear();
  EXPECT_TRUE(target->IsEmpty());
  EXPECT_EQ(target->FilerID(), -1);
  EXPECT_TRUE(target->StoreData());
}

// ---- Collections ---------------------------------------------------------------------

TEST(XClassesPersistentCollection, AssignReplacesItemsWithCopies) {
  Rtl::TOwned source(Rtl::New<TXCollection>(nullptr, TXYCollectionItem::StaticClass()));
  AddFiled(*source, "One", 1);
  AddFiled(*source, "Two", 2);
  source->LgObject()->SetLgID(0x0407);

  Rtl::TOwned target(Rtl::New<TXCollection>(nullptr, TXYCollectionItem::StaticClass()));
  AddFiled(*target, "Old", 0);
  target->Assign(source.get());
  ASSERT_EQ(target->Count(), 2);
  EXPECT_EQ(target->GetItem(1)->GetDisplayName(), "Two");
  EXPECT_EQ(static_cast<TXYCollectionItem*>(target->GetItem(1))->LgID(), 2u);
  EXPECT_EQ(target->LgObject()->LgID(), 0x0407u);

  target->Assign(target.get());  // assigning a collection to itself keeps it
  EXPECT_EQ(target->Count(), 2);
  target->AppendFrom(target.get());
  EXPECT_EQ(target->Count(), 4);

  auto notACollection = Make<TXLgObject>();
  EXPECT_THROW(target->Assign(notACollection.get()), Rtl::EConvertError);
}

TEST(XClassesPersistentCollection, FindsItemsByNameInAnyCase) {
  Rtl::TOwned items(Rtl::New<TXPersistentCollection>(nullptr, TXPersistentItem::StaticClass()));
  for (const char* name : {"Äpfel", "Beta", "beta"}) items->Add()->SetDisplayName(name);
  EXPECT_EQ(items->IndexOfName("BETA"), 1);
  EXPECT_EQ(items->FindItem("äPFEL"), items->GetItem(0));
  EXPECT_EQ(items->FindItem("Gamma"), nullptr);
}

TEST(XClassesChangeablePersistentCollection, ItemChangesReachTheCollection) {
  auto listener = Make<TListener>();
  Rtl::TOwned items(Rtl::New<TXChangeablePersistentCollection>(nullptr, TXChangeablePersistentItem::StaticClass()));
  items->OnChange = listener->Event();
  auto* item = static_cast<TXChangeablePersistentItem*>(items->Add());
  EXPECT_EQ(listener->Count, 1);  // the addition

  item->BeginUpdate();
  item->EndUpdate();
  EXPECT_EQ(listener->Count, 2);
  EXPECT_EQ(listener->LastSender, items.get());

  // An item that moves to another collection no longer reports here.
  Rtl::TOwned other(Rtl::New<TXPersistentCollection>(nullptr, TXChangeablePersistentItem::StaticClass()));
  item->SetCollection(other.get());
  const int afterMove = listener->Count;
  item->BeginUpdate();
  item->EndUpdate();
  EXPECT_EQ(listener->Count, afterMove);
}

TEST(XClassesCollection, IsEmptyWhenEveryItemIsAnEmptyFiledItem) {
  Rtl::TOwned items(Rtl::New<TXCollection>(nullptr, TXYCollectionItem::StaticClass()));
  EXPECT_TRUE(items->IsEmpty());
  auto* item = AddFiled(*items, "", 0);
  EXPECT_TRUE(items->IsEmpty());
  item->SetText("x");
  EXPECT_FALSE(items->IsEmpty());

  Rtl::TOwned plain(Rtl::New<TXCollection>(nullptr, TXPersistentItem::StaticClass()));
  plain->Add();
  EXPECT_FALSE(plain->IsEmpty());
}

TEST(XClassesCollection, FindsItemsByLanguageAndName) {
  Rtl::TOwned items(Rtl::New<TXCollection>(nullptr, TXYCollectionItem::StaticClass()));
  AddFiled(*items, "Words", 0x0407);
  AddFiled(*items, "Data", 0x0409);
  AddFiled(*items, "Words", 0x0409);
  EXPECT_EQ(items->IndexOfLgID(0x0409), 1);
  EXPECT_EQ(items->IndexOfLgID(9), -1);
  EXPECT_EQ(items->IndexOfNameAndLgID("Words", 0x0409), 2);
  EXPECT_EQ(items->IndexOfNameAndLgID("words", 0x0409), -1);
}

TEST(XClassesCollection, LanguageFallbackOrder) {
  struct Case {
    const char* What;
    std::vector<uint32_t> Items;
    uint32_t Default;
    uint32_t Asked;
    int Expected;
  };
  const Case cases[] = {
      {"exact", {9, 0x0409}, 9, 0x0409, 1},
      {"primary language", {0x0407, 9, 0}, 0x0407, 0x0809, 1},
      {"default language", {0, 0x0407}, 0x0407, 0x040C, 1},
      {"every language", {0x0410, 0}, 0x0407, 0x040C, 1},
      {"English as the default", {0x0410, 9}, 9, 0x040C, 1},
      {"English as the last resort", {0x0410, 9}, 0x0407, 0x040C, 1},
      {"nothing", {0x0410}, 9, 0x040C, -1},
      {"nothing, English is the default", {0x0410}, 9, 9, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Rtl::TOwned items(Rtl::New<TXCollection>(nullptr, TXYCollectionItem::StaticClass()));
    items->LgObject()->SetLgID(c.Default);
    for (uint32_t lgID : c.Items) AddFiled(*items, "", lgID);
    EXPECT_EQ(items->IndexOfLgIDFallback(c.Asked), c.Expected);
  }
}

TEST(XClassesClassCollection, FindOrAddClassKeepsOneItemPerClass) {
  Rtl::TOwned classes(Rtl::New<TXClassCollection>(nullptr, TXClassItem::StaticClass()));
  TXClassItem* first = classes->FindOrAddClass(TKeyed::StaticClass());
  EXPECT_EQ(first->GetDisplayName(), "TKeyed");
  EXPECT_EQ(first->ClassRef(), TKeyed::StaticClass());
  EXPECT_EQ(classes->FindOrAddClass(TKeyed::StaticClass()), first);
  EXPECT_NE(classes->FindOrAddClass(TXLgObject::StaticClass()), first);
  EXPECT_EQ(classes->Count(), 2);

  Rtl::TOwned copy(Rtl::New<TXClassCollection>(nullptr, TXClassItem::StaticClass()));
  copy->Assign(classes.get());
  EXPECT_EQ(copy->GetItem(1)->ClassRef(), TXLgObject::StaticClass());
}

TEST(XClassesCollection, FirstItemIsAddedWhenMissing) {
  Rtl::TOwned items(Rtl::New<TXPersistentCollection>(nullptr, TXPersistentItem::StaticClass()));
  Rtl::TCollectionItem* first = FirstCollectionItem(items.get());
  EXPECT_EQ(items->Count(), 1);
  EXPECT_EQ(FirstCollectionItem(items.get()), first);
  EXPECT_EQ(items->Count(), 1);
}

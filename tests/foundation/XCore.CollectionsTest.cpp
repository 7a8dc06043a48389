// The library's containers: merging and synchronising collections by name, typed
// collections and their sort, the list helpers, pair lists and the class, object and
// component lists.
#include "XCore.Collections.h"

#include "Rtl.Exceptions.h"
#include "XCore.Classes.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

using namespace XCore::Collections;
using XCore::Classes::TXCollectionItem;

namespace {



// A named item with a value and a serial number of its own; counts the instances alive.
class TTestItem : public TXCollectionItem {
  RTL_CLASS(TTestItem, TXCollectionItem)
public:
  explicit TTestItem(Rtl::TCollection* Collection) : TXCollectionItem(Collection), Serial(++Created) { ++Alive; }
  void Destroy() override {
    --Alive;
    inherited::Destroy();
  }
  bool AssignFrom(Rtl::TPersistent* Source) override {
    TXCollectionItem::AssignFrom(Source);
    if (auto* source = dynamic_cast<TTestItem*>(Source)) Value = source->Value;
    return true;
  }
  int Value = 0;
  const int Serial;
  static inline int Alive = 0;
  static inline int Created = 0;
};

class TSubItem : public TTestItem {
  RTL_CLASS(TSubItem, TTestItem)
public:
  using TTestItem::TTestItem;
};

class TPlainItem : public Rtl::TCollectionItem {
  RTL_CLASS(TPlainItem, Rtl::TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
};

using TTestCollection = TXCollection<TTestItem>;

// Counts its CreateMembers calls and the whole-collection change notifications.
class TCountingCollection : public TTestCollection {
public:
  using TTestCollection::TTestCollection;
  void CreateMembers() override { ++MembersCreated; }
  void Update(Rtl::TCollectionItem* Item) override { Updates += Item ? 0 : 1; }
  int MembersCreated = 0;
  int Updates = 0;
};

// Items written as "name:value name:value ...".
void Fill(TTestCollection& Collection, const QString& Items) {
  for (const QString& entry : Items.split(u' ', Qt::SkipEmptyParts)) {
    TTestItem* item = Collection.Add();
    item->SetDisplayName(entry.section(u':', 0, 0));
    item->Value = entry.section(u':', 1).toInt();
  }
}

Rtl::TOwned<TTestCollection> CollectionOf(const QString& Items) {
  auto collection = Rtl::MakeOwned<TTestCollection>(nullptr);
  Fill(*collection, Items);
  return collection;
}

QString Describe(const TTestCollection& Collection) {
  QStringList entries;
  for (int i = 0; i < Collection.Count(); ++i)
    entries << Collection.GetItem(i)->GetDisplayName() + u':' + QString::number(Collection.GetItem(i)->Value);
  return entries.join(u' ');
}

std::vector<TTestItem*> ItemsOf(const TTestCollection& Collection) {
  std::vector<TTestItem*> items;
  for (int i = 0; i < Collection.Count(); ++i) items.push_back(Collection.GetItem(i));
  return items;
}

std::vector<int> SerialsOf(const TTestCollection& Collection) {
  std::vector<int> serials;
  for (int i = 0; i < Collection.Count(); ++i) serials.push_back(Collection.GetItem(i)->Serial);
  return serials;
}

}  // namespace

RTL_CLASS_IMPL(TTestItem)
RTL_CLASS_IMPL(TSubItem)
RTL_CLASS_IMPL(TPlainItem)

// ---- Merging -------------------------------------------------------------------------

TEST(CollectionMerge, EachModeByName) {
  struct Case {
    int Mode;
    const char* Target;
    const char* Source;
    const char* Expected;
  };
  const Case cases[] = {
      {0, "a:1", "A:2 B:3 B:4", "a:1 B:3"},
      {1, "a:1", "A:2 B:3 B:4", "a:1 A:2 B:3 B:4"},
      {9, "a:1", "A:2", "a:1 A:2"},
      {2, "x:1", "A:2 B:3", "x:1 A:2 B:3"},
      {3, "a:1 c:9", "A:2 B:3", "A:2 c:9 B:3"},
      {3, "", "B:3 b:4", "b:4"},
      {4, "a:1 c:9", "A:2 B:3", "A:2 c:9"},
      {4, "a:1", "B:3", "a:1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.Mode << ", source " << c.Source);
    auto target = CollectionOf(c.Target);
    auto source = CollectionOf(c.Source);
    target->MergeFrom(source.get(), c.Mode);
    EXPECT_EQ(Describe(*target), c.Expected);
    EXPECT_EQ(Describe(*source), c.Source);
  }
}

TEST(CollectionMerge, DuplicateModeRaisesNamingTheItemAndKeepsWhatWasMerged) {
  const std::pair<const char*, const char*> cases[] = {{"A", "Duplicate: A"}, {"50%1", "Duplicate: 50%1"}};
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(name);
    auto target = CollectionOf(QStringLiteral("x:1 %1:1").arg(QString::fromLatin1(name)));
    auto source = CollectionOf(QStringLiteral("B:2 %1:3 C:4").arg(QString::fromLatin1(name)));
    try {
      target->MergeFrom(source.get(), 2);
      ADD_FAILURE() << "no duplicate error";
    } catch (const Rtl::EListError& e) {
      EXPECT_EQ(e.Message(), message);
    }
    EXPECT_EQ(Describe(*target), QStringLiteral("x:1 %1:1 B:2").arg(name));
  }
}

TEST(CollectionMerge, AppendFromCopiesEveryItemInOrder) {
  auto target = CollectionOf("a:1");
  auto source = CollectionOf("b:2 a:3");
  target->AppendFrom(source.get());
  EXPECT_EQ(Describe(*target), "a:1 b:2 a:3");
  EXPECT_NE(target->GetItem(1), source->GetItem(0));

  target->AppendFrom(target.get());
  EXPECT_EQ(Describe(*target), "a:1 b:2 a:3 a:1 b:2 a:3");
}

// ---- Names ---------------------------------------------------------------------------

TEST(CollectionNames, LookupIgnoresTheCaseOfAsciiLettersOnly) {
  auto collection = CollectionOf(QStringLiteral("ITEM:1 :2 \u00C9t\u00C9:3"));
  EXPECT_EQ(collection->IndexOfName("item"), 0);
  EXPECT_EQ(collection->IndexOfName(""), 1);
  EXPECT_EQ(collection->IndexOfName(QStringLiteral("\u00C9T\u00C9")), 2);
  EXPECT_EQ(collection->IndexOfName(QStringLiteral("\u00E9t\u00E9")), -1);
  EXPECT_EQ(collection->IndexOfName("ITEMS"), -1);
  EXPECT_EQ(collection->FindItem("Item")->Value, 1);
  EXPECT_EQ(collection->FindItem("none"), nullptr);

  collection->DeleteByName("iTeM");
  collection->DeleteByName("none");
  EXPECT_EQ(collection->Count(), 2);
  EXPECT_EQ(collection->IndexOfName("item"), -1);
}

// ---- Synchronising -------------------------------------------------------------------

TEST(CollectionSync, ReusesItemsOfTheSameNameInTheSourcesOrder) {
  struct Case {
    const char* Target;
    const char* Source;
    std::vector<int> Reused;  // target index of each result item, -1 for a new one
  };
  const Case cases[] = {
      {"a:1 B:2 C:3", "C:30 B:20 D:40", {2, 1, -1}},
      {"A:10 B:20 C:30", "C:3 B:2 A:1", {2, 1, 0}},
      {"ITEM:1", "item:2", {-1}},
      {"A:1 B:2", "", {}},
      {"A:1 A:2", "A:5", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Target << " <- " << c.Source);
    TTestItem::Alive = 0;
    auto target = CollectionOf(c.Target);
    auto source = CollectionOf(c.Source);
    std::vector<int> before = SerialsOf(*target);

    target->SyncWith(source.get());

    EXPECT_EQ(Describe(*target), c.Source);
    std::vector<int> after = SerialsOf(*target);
    ASSERT_EQ(after.size(), c.Reused.size());
    for (size_t i = 0; i < after.size(); ++i) {
      if (c.Reused[i] >= 0) EXPECT_EQ(after[i], before[size_t(c.Reused[i])]) << "item " << i;
      else EXPECT_EQ(std::find(before.begin(), before.end(), after[i]), before.end()) << "item " << i;
    }
    EXPECT_EQ(TTestItem::Alive, 2 * source->Count());
  }
}

TEST(CollectionSync, WithItselfOrNothingToSyncWith) {
  auto collection = CollectionOf("A:1 b:2");
  collection->SyncWith(collection.get());
  EXPECT_EQ(Describe(*collection), "A:1 b:2");
  collection->SyncWith(nullptr);
  EXPECT_EQ(collection->Count(), 0);
}

// ---- Typed collections ---------------------------------------------------------------

TEST(TypedCollection, ItemClassIsTOrTheDescendantGiven) {
  const std::pair<Rtl::TClass, Rtl::TClass> cases[] = {
      {TSubItem::StaticClass(), TSubItem::StaticClass()},
      {TPlainItem::StaticClass(), TTestItem::StaticClass()},
      {nullptr, TTestItem::StaticClass()},
  };
  for (const auto& [given, expected] : cases) {
    auto collection = Rtl::MakeOwned<TTestCollection>(nullptr, given);
    EXPECT_EQ(collection->ItemClass(), expected);
    EXPECT_EQ(collection->Add()->ClassType(), expected);
  }
  auto owner = Rtl::MakeOwned<Rtl::TComponent>(nullptr);
  auto owned = Rtl::MakeOwned<TCountingCollection>(owner.get());
  EXPECT_EQ(owned->ItemClass(), TTestItem::StaticClass());
  EXPECT_EQ(owned->GetOwner(), owner.get());
  EXPECT_EQ(owned->MembersCreated, 1);
}

TEST(TypedCollection, SortOrdersByDisplayNameIgnoringCaseAndMovesItemsWithSetIndex) {
  const char* names[] = {"delta", "Alpha", "echo",   "Charlie", "bravo", "Foxtrot", "golf", "Hotel",
                         "india", "Juliet", "kilo", "Lima",    "mike",  "November", "oscar", "Papa"};
  auto collection = Rtl::MakeOwned<TCountingCollection>(nullptr);
  for (int i = 0; i < 16; ++i) collection->Add()->SetDisplayName(names[(i * 7) % 16]);
  std::vector<TTestItem*> items = ItemsOf(*collection);

  collection->Updates = 0;
  collection->Sort();
  EXPECT_GT(collection->Updates, 0);

  std::vector<TTestItem*> sorted = ItemsOf(*collection);
  std::sort(items.begin(), items.end(), [](TTestItem* a, TTestItem* b) { return Rtl::CompareText(a->GetDisplayName(), b->GetDisplayName()) < 0; });
  EXPECT_EQ(sorted, items);

  collection->Updates = 0;
  collection->Sort();
  EXPECT_EQ(collection->Updates, 0);
  EXPECT_EQ(ItemsOf(*collection), items);
}

TEST(TypedCollection, AddItemsSortsOnlyASortedCollection) {
  for (bool sorted : {false, true}) {
    auto target = CollectionOf("c:1");
    target->SetSorted(sorted);
    auto source = CollectionOf("B:2 a:3");
    target->AddItems(source.get());
    EXPECT_EQ(Describe(*target), sorted ? "a:3 B:2 c:1" : "c:1 B:2 a:3");
  }
}

TEST(TypedCollection, StoreDataReachesLibraryItemsOnly) {
  auto collection = CollectionOf("a:1 b:2");
  collection->SetStoreData(false);
  for (TTestItem* item : ItemsOf(*collection)) EXPECT_FALSE(item->StoreData());
  collection->SetStoreData(true);
  for (TTestItem* item : ItemsOf(*collection)) EXPECT_TRUE(item->StoreData());

  auto plain = Rtl::MakeOwned<TXCustomCollection>(nullptr, TPlainItem::StaticClass());
  plain->Add();
  plain->SetStoreData(false);
  EXPECT_EQ(plain->Count(), 1);
}

// ---- Generic lists -------------------------------------------------------------------

TEST(XList, DeleteFromToDeletesAClosedRangeOrNothing) {
  struct Case {
    int From, To;
    std::vector<int> Expected;
    bool Raises;
  };
  const int max = std::numeric_limits<int>::max();
  const Case cases[] = {
      {1, 2, {0, 3, 4, 5}, false},       {4, 5, {0, 1, 2, 3}, false},
      {3, 3, {0, 1, 2, 4, 5}, false},    {2, 1, {0, 1, 2, 3, 4, 5}, false},
      {-1, 2, {0, 1, 2, 3, 4, 5}, false}, {1, -1, {0, 1, 2, 3, 4, 5}, false},
      {6, 6, {0, 1, 2, 3, 4, 5}, false}, {4, 6, {0, 1, 2, 3, 4, 5}, true},
      {0, max, {0, 1, 2, 3, 4, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << ".." << c.To);
    TXList<int> list;
    for (int v = 0; v < 6; ++v) list.Add(v);
    if (c.Raises) EXPECT_THROW(list.DeleteFromTo(c.From, c.To), Rtl::EArgumentOutOfRangeException);
    else list.DeleteFromTo(c.From, c.To);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), c.Expected);
  }
}

TEST(XList, AddUniqueAndInPlaceAccess) {
  TXList<QString> list;
  list.AddUnique("a");
  list.AddUnique("b");
  list.AddUnique("a");
  EXPECT_EQ(list.Count(), 2);
  *list.GetPItem(1) = "c";
  EXPECT_EQ(list.GetItem(1), "c");
}

namespace {
struct TListener {
  void Heard() { ++Calls; }
  int Calls = 0;
};
void Procedure() {}
}  // namespace

TEST(AnyProcedureList, AddsAndRemovesCallbacksByCodeAndObject) {
  TListener first, second;
  TXAnyProcedureList list;
  auto onFirst = TXAnyProcedure::Create<&TListener::Heard>(&first);
  list.AddUnique(onFirst);
  list.AddUnique(TXAnyProcedure::Create<&TListener::Heard>(&first));
  list.AddUnique(TXAnyProcedure::Create<&TListener::Heard>(&second));
  list.AddUnique(TXAnyProcedure::Create(&Procedure));
  EXPECT_EQ(list.Count(), 3);

  EXPECT_EQ(list.Remove(onFirst), 0);
  for (const TXAnyProcedure& callback : list) callback.Invoke();
  EXPECT_EQ(first.Calls, 0);
  EXPECT_EQ(second.Calls, 1);
}

TEST(Pairs, ValuesByKeyWithTheKeyComparer) {
  TXPairs<uint32_t, QString> words;
  words.Add({1, "one"});
  words.Add({2, "two"});
  words.Add({1, "uno"});
  EXPECT_EQ(words.GetValue(1), "one");
  EXPECT_EQ(words.GetValue(3), QString());
  EXPECT_TRUE(words.GetValue(3).isEmpty());
  EXPECT_EQ(words.IndexOfKey(2), 1);
  EXPECT_EQ(words.IndexOfKey(3), -1);
  EXPECT_EQ(words.IndexOf({1, "uno"}), 2);

  words.SetValue(2, "deux");
  words.SetValue(4, "four");
  EXPECT_EQ(words.GetValue(2), "deux");
  EXPECT_EQ(words.IndexOfKey(4), 3);

  TXPairs<QString, int> caseless(
      Rtl::TComparer<QString>::Construct([](const QString& a, const QString& b) { return Rtl::CompareText(a, b); }));
  caseless.Add({"Width", 10});
  EXPECT_EQ(caseless.GetValue("WIDTH"), 10);
  EXPECT_EQ(caseless.GetValue("Height"), 0);
}

TEST(DoublePairs, FindsTheFirstRecordOfAKeyAndComparesAllParts) {
  TXDoublePairs<int, QString, double> records;
  records.Add({7, "a", 1.5});
  records.Add({3, "b", 2.5});
  records.Add({7, "c", 3.5});
  EXPECT_EQ(records.IndexOfKey(7), 0);
  EXPECT_EQ(records.IndexOfKey(5), -1);
  EXPECT_EQ(records.IndexOf({7, "c", 3.5}), 2);
  EXPECT_EQ(records.IndexOf({7, "c", 0.5}), -1);
  records.Sort();
  EXPECT_EQ(records.First().Value1, "b");
  EXPECT_EQ(records.Last().Value1, "c");
}

// ---- Class, object and component lists -----------------------------------------------

TEST(XClassList, AddsAndAssignsOnlyFromClassLists) {
  auto source = Rtl::MakeOwned<Rtl::TClassList>();
  source->Add(TTestItem::StaticClass());
  source->Add(TSubItem::StaticClass());
  auto list = Rtl::MakeOwned<TXClassList>();
  list->Add(TPlainItem::StaticClass());

  list->AddList(source.get());
  EXPECT_EQ(list->Count(), 3);
  EXPECT_EQ(list->Last(), TSubItem::StaticClass());
  list->AssignList(source.get());
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->First(), TTestItem::StaticClass());

  auto notAClassList = Rtl::MakeOwned<Rtl::TObjectList>();
  list->AddList(notAClassList.get());
  list->AssignList(notAClassList.get());
  list->AssignList(list.get());
  EXPECT_EQ(list->Count(), 2);
  list->AddList(list.get());
  EXPECT_EQ(list->Count(), 4);
}

namespace {
class TNumber : public Rtl::TObject {
public:
  explicit TNumber(int Value) : Value(Value) {}
  int Value;
};
int ByNumber(Rtl::TObject* Left, Rtl::TObject* Right) {
  return static_cast<TNumber*>(Left)->Value - static_cast<TNumber*>(Right)->Value;
}
}  // namespace

TEST(XObjectList, SortsOnlyWithACompareFunctionAndGivesTypedItems) {
  auto list = Rtl::MakeOwned<TXObjectList<TNumber>>();
  for (int v : {3, 1, 2}) list->Add(Rtl::New<TNumber>(v));
  auto values = [&] {
    std::vector<int> result;
    for (int i = 0; i < list->Count(); ++i) result.push_back(list->GetItem(i)->Value);
    return result;
  };
  list->Sort();
  EXPECT_EQ(values(), (std::vector<int>{3, 1, 2}));
  list->SetCompare(ByNumber);
  list->Sort();
  EXPECT_EQ(values(), (std::vector<int>{1, 2, 3}));
  list->SetItem(0, Rtl::New<TNumber>(9));
  EXPECT_EQ(values(), (std::vector<int>{9, 2, 3}));
}

TEST(XComponentList, FindsComponentsByExactNameAndDropsFreedOnes) {
  auto owner = Rtl::MakeOwned<Rtl::TComponent>(nullptr);
  auto* panel = Rtl::New<Rtl::TComponent>(owner.get());
  auto* button = Rtl::New<Rtl::TComponent>(owner.get());
  panel->SetName("Panel");
  button->SetName("Button");
  auto list = Rtl::MakeOwned<TXComponentList<>>();

  EXPECT_EQ(list->AddUnique(panel), 0);
  EXPECT_EQ(list->AddUnique(button), 1);
  EXPECT_EQ(list->AddUnique(panel), 0);
  EXPECT_EQ(list->IndexOfName("Button"), 1);
  EXPECT_EQ(list->IndexOfName("button"), -1);
  EXPECT_EQ(list->FindByName("Panel"), panel);
  EXPECT_EQ(list->FindByName("panel"), nullptr);

  panel->Free();
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->IndexOfName("Panel"), -1);
  EXPECT_EQ(list->GetItem(0), button);
}

TEST(ObjectList, IndexOfNameFindsNamedPersistentsIgnoringCase) {
  Rtl::TOwned<TXCustomObjectList> list(Rtl::New<TXCustomObjectList>(true));
  list->Add(Rtl::New<Rtl::TObject>());
  for (const char* name : {"Photos", "Ärger", "photos"}) {
    auto* item = Rtl::New<XCore::Classes::TXNamedPersistent>();
    item->SetName(name);
    list->Add(item);
  }
  EXPECT_EQ(list->IndexOfName("PHOTOS"), 1);
  EXPECT_EQ(list->IndexOfName("ärger"), 2);
  EXPECT_EQ(list->IndexOfName("Videos"), -1);
}

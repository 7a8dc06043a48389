// The runtime's lists: comparers, the generic list and queue, and the pointer lists with
// their ownership and notification rules.
#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"
#include "Rtl.Lists.h"

#include <gtest/gtest.h>

using namespace Rtl;

namespace {

struct TEqualOnly {
  int Value = 0;
  bool operator==(const TEqualOnly&) const = default;
};

// Counts the instances alive, so that tests see which objects a list freed.
class TTracked : public TObject {
public:
  explicit TTracked(int Value = 0) : Value(Value) { ++Alive; }
  ~TTracked() override { --Alive; }
  int Value;
  static inline int Alive = 0;
};

int ByValue(TObject* Left, TObject* Right) {
  return static_cast<TTracked*>(Left)->Value - static_cast<TTracked*>(Right)->Value;
}

// Records what the list announces.
class TRecordingList : public TObjectList {
public:
  using TObjectList::TObjectList;
  std::vector<std::pair<TObject*, TListNotification>> Heard;

protected:
  void Notify(TObject* Item, TListNotification Action) override {
    Heard.emplace_back(Item, Action);
    TObjectList::Notify(Item, Action);
  }
};

class TTrackedComponent : public TComponent {
public:
  explicit TTrackedComponent(TComponent* AOwner) : TComponent(AOwner) { ++Alive; }
  ~TTrackedComponent() override { --Alive; }
  static inline int Alive = 0;
};

std::vector<int> Values(const TList<int>& List) { return {List.begin(), List.end()}; }

}  // namespace

TEST(Comparers, DefaultOrdersByTheTypesOwnOperatorsAndConstructWrapsAFunction) {
  auto ints = TComparer<int>::Default();
  EXPECT_EQ(ints->Compare(1, 2), -1);
  EXPECT_EQ(ints->Compare(2, 2), 0);
  EXPECT_EQ(ints->Compare(3, 2), 1);

  auto texts = TComparer<QString>::Default();
  EXPECT_LT(texts->Compare("Apple", "apple"), 0);
  EXPECT_GT(texts->Compare("b", "a"), 0);
  EXPECT_EQ(texts->Compare("a", "a"), 0);

  auto equalOnly = TComparer<TEqualOnly>::Default();
  EXPECT_EQ(equalOnly->Compare({4}, {4}), 0);
  EXPECT_EQ(equalOnly->Compare({4}, {5}), 1);
  EXPECT_EQ(equalOnly->Compare({5}, {4}), 1);

  auto byLength = TComparer<QString>::Construct([](const QString& a, const QString& b) { return int(a.size() - b.size()); });
  EXPECT_EQ(byLength->Compare("abc", "xyz"), 0);
  EXPECT_LT(byLength->Compare("ab", "xyz"), 0);
}

TEST(GenericList, EditsKeepOrderAndSearchWithTheListsComparer) {
  TList<int> list;
  for (int v : {5, 3, 8}) list.Add(v);
  list.Insert(0, 1);
  list.Insert(list.Count(), 9);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 5, 3, 8, 9}));

  list.Exchange(1, 3);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 8, 3, 5, 9}));
  list.Move(4, 0);
  EXPECT_EQ(Values(list), (std::vector<int>{9, 1, 8, 3, 5}));
  list.Sort();
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 5, 8, 9}));
  EXPECT_EQ(list.First(), 1);
  EXPECT_EQ(list.Last(), 9);

  EXPECT_EQ(list.Remove(5), 2);
  EXPECT_EQ(list.Remove(5), -1);
  EXPECT_EQ(list.Extract(8), 8);
  EXPECT_EQ(list.Extract(42), 0);
  list.DeleteRange(0, 2);
  EXPECT_EQ(Values(list), (std::vector<int>{9}));
  list.SetItem(0, 7);
  EXPECT_EQ(list.GetItem(0), 7);

  TList<QString> names(TComparer<QString>::Construct(
      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }));
  names.Add("Alpha");
  names.Add("Beta");
  EXPECT_EQ(names.IndexOf("BETA"), 1);
  EXPECT_TRUE(names.Contains("alpha"));
  EXPECT_FALSE(names.Contains("Gamma"));
}

TEST(GenericList, CapacityGrowsOnRequestAndNeverBelowTheCount) {
  TList<int> list;
  list.SetCapacity(100);
  EXPECT_GE(list.Capacity(), 100);
  for (int v : {1, 2, 3}) list.Add(v);
  list.SetCapacity(3);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
  EXPECT_THROW(list.SetCapacity(2), EArgumentOutOfRangeException);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

TEST(GenericList, BadIndexesRaiseAndLeaveTheListAlone) {
  TList<int> list;
  for (int v : {10, 20, 30}) list.Add(v);
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"GetItem(-1)", [&] { list.GetItem(-1); }},
      {"GetItem(Count)", [&] { list.GetItem(3); }},
      {"SetItem(Count)", [&] { list.SetItem(3, 0); }},
      {"Insert(Count + 1)", [&] { list.Insert(4, 0); }},
      {"Delete(Count)", [&] { list.Delete(3); }},
      {"DeleteRange past the end", [&] { list.DeleteRange(2, 2); }},
      {"DeleteRange negative count", [&] { list.DeleteRange(0, -1); }},
      {"Exchange", [&] { list.Exchange(0, 3); }},
      {"Move to the end", [&] { list.Move(0, 3); }},
      {"Move from outside", [&] { list.Move(-1, 0); }},
  };
  for (const auto& [name, action] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(action(), EArgumentOutOfRangeException);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 20, 30}));
  }
  TList<int> empty;
  EXPECT_THROW(empty.First(), EArgumentOutOfRangeException);
  EXPECT_THROW(empty.Last(), EArgumentOutOfRangeException);
}

TEST(GenericQueue, FirstInFirstOutAndEmptyQueueRaises) {
  TQueue<QString> queue;
  queue.Enqueue("a");
  queue.Enqueue("b");
  EXPECT_EQ(queue.Peek(), "a");
  EXPECT_EQ(queue.Dequeue(), "a");
  queue.Enqueue("c");
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_EQ(queue.Dequeue(), "b");
  EXPECT_EQ(queue.Dequeue(), "c");
  EXPECT_THROW(queue.Dequeue(), EListError);
  EXPECT_THROW(queue.Peek(), EListError);
  queue.Enqueue("d");
  queue.Clear();
  EXPECT_EQ(queue.Count(), 0);
}

TEST(ObjectList, OwningListFreesDeletedReplacedAndRemainingObjectsButNotExtractedOnes) {
  TTracked::Alive = 0;
  auto* list = New<TRecordingList>();
  auto* a = New<TTracked>(1);
  auto* b = New<TTracked>(2);
  auto* c = New<TTracked>(3);
  auto* d = New<TTracked>(4);
  list->Add(a);
  list->Add(b);
  list->Insert(0, c);
  EXPECT_EQ(list->IndexOf(b), 2);

  list->Delete(0);  // c
  EXPECT_EQ(TTracked::Alive, 3);
  EXPECT_EQ(list->Extract(a), a);
  EXPECT_EQ(list->Extract(a), nullptr);
  EXPECT_EQ(TTracked::Alive, 3);
  list->SetItem(0, d);  // replaces b
  EXPECT_EQ(TTracked::Alive, 2);
  EXPECT_EQ(list->GetItem(0), d);

  using H = std::pair<TObject*, TListNotification>;
  EXPECT_EQ(list->Heard, (std::vector<H>{{a, lnAdded}, {b, lnAdded}, {c, lnAdded}, {c, lnDeleted},
                                         {a, lnExtracted}, {b, lnDeleted}, {d, lnAdded}}));
  list->Free();
  EXPECT_EQ(TTracked::Alive, 1);  // a was extracted and is ours
  a->Free();
}

TEST(ObjectList, NonOwningListFreesNothingAndRemoveAnswersTheIndex) {
  TTracked::Alive = 0;
  auto* a = New<TTracked>(1);
  auto* b = New<TTracked>(2);
  auto* list = New<TObjectList>(false);
  list->Add(a);
  list->Add(b);
  EXPECT_EQ(list->Remove(b), 1);
  EXPECT_EQ(list->Remove(b), -1);
  list->Clear();
  list->Add(a);
  list->Free();
  EXPECT_EQ(TTracked::Alive, 2);
  a->Free();
  b->Free();
}

TEST(ObjectList, SortsExchangesAndMovesWithRangeChecks) {
  auto* list = New<TObjectList>();
  for (int v : {3, 1, 2}) list->Add(New<TTracked>(v));
  auto values = [&] {
    std::vector<int> result;
    for (int i = 0; i < list->Count(); ++i) result.push_back(static_cast<TTracked*>(list->GetItem(i))->Value);
    return result;
  };
  list->Sort(ByValue);
  EXPECT_EQ(values(), (std::vector<int>{1, 2, 3}));
  list->Exchange(0, 2);
  EXPECT_EQ(values(), (std::vector<int>{3, 2, 1}));
  list->Move(0, 2);
  EXPECT_EQ(values(), (std::vector<int>{2, 1, 3}));
  EXPECT_THROW(list->GetItem(3), EListError);
  EXPECT_THROW(list->Move(0, 3), EListError);
  EXPECT_THROW(list->Insert(4, nullptr), EListError);
  EXPECT_EQ(values(), (std::vector<int>{2, 1, 3}));
  list->Free();
}

TEST(ClassList, HoldsClassReferences) {
  auto* list = New<TClassList>();
  list->Add(TComponent::StaticClass());
  list->Add(TPersistent::StaticClass());
  EXPECT_EQ(list->IndexOf(TPersistent::StaticClass()), 1);
  EXPECT_EQ(list->Extract(TComponent::StaticClass()), TComponent::StaticClass());
  EXPECT_EQ(list->First(), TPersistent::StaticClass());
  EXPECT_EQ(list->ClassName(), "TClassList");
  list->Free();
}

TEST(ComponentList, DropsAComponentWhenItIsFreed) {
  auto* owner = New<TComponent>(nullptr);
  auto* a = New<TComponent>(owner);
  auto* b = New<TComponent>(owner);
  auto* list = New<TComponentList>();
  EXPECT_FALSE(list->OwnsObjects());
  EXPECT_TRUE(list->InheritsFrom(TObjectList::StaticClass()));
  list->Add(a);
  list->Add(b);
  list->Add(a);

  a->Free();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0), b);

  EXPECT_EQ(list->Extract(b), b);
  b->Free();  // no longer watched: nothing happens to the list
  EXPECT_EQ(list->Count(), 0);

  auto* c = New<TComponent>(owner);
  list->Add(c);
  list->Free();
  c->Free();  // the list is gone and must not hear of it
  owner->Free();
}

TEST(ComponentList, AComponentListedTwiceIsWatchedUntilItsLastListingGoes) {
  auto* a = New<TComponent>(nullptr);
  auto* list = New<TComponentList>();
  list->Add(a);
  list->Add(a);
  list->Delete(0);
  a->Free();
  EXPECT_EQ(list->Count(), 0) << "the second listing was dropped when the component went";

  auto* b = New<TComponent>(nullptr);
  list->Add(b);
  list->Add(b);
  list->Extract(b);
  list->Extract(b);
  b->Free();  // no longer listed: the list must not hear of it
  EXPECT_EQ(list->Count(), 0);
  list->Free();
}

TEST(ComponentList, OwningListFreesItsComponentsButNotExtractedOnes) {
  TTrackedComponent::Alive = 0;
  auto* list = New<TComponentList>(true);
  auto* kept = New<TTrackedComponent>(nullptr);
  list->Add(New<TTrackedComponent>(nullptr));
  list->Add(kept);
  list->Add(New<TTrackedComponent>(nullptr));
  list->Delete(0);
  EXPECT_EQ(TTrackedComponent::Alive, 2);
  list->Extract(kept);
  list->Free();
  EXPECT_EQ(TTrackedComponent::Alive, 1);
  kept->Free();
}

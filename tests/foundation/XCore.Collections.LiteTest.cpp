// The light lists: capacity rules, zero-filled free slots, range errors and pair order.
#include "XCore.Collections.Lite.h"

#include "Rtl.Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

using namespace XCore::Collections::Lite;
using XCore::Types::TXPair;

namespace {



std::vector<int> Slots(TXLiteList<int>& List) {
  std::vector<int> result;
  for (int i = 0; i < List.Capacity(); ++i) result.push_back(*List.GetPItem(i));
  return result;
}

Rtl::TOwned<TXLiteList<int>> ListOf(std::initializer_list<int> Values) {
  auto list = Rtl::MakeOwned<TXLiteList<int>>();
  for (int v : Values) list->Add(v);
  return list;
}

}  // namespace

TEST(LiteList, CapacityDoublesFromOneAndFollowsSetCountAndClear) {
  auto list = Rtl::MakeOwned<TXLiteList<int>>();
  std::vector<int> capacities;
  for (int v = 1; v <= 5; ++v) {
    EXPECT_EQ(list->Add(v * 10), v - 1);
    capacities.push_back(list->Capacity());
  }
  EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8}));
  EXPECT_EQ(Slots(*list), (std::vector<int>{10, 20, 30, 40, 50, 0, 0, 0}));

  list->SetCount(2);
  EXPECT_EQ(list->Capacity(), 8);
  EXPECT_EQ(Slots(*list), (std::vector<int>{10, 20, 0, 0, 0, 0, 0, 0}));

  list->SetCount(11);
  EXPECT_EQ(list->Capacity(), 11);
  EXPECT_EQ(list->GetItem(10), 0);

  list->SetCapacity(1);
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->GetItem(0), 10);

  list->Clear();
  EXPECT_EQ(list->Count(), 0);
  EXPECT_EQ(list->Capacity(), 0);
}

TEST(LiteList, DeleteMovesTheTailDownAndZeroesTheFreedSlots) {
  auto list = ListOf({1, 2, 3, 4, 5, 6});
  list->Delete(1);
  EXPECT_EQ(Slots(*list), (std::vector<int>{1, 3, 4, 5, 6, 0, 0, 0}));
  list->Delete(4);  // the last item
  EXPECT_EQ(Slots(*list), (std::vector<int>{1, 3, 4, 5, 0, 0, 0, 0}));
  list->DeleteRange(1, 2);
  EXPECT_EQ(Slots(*list), (std::vector<int>{1, 5, 0, 0, 0, 0, 0, 0}));
  list->DeleteRange(0, 0);
  EXPECT_EQ(list->Count(), 2);
  list->DeleteRange(0, 2);
  EXPECT_EQ(list->Count(), 0);
}

TEST(LiteList, ReleasesTheRecordsItNoLongerHolds) {
  auto list = Rtl::MakeOwned<TXLiteList<std::shared_ptr<int>>>();
  std::vector<std::shared_ptr<int>> records;
  for (int v = 0; v < 6; ++v) {
    records.push_back(std::make_shared<int>(v));
    list->Add(records.back());
  }
  auto referencesOf = [&](int i) { return records[size_t(i)].use_count() - 1; };

  list->Delete(0);
  EXPECT_EQ(referencesOf(0), 0);
  list->DeleteRange(0, 2);
  EXPECT_EQ(referencesOf(1), 0);
  EXPECT_EQ(referencesOf(2), 0);
  list->SetCount(2);
  EXPECT_EQ(referencesOf(3), 1);
  EXPECT_EQ(referencesOf(4), 1);
  EXPECT_EQ(referencesOf(5), 0);
  for (int i = list->Count(); i < list->Capacity(); ++i) EXPECT_EQ(*list->GetPItem(i), nullptr);
  list.reset();
  EXPECT_EQ(referencesOf(3), 0);
}

TEST(LiteList, BadIndexesAndCountsRaiseArgumentOutOfRange) {
  auto list = ListOf({1, 2, 3});
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"GetItem(-1)", [&] { list->GetItem(-1); }},
      {"GetItem(Count)", [&] { list->GetItem(3); }},
      {"SetItem(Count)", [&] { list->SetItem(3, 0); }},
      {"Delete(Count)", [&] { list->Delete(3); }},
      {"DeleteRange negative index", [&] { list->DeleteRange(-1, 1); }},
      {"DeleteRange negative count", [&] { list->DeleteRange(0, -1); }},
      {"DeleteRange past the end", [&] { list->DeleteRange(2, 2); }},
      {"DeleteRange overflowing", [&] { list->DeleteRange(1, std::numeric_limits<int>::max()); }},
      {"SetCount(-1)", [&] { list->SetCount(-1); }},
      {"SetCapacity(-1)", [&] { list->SetCapacity(-1); }},
  };
  for (const auto& [name, action] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(action(), Rtl::EArgumentOutOfRangeException);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->GetItem(2), 3);
  }
}

TEST(LiteList, SearchesWithItsComparerAndAddsUniqueItemsOnce) {
  auto byTens = Rtl::TComparer<int>::Construct([](const int& a, const int& b) { return a / 10 - b / 10; });
  auto list = Rtl::MakeOwned<TXLiteList<int>>(byTens);
  EXPECT_EQ(list->AddUnique(11), 0);
  EXPECT_EQ(list->AddUnique(25), 1);
  EXPECT_EQ(list->AddUnique(19), 0);
  EXPECT_EQ(list->Count(), 2);
  EXPECT_EQ(list->IndexOf(27), 1);
  EXPECT_EQ(list->IndexOf(30), -1);

  auto defaults = ListOf({4, 7});
  EXPECT_EQ(defaults->IndexOf(7), 1);
  EXPECT_EQ(defaults->IndexOf(5), -1);
}

TEST(LiteList, AddOfItsOwnItemSurvivesGrowing) {
  auto list = Rtl::MakeOwned<TXLiteList<QString>>();
  list->Add("first");
  list->Add(*list->GetPItem(0));  // grows from capacity 1 while the item is read
  EXPECT_EQ(list->GetItem(1), "first");
}

TEST(LiteList, ErrorRaisesListErrorWithTheDataInTheMessage) {
  auto list = Rtl::MakeOwned<TXLiteList<int>>();
  try {
    list->Error("Bad index %1", 42);
    FAIL() << "no error raised";
  } catch (const Rtl::EListError& e) {
    EXPECT_EQ(e.Message(), "Bad index 42");
  }
}

TEST(LitePairs, OrderByKeyThenByValue) {
  auto pairs = Rtl::MakeOwned<TXLitePairs<uint32_t, QString>>();
  pairs->Add({7, "seven"});
  pairs->Add({3, "three"});
  EXPECT_EQ(pairs->IndexOf({3, "three"}), 1);
  EXPECT_EQ(pairs->IndexOf({3, "drei"}), -1);
  EXPECT_LT(pairs->Comparer()->Compare({3, "b"}, {7, "a"}), 0);
  EXPECT_GT(pairs->Comparer()->Compare({3, "b"}, {3, "a"}), 0);

  auto caseless = Rtl::TComparer<QString>::Construct(
      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); });
  auto named = Rtl::MakeOwned<TXLitePairs<QString, int>>(caseless);
  named->Add({"Key", 1});
  EXPECT_EQ(named->AddUnique({"KEY", 1}), 0);
  EXPECT_EQ(named->AddUnique({"KEY", 2}), 1);
  EXPECT_EQ(named->KeyComparer(), caseless);
}

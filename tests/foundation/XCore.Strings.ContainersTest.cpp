// Texts per language: setting and finding texts, the language fallback, coloured items.
#include "XCore.Strings.Containers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace XCore::Strings::Containers;
using Rtl::New;

namespace {


std::vector<QString> PropertyNames(Rtl::TClass Class) {
  std::vector<QString> names;
  for (const Rtl::TPropInfo* prop : Rtl::GetPropInfos(Class)) names.push_back(prop->Name);
  return names;
}

}  // namespace

TEST(StringCollection, SetTextAddsOneItemPerLanguage) {
  Rtl::TOwned<TXStringCollection<>> texts(New<TXStringCollection<>>(nullptr));
  texts->SetText(0x0407, "Hallo");
  texts->SetText(9, "Hello");
  texts->SetText(0x0407, "Guten Tag");
  ASSERT_EQ(texts->Count(), 2);
  EXPECT_EQ(texts->GetItem(0)->GetLgID(), 0x0407u);
  EXPECT_EQ(texts->GetItem(0)->s(), "Guten Tag");
  EXPECT_EQ(texts->GetItem(1)->s(), "Hello");
}

TEST(StringCollection, GetTextExactlyOrWithFallback) {
  Rtl::TOwned<TXStringCollection<>> texts(New<TXStringCollection<>>(nullptr));
  texts->SetText(0x07, "Hallo");
  texts->SetText(9, "Hello");
  texts->SetText(0x040C, "Bonjour");
  struct Case {
    uint32_t LgID;
    bool Fallback;
    const char* Expected;
  };
  const Case cases[] = {
      {0x040C, false, "Bonjour"}, {0x0807, false, ""},     {0x0807, true, "Hallo"},
      {0x0410, true, "Hello"},    {0x0410, false, ""},     {0x07, true, "Hallo"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts->GetText(c.LgID, c.Fallback), c.Expected) << std::hex << c.LgID << " " << c.Fallback;

  texts->DefaultLanguage()->SetLgID(0x040C);
  EXPECT_EQ(texts->GetText(0x0410, true), "Bonjour");
}

TEST(StringCollection, IsEmptyWhenNoItemHasText) {
  Rtl::TOwned<TXStringCollection<>> texts(New<TXStringCollection<>>(nullptr));
  EXPECT_TRUE(texts->IsEmpty());
  texts->SetText(9, "");
  texts->SetText(0x07, "");
  EXPECT_TRUE(texts->IsEmpty());
  texts->SetText(0x07, "Hallo");
  EXPECT_FALSE(texts->IsEmpty());
}

TEST(StringItems, PublishNameLanguageTextAndColour) {
  EXPECT_EQ(PropertyNames(TXStringItem::StaticClass()), (std::vector<QString>{"Name", "LgID", "s"}));
  EXPECT_EQ(PropertyNames(TXColorStringItem::StaticClass()), (std::vector<QString>{"Name", "LgID", "s", "Color"}));
  EXPECT_EQ(Rtl::GetPropInfo(TXStringItem::StaticClass(), "LgID")->Default, 0);
  EXPECT_FALSE(Rtl::GetPropInfo(TXColorStringItem::StaticClass(), "Color")->Default.has_value());
}

TEST(StringItems, ColouredItemsStartWithoutColourAndCopyEverything) {
  Rtl::TOwned<TXColorStringCollection<>> texts(New<TXColorStringCollection<>>(nullptr));
  TXColorStringItem* source = texts->Add();
  EXPECT_EQ(source->Color(), clNone);
  EXPECT_EQ(source->s(), "");
  source->SetName("title");
  source->SetLgID(0x0407);
  source->SetS("Titel");
  source->SetColor(0x00FF00);

  TXColorStringItem* copy = texts->Add();
  copy->Assign(source);
  EXPECT_EQ(copy->GetName(), "title");
  EXPECT_EQ(copy->GetLgID(), 0x0407u);
  EXPECT_EQ(copy->s(), "Titel");
  EXPECT_EQ(copy->Color(), 0x00FF00);

  // a plain text item brings no colour
  Rtl::TOwned<TXStringCollection<>> plain(New<TXStringCollection<>>(nullptr));
  plain->SetText(9, "Title");
  copy->Assign(plain->GetItem(0));
  EXPECT_EQ(copy->s(), "Title");
  EXPECT_EQ(copy->GetLgID(), 9u);
  EXPECT_EQ(copy->Color(), 0x00FF00);

  copy->Clear();
  EXPECT_EQ(copy->s(), "");
  EXPECT_EQ(copy->GetLgID(), 0u);
}

TEST(StringItems, StorableItemsTakeTheStoreDataFlag) {
  Rtl::TOwned<TXColorStringCollection<>> texts(
      New<TXColorStringCollection<>>(nullptr, TXStorableColorStringItem::StaticClass()));
  TXColorStringItem* item = texts->Add();
  ASSERT_EQ(item->ClassType(), TXStorableColorStringItem::StaticClass());
  EXPECT_TRUE(item->StoreData());

  Rtl::TIntf<XCore::Classes::IXDataStorable> storable;
  ASSERT_TRUE(XCore::Classes::xSupports(item, storable));
  storable->SetStoreData(false);
  EXPECT_FALSE(item->StoreData());
  texts->SetStoreData(true);
  EXPECT_TRUE(item->StoreData());

  Rtl::TOwned<TXColorStringCollection<>> plain(New<TXColorStringCollection<>>(nullptr));
  EXPECT_FALSE(XCore::Classes::xSupports(plain->Add(), storable));
}

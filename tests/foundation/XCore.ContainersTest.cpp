// Named values in collections: finding by value, reading and writing by name, copying.
#include "XCore.Containers.h"

#include <gtest/gtest.h>

#include <memory>

using namespace XCore::Containers;
using Rtl::New;

namespace {


}  // namespace

TEST(NameValueCollection, SetsAndGetsValuesByNameIgnoringCase) {
  Rtl::TOwned<TXNameValueCollection> values(New<TXNameValueCollection>(nullptr));
  TXNameValueItem* key = values->SetValue("KEY", "first");
  EXPECT_EQ(key->GetDisplayName(), "KEY");
  EXPECT_EQ(values->SetValue("Key", "second"), key);
  EXPECT_EQ(values->Count(), 1);
  EXPECT_EQ(key->Value(), "second");
  EXPECT_EQ(key->GetDisplayName(), "KEY");
  EXPECT_EQ(values->GetValue("key"), "second");
  EXPECT_EQ(values->GetValue("missing"), "");

  values->SetValue("Other", "third");
  EXPECT_EQ(values->Count(), 2);
  EXPECT_EQ(values->FindValue("third")->GetDisplayName(), "Other");
  EXPECT_EQ(values->FindValue("THIRD"), nullptr);  // values compare exactly
}

TEST(IntegerCollection, FindsTheFirstItemOfAValue) {
  Rtl::TOwned<TXIntegerCollection> numbers(New<TXIntegerCollection>(nullptr));
  numbers->AddValue(4);
  TXIntegerItem* first = numbers->AddValue(7);
  TXIntegerItem* second = numbers->AddValue(7);
  EXPECT_EQ(numbers->FindValue(7), first);
  EXPECT_NE(first, second);
  EXPECT_EQ(numbers->FindValue(5), nullptr);
  EXPECT_EQ(numbers->GetValue("none"), 0);
}

TEST(ValueItems, CopyValueAndNameFromTheirOwnKindOnly) {
  Rtl::TOwned<TXIntegerCollection> numbers(New<TXIntegerCollection>(nullptr));
  TXIntegerItem* source = numbers->SetValue("width", 640);
  TXIntegerItem* target = numbers->AddValue(1);
  target->Assign(source);
  EXPECT_EQ(target->GetDisplayName(), "width");
  EXPECT_EQ(target->Value(), 640);

  Rtl::TOwned<TXNameValueCollection> texts(New<TXNameValueCollection>(nullptr));
  target->Assign(texts->SetValue("height", "480"));
  EXPECT_EQ(target->GetDisplayName(), "height");
  EXPECT_EQ(target->Value(), 640);
}

TEST(ValueItems, PublishNameAndValue) {
  Rtl::TOwned<TXIntegerCollection> numbers(New<TXIntegerCollection>(nullptr));
  TXIntegerItem* item = numbers->Add();
  const Rtl::TPropInfo* value = Rtl::GetPropInfo(item->ClassType(), "Value");
  ASSERT_NE(value, nullptr);
  EXPECT_FALSE(value->Default.has_value());  // always written
  Rtl::SetOrdProp(item, value, 42);
  Rtl::SetStrProp(item, Rtl::GetPropInfo(item->ClassType(), "Name"), "answer");
  EXPECT_EQ(numbers->GetValue("ANSWER"), 42);

  Rtl::TOwned<TXNameValueCollection> texts(New<TXNameValueCollection>(nullptr));
  TXNameValueItem* text = texts->Add();
  Rtl::SetStrProp(text, Rtl::GetPropInfo(text->ClassType(), "Value"), "forty-two");
  EXPECT_EQ(text->Value(), "forty-two");
}

// Split items: their extents are copied as they are and cleared with the item.
#include "XCore.Streams.Containers.Recovery.h"

#include <gtest/gtest.h>

using XCore::Streams::Containers::TXSplitItem;

TEST(SplitItem, AssignCopiesTheExtentsUnmergedAndClearEmptiesThem) {
  Rtl::TOwned<TXSplitItem> source(Rtl::New<TXSplitItem>(nullptr));
  Rtl::TOwned<TXSplitItem> target(Rtl::New<TXSplitItem>(nullptr));
  EXPECT_TRUE(source->IsEmpty());
  source->SetDisplayName("IMG_0001.JPG");
  source->Blocks().Append({0, 100});
  source->Blocks().Append({100, 50});  // touching, kept apart
  target->Blocks().Append({7, 7});
  target->Assign(source.get());
  EXPECT_TRUE(target->Blocks() == source->Blocks());
  EXPECT_EQ(target->Blocks().Count(), 2);
  EXPECT_EQ(target->Size(), 150);
  EXPECT_EQ(target->GetDisplayName(), "IMG_0001.JPG");
  EXPECT_FALSE(target->IsEmpty());
  target->Clear();
  EXPECT_TRUE(target->IsEmpty());
  EXPECT_EQ(target->Size(), 0);
}

// The data index: block indexes by name and language, clearing and copying.
#include "XFiler.h"

#include <gtest/gtest.h>

using namespace Rtl;
using namespace XFiler;

TEST(DataIndex, FindsBlockIndexesByNameAndLanguage) {
  TOwned<TXDataIndex> index = MakeOwned<TXDataIndex>();
  TXDataIndexCollection* blocks = index->DataIndex();
  blocks->IdxBase = 10;
  EXPECT_EQ(blocks->AddData(QStringLiteral("Data"), QStringLiteral("*.jpg"), 0)->Idx, 10);
  EXPECT_EQ(blocks->AddData(QStringLiteral("Words"), QString(), 7)->Idx, 11);
  blocks->AddData(QStringLiteral("Words"), QString(), 9);
  blocks->AddData(QStringLiteral("Thumb"), QString(), 0)->Idx = 0x10005;
  EXPECT_EQ(blocks->GetIdx(QStringLiteral("data")), 10);
  EXPECT_EQ(blocks->GetIdx(QStringLiteral("Thumb")), 5);  // the low 16 bits
  EXPECT_EQ(blocks->GetIdx(QStringLiteral("None")), 0);
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Words"), 9), 12);
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Words"), 3), 0);  // neither the language, the owner's nor 0
  index->SetLgID(7);
  EXPECT_EQ(blocks->LgObject()->LgID(), 7u);
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Words"), 3), 11);  // the owner's language
  EXPECT_EQ(blocks->GetIdxLg(QStringLiteral("Data"), 3), 10);   // language 0
}

TEST(DataIndex, ClearsAndCopies) {
  TOwned<TXDataIndex> index = MakeOwned<TXDataIndex>();
  index->Enabled = true;
  index->SetLgID(7);
  index->DataIndex()->AddData(QStringLiteral("Data"), QString(), 0);
  TOwned<TXDataIndex> copy = MakeOwned<TXDataIndex>();
  copy->Assign(index.get());
  EXPECT_TRUE(copy->Enabled);
  ASSERT_EQ(copy->DataIndex()->Count(), 1);
  EXPECT_EQ(copy->DataIndex()->GetItem(0)->DisplayName(), QStringLiteral("Data"));
  index->Clear();
  EXPECT_FALSE(index->Enabled);
  EXPECT_EQ(index->LgID(), 0u);
  EXPECT_EQ(index->DataIndex()->Count(), 0);
}

// The header record of a data file: stored as the group "XXL" of a component that carries
// it or of the record itself, and read back; other objects get no group.
#include "XCore.Data.Tribune.h"

#include "Rtl.Streams.h"
#include "XCore.Formats.XQStream.h"

#include <gtest/gtest.h>

using namespace XCore::Data::Tribune;

TEST(DataFileRecord, TravelsAsTheGroupXXL) {
  Rtl::TOwned<TXLC> stored = Rtl::MakeOwned<TXLC>(nullptr);
  stored->XL()->Info()->SetValue(QStringLiteral("Class"), QStringLiteral("TPhotoPack"));
  stored->XL()->Info()->SetValue(QStringLiteral("UID"), QStringLiteral("{42}"));
  stored->XL()->FilePath = QStringLiteral("/data/pack.bin");
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>();
  {
    Rtl::TOwned<TXRLStreamFiler> filer = Rtl::MakeOwned<TXRLStreamFiler>();
    filer->Prepare(stored.get(), 0, {});
    ASSERT_EQ(filer->Groups()->Count(), 1);
    ASSERT_TRUE(filer->SaveToStream(file.get(), nullptr, false));
  }
  Rtl::TOwned<XCore::Formats::XQStream::TXQStream> container = Rtl::MakeOwned<XCore::Formats::XQStream::TXQStream>();
  ASSERT_TRUE(container->OpenStream(XCore::Formats::XStream::smRead, file.get(), false, nullptr, 0));
  auto* group = container->Groups()->FindByName(QStringLiteral("XXL"));
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Headers()->Count(), 1);
  EXPECT_EQ(group->Headers()->GetItem(0)->KindID, 3);
  container->Reset();

  Rtl::TOwned<TXL> back = Rtl::MakeOwned<TXL>();
  back->FilePath = QStringLiteral("/elsewhere");
  Rtl::TOwned<TXRLStreamFiler> filer = Rtl::MakeOwned<TXRLStreamFiler>();
  filer->Prepare(back.get(), 0, {});
  ASSERT_TRUE(filer->LoadFromStream(file.get(), nullptr, false));
  EXPECT_EQ(back->Info()->GetValue(QStringLiteral("Class")), QStringLiteral("TPhotoPack"));
  EXPECT_EQ(back->Info()->GetValue(QStringLiteral("uid")), QStringLiteral("{42}"));
  EXPECT_EQ(back->FilePath, QStringLiteral("/elsewhere"));

  Rtl::TOwned<Rtl::TBytesStream> other = Rtl::MakeOwned<Rtl::TBytesStream>();
  filer->Prepare(other.get(), 0, {});
  EXPECT_EQ(filer->Groups()->Count(), 0);
}

TEST(DataFileRecord, AssigningTakesThePathOnlyWhenItHasNone) {
  Rtl::TOwned<TXL> source = Rtl::MakeOwned<TXL>();
  source->Info()->SetValue(QStringLiteral("Class"), QStringLiteral("TCal"));
  source->FilePath = QStringLiteral("/a");
  Rtl::TOwned<TXL> empty = Rtl::MakeOwned<TXL>();
  Rtl::TOwned<TXL> placed = Rtl::MakeOwned<TXL>();
  placed->FilePath = QStringLiteral("/b");
  empty->Assign(source.get());
  placed->Assign(source.get());
  EXPECT_EQ(empty->FilePath, QStringLiteral("/a"));
  EXPECT_EQ(placed->FilePath, QStringLiteral("/b"));
  EXPECT_EQ(placed->Info()->GetValue(QStringLiteral("Class")), QStringLiteral("TCal"));
  placed->Clear();
  EXPECT_TRUE(placed->FilePath.isEmpty());
  EXPECT_EQ(placed->Info()->Count(), 0);
}

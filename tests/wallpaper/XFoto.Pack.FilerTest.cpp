#include "PackWriter.h"
#include "XCore.Errors.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PackWriter;
using namespace XFoto::Pack;
using namespace XFoto::Pack::Filer;

namespace {

class PackFile : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    file = dir.filePath("sea.zgp");
    ASSERT_TRUE(WritePack(file, ThreePhotoSpec()));
    pack.reset(Rtl::New<TXFotoPack>(nullptr));
  }

  bool Load(int32_t PartCode) {
    pack->Clear();
    return XFiler::LoadObjectFromFile(file, TXFotoPackFiler::StaticClass(), pack.get(), PartCode, {}, nullptr, false);
  }

  QTemporaryDir dir;
  QString file;
  Rtl::TOwned<TXFotoPack> pack;
};

struct TPartCase {
  int32_t Code;
  bool Header, Display, Info, Vorn;  // the groups read
  bool Photos, Pictures, Records, PhotoInfo;  // photographs, their image bytes, display and information records
};

TEST_F(PackFile, EachPartCodeReadsItsGroupsAndPhotoBlocks) {
  const TPartCase cases[] = {
      {0, true, true, true, true, true, true, true, true},
      {1, true, false, false, false, false, false, false, false},
      {2, true, false, false, false, true, false, false, false},
      {3, true, true, false, false, false, false, false, false},
      {4, true, true, true, false, false, false, false, false},
      {5, true, true, true, true, false, false, false, false},
      {7, false, false, false, false, false, false, false, false},
      {10, true, true, true, true, true, true, true, false},
  };
  for (const TPartCase& c : cases) {
    SCOPED_TRACE(c.Code);
    ASSERT_TRUE(Load(c.Code));
    TXFotoPackHeader* header = pack->Header();
    EXPECT_EQ(header->Title()->GetText(9, false), c.Header ? "Sea" : "");
    EXPECT_EQ(Bytes(header->Thn()), c.Header ? ThumbJpeg(99) : QByteArray());
    EXPECT_EQ(header->FotoNames()->Count(), c.Header ? 3 : 0);
    EXPECT_EQ(Bytes(pack->Display()->AdvData()), c.Display ? AdsBytes("Display") : QByteArray());
    EXPECT_EQ(Bytes(pack->Info()->AdvData()), c.Info ? AdsBytes("Info") : QByteArray());
    EXPECT_EQ(Bytes(pack->Vorn()->AdvData()), c.Vorn ? AdsBytes("Vorn") : QByteArray());
    ASSERT_EQ(pack->Fotos()->Count(), c.Photos ? 3 : 0);
    for (int i = 0; i < pack->Fotos()->Count(); ++i) {
      TXFotoItem* photo = pack->Fotos()->GetItem(i);
      EXPECT_EQ(photo->GetDisplayName(), header->FotoNames()->Strings(i));
      EXPECT_EQ(Bytes(photo->Thn()), ThumbJpeg(i));
      EXPECT_EQ(Bytes(photo->Data()), c.Pictures ? PhotoJpeg(i) : QByteArray());
      ASSERT_EQ(photo->Display() != nullptr, c.Records);
      if (c.Records) {
        EXPECT_EQ(photo->Display()->Copyright()->GetText(9, false), "(c) " + photo->GetDisplayName());
        EXPECT_EQ(Bytes(photo->Display()->AdvData()), AdsBytes(photo->GetDisplayName() + "/Display"));
      }
    }
    if (c.Photos) {
      TXFotoItem* first = pack->Fotos()->GetItem(0);
      ASSERT_EQ(first->Info() != nullptr, c.PhotoInfo);
      ASSERT_EQ(first->Vorn() != nullptr, c.PhotoInfo);
      if (c.PhotoInfo) {
        EXPECT_EQ(first->Info()->Author()->GetText(9, false), "Author of img01");
        EXPECT_EQ(Bytes(first->Info()->AdvData()), AdsBytes("img01/Info"));
        EXPECT_TRUE(first->Vorn()->AdvEmpty);
        EXPECT_EQ(Bytes(first->Vorn()->AdvData()), AdsBytes("img01/Vorn"));
      }
      EXPECT_EQ(pack->Fotos()->GetItem(1)->Info(), nullptr);
    }
  }
}

TEST_F(PackFile, PhotoWithUseInfoOffHasNoInformationRecordAfterAnyRead) {
  for (int32_t code : {0, 2, 10}) {
    ASSERT_TRUE(Load(code));
    TXFotoItem* third = pack->Fotos()->GetItem(2);
    EXPECT_FALSE(third->UseInfo);
    EXPECT_EQ(third->Info(), nullptr) << code;
  }
}

TEST_F(PackFile, LicenceBlocksFillTheLicencesInOrder) {
  ASSERT_TRUE(Load(0));
  TXLicenseStrings* licenses = pack->Fotos()->GetItem(0)->Info()->License();
  ASSERT_EQ(licenses->Count(), 2);
  EXPECT_EQ(licenses->GetItem(0)->GetLgID(), 9u);
  EXPECT_EQ(licenses->GetItem(0)->s(), "licence en");
  EXPECT_EQ(licenses->GetItem(1)->GetLgID(), 26u);
  EXPECT_EQ(licenses->GetItem(1)->s(), "licence hr");
}

}  // namespace

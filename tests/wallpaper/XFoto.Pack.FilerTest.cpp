#include "../support/CountingStream.h"
#include "PackWriter.h"
#include "XCore.Errors.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.h"

#include <QFile>
#include <QFileInfo>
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
    EXPECT_EQ(AdsOwner(pack->Display()->AdvData()), c.Display ? "Display" : "");
    // Preparing keeps the language-neutral ad, ready to show; code 10 keeps both.
    if (c.Display) EXPECT_EQ(AdCount(pack->Display()->AdvData()), c.Code == 10 ? 2 : 1);
    EXPECT_EQ(pack->Display()->Colors()->Color(10), c.Display ? 0xA0A0A0 : Rtl::clNone);
    EXPECT_EQ(AdsOwner(pack->Info()->AdvData()), c.Info ? "Info" : "");
    EXPECT_EQ(AdsOwner(pack->Vorn()->AdvData()), c.Vorn ? "Vorn" : "");
    ASSERT_EQ(pack->Fotos()->Count(), c.Photos ? 3 : 0);
    for (int i = 0; i < pack->Fotos()->Count(); ++i) {
      TXFotoItem* photo = pack->Fotos()->GetItem(i);
      EXPECT_EQ(photo->GetDisplayName(), header->FotoNames()->Strings(i));
      EXPECT_EQ(Bytes(photo->Thn()), ThumbJpeg(i));
      EXPECT_EQ(Bytes(photo->Data()), c.Pictures ? PhotoJpeg(i) : QByteArray());
      ASSERT_EQ(photo->Display() != nullptr, c.Records);
      if (c.Records) {
        EXPECT_EQ(photo->Display()->Copyright()->GetText(9, false), "(c) " + photo->GetDisplayName());
        EXPECT_EQ(photo->Display()->Colors()->Color(0), 0x0000FF + i);
        EXPECT_EQ(photo->Display()->Colors()->Color(1), Rtl::clNone);
        EXPECT_EQ(AdsOwner(photo->Display()->AdvData()), photo->GetDisplayName() + "/Display");
        EXPECT_EQ(AdCount(photo->Display()->AdvData()) == 2, c.Code == 10);
      }
    }
    if (c.Photos) {
      TXFotoItem* first = pack->Fotos()->GetItem(0);
      ASSERT_EQ(first->Info() != nullptr, c.PhotoInfo);
      ASSERT_EQ(first->Vorn() != nullptr, c.PhotoInfo);
      if (c.PhotoInfo) {
        EXPECT_EQ(first->Info()->Author()->GetText(9, false), "Author of img01");
        EXPECT_EQ(AdsOwner(first->Info()->AdvData()), "img01/Info");
        EXPECT_TRUE(first->Vorn()->AdvEmpty);
        EXPECT_EQ(AdsOwner(first->Vorn()->AdvData()), "img01/Vorn");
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

namespace {

// The pack filer with another format id.
class TForeignPackFiler : public TXFotoPackFiler {
  RTL_CLASS(TForeignPackFiler, TXFotoPackFiler)
public:
  TForeignPackFiler() {
    XCore::Formats::XStream::InitStreamType(StreamType, 6001, 6000, 0, 0, 0, QStringLiteral("FotoPack"));
  }
};
RTL_CLASS_IMPL(TForeignPackFiler)

QByteArray ReadAll(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& FileName, const QByteArray& Bytes) {
  QFile file(FileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

using TestStreams::TCountingStream;

}  // namespace

TEST_F(PackFile, ForeignFormatIdAndFlippedByteGiveTheirErrors) {
  Rtl::TOwned<TXFotoPack> source(Rtl::New<TXFotoPack>(nullptr));
  FillPack(source.get(), ThreePhotoSpec());
  const QString foreign = dir.filePath("foreign.zgp");
  ASSERT_TRUE(XFiler::SaveObjectToFile(foreign, TForeignPackFiler::StaticClass(), source.get(), 0, {}, nullptr, false));
  EXPECT_FALSE(XFiler::LoadObjectFromFile(foreign, TXFotoPackFiler::StaticClass(), pack.get(), 1, {}, nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 42);

  // A byte of the container's file head, which its CRC guards.
  QByteArray bytes = ReadAll(file);
  bytes[60] = char(bytes[60] ^ 0x55);
  WriteAll(file, bytes);
  EXPECT_FALSE(Load(1));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 41);
}

TEST_F(PackFile, PackWithoutVornGroupLoadsWithAnEmptyVornRecord) {
  Rtl::TOwned<TXFotoPack> source(Rtl::New<TXFotoPack>(nullptr));
  FillPack(source.get(), ThreePhotoSpec());
  // Part code 4 writes no "Vorn" and no "Images" group.
  ASSERT_TRUE(XFiler::SaveObjectToFile(file, TXFotoPackFiler::StaticClass(), source.get(), PartInfo, {}, nullptr, false));
  FillAds(pack->Vorn()->AdvData(), "left over");
  ASSERT_TRUE(XFiler::LoadObjectFromFile(file, TXFotoPackFiler::StaticClass(), pack.get(), PartAll, {}, nullptr, false));
  EXPECT_EQ(AdsOwner(pack->Vorn()->AdvData()), "");
  EXPECT_EQ(AdsOwner(pack->Info()->AdvData()), "Info");
  EXPECT_EQ(pack->Fotos()->Count(), 0);
}

TEST_F(PackFile, PackWithoutNewerPropertiesReadsDefaultsAndAdsFollowSponsor) {
  Rtl::TOwned<TXFotoPack> source(Rtl::New<TXFotoPack>(nullptr));
  FillPack(source.get(), ThreePhotoSpec());
  source->Display()->Sponsor = fpsForceFotoPack;
  ASSERT_TRUE(XFiler::SaveObjectToFile(file, TXFotoPackFiler::StaticClass(), source.get(), 0, {}, nullptr, false));
  // What a reader left behind must not survive the load.
  pack->Header()->ForceCopyright = true;
  pack->Header()->UseAdv = fpaClient;
  ASSERT_TRUE(XFiler::LoadObjectFromFile(file, TXFotoPackFiler::StaticClass(), pack.get(), 0, {}, nullptr, false));
  EXPECT_FALSE(pack->Header()->ForceCopyright);
  EXPECT_EQ(pack->Header()->UseAdv, fpaUnknown);
  EXPECT_EQ(pack->GetUseAdv(), fpaForceFotoPack);
  EXPECT_FALSE(pack->Fotos()->GetItem(0)->Prj()->UseDefaultImageData);
  EXPECT_EQ(pack->Header()->PublisherID, "pl");
}

TEST_F(PackFile, SinglePhotoFilersReadOnlyTheirPhotoRecord) {
  TPackSpec spec = ThreePhotoSpec();
  spec.Photos[1].Size = spec.Photos[2].Size = 640;
  ASSERT_TRUE(WritePack(file, spec));
  const QByteArray bytes = ReadAll(file);
  const int64_t largePhoto = PhotoJpeg(1, 640).size();
  struct TCase {
    Rtl::TClass Filer;
    int Position;
    bool Read, Info;
  } cases[] = {
      {TXFotoPackImageFiler::StaticClass(), 0, true, true},
      {TXFotoPackDisplayImageFiler::StaticClass(), 0, true, false},
      {TXFotoPackImageFiler::StaticClass(), 3, false, false},
      {TXFotoPackImageFiler::StaticClass(), -1, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Position);
    Rtl::TOwned<TCountingStream> stream(Rtl::New<TCountingStream>(bytes));
    Rtl::TOwned<TXtmpFotoCollection> fotos(Rtl::New<TXtmpFotoCollection>(nullptr));
    EXPECT_EQ(XFiler::LoadObjectFromStream(stream.get(), c.Filer, fotos.get(), c.Position, {}, nullptr, false), c.Read);
    EXPECT_LT(stream->BytesRead, largePhoto);
    if (!c.Read) continue;
    ASSERT_EQ(fotos->Count(), 1);
    TXFotoItem* photo = fotos->GetItem(0);
    EXPECT_EQ(photo->GetDisplayName(), "img01");
    EXPECT_EQ(Bytes(photo->Data()), PhotoJpeg(0));
    EXPECT_EQ(AdsOwner(photo->Display()->AdvData()), "img01/Display");
    EXPECT_EQ(photo->Info() != nullptr, c.Info);
    EXPECT_EQ(photo->Vorn() != nullptr, c.Info);
  }
}

// Every photo's thumbnail block is bounded as the pack's is: one past the bound (a small file
// inflating far) is dropped, and the photo is still read with its other blocks.
TEST_F(PackFile, PhotoThumbnailsPastTheBoundAreDroppedAndThePhotosStillRead) {
  const int64_t sizes[] = {4096, MaxThumbnailBytes, MaxThumbnailBytes + 1, int64_t(24) << 20};
  TPackSpec spec = ThreePhotoSpec();
  spec.Photos.push_back(Photo(QStringLiteral("img04")));
  Rtl::TOwned<TXFotoPack> written(Rtl::New<TXFotoPack>(nullptr));
  FillPack(written.get(), spec);
  int64_t total = 0;
  for (int i = 0; i < 4; ++i) {
    QByteArray bytes(qsizetype(sizes[i]), '\0');
    for (qsizetype at = 0; at < bytes.size(); at += 61) bytes[at] = char(at * 7919 >> 5);
    SetBytes(written->Fotos()->GetItem(i)->Thn(), bytes);
    total += sizes[i];
  }
  ASSERT_TRUE(XFiler::SaveObjectToFile(file, TXFotoPackFiler::StaticClass(), written.get(), 0, {}, nullptr, false));
  ASSERT_LT(QFileInfo(file).size(), total / 8) << "the blocks are stored deflated";

  for (int32_t code : {PartAll, PartThumbnails}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(Load(code));
    ASSERT_EQ(pack->Fotos()->Count(), 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      TXFotoItem* photo = pack->Fotos()->GetItem(i);
      EXPECT_EQ(photo->Thn()->DataStream()->Size(), sizes[i] <= MaxThumbnailBytes ? sizes[i] : 0);
      if (code != PartAll) continue;
      EXPECT_EQ(Bytes(photo->Data()), PhotoJpeg(i));
      ASSERT_NE(photo->Display(), nullptr);
      EXPECT_EQ(photo->Display()->Copyright()->GetText(9, false), "(c) " + photo->GetDisplayName());
    }
  }
}

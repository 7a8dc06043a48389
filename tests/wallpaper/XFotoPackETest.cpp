#include "PackWriter.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.Headers.h"
#include "XFotoPackE.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace PackWriter;
using namespace XFoto::Pack;
using namespace XFoto::Pack::Headers;
using namespace XFotoPackE;

namespace {

TPackSpec Spec(const QString& Title, double Date, int Photos) {
  TPackSpec spec;
  spec.Title = Title;
  spec.PackDate = Date;
  for (int i = 0; i < Photos; ++i) spec.Photos.push_back(Photo(QStringLiteral("p%1").arg(i), i == 0, i == 0));
  return spec;
}

// Records the thumbnail callbacks.
class TCallbackLog : public Rtl::TObject {
  RTL_CLASS(TCallbackLog, Rtl::TObject)
public:
  void Called(int32_t Value, int32_t Position, TXFotoPackHeader* Header) {
    Calls << QStringLiteral("%1 %2 %3").arg(Value).arg(Position).arg(Header->TitleText);
  }
  QStringList Calls;
};
RTL_CLASS_IMPL(TCallbackLog)

class PackEngine : public WallpaperTest::DataFolderTest {
protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Write("Pictures/a.zgp", Spec("a", 46001, 3));
    Write("Pictures/b.zgp", Spec("b", 46000, 4));
    headers.reset(Rtl::New<TXFotoPackHeaders>(nullptr));
    headers->Folders()->Clear();
    headers->Folders()->Add("<data>Pictures/");
    headers->Folders()->Add("<data>MyPictures/");
    headers->ScanAll(nullptr);
    packs.reset(Rtl::New<TXWInitFotoPacks>(nullptr));
    engine.reset(Rtl::New<TXCustomFotoPacksEngine>(nullptr));
    engine->SetHeaders(headers.get());
    engine->SetInitFotoPacks(packs.get());
  }
  void Write(const QString& Relative, const TPackSpec& Spec) { ASSERT_TRUE(WritePack(DataPath(Relative), Spec)); }
  QString Title() const { return engine->CurrentPack()->Header()->Title()->GetText(9, false); }

  Rtl::TOwned<TXFotoPackHeaders> headers;
  Rtl::TOwned<TXWInitFotoPacks> packs;
  Rtl::TOwned<TXCustomFotoPacksEngine> engine;
};

TEST_F(PackEngine, ReadsAgainOnlyForAPartNotLoaded) {
  const QString pack = "<data>Pictures/a.zgp";
  ASSERT_TRUE(engine->OpenPackPart(pack, 0));
  EXPECT_EQ(engine->PackIndex(), 0);
  EXPECT_EQ(engine->CurrentPack()->Fotos()->Count(), 3);
  // The file changes behind the engine: only a new read shows it.
  Write("Pictures/a.zgp", Spec("changed", 46001, 3));
  for (int32_t code : {0, 3}) {
    ASSERT_TRUE(engine->OpenPackPart(pack, code));
    EXPECT_EQ(Title(), "a") << code;
  }
  EXPECT_TRUE(engine->CurrentPack()->LoadedParts.test(3));
  EXPECT_FALSE(engine->CurrentPack()->LoadedParts.test(0));
  ASSERT_TRUE(engine->OpenPackPart(pack, 5));
  EXPECT_EQ(Title(), "changed");
  EXPECT_EQ(engine->CurrentPack()->Fotos()->Count(), 0);
}

TEST_F(PackEngine, UnlistedAddressClosesThePackAndFailedReadClosesIt) {
  ASSERT_TRUE(engine->LoadFotoByAddress("<data>Pictures/a.zgp!p1", 0));
  EXPECT_EQ(Bytes(engine->CurrentPack()->CurrentFoto()->Data()), PhotoJpeg(1));
  EXPECT_FALSE(engine->LoadFotoByAddress("<data>Pictures/none.zgp!p1", 0));
  EXPECT_EQ(engine->CurrentPack(), nullptr);
  EXPECT_EQ(engine->PackIndex(), -1);

  EXPECT_TRUE(engine->LoadFotoByAddress("<data>Pictures/a.zgp!unlisted", 3));
  ASSERT_NE(engine->CurrentPack(), nullptr);
  WriteFile("Pictures/b.zgp", "damaged");
  EXPECT_FALSE(engine->OpenPackPart("<data>Pictures/b.zgp", 1));
  EXPECT_EQ(engine->CurrentPack(), nullptr);
}

TEST_F(PackEngine, PartCodeDecidesTheRecordsOfTheLoadedPhoto) {
  struct {
    int32_t Code;
    bool Info;
  } cases[] = {{0, true}, {3, false}, {4, true}, {5, true}, {10, false}};
  for (const auto& c : cases) {
    ASSERT_TRUE(engine->LoadFotoByAddress("<data>Pictures/a.zgp!p0", c.Code));
    TXFotoItem* photo = engine->CurrentPack()->CurrentFoto();
    EXPECT_EQ(Bytes(photo->Data()), PhotoJpeg(0)) << c.Code;
    EXPECT_NE(photo->Display(), nullptr);
    EXPECT_EQ(photo->Info() != nullptr, c.Info) << c.Code;
    EXPECT_EQ(photo->Vorn() != nullptr, c.Info) << c.Code;
  }
}

TEST_F(PackEngine, ListPackLoadsItsImageFileAndKeepsTheThumbnailWhenItIsGone) {
  const QString image = DataPath("Photos/one.jpg");
  WriteFile("Photos/one.jpg", PhotoJpeg(5));
  TPackSpec list = Spec("set", 45000, 1);
  list.Type = fpList;
  list.Photos[0].Name = image;
  Write("MyPictures/set.zgl", list);
  headers->ScanAll(nullptr);
  const QString address = "<data>MyPictures/set.zgl!" + image;

  ASSERT_TRUE(engine->LoadFotoByAddress(address, 0));
  TXFotoItem* photo = engine->CurrentPack()->CurrentFoto();
  EXPECT_EQ(Bytes(photo->Data()), PhotoJpeg(5));
  EXPECT_FALSE(photo->UseInfo);

  QFile::remove(image);
  EXPECT_FALSE(engine->LoadFotoByAddress(address, 0));
  photo = engine->CurrentPack()->CurrentFoto();
  EXPECT_EQ(Bytes(photo->Thn()), ThumbJpeg(0));
  EXPECT_TRUE(Bytes(photo->Data()).isEmpty());

  // A pipe in the image's place is not read (reading it would never end).
  ASSERT_EQ(mkfifo(image.toLocal8Bit().constData(), 0600), 0);
  EXPECT_FALSE(engine->LoadFotoByAddress(address, 0));
}

TEST_F(PackEngine, ThumbnailsOfAllPacksWithEachPacksFirstPosition) {
  Write("Pictures/c.zgp", Spec("c", 45000, 2));
  headers->ScanAll(nullptr);
  WriteFile("Pictures/c.zgp", "unreadable now");
  Rtl::TOwned<TCallbackLog> log(Rtl::New<TCallbackLog>());
  engine->LoadAllThumbnails(7, TXPackThumbnailsEvent(log.get(), &TCallbackLog::Called));
  EXPECT_EQ(log->Calls, QStringList({"7 0 a", "7 3 b", "7 7 c"}));
  ASSERT_EQ(engine->Thumbnails()->Count(), 7);
  EXPECT_EQ(engine->Thumbnails()->GetItem(3)->GetDisplayName(), "<data>Pictures/b.zgp!p0");
  EXPECT_EQ(Bytes(engine->Thumbnails()->GetItem(3)->Thn()), ThumbJpeg(0));
  engine->LoadAllThumbnails(0, {});
  EXPECT_EQ(engine->Thumbnails()->Count(), 7);
}

TEST_F(PackEngine, ForgetsComponentsFreedElsewhere) {
  headers.reset();
  EXPECT_EQ(engine->Headers(), nullptr);
  EXPECT_FALSE(engine->OpenPackPart("<data>Pictures/a.zgp", 0));
}

}  // namespace

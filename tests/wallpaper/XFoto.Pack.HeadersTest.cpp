#include "PackWriter.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.Headers.h"
#include "XMedia.Graphics.Containers.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace PackWriter;
using namespace XFoto::Pack;
using namespace XFoto::Pack::Headers;

namespace {

// A pack with Photos photographs named p0, p1 ...
TPackSpec Spec(const QString& Title, double Date, int Photos, const QString& ID = QString()) {
  TPackSpec spec;
  spec.Title = Title;
  spec.PackDate = Date;
  spec.ID = ID;
  for (int i = 0; i < Photos; ++i) spec.Photos.push_back(Photo(QStringLiteral("p%1").arg(i)));
  return spec;
}

class PackList : public WallpaperTest::DataFolderTest {
protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    headers.reset(Rtl::New<TXFotoPackHeaders>(nullptr));
    headers->Folders()->Clear();
    headers->Folders()->Add("<data>Pictures/");
  }
  void Write(const QString& Relative, const TPackSpec& Spec) { ASSERT_TRUE(WritePack(DataPath(Relative), Spec)); }
  QStringList PackPaths() const {
    QStringList paths;
    for (int i = 0; i < headers->Count(); ++i) paths << headers->Items(i)->PackPath;
    return paths;
  }

  Rtl::TOwned<TXFotoPackHeaders> headers;
};

TEST_F(PackList, ScanListsPacksOfEveryFolderOnceNewestFirstThenByTitle) {
  Write("Pictures/a.zgp", Spec("beta", 46000.9, 1));
  Write("Pictures/sub/b.zgp", Spec("Alpha", 46000.1, 1));
  Write("Pictures/new.zgp", Spec("zulu", 46001, 1));
  TPackSpec list = Spec("set", 45000, 1);
  list.Type = fpList;
  Write("MyPictures/d.zgl", list);
  Write("Pictures/timed.zgt", Spec("timed", 47000, 1));
  WriteFile("Pictures/bad.zgp", "not a pack");
  ASSERT_TRUE(QFile::link(data + "Pictures", data + "Pictures/sub/loop"));
  ASSERT_TRUE(QFile::link(data + "Pictures", data + "Link"));
  headers->Folders()->Add("<data>Link/");
  headers->Folders()->Add("<data>MyPictures/");
  headers->Folders()->Add("<data>Pictures/");

  headers->ScanAll(nullptr);
  EXPECT_EQ(PackPaths(), QStringList({"<data>Pictures/new.zgp", "<data>Pictures/sub/b.zgp", "<data>Pictures/a.zgp",
                                      "<data>MyPictures/d.zgl"}));
  EXPECT_EQ(headers->Items(1)->FullPath, data + "Pictures/sub/b.zgp");
  EXPECT_EQ(headers->Items(1)->TitleText, "Alpha");
  EXPECT_EQ(headers->IndexOfFile(data + "Link/a.zgp"), 2);
  EXPECT_EQ(headers->IndexOfFile(data + "Pictures/A.zgp"), -1);
  EXPECT_EQ(headers->IndexOfPack("<data>MyPictures/d.zgl"), 3);

  headers->Types = TXFotoPackTypes{fpFoto};
  headers->ScanAll(nullptr);
  EXPECT_EQ(headers->Count(), 3);
}

struct TStepCase {
  const char* What;
  std::vector<int> Packs;  // photo counts, in list order
  QString From;
  QString Next, Prior;
};

TEST_F(PackList, StepsThroughAllPhotosAndWrapsAsTheListSays) {
  const TStepCase cases[] = {
      {"single pack: no next after the last", {3}, "<data>Pictures/0.zgp!p2", "", "<data>Pictures/0.zgp!p1"},
      {"single pack: prior of the first wraps", {3}, "<data>Pictures/0.zgp!p0", "<data>Pictures/0.zgp!p1",
       "<data>Pictures/0.zgp!p2"},
      {"next pack, prior wraps to the last", {2, 2}, "<data>Pictures/0.zgp!p1", "<data>Pictures/1.zgp!p0",
       "<data>Pictures/0.zgp!p0"},
      {"wrap past an empty pack", {2, 0, 1}, "<data>Pictures/2.zgp!p0", "<data>Pictures/0.zgp!p0",
       "<data>Pictures/0.zgp!p1"},
      {"unlisted address counts as (0, 0)", {2, 2}, "<data>Pictures/none.zgp!zz", "<data>Pictures/0.zgp!p1",
       "<data>Pictures/1.zgp!p1"},
      {"unlisted photo counts as photo 0", {2, 2}, "<data>Pictures/1.zgp!P1", "<data>Pictures/1.zgp!p1",
       "<data>Pictures/0.zgp!p1"},
      {"empty list", {}, "<data>Pictures/0.zgp!p0", "", ""},
  };
  for (const TStepCase& c : cases) {
    SCOPED_TRACE(c.What);
    QDir(data + "Pictures").removeRecursively();
    for (size_t i = 0; i < c.Packs.size(); ++i)
      Write(QStringLiteral("Pictures/%1.zgp").arg(i), Spec(QStringLiteral("t%1").arg(i), 46000, c.Packs[i]));
    headers->ScanAll(nullptr);
    ASSERT_EQ(headers->Count(), int(c.Packs.size()));
    EXPECT_EQ(headers->NextAddress(c.From), c.Next);
    EXPECT_EQ(headers->PriorAddress(c.From), c.Prior);
  }
  EXPECT_EQ(headers->PositionOf("<data>Pictures/0.zgp!p0"), TXFotoPosition());
  EXPECT_TRUE(headers->AddressAt({0, 0}).IsEmpty());
}

TEST_F(PackList, AddressLookUpsAndThumbnails) {
  TPackSpec spec = Spec("t", 46000, 3);
  Write("Pictures/sea.zgp", spec);
  Write("Pictures/alps.zgp", Spec("s", 45000, 2));
  headers->ScanAll(nullptr);
  ASSERT_EQ(headers->Count(), 2);
  EXPECT_EQ(headers->PositionOf("<data>Pictures/alps.zgp!p1"), TXFotoPosition({1, 1}));
  EXPECT_EQ(MakeFotoAddress(headers->AddressAt({0, 2})), "<data>Pictures/sea.zgp!p2");
  EXPECT_TRUE(headers->AddressAt({0, 3}).IsEmpty());
  EXPECT_TRUE(headers->AddressAt({2, 0}).IsEmpty());
  EXPECT_EQ(headers->FindByAddress("<data>Pictures/alps.zgp!x"), headers->Items(1));
  EXPECT_EQ(headers->FindByAddress("<data>Pictures/none.zgp!x"), nullptr);
  EXPECT_FALSE(headers->ForceCopyrightOf("<data>Pictures/sea.zgp!p0"));
  for (int i = 0; i < 20; ++i) {
    const TXFotoPosition random = headers->RandomPosition();
    EXPECT_FALSE(headers->AddressAt(random).IsEmpty());
  }

  Rtl::TOwned<XMedia::Graphics::Containers::TXImageCollection> images(
      Rtl::New<XMedia::Graphics::Containers::TXImageCollection>(nullptr));
  headers->LoadThumbnails(data + "Pictures/sea.zgp", images.get());
  headers->LoadThumbnails(data + "Pictures/unlisted.zgp", images.get());
  ASSERT_EQ(images->Count(), 3);
  EXPECT_EQ(images->GetItem(2)->GetDisplayName(), "<data>Pictures/sea.zgp!p2");
  EXPECT_EQ(Bytes(images->GetItem(2)->Data()), ThumbJpeg(2));
}

// A header thumbnail larger than any thumbnail (it inflates from a small file) is not kept
// for the program's life: the pack is listed without it; one at the bound stays.
TEST_F(PackList, AnOversizedHeaderThumbnailIsDroppedAndThePackStillListed) {
  const struct {
    const char* File;
    int64_t Size;
    bool Kept;
  } cases[] = {
      {"Pictures/small.zgp", 4096, true},
      {"Pictures/bound.zgp", XFoto::Pack::Filer::MaxThumbnailBytes, true},
      {"Pictures/huge.zgp", XFoto::Pack::Filer::MaxThumbnailBytes + 1, false},
      {"Pictures/huger.zgp", 24 << 20, false},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
    FillPack(pack.get(), Spec(c.File, 46000, 1));
    // Mostly zeros: the block inflates well inside the reader's budget, from a small file.
    QByteArray bytes(qsizetype(c.Size), '\0');
    for (qsizetype i = 0; i < bytes.size(); i += 61) bytes[i] = char(i * 7919 >> 5);
    SetBytes(pack->Header()->Thn(), bytes, QStringLiteral("TJPEGImage"));
    ASSERT_TRUE(XFiler::SaveObjectToFile(DataPath(c.File), XFoto::Pack::Filer::TXFotoPackFiler::StaticClass(),
                                         pack.get(), 0, {}, nullptr, false));
    ASSERT_LT(QFileInfo(DataPath(c.File)).size(), c.Size / 8 + 65536) << "the block is stored deflated";
  }
  headers->ScanAll(nullptr);
  ASSERT_EQ(headers->Count(), int(std::size(cases)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const int index = headers->IndexOfPack(QStringLiteral("<data>") + c.File);
    ASSERT_GE(index, 0);
    EXPECT_EQ(headers->Items(index)->Thn()->DataStream()->Size(), c.Kept ? c.Size : 0);
    EXPECT_EQ(headers->Items(index)->FotoNameCount(), 1);
  }
}

TEST_F(PackList, PackIDListNamesPacksWithoutIDByPathAndStopsPastItsLength) {
  Write("Pictures/sea.zgp", Spec("a", 46003, 1));
  Write("Pictures/long.zgp", Spec("b", 46002, 1, QString(16370, u'x')));
  Write("Pictures/more.zgp", Spec("c", 46001, 1, "more"));
  Write("Pictures/last.zgp", Spec("d", 46000, 1, "last"));
  headers->ScanAll(nullptr);
  ASSERT_EQ(headers->Count(), 4);
  EXPECT_EQ(headers->PackIDList(), "Pictures/sea;" + QString(16370, u'x') + ";more;");

  QDir(data + "Pictures").removeRecursively();
  TPackSpec daily = Spec("e", 46000, 1, "day1");
  daily.Type = fpDFoto;
  Write("Pictures/d.zgp", daily);
  Write("Pictures/sub/f.zgp", Spec("f", 45000, 1));
  headers->Types = TXFotoPackTypes{fpDFoto, fpFoto};
  headers->ScanAll(nullptr);
  EXPECT_EQ(headers->PackIDList(), "Pictures/sub/f;day1;");
}

TEST_F(PackList, AddsEachClientPublisherOnce) {
  struct {
    const char* Name;
    const char* Publisher;
    TXFotoPackUseAdv Mode;
  } packs[] = {{"a", "ab", fpaClient}, {"b", "AB", fpaForceClientXX}, {"c", "cd", fpaFotoPack},
               {"e", "ef", fpaClientXX}, {"f", "gh", fpaUnknown}};
  for (const auto& p : packs) {
    Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
    FillPack(pack.get(), Spec(p.Name, 46000, 1));
    pack->Header()->PublisherID = p.Publisher;
    pack->Header()->UseAdv = p.Mode;
    ASSERT_TRUE(XFiler::SaveObjectToFile(DataPath(QStringLiteral("Pictures/%1.zgp").arg(p.Name)),
                                         XFoto::Pack::Filer::TXFotoPackFiler::StaticClass(), pack.get(), 0, {}, nullptr,
                                         false));
  }
  headers->ScanAll(nullptr);
  Rtl::TOwned<XMedia::Graphics::Containers::TXImageCollection> clients(
      Rtl::New<XMedia::Graphics::Containers::TXImageCollection>(nullptr));
  clients->Add()->SetDisplayName("ef");
  headers->AddAdvClients(clients.get());
  ASSERT_EQ(clients->Count(), 2);
  EXPECT_EQ(clients->GetItem(1)->GetDisplayName(), "ab");
}

}  // namespace

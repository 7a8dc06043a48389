// Damaged and wild packs (fixed seed, bounded count): bytes of a valid pack flipped and
// cut, and values that the writer stores with a sound CRC but that disagree with the rest
// of the pack. Scanning, every part code, every photograph and all thumbnails always end.
// Damaged pack deliveries write nothing but timed packs of the pictures folder.
#include "PackWriter.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XFotoPackE.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

using namespace PackWriter;
using namespace XFoto::Pack;
using namespace XFoto::Pack::Filer;
using namespace XFoto::Pack::Headers;
using namespace XFotoPackE;

namespace {

constexpr unsigned Seed = 41;
constexpr int FlippedMutants = 48;
constexpr int CutMutants = 24;
constexpr int MaxInt = std::numeric_limits<int32_t>::max();

struct TWild {
  const char* What;
  std::function<void(TXFotoPack*)> Change;
};

const TWild WildPacks[] = {
    {"more photo names than records",
     [](TXFotoPack* Pack) {
       for (int i = 0; i < 20; ++i) Pack->Header()->FotoNames()->Add(QStringLiteral("x%1").arg(i));
     }},
    {"no photo names", [](TXFotoPack* Pack) { Pack->Header()->FotoNames()->Clear(); }},
    {"wild photo counts", [](TXFotoPack* Pack) { Pack->Header()->FotoCount = -MaxInt; }},
    {"names that repeat and differ from the records",
     [](TXFotoPack* Pack) {
       Pack->Header()->FotoNames()->Clear();
       for (int i = 0; i < 5; ++i) Pack->Header()->FotoNames()->Add("img01");
     }},
    {"huge image sizes",
     [](TXFotoPack* Pack) {
       Pack->Header()->Thn()->SetWidth(MaxInt);
       Pack->Header()->Thn()->SetHeight(MaxInt);
       for (int i = 0; i < Pack->Fotos()->Count(); ++i) {
         TXFotoItem* photo = Pack->Fotos()->GetItem(i);
         photo->Data()->SetWidth(MaxInt);
         photo->Data()->SetHeight(-MaxInt);
         photo->Data()->SetSize(std::numeric_limits<int64_t>::max());
         photo->Thn()->SetDataClass("TBitmap");
       }
     }},
    {"a list pack naming missing and odd files",
     [](TXFotoPack* Pack) {
       Pack->Header()->FotoPackType = fpList;
       Pack->Header()->FotoNames()->Clear();
       for (const char* name : {"/nonexistent/a.jpg", "", "/", "img01"}) Pack->Header()->FotoNames()->Add(name);
     }},
    {"records flagged but missing",
     [](TXFotoPack* Pack) {
       for (int i = 0; i < Pack->Fotos()->Count(); ++i) {
         TXFotoItem* photo = Pack->Fotos()->GetItem(i);
         photo->DropRecords();
         photo->UseInfo = photo->UseVorn = true;
       }
     }},
    {"many licences",
     [](TXFotoPack* Pack) {
       TXFotoInfoObject* info = Pack->Fotos()->GetItem(0)->Info();
       for (uint32_t lg = 1; lg < 200; ++lg) info->License()->SetText(lg, QString(lg, u'l'));
     }},
};

class PackMutation : public WallpaperTest::DataFolderTest {
protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    file = DataPath("Pictures/m.zgp");
    ASSERT_TRUE(WritePack(file, ThreePhotoSpec()));
    QFile source(file);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    good = source.readAll();
    headers.reset(Rtl::New<TXFotoPackHeaders>(nullptr));
    headers->Folders()->Clear();
    headers->Folders()->Add("<data>Pictures/");
    packs.reset(Rtl::New<TXWInitFotoPacks>(nullptr));
    engine.reset(Rtl::New<TXCustomFotoPacksEngine>(nullptr));
    engine->SetHeaders(headers.get());
    engine->SetInitFotoPacks(packs.get());
  }

  void Place(const QByteArray& Bytes) {
    QFile target(file);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    target.write(Bytes);
  }

  // Everything that reads a pack, run over the file as it stands.
  void ReadEverything() {
    engine->ClosePack();
    for (int32_t code : {0, 1, 2, 3, 4, 5, 7, 10, 255, -1}) {
      Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
      XFiler::LoadObjectFromFile(file, TXFotoPackFiler::StaticClass(), pack.get(), code, {}, nullptr, false);
    }
    headers->ScanAll(nullptr);
    engine->LoadAllThumbnails(0, {});
    for (int i = 0; i < headers->Count(); ++i) {
      TXFotoPackHeader* header = headers->Items(i);
      for (int photo = -1; photo <= header->FotoNameCount() + 1; ++photo)
        for (int32_t code : {0, 3, 10}) {
          engine->LoadFotoByAddress(header->FotoAddress(photo), code);
          if (engine->OpenPackPart(header->PackPath, code)) engine->LoadFoto(photo, code);
        }
      QString address = header->FotoAddress(0);
      for (int step = 0; step < 8; ++step) address = headers->NextAddress(address);
    }
  }

  QString file;
  QByteArray good;
  Rtl::TOwned<TXFotoPackHeaders> headers;
  Rtl::TOwned<TXWInitFotoPacks> packs;
  Rtl::TOwned<TXCustomFotoPacksEngine> engine;
};

TEST_F(PackMutation, FlippedAndCutPacksAlwaysEnd) {
  std::mt19937 random(Seed);
  for (int m = 0; m < FlippedMutants; ++m) {
    QByteArray bytes = good;
    const int flips = 1 + int(random() % 4);
    for (int f = 0; f < flips; ++f) bytes[qsizetype(random() % bytes.size())] ^= char(1 + random() % 255);
    Place(bytes);
    ReadEverything();
  }
  for (int m = 0; m < CutMutants; ++m) {
    Place(good.left(qsizetype(random() % good.size())));
    ReadEverything();
  }
  Place(good);
  headers->ScanAll(nullptr);
  EXPECT_EQ(headers->Count(), 1);
}

TEST_F(PackMutation, WildValuesThatPassTheCrcAlwaysEnd) {
  for (const TWild& wild : WildPacks) {
    SCOPED_TRACE(wild.What);
    Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
    FillPack(pack.get(), ThreePhotoSpec());
    wild.Change(pack.get());
    ASSERT_TRUE(XFiler::SaveObjectToFile(file, TXFotoPackFiler::StaticClass(), pack.get(), 0, {}, nullptr, false));
    ReadEverything();
    EXPECT_EQ(headers->Count(), 1);
  }
}

}  // namespace

namespace {

constexpr int ReplyMutants = 96;

// Every file under Folder, relative to it.
QStringList FilesUnder(const QString& Folder) {
  QStringList files;
  QDirIterator it(Folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next().mid(Folder.size());
  return files;
}

TEST_F(PackMutation, DamagedDeliveriesWriteOnlyTimedPacksOfThePicturesFolder) {
  const QByteArray reply =
      "<zgp>\r\n<zgp_item name=\"a\">\r\n<file>sea</file>\r\n<bin>" + good.left(400) +
      "</bin>\r\n</zgp_item>\r\n<zgp_item>\r\n<file>../up</file><bin>x</bin></zgp_item>\r\n</zgp>\r\n";
  std::mt19937 random(Seed);
  for (int m = 0; m < ReplyMutants; ++m) {
    QByteArray bytes = reply;
    if (m % 3 == 0) {
      bytes = bytes.left(qsizetype(random() % bytes.size()));
    } else {
      // Flips that favour the markup: a name or a tag may turn into anything.
      const int flips = 1 + int(random() % 3);
      for (int f = 0; f < flips; ++f) {
        const qsizetype at = m % 3 == 1 ? qsizetype(random() % 40) : qsizetype(random() % bytes.size());
        bytes[at] = char(random() % 256);
      }
    }
    Rtl::TOwned<XFoto::Pack::NetFiler::TXZgpCollection> items(Rtl::New<XFoto::Pack::NetFiler::TXZgpCollection>(nullptr));
    XFiler::LoadObjectFromRawString(bytes, XFoto::Pack::NetFiler::TXZgpItemTagFiler::StaticClass(), items.get(), 0, {},
                                    nullptr, false);
  }
  for (const QString& name : FilesUnder(data)) {
    if (name == "Pictures/m.zgp") continue;
    EXPECT_TRUE(name.startsWith("Pictures/") && name.endsWith(".zgt") && name.count(u'/') == 1) << name.toStdString();
  }
}

}  // namespace

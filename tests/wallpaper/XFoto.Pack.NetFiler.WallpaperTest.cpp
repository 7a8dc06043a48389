#include "../support/SaveCalls.h"
#include "PackWriter.h"
#include "Rtl.SystemTime.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XToc.Classes.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFileInfo>
#include <QTimeZone>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace PackWriter;
using namespace XFoto::Pack::NetFiler;

namespace {

// Local time is UTC + 1 hour.
class TSettableClock : public Rtl::TSystemClock {
public:
  int64_t UtcMilliseconds() const override { return Utc; }
  QTimeZone TimeZone() const override { return QTimeZone(3600); }
  void SetLocal(QDate Day, QTime Time) { Utc = QDateTime(Day, Time, QTimeZone(3600)).toMSecsSinceEpoch(); }
  int64_t Utc = 0;
};

// Day number of the runtime's dates.
double DayOf(QDate Day) { return double(QDate(1899, 12, 30).daysTo(Day)); }

class TimedPacks : public WallpaperTest::DataFolderTest {
protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    Rtl::SetSystemClock(&clock);
    activated.reset(Rtl::New<Rtl::TStringList>());
  }
  void TearDown() override {
    Rtl::SetSystemClock(nullptr);
    DataFolderTest::TearDown();
  }
  void WriteTimed(const QString& Name, QDate Day, double TimeOfDay = 0.75) {
    TPackSpec spec;
    spec.Title = Name;
    spec.PackDate = Rtl::TDateTime(DayOf(Day) + TimeOfDay);
    spec.Photos = {Photo("p0")};
    ASSERT_TRUE(WritePack(DataPath("Pictures/" + Name + ".zgt"), spec));
  }
  bool Exists(const QString& Relative) const { return QFileInfo::exists(data + Relative); }

  TSettableClock clock;
  Rtl::TOwned<Rtl::TStringList> activated;
};

const QDate Today(2026, 3, 14);

TEST_F(TimedPacks, ATimedPackBecomesActiveOnItsDayByTheRuntimeClock) {
  WriteTimed("tomorrow", Today.addDays(1));
  WriteTimed("today", Today, 0.99);
  WriteTimed("past", Today.addDays(-3));
  WriteFile("Pictures/past.zgp", "the pack it replaces");
  WriteFile("Pictures/broken.zgt", "no header");
  ASSERT_TRUE(WritePack(DataPath("Pictures/sub/deep.zgt"), [] {
    TPackSpec spec;
    spec.PackDate = 1;
    return spec;
  }()));

  clock.SetLocal(Today, QTime(23, 59));
  ASSERT_TRUE(ActivateTimedPacks(activated.get()));
  activated->Sort();
  EXPECT_EQ(activated->CommaText(), "<data>Pictures/past.zgp,<data>Pictures/today.zgp");
  EXPECT_TRUE(Exists("Pictures/tomorrow.zgt"));
  EXPECT_FALSE(Exists("Pictures/tomorrow.zgp"));
  EXPECT_FALSE(Exists("Pictures/past.zgt"));
  EXPECT_FALSE(Exists("Pictures/today.zgt"));
  EXPECT_TRUE(Exists("Pictures/broken.zgt"));
  EXPECT_TRUE(Exists("Pictures/sub/deep.zgt"));
  QFile replaced(data + "Pictures/past.zgp");
  ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
  EXPECT_NE(replaced.readAll(), QByteArray("the pack it replaces"));

  activated->Clear();
  EXPECT_FALSE(ActivateTimedPacks(activated.get()));
  clock.SetLocal(Today.addDays(1), QTime(0, 0, 5));
  ASSERT_TRUE(ActivateTimedPacks(activated.get()));
  EXPECT_EQ(activated->CommaText(), "<data>Pictures/tomorrow.zgp");
  EXPECT_TRUE(Exists("Pictures/tomorrow.zgp"));
}

TEST_F(TimedPacks, DropPresentPacksKeepsOnlyNamesNotInTheFolder) {
  WriteFile("Pictures/first.zgt", "x");
  WriteFile("Pictures/third.zgp", "x");
  activated->SetCommaText("first,second,third");
  EXPECT_TRUE(DropPresentPacks(data + "Pictures/", activated.get()));
  EXPECT_EQ(activated->CommaText(), "second");
  WriteFile("Pictures/second.zgp", "x");
  EXPECT_FALSE(DropPresentPacks(data + "Pictures/", activated.get()));
}

}  // namespace

namespace {

QByteArray Reply(const QList<std::pair<QByteArray, QByteArray>>& Items) {
  QByteArray text = "<zgp>\r\n";
  for (const auto& [file, bin] : Items)
    text += "<zgp_item name=\"" + file + "\">\r\n<file>" + file + "</file>\r\n<bin>" + bin + "</bin>\r\n</zgp_item>\r\n";
  return text + "</zgp>\r\n";
}

class DeliveredPacks : public WallpaperTest::DataFolderTest {
protected:
  bool Read(const QByteArray& Text) {
    zgp.reset(Rtl::New<XFoto::Pack::NetFiler::TXZgpCollection>(nullptr));
    return XFiler::LoadObjectFromRawString(Text, TXZgpItemTagFiler::StaticClass(), zgp.get(), 0, {}, nullptr, false);
  }
  QStringList AllFiles() const {
    QStringList files;
    QDirIterator it(data, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next().mid(data.size());
    files.sort();
    return files;
  }
  QByteArray FileBytes(const QString& Relative) const {
    QFile file(data + Relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  Rtl::TOwned<XFoto::Pack::NetFiler::TXZgpCollection> zgp;
};

TEST_F(DeliveredPacks, BytesLandExactlyInTheTimedPackFile) {
  const QByteArray bytes("a\0b\r\nc\rd\ne\r\n", 12);
  ASSERT_TRUE(Read(Reply({{"sea", bytes}, {"alps", "second"}})));
  ASSERT_EQ(zgp->Count(), 2);
  EXPECT_EQ(zgp->GetItem(0)->Name(), "sea");
  EXPECT_EQ(zgp->GetItem(0)->FileName, "<data>Pictures/sea.zgt");
  EXPECT_EQ(FileBytes("Pictures/sea.zgt"), bytes);
  EXPECT_EQ(FileBytes("Pictures/alps.zgt"), "second");
  EXPECT_FALSE(Read("<other>\r\n</other>"));
}

TEST_F(DeliveredPacks, ElementsWithLineBreaksInsideTheirTagsGiveTheSameBytes) {
  ASSERT_TRUE(Read("<zgp>\r\n<zgp_item name=\"sea\">\r\n<file>\r\nsea\r\n</file>\r\n<bin>\r\nPACK\r\nbytes\r\n</bin>\r\n"
                   "</zgp_item>\r\n</zgp>\r\n"));
  ASSERT_EQ(zgp->Count(), 1);
  EXPECT_EQ(zgp->GetItem(0)->FileName, "<data>Pictures/sea.zgt");
  EXPECT_EQ(FileBytes("Pictures/sea.zgt"), "PACK\r\nbytes") << "the line breaks of the layout are no part of the pack";
}

TEST_F(DeliveredPacks, UnsafeNamesWriteNothing) {
  const QByteArray names[] = {"", ".", "..", "../sea", "a/b", "a\\b", "<data>sea", "sea>", "a\x01" "b", "\x7f"};
  for (const QByteArray& name : names) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(Read(Reply({{name, "bytes"}})));
    ASSERT_EQ(zgp->Count(), 1);
    EXPECT_TRUE(zgp->GetItem(0)->FileName.isEmpty());
    EXPECT_EQ(AllFiles(), QStringList());
  }
}

TEST_F(DeliveredPacks, AWriteFailingHalfWayLeavesNoPackFile) {
  {
    TSaveCalls calls;
    calls.Failing = "Write";
    ASSERT_TRUE(Read(Reply({{"sea", "bytes"}})));
  }
  EXPECT_EQ(AllFiles(), QStringList({"Pictures"}));

  // A file-size limit cuts the write after 1000 bytes.
  const QByteArray big(5000, 'z');
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = before;
  limited.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const bool read = Read(Reply({{"big", big}}));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_TRUE(read);
  EXPECT_EQ(AllFiles(), QStringList({"Pictures"}));

  ASSERT_TRUE(Read(Reply({{"big", big}})));
  EXPECT_EQ(FileBytes("Pictures/big.zgt"), big);
}

TEST_F(DeliveredPacks, TableEntriesOfInstalledPacksAreRemoved) {
  TPackSpec sea;
  sea.ID = "Sea";
  ASSERT_TRUE(WritePack(DataPath("Pictures/sea.zgp"), sea));
  ASSERT_TRUE(WritePack(DataPath("Pictures/noid.zgp"), TPackSpec()));
  Rtl::TOwned<XFoto::Pack::Headers::TXFotoPackHeaders> packs(Rtl::New<XFoto::Pack::Headers::TXFotoPackHeaders>(nullptr));
  packs->ScanAll(nullptr);
  ASSERT_EQ(packs->Count(), 2);
  Rtl::TOwned<XToc::Classes::TXTocCollection> entries(Rtl::New<XToc::Classes::TXTocCollection>());
  for (const char* name : {"sea", "alps", "", "SEA"}) entries->Add()->SetDisplayName(name);
  RemoveInstalledPacks(entries.get(), packs.get());
  ASSERT_EQ(entries->Count(), 2);
  EXPECT_EQ(entries->GetItem(0)->GetDisplayName(), "alps");
  EXPECT_EQ(entries->GetItem(1)->GetDisplayName(), "");
}

TEST(Editions, CheckedIDsAndTheServerListCompared) {
  Rtl::TOwned<XToc::Classes::TXTocIniCollection> editions(Rtl::New<XToc::Classes::TXTocIniCollection>());
  for (const char* name : {"a", "b", "c"}) {
    auto* edition = editions->Add();
    edition->SetDisplayName(name);
    edition->SetTocData(QStringLiteral("<edition>%1</edition>").arg(name[0] == 'b' ? "2" : "1"));
    auto* check = edition->Actions()->Add();
    check->SetDisplayName("check");
    check->SetChecked(name[0] != 'b');
  }
  EXPECT_EQ(CheckedEditionIDs(editions.get()), "a;c");

  Rtl::TOwned<Rtl::TStringList> server(Rtl::New<Rtl::TStringList>());
  server->SetCommaText("a_1,b_2,c_1,x_groups,group_9");
  EXPECT_FALSE(EditionListChanged(server.get(), editions.get()));
  EXPECT_EQ(server->CommaText(), "a_1,b_2,c_1");
  server->SetCommaText("a_1,b_3,c_1");
  EXPECT_TRUE(EditionListChanged(server.get(), editions.get()));
  editions->Clear();
  EXPECT_EQ(CheckedEditionIDs(editions.get()), "");
}

TEST(Editions, PreparedItemsLeadWithATickedCheckBoxAndCaptionTheirReadLinks) {
  WallpaperTest::LoadWords({{0x00510601, "Subscribe"}, {0x00510602, "Read more"}});
  Rtl::TOwned<XToc::Classes::TXTocCollection> table(Rtl::New<XToc::Classes::TXTocCollection>());
  const struct {
    const char* Name;
    QStringList Actions;  // name:caption, an empty caption left without text
    QStringList Expected;
  } cases[] = {
      {"bare", {}, {"check:Subscribe"}},
      {"links", {"web:Site", "info:", "read:"}, {"check:Subscribe", "web:Site", "info:Read more", "read:Read more"}},
      {"captioned", {"info:About", "read:"}, {"check:Subscribe", "info:About", "read:Read more"}},
  };
  for (const auto& c : cases) {
    XToc::Classes::TXTocItem* edition = table->Add();
    edition->SetDisplayName(c.Name);
    for (const QString& spec : c.Actions) {
      XToc::Classes::TXTocActionItem* action = edition->Actions()->Add();
      action->SetDisplayName(spec.section(u':', 0, 0));
      if (!spec.section(u':', 1).isEmpty()) action->Caption()->SetText(0, spec.section(u':', 1));
    }
  }
  PrepareEditionItems(table.get());
  for (int i = 0; i < table->Count(); ++i) {
    XToc::Classes::TXTocActionCollection* actions = table->GetItem(i)->Actions();
    QStringList got;
    for (int a = 0; a < actions->Count(); ++a)
      got << actions->GetItem(a)->GetDisplayName() + u':' + actions->GetItem(a)->Caption()->GetText(0, true);
    EXPECT_EQ(got, cases[i].Expected) << cases[i].Name;
    EXPECT_EQ(actions->GetItem(0)->ControlType(), 1);
    EXPECT_TRUE(actions->GetItem(0)->Checked());
  }
  XMorel::Lg::CurrentLg->Clear();
}

}  // namespace

// Table-of-contents files: an entry with its picture through a ".toc" container and
// through the "bin" element of a server list, damaged bytes that cost only the damaged
// entry, folders that skip unusable names, and the two filters of a fresh table.
#include "XToc.Filer.h"

#include "../support/ContainerDamage.h"
#include "ContentFixtures.h"
#include "Rtl.Streams.h"
#include "XCore.Formats.XQStream.h"
#include "XToc.Classes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XToc::Classes;
using namespace XToc::Filer;

namespace {

// An entry with a picture, texts per language, an action and server data holding CR LF.
void FillEntry(TXTocItem* Entry, const QString& Name) {
  Entry->SetDisplayName(Name);
  Entry->SetTocDate(Rtl::TDateTime(45123.5));
  Entry->SetGroupName(QStringLiteral("News"));
  Entry->SetImageAction(QStringLiteral("read"));
  Entry->SetTocData(QStringLiteral("<version>6.1.0.0</version>\r\n<edition>7</edition>"));
  Entry->Caption()->SetText(9, QStringLiteral("Spring"));
  Entry->Caption()->SetText(0x407, QStringLiteral("Frühling"));
  Entry->Rtf()->SetText(9, QStringLiteral("{\\rtf1 Hello}"));
  const QByteArray png = ContentFixtures::PngBytes(12, 8);
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(png);
  ASSERT_TRUE(Entry->Data()->LoadFromStream(QStringLiteral("TPngImage"), stream.get()));
  TXTocActionItem* action = Entry->Actions()->Add();
  action->SetDisplayName(QStringLiteral("read"));
  action->SetHit(XEngine::xhtWeb);
  action->SetControlType(1);
  action->SetLog(true);
  action->Argument()->SetText(9, QStringLiteral("<url>http://example.org/a</url>"));
}

void ExpectSameEntry(TXTocItem* Read, TXTocItem* Written) {
  EXPECT_EQ(Read->GetDisplayName(), Written->GetDisplayName());
  EXPECT_EQ(double(Read->TocDate()), double(Written->TocDate()));
  EXPECT_EQ(Read->GroupName(), Written->GroupName());
  EXPECT_EQ(Read->ImageAction(), Written->ImageAction());
  EXPECT_EQ(Read->TocData(), Written->TocData());
  EXPECT_EQ(Read->Caption()->GetText(0x407, false), QStringLiteral("Frühling"));
  EXPECT_EQ(Read->Rtf()->GetText(9, false), Written->Rtf()->GetText(9, false));
  EXPECT_EQ(Read->Data()->Width(), 12);
  ASSERT_EQ(Read->Actions()->Count(), 1);
  TXTocActionItem* action = Read->Actions()->GetItem(0);
  EXPECT_EQ(action->Hit(), XEngine::xhtWeb);
  EXPECT_EQ(action->ControlType(), 1);
  EXPECT_TRUE(action->Log());
  EXPECT_EQ(action->Argument()->GetText(9, false), QStringLiteral("<url>http://example.org/a</url>"));
}

QByteArray EntryBytes(TXTocItem* Entry) {
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  EXPECT_TRUE(XFiler::SaveObjectToStream(stream.get(), TXTocItemFiler::StaticClass(), Entry, 0, {}, nullptr, false));
  return stream->Bytes();
}

QByteArray ServerList(const QList<QPair<QByteArray, QByteArray>>& Items) {
  QByteArray text = "<toc>\r\n";
  for (const auto& [name, bin] : Items)
    text += "<toc_item name=\"" + name + "\">\r\n<bin>" + bin + "</bin>\r\n</toc_item>\r\n";
  return text + "</toc>\r\n";
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
}

}  // namespace

TEST(TocFiles, AnEntryWithItsPictureRoundTripsThroughItsContainer) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* written = entries->Add();
  FillEntry(written, QStringLiteral("spring"));
  const QByteArray bytes = EntryBytes(written);

  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(bytes);
  Rtl::TOwned<XCore::Formats::XQStream::TXQStream> container = Rtl::MakeOwned<XCore::Formats::XQStream::TXQStream>();
  ASSERT_TRUE(container->OpenStream(XCore::Formats::XStream::smRead, file.get(), false, nullptr, 0));
  EXPECT_EQ(container->StreamType().FormatID, 250);
  EXPECT_EQ(container->StreamType().Param1, 250);
  EXPECT_EQ(container->StreamType().FormatName, QByteArray("TocItem"));
  auto* group = container->Groups()->FindByName(QStringLiteral("TocItem"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Headers()->GetItem(0)->KindID, 250);
  container->Reset();

  TXTocItem* read = entries->Add();
  ASSERT_TRUE(XFiler::LoadObjectFromRawString(bytes, TXTocItemFiler::StaticClass(), read, 0, {}, nullptr, false));
  ExpectSameEntry(read, written);

  // A filer prepared for anything but an entry has nothing to write.
  Rtl::TOwned<TXTocItemFiler> filer = Rtl::MakeOwned<TXTocItemFiler>();
  filer->Prepare(entries.get(), 0, {});
  EXPECT_EQ(filer->Groups()->Count(), 0);
}

TEST(TocFiles, AServerListCarriesEntryBytesAndADamagedEntryKeepsItsName) {
  Rtl::TOwned<TXTocCollection> source = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* written = source->Add();
  FillEntry(written, QStringLiteral("spring"));
  const QByteArray bytes = EntryBytes(written);
  // The container is binary: the element content is taken byte for byte.
  ASSERT_TRUE(bytes.contains('\0') && bytes.contains('\r') && bytes.contains('\n'));
  QByteArray damaged = bytes;
  ASSERT_TRUE(ContainerDamage::DamageResource(damaged, QStringLiteral("TocItem"), 0, 0));

  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  Rtl::TOwned<TXTocItemTagFiler> filer = Rtl::MakeOwned<TXTocItemTagFiler>();
  filer->Prepare(entries.get(), 0, {});
  ASSERT_TRUE(filer->LoadFromRawString(
      ServerList({{"spring", bytes}, {"broken", damaged}, {"short", bytes.left(bytes.size() / 2)}, {"bare", ""}}),
      nullptr, false));
  ASSERT_EQ(entries->Count(), 4);
  ExpectSameEntry(entries->GetItem(0), written);
  for (int i = 1; i < 4; ++i) {
    TXTocItem* entry = entries->GetItem(i);
    EXPECT_EQ(entry->GetDisplayName(), QStringList({"spring", "broken", "short", "bare"})[i]);
    EXPECT_TRUE(entry->TocData().isEmpty()) << i;
    EXPECT_EQ(entry->Actions()->Count(), 0) << i;
    EXPECT_TRUE(entry->Data()->IsEmpty()) << i;
  }
}

// A list written by hand as the tag text form describes it: one entry's container in a "bin"
// element laid out with line breaks, the same container inline, and an entry without one.
TEST(TocFiles, ABinElementIsReadInlineAndLaidOutOnItsOwnLines) {
  QFile seed(QStringLiteral(BREVANE_FIXTURES "/fuzz/toc_list/toc_entry.bin"));
  ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
  Rtl::TOwned<TXTocCollection> direct = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* expected = direct->Add();
  ASSERT_TRUE(XFiler::LoadObjectFromRawString(seed.readAll(), TXTocItemFiler::StaticClass(), expected, 0, {}, nullptr,
                                              false));
  ASSERT_FALSE(expected->TocData().isEmpty() && expected->Actions()->Count() == 0 && expected->Data()->IsEmpty());

  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  Rtl::TOwned<TXTocItemTagFiler> filer = Rtl::MakeOwned<TXTocItemTagFiler>();
  filer->Prepare(entries.get(), 0, {});
  ASSERT_TRUE(
      filer->LoadFromRawString(ContentFixtures::FixtureBytes(QStringLiteral("toc_bin_layouts.tag")), nullptr, false));

  ASSERT_EQ(entries->Count(), 3);
  for (int i = 0; i < 2; ++i) {
    TXTocItem* entry = entries->GetItem(i);
    SCOPED_TRACE(entry->GetDisplayName().toStdString());
    EXPECT_EQ(entry->GetDisplayName(), expected->GetDisplayName());
    EXPECT_EQ(entry->TocData(), expected->TocData());
    EXPECT_EQ(entry->GroupName(), expected->GroupName());
    EXPECT_EQ(entry->Actions()->Count(), expected->Actions()->Count());
    EXPECT_EQ(entry->Data()->IsEmpty(), expected->Data()->IsEmpty());
    EXPECT_EQ(double(entry->TocDate()), double(expected->TocDate()));
  }
  EXPECT_EQ(entries->GetItem(2)->GetDisplayName(), "bare");
  EXPECT_TRUE(entries->GetItem(2)->Data()->IsEmpty());
}

TEST(TocFiles, AFolderLoadsEveryGoodFileAndWritesOnlyPlainNames) {
  QTemporaryDir home;
  const QString folder = home.filePath(QStringLiteral("Toc/"));
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  for (const char* name : {"alpha", "beta", "../x", "a/b", "", "tab\tname", ".."}) FillEntry(entries->Add(), QString::fromUtf8(name));
  EXPECT_FALSE(SaveTocFolder(folder, entries.get()));
  QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  EXPECT_EQ(written, (QStringList{QStringLiteral("alpha.toc"), QStringLiteral("beta.toc")}));
  EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("x.toc"))));

  // One damaged file, one that is no container, a subfolder and another extension.
  QFile::copy(folder + "beta.toc", folder + "gamma.toc");
  QByteArray damaged;
  {
    QFile file(folder + "beta.toc");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    damaged = file.readAll();
  }
  ASSERT_TRUE(ContainerDamage::DamageResource(damaged, QStringLiteral("TocItem"), 0, 0));
  WriteFile(folder + "beta.toc", damaged);
  WriteFile(folder + "text.toc", "not a container");
  WriteFile(folder + "other.dat", EntryBytes(entries->GetItem(0)));
  QDir(folder).mkpath(QStringLiteral("sub.toc"));

  Rtl::TOwned<TXTocCollection> loaded = Rtl::MakeOwned<TXTocCollection>();
  loaded->Add();
  LoadTocFolder(folder, loaded.get());
  ASSERT_EQ(loaded->Count(), 2);
  ExpectSameEntry(loaded->GetItem(0), entries->GetItem(0));
  EXPECT_EQ(loaded->GetItem(1)->GetDisplayName(), QStringLiteral("beta"));
}

TEST(TocFilters, UpdatesThatDoNotApplyToTheRunningVersionGo) {
  const struct {
    const char *Name, *TocData, *Running;
    TXUpdateFilter Filter;
    bool Removed;
  } cases[] = {
      {"update", "<fversion>6.0.0.0</fversion>", "6.1.0.0", TXUpdateFilter::VersionRange, false},
      {"update", "<fversion>6.0.0.0</fversion>", "5.9.0.0", TXUpdateFilter::VersionRange, true},
      {"update", "<fversion>6.0.0.0</fversion><tversion>6.2.0.0</tversion>", "6.3.0.0", TXUpdateFilter::VersionRange, true},
      {"update", "<tversion>6.2.0.0</tversion>", "6.2.9.0", TXUpdateFilter::VersionRange, false},
      {"update", "<version>6.1.7.0</version>", "6.1.0.0", TXUpdateFilter::VersionRange, true},
      {"update", "<version>6.2.0.0</version>", "6.1.0.0", TXUpdateFilter::VersionRange, false},
      {"update", "<version>6.2.0.0</version><fversion>5.0.0.0</fversion>", "6.3.0.0", TXUpdateFilter::VersionRange, false},
      {"update", "<version>6.2.0.0</version><fversion>5.0.0.0</fversion>", "6.3.0.0", TXUpdateFilter::VersionOnly, true},
      {"update", "<fversion>6.0.0.0</fversion>", "5.9.0.0", TXUpdateFilter::VersionOnly, false},
      {"update", "", "6.1.0.0", TXUpdateFilter::VersionRange, false},
      {"Update", "<version>1.0.0.0</version>", "6.1.0.0", TXUpdateFilter::VersionRange, false},
      {"news", "<version>1.0.0.0</version>", "6.1.0.0", TXUpdateFilter::VersionRange, false},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
    entries->Add()->SetDisplayName(QStringLiteral("first"));
    TXTocItem* entry = entries->Add();
    entry->SetDisplayName(QString::fromUtf8(c.Name));
    entry->SetTocData(QString::fromUtf8(c.TocData));
    EXPECT_EQ(IsUpdateInapplicable(entry, QString::fromUtf8(c.Running), c.Filter), c.Removed) << c.TocData << " " << c.Running;
    RemoveInapplicableUpdates(entries.get(), QString::fromUtf8(c.Running), c.Filter);
    EXPECT_EQ(entries->Count(), c.Removed ? 1 : 2) << c.TocData << " " << c.Running;
  }
}

TEST(TocFilters, OfTheDownloadsSizedForScreensTheOneThatFitsStays) {
  const struct {
    const char* Name;
    QStringList Actions;  // name:scr:scrr, or a name alone for an action without a size
    QStringList Kept;
  } cases[] = {
      {"same aspect, large enough, the last such", {"a:1600x900:7", "b:1920x1080:7", "c:2560x1600:6"}, {"b"}},
      {"none large enough keeps the first", {"a:800x600:3", "b:1024x768:3"}, {"a"}},
      {"large enough of another aspect", {"a:800x600:3", "b:2560x1600:6", "c:1024x768:3"}, {"b"}},
      {"actions without a size stay", {"hide", "a:1600x900:7", "b:1920x1080:7", "info", "c:2560x1600:6"}, {"hide", "b", "info"}},
      {"no sizes: nothing changes", {"hide", "download"}, {"hide", "download"}},
      {"an unreadable size reads 0; aspect 0 is no size", {"a:bigxsmall:7", "b:1920x1080:0"}, {"a", "b"}},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
    TXTocItem* entry = entries->Add();
    for (const QString& spec : c.Actions) {
      const QStringList parts = spec.split(u':');
      TXTocActionItem* action = entry->Actions()->Add();
      action->SetDisplayName(parts[0]);
      if (parts.size() == 3)
        action->ActionData()->SetText(0, "<scr>" + parts[1] + "</scr><scrr>" + parts[2] + "</scrr>");
    }
    PickScreenSizeDownloads(entries.get(), 1920, 1080);
    QStringList kept;
    for (int i = 0; i < entry->Actions()->Count(); ++i) kept << entry->Actions()->GetItem(i)->GetDisplayName();
    EXPECT_EQ(kept, c.Kept) << c.Name;
  }
}

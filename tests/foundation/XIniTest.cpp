// Settings objects saved and loaded as XML, compressed XML, object text and registry
// values; the safe save; the property paths and the change notification.
#include "XIni.h"

#include "Rtl.Streams.h"
#include "Rtl.StringList.h"
#include "XCore.Engine.Aspects.h"
#include "XMLFiler.h"
#include "../platform/UserEnvironment.h"
#include "../support/SaveCalls.h"
#include "Rtl.Registry.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace XIni;
using namespace XMorel::Ini;

namespace {

RTL_ENUM(TMode, mdOff, mdDaily, mdWeekly)
using TModes = Rtl::TSet<TMode>;

class TPlace : public Rtl::TPersistent {
  RTL_CLASS(TPlace, Rtl::TPersistent)
public:
  int32_t Left = 0;
  QString Caption;
};

class TPackEntry : public Rtl::TCollectionItem {
  RTL_CLASS(TPackEntry, Rtl::TCollectionItem)
public:
  using TCollectionItem::TCollectionItem;
  QString Caption;
  int32_t Weight = 0;
};

// Settings with a property of every kind, a sub-object and a collection.
class TSettings : public TXIni {
  RTL_CLASS(TSettings, TXIni)
public:
  explicit TSettings(Rtl::TComponent* AOwner)
      : TXIni(AOwner), fPlace(Rtl::New<TPlace>()), fEntries(Rtl::New<Rtl::TCollection>(TPackEntry::StaticClass())) {}
  void Destroy() override {
    fEntries.reset();
    fPlace.reset();
    inherited::Destroy();
  }
  void AfterLoad() override { ++AfterLoads; }
  void BeforeSave() override {
    if (FailSave) throw Rtl::Exception("cannot save now");
  }

  TPlace* Place() const { return fPlace.get(); }
  Rtl::TCollection* Entries() const { return fEntries.get(); }

  int32_t Count = 0;
  uint32_t Colour = 0;
  int64_t Big = 0;
  bool Flag = false;
  TMode Mode = mdOff;
  TModes Modes;
  double Ratio = 0;
  QChar Letter = u'a';
  QString Title;
  int AfterLoads = 0;
  bool FailSave = false;

private:
  Rtl::TOwned<TPlace> fPlace;
  Rtl::TOwned<Rtl::TCollection> fEntries;
};

}  // namespace

RTL_CLASS_IMPL(TPlace,
  .Property("Left", &TPlace::Left)
  .Property("Caption", &TPlace::Caption))

RTL_CLASS_IMPL(TPackEntry,
  .Property("Caption", &TPackEntry::Caption)
  .Property("Weight", &TPackEntry::Weight))

RTL_CLASS_IMPL(TSettings,
  .Property("Count", &TSettings::Count)
  .Property("Colour", &TSettings::Colour)
  .Property("Big", &TSettings::Big)
  .Property("Flag", &TSettings::Flag)
  .Property("Mode", &TSettings::Mode)
  .Property("Modes", &TSettings::Modes)
  .Property("Ratio", &TSettings::Ratio)
  .Property("Letter", &TSettings::Letter)
  .Property("Title", &TSettings::Title)
  .Property("Place", &TSettings::Place, nullptr)
  .Property("Entries", &TSettings::Entries, nullptr))

namespace {

class Settings : public UserEnvironment {
protected:
  static Rtl::TOwned<TSettings> NewSettings() { return Rtl::MakeOwned<TSettings>(nullptr); }

  static Rtl::TOwned<TSettings> Filled() {
    Rtl::TOwned<TSettings> settings = NewSettings();
    settings->DocType = "vorn";
    settings->DocVer = 3;
    settings->lgID = 0x80000007u;
    settings->Count = -12;
    settings->Colour = 0xFFEEDDCCu;
    settings->Big = int64_t(1) << 40;
    settings->Flag = true;
    settings->Mode = mdWeekly;
    settings->Modes = TModes{mdOff, mdWeekly};
    settings->Ratio = 0.125;
    settings->Letter = u'ß';
    settings->Title = "A <title> & \"quotes\"\r\nsecond line";
    settings->Place()->Left = 40;
    settings->Place()->Caption = "Desk";
    for (int i = 0; i < 12; ++i) {
      auto* entry = static_cast<TPackEntry*>(settings->Entries()->Add());
      entry->Caption = QStringLiteral("Entry %1").arg(i);
      entry->Weight = i * 10;
    }
    return settings;
  }

  static void ExpectEqual(TSettings* A, TSettings* B) {
    EXPECT_EQ(A->DocType, B->DocType);
    EXPECT_EQ(A->DocVer, B->DocVer);
    EXPECT_EQ(A->lgID, B->lgID);
    EXPECT_EQ(A->Count, B->Count);
    EXPECT_EQ(A->Colour, B->Colour);
    EXPECT_EQ(A->Big, B->Big);
    EXPECT_EQ(A->Flag, B->Flag);
    EXPECT_EQ(A->Mode, B->Mode);
    EXPECT_EQ(A->Modes, B->Modes);
    EXPECT_EQ(A->Ratio, B->Ratio);
    EXPECT_EQ(A->Letter, B->Letter);
    EXPECT_EQ(A->Title, B->Title);
    EXPECT_EQ(A->Place()->Left, B->Place()->Left);
    EXPECT_EQ(A->Place()->Caption, B->Place()->Caption);
    ASSERT_EQ(A->Entries()->Count(), B->Entries()->Count());
    for (int i = 0; i < A->Entries()->Count(); ++i) {
      auto* a = static_cast<TPackEntry*>(A->Entries()->GetItem(i));
      auto* b = static_cast<TPackEntry*>(B->Entries()->GetItem(i));
      EXPECT_EQ(a->Caption, b->Caption) << "item " << i;
      EXPECT_EQ(a->Weight, b->Weight) << "item " << i;
    }
  }

  QByteArray FileBytes(const QString& Name) {
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }

  void WriteFile(const QString& Name, const QByteArray& Bytes) {
    QFile file(Name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
  }

  QString Path(const QString& Name) { return HomePath(Name); }
};

}  // namespace

TEST_F(Settings, EveryKindReadsBackEqualFromXmlAndCompressedXml) {
  Rtl::TOwned<TSettings> saved = Filled();
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress ? "compressed" : "plain");
    const QString name = Path(compress ? "packed.ini" : "plain.ini");
    ASSERT_TRUE(saved->SaveToFile(name, compress));
    const QByteArray bytes = FileBytes(name);
    if (compress) EXPECT_EQ(uint8_t(bytes[0]), 0x78);
    else EXPECT_TRUE(bytes.startsWith("<?xml"));
    Rtl::TOwned<TSettings> loaded = NewSettings();
    ASSERT_TRUE(loaded->LoadFromFile(name));
    EXPECT_EQ(loaded->AfterLoads, 1);
    ExpectEqual(saved.get(), loaded.get());
  }
}

TEST_F(Settings, APlainFileIsTheUnindentedXmlFormWithCrLfAndAnIndentedOneStillLoads) {
  Rtl::TOwned<TSettings> saved = Filled();
  const QString name = Path("plain.ini");
  ASSERT_TRUE(saved->SaveToFile(name, false));
  const QByteArray bytes = FileBytes(name);
  EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<objects><o"));
  EXPECT_TRUE(bytes.endsWith("</objects>\r\n"));
  const QByteArray tree = bytes.mid(bytes.indexOf("<objects>")).chopped(2);
  for (const char* space : {">\r\n<", ">\n<", "> <", ">\n "})
    EXPECT_FALSE(tree.contains(space)) << "white space between the tags: " << space;

  // A file of the earlier indented form with LF line ends reads back the same.
  Rtl::TOwned<Rtl::TMemoryStream> indented = Rtl::MakeOwned<Rtl::TMemoryStream>();
  XMLFiler::WriteXMLToStream(saved.get(), indented.get(), true);
  const QByteArray old(static_cast<const char*>(indented->Memory()), int(indented->Size()));
  ASSERT_TRUE(old.contains("\n  <"));
  WriteFile(Path("indented.ini"), QByteArray(old).replace(">\r\n", ">\n"));
  Rtl::TOwned<TSettings> loaded = NewSettings();
  ASSERT_TRUE(loaded->LoadFromFile(Path("indented.ini")));
  ExpectEqual(saved.get(), loaded.get());
}

TEST_F(Settings, EveryKindReadsBackEqualFromTheRegistryWithItemsInOrder) {
  Rtl::TOwned<TSettings> saved = Filled();
  ASSERT_TRUE(saved->SaveToRegistry("Software\\Brevane\\Test\\"));
  Rtl::TOwned<TSettings> loaded = NewSettings();
  ASSERT_TRUE(loaded->LoadFromRegistry("Software\\Brevane\\Test\\"));
  ExpectEqual(saved.get(), loaded.get());

  // Saving again with fewer items leaves no stale item keys behind.
  saved->Entries()->Delete(11);
  ASSERT_TRUE(saved->SaveToRegistry("Software\\Brevane\\Test\\"));
  Rtl::TOwned<TSettings> again = NewSettings();
  ASSERT_TRUE(again->LoadFromRegistry("Software\\Brevane\\Test\\"));
  ExpectEqual(saved.get(), again.get());
}

TEST_F(Settings, ReloadingFromTheRegistryClearsFirst) {
  Rtl::TOwned<TSettings> saved = Filled();
  ASSERT_TRUE(saved->SaveToRegistry("Software\\Brevane\\Reload\\"));
  Rtl::TOwned<TSettings> reloaded = NewSettings();
  reloaded->lgID = 0;
  ASSERT_TRUE(reloaded->ReloadFromRegistry("Software\\Brevane\\Reload\\"));
  ExpectEqual(saved.get(), reloaded.get());

  reloaded->lgID = 0;
  EXPECT_FALSE(reloaded->ReloadFromRegistry("Software\\Brevane\\Missing\\"));
  EXPECT_EQ(reloaded->lgID, 9u) << "cleared before the load failed";
}

TEST_F(Settings, AMissingRegistryKeyOrFileFailsAndStillRunsAfterLoad) {
  Rtl::TOwned<TSettings> settings = NewSettings();
  EXPECT_FALSE(settings->LoadFromRegistry("Software\\Brevane\\Missing\\"));
  EXPECT_FALSE(settings->LoadFromFile(Path("missing.ini")));
  EXPECT_EQ(settings->AfterLoads, 2);
}

TEST_F(Settings, AnOldObjectTextFileLoadsWhateverItsNameAndClass) {
  WriteFile(Path("old.ini"),
            "object OldSettings: TOldSettingsClass\r\n"
            "  DocType = 'vorn'\r\n"
            "  Count = 7\r\n"
            "  Mode = mdDaily\r\n"
            "  Place.Caption = 'Old desk'\r\n"
            "end\r\n");
  Rtl::TOwned<TSettings> settings = NewSettings();
  ASSERT_TRUE(settings->LoadFromFile(Path("old.ini")));
  EXPECT_EQ(settings->DocType, "vorn");
  EXPECT_EQ(settings->Count, 7);
  EXPECT_EQ(settings->Mode, mdDaily);
  EXPECT_EQ(settings->Place()->Caption, "Old desk");
}

TEST_F(Settings, AFailedSaveLeavesTheOldFileWholeAndNoTemporaryFile) {
  Rtl::TOwned<TSettings> settings = Filled();
  const QString name = Path("settings.ini");
  ASSERT_TRUE(settings->SaveToFile(name, true));
  const QByteArray before = FileBytes(name);

  settings->Title = "changed";
  settings->FailSave = true;
  EXPECT_FALSE(settings->SaveToFile(name, true));
  EXPECT_EQ(FileBytes(name), before);
  EXPECT_FALSE(QFile::exists(Path("settings.tmp")));

  // The rename fails: the target is a folder with content.
  settings->FailSave = false;
  ASSERT_TRUE(QDir().mkpath(Path("folder.ini/inner")));
  EXPECT_FALSE(settings->SaveToFile(Path("folder.ini"), true));
  EXPECT_TRUE(QDir(Path("folder.ini/inner")).exists());
  EXPECT_EQ(QDir(HomePath()).entryList({"*.tmp"}, QDir::Files), QStringList());
}

TEST_F(Settings, SavingUsesAFreeTemporaryNameAndReplacesAReadOnlyFile) {
  Rtl::TOwned<TSettings> settings = Filled();
  const QString name = Path("settings.ini");
  WriteFile(Path("settings.tmp"), "someone else's");
  WriteFile(name, "old");
  QFile::setPermissions(name, QFileDevice::ReadOwner);
  ASSERT_TRUE(settings->SaveToFile(name, false));
  EXPECT_TRUE(FileBytes(name).startsWith("<?xml"));
  EXPECT_EQ(FileBytes(Path("settings.tmp")), "someone else's");
  EXPECT_FALSE(QFile::exists(Path("settings1.tmp")));
}

// The settings hold the proxy's user and password: they are private from the first save
// on, and a mode the user chose is kept.
TEST_F(Settings, SavingKeepsTheFilesModeAndMakesNewSettingsPrivate) {
  Rtl::TOwned<TSettings> settings = Filled();
  const QString name = Path("settings.ini");
  auto mode = [&] {
    struct stat status{};
    EXPECT_EQ(::stat(QFile::encodeName(name).constData(), &status), 0);
    return status.st_mode & 07777;
  };
  ASSERT_TRUE(settings->SaveToFile(name, true));
  EXPECT_EQ(mode(), 0600u);
  ASSERT_EQ(::chmod(QFile::encodeName(name).constData(), 0640), 0);
  ASSERT_TRUE(settings->SaveToFile(name, false));
  EXPECT_EQ(mode(), 0640u);
}

// Saving many values to the registry replaces its store once, not once a value.
TEST_F(Settings, ASaveToTheRegistryWritesTheStoreOnce) {
  Rtl::TOwned<TSettings> settings = Filled();
  TSaveCalls calls;
  ASSERT_TRUE(settings->SaveToRegistry("Software\\Brevane\\Batch\\"));
  EXPECT_EQ(calls.Calls.count(QStringLiteral("Rename")), 1);
  Rtl::TOwned<TSettings> loaded = NewSettings();
  ASSERT_TRUE(loaded->LoadFromRegistry("Software\\Brevane\\Batch\\"));
  ExpectEqual(settings.get(), loaded.get());

  // A store that cannot be saved fails the save.
  calls.Failing = QStringLiteral("Rename");
  settings->Count = 99;
  EXPECT_FALSE(settings->SaveToRegistry("Software\\Brevane\\Batch\\"));
}

TEST_F(Settings, PropertyPathsReachSubObjectsAndItems) {
  Rtl::TOwned<TSettings> settings = Filled();
  QString text;
  EXPECT_TRUE(GetPropertyText(settings.get(), "Place.Caption", text));
  EXPECT_EQ(text, "Desk");
  EXPECT_TRUE(GetPropertyText(settings.get(), "Entries[2].Caption", text));
  EXPECT_EQ(text, "Entry 2");
  EXPECT_TRUE(GetPropertyText(settings.get(), "Mode", text));
  EXPECT_EQ(text, "mdWeekly");
  EXPECT_FALSE(GetPropertyText(settings.get(), "Nothing.Size", text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(GetPropertyText(settings.get(), "Entries[12].Caption", text));
  EXPECT_TRUE(SetPropertyText(settings.get(), "Entries[x].Weight", "5"));
  EXPECT_EQ(static_cast<TPackEntry*>(settings->Entries()->GetItem(0))->Weight, 5);
  EXPECT_FALSE(SetPropertyText(settings.get(), "Place.Missing", "5"));

  Rtl::TOwned<Rtl::TStringList> simple = Rtl::MakeOwned<Rtl::TStringList>(), objects = Rtl::MakeOwned<Rtl::TStringList>();
  ASSERT_TRUE(ListStoredProps(settings.get(), simple.get(), objects.get()));
  EXPECT_GE(simple->IndexOf("DocType"), 0);
  EXPECT_GE(simple->IndexOf("Letter"), 0);
  EXPECT_LT(simple->IndexOf("DocType"), simple->IndexOf("Title"));
  EXPECT_EQ(objects->CommaText(), "Place,Entries");
}

namespace {

class TChangeCounter : public Rtl::TObject {
  RTL_CLASS(TChangeCounter, Rtl::TObject)
public:
  int Changes = 0;
  void Changed(XCore::Engine::Interfaces::IXNotification<>*) { ++Changes; }
};

}  // namespace

RTL_CLASS_IMPL(TChangeCounter)

TEST_F(Settings, NestedUpdatesNotifyOnceWhenTheLastCloses) {
  Rtl::TOwned<TSettings> settings = NewSettings();
  Rtl::TOwned<TChangeCounter> counter = Rtl::MakeOwned<TChangeCounter>();
  settings->GetObservable()->Subscribe(XCore::Engine::Aspects::TXChangedAspect::StaticClass(),
                                       XCore::Engine::Interfaces::TXNotificationMethod::Create<&TChangeCounter::Changed>(counter.get()));
  settings->BeginUpdate();
  settings->BeginUpdate();
  settings->EndUpdate();
  EXPECT_EQ(counter->Changes, 0);
  settings->EndUpdate();
  EXPECT_EQ(counter->Changes, 1);
  settings->GetObservable()->UnsubscribeObject(counter.get());
}

#include "XVData.Classes.h"

#include "CalendarTestSupport.h"
#include "Rtl.StringList.h"
#include "XCore.DateTime.h"
#include "XCore.Strings.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace CalendarTest;
using namespace XVData::Classes;

namespace {

class CalendarTree : public testing::Test {
protected:
  void Open() {
    fCalendars.reset(Rtl::New<TXVCalendars>(nullptr));
    fCalendars->Open(Root());
  }
  QString Root() const { return fHome.Path(QStringLiteral("Calendars/")); }
  QString Default(const QString& Relative) const { return Root() + QStringLiteral("Default/") + Relative; }
  // Every file under the calendar folder, relative to it.
  QStringList Files() const {
    QStringList files;
    for (QDirIterator it(Root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
      files << QDir(Root()).relativeFilePath(it.next());
    files.sort();
    return files;
  }
  static void Touch(const QString& FileName) {
    QDir().mkpath(QFileInfo(FileName).path());
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  TTempHome fHome;
  Rtl::TOwned<TXVCalendars> fCalendars;
};

TEST_F(CalendarTree, OpeningAnEmptyFolderMakesTheTreeAndAnEmptyDefaultNote) {
  Open();
  for (const char* folder : {"", "Default", "Default/QNotes", "Default/Journals", "Default/Holidays", "Default/Events"})
    EXPECT_TRUE(QFileInfo(Root() + QString::fromLatin1(folder)).isDir()) << folder;
  TXVQuickNoteObject* note = fCalendars->QuickNotes()->GetDefaultNote();
  EXPECT_EQ(note->FileName(), Default(QStringLiteral("QNotes/default.xqnote")));
  EXPECT_TRUE(note->Has(vsComplete));
  EXPECT_FALSE(note->Has(vsLoadError));
  EXPECT_TRUE(note->Summary.isEmpty());
  EXPECT_TRUE(note->Description()->IsEmpty());
  EXPECT_EQ(fCalendars->QuickNotes()->GetDefaultNote(), note);
  EXPECT_EQ(fCalendars->DefaultNotebook()->Tabs()->Count(), 4);
  EXPECT_EQ(fCalendars->Holidays()->GetCaption(), QStringLiteral("Holidays"));
  EXPECT_GT(fCalendars->HolidayCategories()->Count(), 0);
}

TEST_F(CalendarTree, ADatedJournalEntryLeftUntouchedIsDroppedUnwritten) {
  Open();
  TXVJournalObject* entry = fCalendars->Journals()->GetDatedObject(D(2013, 4, 15));
  EXPECT_EQ(entry->FileName(), Default(QStringLiteral("Journals/2013/20130415.xjournal")));
  EXPECT_TRUE(entry->Has(vsUntouched));
  EXPECT_EQ(fCalendars->Journals()->GetDatedObject(D(2013, 4, 15, 18)), entry);  // the same calendar day
  EXPECT_EQ(fCalendars->Journals()->GetDatedObjectByStamp(QStringLiteral("20130415")), entry);
  fCalendars->Journals()->DropNewObjects();
  EXPECT_EQ(fCalendars->Journals()->Items()->Count(), 0);
  EXPECT_FALSE(QFileInfo::exists(Default(QStringLiteral("Journals/2013/20130415.xjournal"))));
}

namespace {

// The entries whose files a user may find damaged: how one is made, and how it is found
// again after the calendar is opened anew.
struct TEntryKind {
  const char* Name;
  bool Dated;  // its day is known by its file name
  std::function<TXCustomVNoteObject*(TXVCalendars*)> Make;
  std::function<TXCustomVNoteObject*(TXVCalendars*, const QString& FileName)> Find;
};

const TEntryKind EntryKinds[] = {
    {"journal day", true, [](TXVCalendars* C) -> TXCustomVNoteObject* { return C->Journals()->GetDatedObject(D(2013, 4, 15)); },
     [](TXVCalendars* C, const QString&) -> TXCustomVNoteObject* { return C->Journals()->GetDatedObject(D(2013, 4, 15)); }},
    {"quick note", false, [](TXVCalendars* C) -> TXCustomVNoteObject* { return C->QuickNotes()->GetDefaultNote(); },
     [](TXVCalendars* C, const QString&) -> TXCustomVNoteObject* { return C->QuickNotes()->GetDefaultNote(); }},
    {"holiday", false, [](TXVCalendars* C) -> TXCustomVNoteObject* { return static_cast<TXCustomVNoteObject*>(C->Holidays()->NewObject()); },
     [](TXVCalendars* C, const QString& FileName) -> TXCustomVNoteObject* {
       for (int i = 0; i < C->Holidays()->Items()->Count(); ++i)
         if (auto* holiday = static_cast<TXCustomVNoteObject*>(C->Holidays()->Items()->Item(i));
             holiday->FileName() == FileName) {
           holiday->Load();
           return holiday;
         }
       return nullptr;
     }},
};

QByteArray ReadBytes(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// A file that does not load is never written over: the user's next save keeps it aside as
// ".bad" and names it, and the entry is saved in its place (and found by its day, when
// it is a journal day whose date could not be read).
TEST_F(CalendarTree, ADamagedEntryFileIsKeptAsideByTheNextSaveNeverWrittenOver) {
  const struct {
    const char* Name;
    std::function<QByteArray(QByteArray)> Damage;
  } damages[] = {{"one byte changed", [](QByteArray B) { B[B.size() / 2] = char(B[B.size() / 2] ^ 0x5A); return B; }},
                 {"cut to nothing", [](QByteArray) { return QByteArray(); }},
                 {"cut in half", [](QByteArray B) { return B.left(B.size() / 2); }}};
  for (const TEntryKind& kind : EntryKinds)
    for (const auto& damage : damages) {
      SCOPED_TRACE(std::string(kind.Name) + ", " + damage.Name);
      fCalendars.reset();
      QDir(Root()).removeRecursively();
      Open();
      TXCustomVNoteObject* entry = kind.Make(fCalendars.get());
      entry->Summary = QStringLiteral("written before");
      ASSERT_TRUE(entry->Changed());
      const QString file = entry->FileName();
      const QByteArray damaged = damage.Damage(ReadBytes(file));
      {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
      }

      Open();
      TXCustomVNoteObject* found = kind.Find(fCalendars.get(), file);
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->FileName(), file);
      EXPECT_TRUE(found->Has(vsLoadError));
      EXPECT_NE(fCalendars->Journals()->GetDatedObject(Rtl::Now()), found) << "a damaged day has no date";
      found->Summary = QStringLiteral("typed");
      EXPECT_TRUE(found->Changed());
      EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".bad")));
      EXPECT_EQ(ReadBytes(file + QStringLiteral(".bad")), damaged);
      Open();
      TXCustomVNoteObject* reopened = kind.Find(fCalendars.get(), file);
      EXPECT_EQ(reopened->Summary, QStringLiteral("typed"));
      if (kind.Dated) EXPECT_TRUE(XCore::DateTime::SameDay(reopened->StartItem()->DDate, D(2013, 4, 15)));
    }
}

// A file that appeared under an entry's name after the entry was made is not the entry's.
TEST_F(CalendarTree, AFileThatAppearedUnderANewEntrysNameIsKeptAside) {
  Open();
  TXVJournalObject* entry = fCalendars->Journals()->GetDatedObject(D(2013, 4, 15));
  QDir().mkpath(QFileInfo(entry->FileName()).path());
  {
    QFile other(entry->FileName());
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another program's");
  }
  EXPECT_TRUE(entry->Changed());
  EXPECT_EQ(ReadBytes(entry->FileName() + QStringLiteral(".bad")), QByteArray("another program's"));
  entry->DescriptionTitle = QStringLiteral("again");
  EXPECT_TRUE(entry->Changed());
  EXPECT_FALSE(QFileInfo::exists(entry->FileName() + QStringLiteral(".bad1"))) << "its own file is written over";
}

TEST_F(CalendarTree, AUserFolderOfHolidayFilesBecomesAHolidayTab) {
  Touch(Default(QStringLiteral("Work/2013/a.XHOLIDAY")));
  Open();
  ASSERT_EQ(fCalendars->DefaultNotebook()->Tabs()->Count(), 5);
  TXVTabObject* work = fCalendars->DefaultNotebook()->Tabs()->Tab(4);
  EXPECT_TRUE(work->InheritsFrom(TXVHolidayTabObject::StaticClass()));
  EXPECT_EQ(work->GetCaption(), QStringLiteral("Work"));
  EXPECT_EQ(work->GetPath(), Default(QStringLiteral("Work/")));
}

TEST_F(CalendarTree, ANewJournalEntryStartsWithTheDefaultPictureWhenThereIsOne) {
  Open();
  TXVJournalObject* plain = fCalendars->Journals()->GetDatedObject(D(2013, 4, 15));
  EXPECT_TRUE(plain->Image()->IsEmpty());

  Rtl::TOwned<TXImageObject> picture(Rtl::New<TXImageObject>());
  SetBytes(picture.get(), QByteArray("\x89PNG journal icon", 18));
  fCalendars->SetDefaultJournalImage(picture.get());
  SetBytes(picture.get(), QByteArray("changed later"));  // the calendar keeps its own copy
  TXVJournalObject* pictured = fCalendars->Journals()->GetDatedObject(D(2013, 4, 16));
  EXPECT_EQ(Bytes(pictured->Image()), QByteArray("\x89PNG journal icon", 18));
  EXPECT_TRUE(pictured->Has(vsUntouched));

  fCalendars->SetDefaultJournalImage(nullptr);
  EXPECT_TRUE(fCalendars->Journals()->GetDatedObject(D(2013, 4, 17))->Image()->IsEmpty());
}

// Leaves the current language empty, as the other tests expect it.
class CalendarLanguage : public CalendarTree {
protected:
  void TearDown() override { XMorel::Lg::CurrentLg->Clear(); }
  static void LoadWords(std::initializer_list<std::pair<uint32_t, const char*>> Words) {
    QByteArray text;
    for (const auto& [id, word] : Words)
      text += QByteArray::number(id, 16) + '=' +
              XCore::Strings::xStr::BytesToDigits(QByteArray(word), 36).toLatin1() + "\r\n";
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(text);
    ASSERT_TRUE(XMorel::Lg::CurrentLg->LoadWords(stream.get(), true));
  }
  static QStringList Texts(Rtl::TStringList* List) {
    QStringList texts;
    for (int i = 0; i < List->Count(); ++i) texts << List->Strings(i);
    return texts;
  }
};

TEST_F(CalendarLanguage, ChangingTheLanguageRetextsTheCategories) {
  Open();
  for (int i = 0; i < 2; ++i) fCalendars->Holidays()->NewObject();
  for (TXVHolidayObject* holiday : {fCalendars->Holidays()->Holiday(0), fCalendars->Holidays()->Holiday(1)})
    holiday->Category = QStringLiteral("Harvest");
  EXPECT_EQ(Texts(fCalendars->EventCategories()).count(QStringLiteral("Appointment")), 1);
  EXPECT_EQ(fCalendars->HolidayCategories()->Count(), 6);

  LoadWords({{TextID::FirstEventCategory, "Termin"}, {TextID::FirstHolidayCategory + 5, "Sonstiges"},
             {TextID::HolidaysTab, "Feiertage"}});
  const QStringList events = Texts(fCalendars->EventCategories());
  const QStringList holidays = Texts(fCalendars->HolidayCategories());
  EXPECT_EQ(events.size(), 7);
  EXPECT_TRUE(events.contains(QStringLiteral("Termin")));
  EXPECT_FALSE(events.contains(QStringLiteral("Appointment")));
  EXPECT_TRUE(holidays.contains(QStringLiteral("Sonstiges")));
  EXPECT_FALSE(holidays.contains(QStringLiteral("Other")));
  EXPECT_EQ(holidays.count(QStringLiteral("Harvest")), 1);  // the holidays' own, once
  EXPECT_EQ(holidays.size(), 7);
  EXPECT_EQ(fCalendars->Holidays()->GetLgCaption(), QStringLiteral("Feiertage"));
  EXPECT_EQ(fCalendars->Journals()->GetLgCaption(), QString());

  XMorel::Lg::CurrentLg->Clear();  // a language without calendar texts takes the built-in names
  LoadWords({{XMorel::Lg::LgIDTextID, "1033"}});
  EXPECT_TRUE(Texts(fCalendars->EventCategories()).contains(QStringLiteral("Appointment")));
}

TEST_F(CalendarLanguage, CategoriesAreFilledAlsoWhileLanguageNoticesAreHeldBack) {
  XMorel::Lg::SuspendLanguageNotify();
  Open();
  XMorel::Lg::ResumeLanguageNotify(false);
  EXPECT_EQ(fCalendars->EventCategories()->Count(), 7);
  LoadWords({{TextID::FirstEventCategory, "Termin"}});
  EXPECT_TRUE(Texts(fCalendars->EventCategories()).contains(QStringLiteral("Termin")));
}

TEST_F(CalendarLanguage, AFreedCalendarNoLongerFollowsTheLanguage) {
  Open();
  fCalendars.reset();
  LoadWords({{TextID::FirstEventCategory, "Termin"}});  // would reach freed lists otherwise
}

TEST_F(CalendarTree, AUserFolderWithoutKnownFilesIsIgnored) {
  Touch(Default(QStringLiteral("Misc/readme.txt")));
  Open();
  EXPECT_EQ(fCalendars->DefaultNotebook()->Tabs()->Count(), 4);
}

TEST_F(CalendarTree, ACaptionMadeIntoAFolderStaysOneNameUnderItsParent) {
  Open();
  for (const char* caption : {"../../escape", "..", "a/b\\c", ""}) {
    auto* tab = Rtl::New<TXVHolidayTabObject>();
    fCalendars->DefaultNotebook()->Tabs()->Add(tab);
    tab->Caption = QString::fromLatin1(caption);
    tab->InitNew(fCalendars->DefaultNotebook());
    const QString folder = tab->GetPath();
    EXPECT_TRUE(folder.startsWith(Default(QString()))) << caption;
    EXPECT_EQ(QDir(Default(QString())).relativeFilePath(folder).count(u'/'), 0) << caption;
    EXPECT_TRUE(QFileInfo(folder).isDir()) << caption;
  }
  EXPECT_FALSE(QFileInfo::exists(fHome.Path(QStringLiteral("escape"))));
}

TEST_F(CalendarTree, EntriesReadFromDiskHaveNoTab) {
  Open();
  TXCustomVDataObject* made = fCalendars->Holidays()->NewObject();
  EXPECT_EQ(made->GetTab(), fCalendars->Holidays());
  EXPECT_TRUE(made->FileName().startsWith(Default(QStringLiteral("Holidays/"))));
  EXPECT_TRUE(made->FileName().endsWith(QStringLiteral(".xholiday")));
  EXPECT_EQ(made->UID.length(), 36);
  auto* loose = static_cast<TXCustomVDataObject*>(fCalendars->Holidays()->Items()->AddNew());
  EXPECT_EQ(loose->GetTab(), nullptr);
  EXPECT_EQ(fCalendars->DefaultNotebook()->GetTab(), nullptr);
}

TEST_F(CalendarTree, CaptionsFollowTheirKind) {
  Rtl::TOwned<TXVQuickNoteObject> note(Rtl::New<TXVQuickNoteObject>());
  note->DescriptionTitle = QStringLiteral("Title");
  note->Summary = QStringLiteral("  ");
  EXPECT_EQ(note->GetCaption(), QStringLiteral("Title"));
  note->Summary = QStringLiteral("Sum");
  EXPECT_EQ(note->GetCaption(), QStringLiteral("Sum"));
  Rtl::TOwned<TXVHolidayObject> holiday(Rtl::New<TXVHolidayObject>());
  holiday->Summary = QStringLiteral("Day");
  EXPECT_TRUE(holiday->GetCaption().endsWith(QStringLiteral(" - Day")));
  auto compare = note->GetCompareFunc(vorAlphaDesc);
  Rtl::TOwned<TXVQuickNoteObject> other(Rtl::New<TXVQuickNoteObject>());
  other->Summary = QStringLiteral("abc");
  EXPECT_LT(compare(note.get(), other.get()), 0);
  EXPECT_EQ(note->GetCompareFunc(vorDateAsc)(note.get(), other.get()), 0);
}

struct TStampCase {
  const char* Stamp;
  Rtl::TDateTime Expected;
};

TEST(StampToDateTime, ReadsDateAndTimeStamps) {
  const TStampCase cases[] = {
      {"20130415", D(2013, 4, 15)},
      {"20130415T143000", D(2013, 4, 15, 14, 30)},
      {"2013041", Rtl::TDateTime()},  // year 201, month 30, day 41
      {"", Rtl::TDateTime()},
      {"2013xx15", Rtl::TDateTime()},
      {"20130229", Rtl::TDateTime()},
      {"20120229", D(2012, 2, 29)},
      {"20130415T2500", D(2013, 4, 15)},  // an invalid time adds nothing
      {"T120000", D(1899, 12, 30, 12)},
  };
  for (const TStampCase& c : cases)
    EXPECT_DOUBLE_EQ(double(StampToDateTime(QString::fromLatin1(c.Stamp))), double(c.Expected)) << c.Stamp;
}

}  // namespace

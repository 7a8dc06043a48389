#include "XVData.Filer.h"

#include "../support/ContainerDamage.h"
#include "CalendarTestSupport.h"
#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XCore.Formats.XQStream.h"
#include "XCore.Streams.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XVData.Classes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace CalendarTest;
using namespace XVData::Classes;
using namespace XVData::Filer;
using XCore::Formats::XQStream::TXQStream;

namespace {

QByteArray FileBytes(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class CalendarFiles : public testing::Test {
protected:
  QString File(const QString& Name) const { return fHome.Path(Name); }

  // A holiday made new under no tab, with its file name set.
  Rtl::TOwned<TXVHolidayObject> NewHoliday(const QString& Name) {
    Rtl::TOwned<TXVHolidayObject> holiday(Rtl::New<TXVHolidayObject>());
    holiday->InitNew(nullptr);
    holiday->SetFileName(File(Name));
    return holiday;
  }
  template <class T>
  Rtl::TOwned<T> Read(const QString& Name, bool Whole = true) {
    Rtl::TOwned<T> object(Rtl::New<T>());
    object->SetFileName(File(Name));
    EXPECT_TRUE(Whole ? object->Load() : object->LoadHeader()) << XCore::Errors::ErrorCode();
    return object;
  }

  TTempHome fHome;
};

TEST_F(CalendarFiles, AHolidayReadsBackEqual) {
  auto holiday = NewHoliday(QStringLiteral("h.xholiday"));
  SetSpan(holiday.get(), D(2013, 5, 10, 9, 30), D(2013, 5, 12, 11), false);
  holiday->Summary = QStringLiteral("Feast ä");
  holiday->Category = QStringLiteral("Family");
  holiday->ColorType = vdcCustom;
  holiday->BgColor = 0x123456;
  auto* rule = AddRule(holiday.get(), vfqMonthly, 2);
  rule->ByWeekDay()->AddWeekDay(-1, 5);
  rule->ByMonthDay()->AddValue(15);
  rule->EndType = vreEndDate;
  rule->EndDate = D(2014, 1, 1);
  SetBytes(holiday->Description(), QByteArray("{\\rtf1 hello}"));
  SetBytes(holiday->Image(), QByteArray("\x89PNG picture bytes", 18));
  ASSERT_TRUE(holiday->Changed());
  EXPECT_FALSE(holiday->Has(vsModified));

  auto read = Read<TXVHolidayObject>(QStringLiteral("h.xholiday"));
  EXPECT_EQ(read->UID, holiday->UID);
  EXPECT_EQ(read->Summary, holiday->Summary);
  EXPECT_EQ(read->Category, QStringLiteral("Family"));
  EXPECT_EQ(read->ColorType, vdcCustom);
  EXPECT_EQ(read->BgColor, 0x123456);
  EXPECT_EQ(read->TextColor, clNone);
  // Dates are stored with 15 significant digits: far below a millisecond.
  EXPECT_NEAR(double(read->DTStart()->DDate), double(holiday->DTStart()->DDate), 1e-9);
  EXPECT_NEAR(double(read->Created), double(holiday->Created), 1e-9);
  ASSERT_EQ(read->RRule()->Count(), 1);
  TXVRecurrenceItem* readRule = read->RRule()->GetItem(0);
  EXPECT_EQ(readRule->Frequency, vfqMonthly);
  EXPECT_EQ(readRule->Interval, 2u);
  EXPECT_EQ(readRule->EndType, vreEndDate);
  EXPECT_NEAR(double(readRule->EndDate), double(D(2014, 1, 1)), 1e-9);
  ASSERT_EQ(readRule->ByWeekDay()->Count(), 1);
  EXPECT_EQ(readRule->ByWeekDay()->GetItem(0)->Value, -1);
  EXPECT_EQ(readRule->ByWeekDay()->GetItem(0)->WeekDay, 5);
  EXPECT_EQ(readRule->ByMonthDay()->GetItem(0)->Value(), 15);
  EXPECT_EQ(Bytes(read->Description()), QByteArray("{\\rtf1 hello}"));
  EXPECT_EQ(Bytes(read->Image()), QByteArray("\x89PNG picture bytes", 18));
  EXPECT_EQ(Marks(read.get(), 2013, 5), Marks(holiday.get(), 2013, 5));

  auto header = Read<TXVHolidayObject>(QStringLiteral("h.xholiday"), false);
  EXPECT_TRUE(header->Has(vsHeaderLoaded));
  EXPECT_EQ(header->Summary, holiday->Summary);
  EXPECT_EQ(Bytes(header->Image()), Bytes(holiday->Image()));
  EXPECT_TRUE(header->Description()->IsEmpty());
  EXPECT_TRUE(header->Load());
  EXPECT_EQ(Bytes(header->Description()), QByteArray("{\\rtf1 hello}"));
}

// Reads resource ResIndex of the first header of a group as text.
QString ResourceText(TXQStream* Container, const QString& Group, int ResIndex) {
  Rtl::TOwned<Rtl::TMemoryStream> stream(Rtl::New<Rtl::TMemoryStream>());
  if (!Container->ReadResourceByIndex(Group, 0, false, nullptr, stream.get(), ResIndex)) return {};
  QByteArray bytes(int(stream->Size()), '\0');
  stream->SetPosition(0);
  stream->Read(bytes.data(), bytes.size());
  return QString::fromLatin1(bytes);
}

TEST_F(CalendarFiles, AHolidayFileHasTheCalendarLayout) {
  for (bool empty : {false, true}) {
    auto holiday = NewHoliday(QStringLiteral("layout.xholiday"));
    holiday->ParentUID = QStringLiteral("parent-uid");
    if (!empty) SetBytes(holiday->Image(), QByteArray("pixels"));
    ASSERT_TRUE(holiday->Changed());

    Rtl::TOwned<TXQStream> container(Rtl::New<TXQStream>());
    ASSERT_TRUE(container->OpenFile(XCore::Formats::XStream::smRead, File(QStringLiteral("layout.xholiday")), false,
                                    nullptr, 0));
    const XCore::Formats::XStream::TXRStreamType type = container->StreamType();
    EXPECT_EQ(type.FormatID, 3000);
    EXPECT_EQ(type.Param1 | type.Param2 | type.Param3 | type.Param4, 0);
    EXPECT_EQ(type.FormatName, QByteArray("Holiday"));
    ASSERT_EQ(container->Groups()->Count(), 2);
    EXPECT_EQ(container->Groups()->GetItem(0)->GroupName, QByteArray("XXL"));
    EXPECT_EQ(container->Groups()->GetItem(1)->GroupName, QByteArray("Holiday"));
    auto* kindHeader = container->Groups()->GetItem(1)->Headers()->GetItem(0);
    EXPECT_EQ(kindHeader->KindID, 3);
    EXPECT_EQ(kindHeader->Count, 4);

    const QString info = ResourceText(container.get(), QStringLiteral("XXL"), 0);
    const auto cls = info.indexOf(QStringLiteral("TXVHolidayObject")), uid = info.indexOf(holiday->UID),
               parent = info.indexOf(QStringLiteral("parent-uid"));
    EXPECT_TRUE(cls >= 0 && cls < uid && uid < parent) << info.toStdString();
    const QString index = ResourceText(container.get(), QStringLiteral("Holiday"), 1);
    EXPECT_TRUE(index.contains(QStringLiteral("Description")) && index.contains(QStringLiteral("Image")))
        << index.toStdString();
    EXPECT_EQ(ResourceText(container.get(), QStringLiteral("Holiday"), 3), empty ? QString() : QStringLiteral("pixels"));
    container->Reset();
  }
}

struct TFlagCase {
  const char* Event;
  std::function<void(CalendarFiles*, TXVHolidayObject*)> Run;
  TXVDataState Before, After;
};

constexpr TXVDataState B(TXVDataStateFlag F) { return StateBit(F); }

TEST_F(CalendarFiles, StateFlagsMoveAsTheTableSays) {
  {
    auto good = NewHoliday(QStringLiteral("good.xholiday"));
    ASSERT_TRUE(good->Changed());
  }
  QFile bad(File(QStringLiteral("bad.xholiday")));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("not a container");
  bad.close();
  const TXVDataState all = B(vsLoadError) | B(vsUntouched) | B(vsHeaderLoaded) | B(vsModified) | B(vsNoFolder);
  const TXVDataState unread = B(vsLoadError) | B(vsUntouched) | B(vsModified) | B(vsNoFolder);
  const auto file = [this](const char* Name) { return File(QString::fromLatin1(Name)); };
  const TFlagCase cases[] = {
      {"InitNew", [](auto*, auto* o) { o->InitNew(nullptr); }, all | B(vsComplete), B(vsUntouched) | B(vsComplete)},
      {"LoadHeader, file read", [&](auto*, auto* o) { o->LoadHeader(file("good.xholiday")); }, unread,
       B(vsUntouched) | B(vsHeaderLoaded)},
      {"Load, file read", [&](auto*, auto* o) { o->Load(file("good.xholiday")); }, all, B(vsUntouched) | B(vsComplete)},
      {"LoadHeader, file missing", [&](auto*, auto* o) { o->LoadHeader(file("none.xholiday")); }, unread,
       B(vsUntouched) | B(vsComplete)},
      {"Load, file missing", [&](auto*, auto* o) { o->Load(file("none.xholiday")); }, all,
       B(vsUntouched) | B(vsComplete)},
      {"LoadHeader, reading failed", [&](auto*, auto* o) { o->LoadHeader(file("bad.xholiday")); }, unread,
       B(vsLoadError) | B(vsUntouched) | B(vsNoFolder)},
      {"Load, reading failed", [&](auto*, auto* o) { o->Load(file("bad.xholiday")); }, all,
       B(vsLoadError) | B(vsUntouched) | B(vsNoFolder)},
      {"Changed of an object read without description (not written)", [](auto*, auto* o) { o->Changed(); },
       B(vsUntouched) | B(vsHeaderLoaded), B(vsHeaderLoaded) | B(vsModified)},
      {"Save, written", [&](auto*, auto* o) { o->Save(file("saved.xholiday")); },
       B(vsUntouched) | B(vsModified) | B(vsComplete), B(vsComplete)},
      {"a complete object is not read again", [&](auto*, auto* o) { o->Load(file("bad.xholiday")); }, B(vsComplete),
       B(vsComplete)},
      {"a header is not read again", [&](auto*, auto* o) { o->LoadHeader(file("bad.xholiday")); }, B(vsHeaderLoaded),
       B(vsHeaderLoaded)},
  };
  for (const TFlagCase& c : cases) {
    Rtl::TOwned<TXVHolidayObject> object(Rtl::New<TXVHolidayObject>());
    object->State = c.Before;
    c.Run(this, object.get());
    EXPECT_EQ(object->State, c.After) << c.Event;
  }
}

TEST_F(CalendarFiles, AnObjectReadWithoutDescriptionIsNeverWrittenOver) {
  auto holiday = NewHoliday(QStringLiteral("keep.xholiday"));
  SetBytes(holiday->Description(), QByteArray("rich text"));
  ASSERT_TRUE(holiday->Changed());
  const QByteArray before = FileBytes(File(QStringLiteral("keep.xholiday")));
  auto header = Read<TXVHolidayObject>(QStringLiteral("keep.xholiday"), false);
  header->Summary = QStringLiteral("edited");
  EXPECT_TRUE(header->Changed());
  EXPECT_EQ(FileBytes(File(QStringLiteral("keep.xholiday"))), before);
}

TEST_F(CalendarFiles, ADamagedFileIsNotReadAndTheNextSaveKeepsItAside) {
  auto holiday = NewHoliday(QStringLiteral("damaged.xholiday"));
  ASSERT_TRUE(holiday->Changed());
  QByteArray bytes = FileBytes(File(QStringLiteral("damaged.xholiday")));
  bytes.truncate(bytes.size() * 2 / 3);
  QFile file(File(QStringLiteral("damaged.xholiday")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  file.close();

  Rtl::TOwned<TXVHolidayObject> read(Rtl::New<TXVHolidayObject>());
  read->SetFileName(File(QStringLiteral("damaged.xholiday")));
  EXPECT_FALSE(read->Load());
  EXPECT_TRUE(read->Has(vsLoadError));
  const int32_t code = XCore::Errors::ErrorCode();
  EXPECT_TRUE(code == 41 || code == 44) << "code " << code;
  EXPECT_TRUE(read->Changed());
  EXPECT_EQ(read->TakeKeptAside(), File(QStringLiteral("damaged.xholiday.bad")));
  EXPECT_EQ(FileBytes(File(QStringLiteral("damaged.xholiday.bad"))), bytes);
  EXPECT_TRUE(Read<TXVHolidayObject>(QStringLiteral("damaged.xholiday"), true)->Has(vsComplete));
}

TEST_F(CalendarFiles, OneDamagedByteOrACutFailsTheLoadAndAnEditKeepsTheFileAside) {
  const QString name = QStringLiteral("entry.xholiday");
  auto holiday = NewHoliday(name);
  holiday->Summary = QStringLiteral("Feast");
  SetBytes(holiday->Description(), QByteArray("{\\rtf1 the whole story}"));
  SetBytes(holiday->Image(), QByteArray("\x89PNG picture bytes", 18));
  ASSERT_TRUE(holiday->Changed());
  const auto copies = ContainerDamage::DamagedCopies(FileBytes(File(name)), QStringLiteral("Holiday"));
  ASSERT_FALSE(copies.empty());
  for (const auto& copy : copies) {
    SCOPED_TRACE(copy.What);
    for (bool whole : {false, true}) {
      QFile file(File(name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(copy.Bytes);
      file.close();
      Rtl::TOwned<TXVHolidayObject> read(Rtl::New<TXVHolidayObject>());
      read->SetFileName(File(name));
      EXPECT_FALSE(whole ? read->Load() : read->LoadHeader());
      EXPECT_TRUE(read->Has(vsLoadError));
      EXPECT_FALSE(read->Has(vsComplete));
      read->Summary = QStringLiteral("edited");
      EXPECT_TRUE(read->Changed());
      const QString aside = read->TakeKeptAside();
      EXPECT_EQ(FileBytes(aside), copy.Bytes);
      QFile::remove(aside);
    }
  }
}

TEST_F(CalendarFiles, AQuickNoteRenamedAsHolidayIsRefused) {
  Rtl::TOwned<TXVQuickNoteObject> note(Rtl::New<TXVQuickNoteObject>());
  note->InitNew(nullptr);
  note->SetFileName(File(QStringLiteral("note.xholiday")));
  ASSERT_TRUE(note->Changed());
  Rtl::TOwned<TXVHolidayObject> holiday(Rtl::New<TXVHolidayObject>());
  holiday->SetFileName(File(QStringLiteral("note.xholiday")));
  EXPECT_FALSE(holiday->Load());
  EXPECT_EQ(XCore::Errors::ErrorCode(), 42);
  EXPECT_TRUE(holiday->Has(vsLoadError));
}

TEST_F(CalendarFiles, AFileThatCannotBeOpenedGivesCode4) {
  Rtl::TOwned<TXVHolidayObject> holiday(Rtl::New<TXVHolidayObject>());
  holiday->SetFileName(File(QStringLiteral("unreadable.xholiday")));
  QFile file(File(QStringLiteral("unreadable.xholiday")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  file.setPermissions(QFileDevice::Permissions());
  if (QFileInfo(file).isReadable()) GTEST_SKIP() << "running with rights that read any file";
  EXPECT_FALSE(holiday->Load());
  EXPECT_EQ(XCore::Errors::ErrorCode(), 4);
}

class CalendarFolders : public CalendarFiles {
protected:
  void Open() {
    fCalendars.reset(Rtl::New<TXVCalendars>(nullptr));
    fCalendars->Open(File(QStringLiteral("Calendars")));
  }
  QString Default(const QString& Relative) const { return File(QStringLiteral("Calendars/Default/") + Relative); }

  Rtl::TOwned<TXVCalendars> fCalendars;
};

TEST_F(CalendarFolders, AJournalEntryInAYearFolderIsFoundByItsStart) {
  {
    Rtl::TOwned<TXVJournalObject> entry(Rtl::New<TXVJournalObject>());
    entry->InitNew(nullptr);
    entry->DTStart()->DDate = D(2012, 6, 1, 12);
    entry->SetFileName(Default(QStringLiteral("Journals/2012/some name.xjournal")));
    ASSERT_TRUE(entry->Changed());
  }
  Open();
  const int index = fCalendars->Journals()->Items()->IndexOfDate(D(2012, 6, 1));
  ASSERT_GE(index, 0);
  auto* entry = fCalendars->Journals()->Items()->Item(index);
  EXPECT_TRUE(entry->Has(vsHeaderLoaded));
  EXPECT_EQ(entry->GetTab(), nullptr);
  EXPECT_EQ(fCalendars->Journals()->GetDatedObject(D(2012, 6, 1)), entry);
  EXPECT_TRUE(entry->Has(vsComplete));
}

TEST_F(CalendarFolders, ANewJournalEntryCreatesItsYearFolder) {
  Open();
  TXVJournalObject* entry = fCalendars->Journals()->GetDatedObject(D(2013, 4, 15));
  entry->DescriptionTitle = QStringLiteral("Diary");
  ASSERT_TRUE(entry->Changed());
  EXPECT_TRUE(QFileInfo::exists(Default(QStringLiteral("Journals/2013/20130415.xjournal"))));
  fCalendars->Journals()->DropNewObjects();
  EXPECT_EQ(fCalendars->Journals()->Items()->Count(), 1);
}

TEST_F(CalendarFolders, AFolderRecordNamesTheTabClassWhateverFilesItHolds) {
  Open();
  auto* tab = Rtl::New<TXVQuickNoteTabObject>();
  fCalendars->DefaultNotebook()->Tabs()->Add(tab);
  tab->Caption = QStringLiteral("Work");
  tab->InitNew(fCalendars->DefaultNotebook());
  ASSERT_TRUE(QFileInfo::exists(Default(QStringLiteral("Work/Folder.xtab"))));
  QFile(Default(QStringLiteral("Work/a.xholiday"))).open(QIODevice::WriteOnly);
  EXPECT_EQ(ReadHeaderClassName(Default(QStringLiteral("Work/Folder.xtab"))), QStringLiteral("TXVQuickNoteTabObject"));

  Open();
  ASSERT_EQ(fCalendars->DefaultNotebook()->Tabs()->Count(), 5);
  TXVTabObject* work = fCalendars->DefaultNotebook()->Tabs()->Tab(4);
  EXPECT_TRUE(work->InheritsFrom(TXVQuickNoteTabObject::StaticClass()));
  EXPECT_EQ(work->Caption, QStringLiteral("Work"));
}

TEST_F(CalendarFolders, AFolderRecordOfAnUnknownClassGivesNoTab) {
  Open();
  {
    Rtl::TOwned<TXVTabObject> stranger(Rtl::New<TXVTabObject>());  // the base class is not registered
    stranger->InitNew(nullptr);
    stranger->SetFileName(Default(QStringLiteral("Odd/Folder.xtab")));
    ASSERT_TRUE(stranger->Changed());
  }
  Open();
  EXPECT_EQ(fCalendars->DefaultNotebook()->Tabs()->Count(), 4);
}

TEST_F(CalendarFolders, HolidaysAreReadWithoutDescriptionAtOpen) {
  Open();
  auto* holiday = static_cast<TXVHolidayObject*>(fCalendars->Holidays()->NewObject());
  holiday->Summary = QStringLiteral("Feast");
  holiday->Category = QStringLiteral("Mine");
  SetBytes(holiday->Description(), QByteArray("text"));
  ASSERT_TRUE(holiday->Changed());
  Open();
  ASSERT_EQ(fCalendars->Holidays()->Items()->Count(), 1);
  auto* read = static_cast<TXVHolidayObject*>(fCalendars->Holidays()->Items()->Item(0));
  EXPECT_EQ(read->Summary, QStringLiteral("Feast"));
  EXPECT_TRUE(read->Description()->IsEmpty());
  EXPECT_GE(fCalendars->HolidayCategories()->IndexOf(QStringLiteral("Mine")), 0);
}

}  // namespace

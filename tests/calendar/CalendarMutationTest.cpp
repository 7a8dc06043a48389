// Damaged and wild calendar files (fixed seed, bounded count): bytes of valid files flipped
// and cut, and property values that the writer stores with a sound CRC. Opening the folder
// and preparing 24 months always ends, and a file that could not be read is kept aside with
// its bytes when its object is changed.
#include "CalendarTestSupport.h"
#include "Rtl.Streams.h"
#include "XCore.Streams.Containers.h"
#include "XVActiveCalendarE.h"
#include "XVData.Classes.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <vector>

using namespace CalendarTest;
using namespace XVData::Classes;
using namespace XVActiveCalendarE;

namespace {

constexpr unsigned Seed = 17;
constexpr int MutantsPerFile = 8;
constexpr int WildHolidays = 60;

QByteArray FileBytes(const QString& FileName) {
  QFile file(FileName);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& FileName, const QByteArray& Bytes) {
  QFile file(FileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(Bytes);
}

// Every object of the tree: the volume, its notebooks, their tabs and the tabs' entries.
void VisitObjects(TXVCalendars* Calendars, const std::function<void(TXCustomVDataObject*)>& Visit) {
  for (int v = 0; v < Calendars->Volumes()->Count(); ++v) {
    TXVVolumeObject* volume = Calendars->Volumes()->Volume(v);
    Visit(volume);
    for (int n = 0; n < volume->Notebooks()->Count(); ++n) {
      TXVNotebookObject* notebook = volume->Notebooks()->Notebook(n);
      Visit(notebook);
      for (int t = 0; t < notebook->Tabs()->Count(); ++t) {
        TXVTabObject* tab = notebook->Tabs()->Tab(t);
        Visit(tab);
        for (int i = 0; i < tab->Items()->Count(); ++i) Visit(tab->Items()->Item(i));
      }
    }
  }
}

class CalendarMutation : public testing::Test {
protected:
  QString Root() const { return fHome.Path(QStringLiteral("Calendars/")); }

  Rtl::TOwned<TXVCalendars> Open() {
    Rtl::TOwned<TXVCalendars> calendars(Rtl::New<TXVCalendars>(nullptr));
    calendars->Open(Root());
    return calendars;
  }

  // Opens the folder and prepares 24 months; then changes every object whose file could
  // not be read and checks that the file kept its bytes.
  void OpenPrepareAndChange() {
    Rtl::TOwned<TXVCalendars> calendars = Open();
    Rtl::TOwned<TXVActiveCalendarEngine> engine(Rtl::New<TXVActiveCalendarEngine>(nullptr));
    engine->SetCalendars(calendars.get());
    for (int i = 0; i < 24; ++i) engine->PrepareMonth(uint16_t(2013 + i / 12), uint16_t(i % 12 + 1));
    VisitObjects(calendars.get(), [this](TXCustomVDataObject* object) {
      if (!object->Has(vsLoadError)) return;
      ++fUnreadable;
      const QByteArray before = FileBytes(object->FileName());
      EXPECT_TRUE(object->Changed()) << object->FileName().toStdString();
      const QString aside = object->FileName() + QStringLiteral(".bad");
      EXPECT_EQ(FileBytes(aside), before) << object->FileName().toStdString();
      QFile::remove(aside);
    });
  }

  // A small valid calendar: holidays with each kind of rule, a journal entry, a note.
  void MakeValidFolder() {
    Rtl::TOwned<TXVCalendars> calendars = Open();
    const TXVFrequency kinds[] = {vfqDaily, vfqWeekly, vfqMonthly, vfqYearly, vfqHourly};
    for (int i = 0; i < 5; ++i) {
      auto* holiday = static_cast<TXVHolidayObject*>(calendars->Holidays()->NewObject());
      SetSpan(holiday, D(2013, 1 + i, 3 + i, 9), D(2013, 1 + i, 4 + i, 10), i == 2);
      holiday->ColorType = TXVDayColorType(i % 3);
      TXVRecurrenceItem* rule = AddRule(holiday, kinds[i], uint32_t(1 + i % 2));
      rule->ByWeekDay()->AddWeekDay(i - 1, uint16_t(1 + i));
      if (i == 3) rule->ByMonthDay()->AddValue(-1);
      holiday->Description()->DataStream()->Write("rich text", 9);
      ASSERT_TRUE(holiday->Changed());
    }
    TXVJournalObject* journal = calendars->Journals()->GetDatedObject(D(2013, 3, 7));
    journal->DescriptionTitle = QStringLiteral("Diary");
    ASSERT_TRUE(journal->Changed());
    calendars->QuickNotes()->GetDefaultNote()->Summary = QStringLiteral("Note");
    ASSERT_TRUE(calendars->QuickNotes()->GetDefaultNote()->Changed());
    calendars->Holidays()->Caption = QStringLiteral("Feasts");
    for (TXCustomVDataObject* node : {static_cast<TXCustomVDataObject*>(calendars->Volumes()->Volume(0)),
                                      static_cast<TXCustomVDataObject*>(calendars->DefaultNotebook()),
                                      static_cast<TXCustomVDataObject*>(calendars->Holidays())})
      ASSERT_TRUE(node->Changed());
  }

  std::vector<QString> Files() const {
    std::vector<QString> files;
    for (QDirIterator it(Root(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) files.push_back(it.next());
    std::sort(files.begin(), files.end());
    return files;
  }

  TTempHome fHome;
  std::mt19937 fRandom{Seed};
  int fUnreadable = 0;  // objects whose file could not be read
};

TEST_F(CalendarMutation, DamagedFilesNeverStopOpeningAndAreKeptAsideNeverWrittenOver) {
  MakeValidFolder();
  const std::vector<QString> files = Files();
  ASSERT_GE(files.size(), 10u);
  for (const QString& file : files) {
    const QByteArray valid = FileBytes(file);
    for (int m = 0; m < MutantsPerFile; ++m) {
      QByteArray mutant = valid;
      if (m % 2 == 0) {
        for (int flips = 1 + int(fRandom() % 4); flips > 0; --flips)
          mutant[int(fRandom() % unsigned(mutant.size()))] ^= char(1 + fRandom() % 255);
      } else {
        mutant.truncate(int(fRandom() % unsigned(mutant.size())));
      }
      WriteBytes(file, mutant);
      OpenPrepareAndChange();
      WriteBytes(file, valid);
    }
  }
  EXPECT_GT(fUnreadable, int(files.size()));
}

template <class T>
T Pick(std::mt19937& Random, std::initializer_list<T> Values) {
  return *(Values.begin() + Random() % Values.size());
}

TEST_F(CalendarMutation, WildValuesThatPassTheCRCExpandToBoundedWork) {
  {
    Rtl::TOwned<TXVCalendars> calendars = Open();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    constexpr int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
    for (int i = 0; i < WildHolidays; ++i) {
      auto* holiday = static_cast<TXVHolidayObject*>(calendars->Holidays()->NewObject());
      const double start = Pick(fRandom, {nan, inf, -inf, -1e12, 1e12, -693594.5, 2958466.0, 0.0, double(D(1, 1, 1)),
                                          double(D(9999, 12, 31)), double(D(2013, 2, 28, 10)), double(D(2012, 2, 29))});
      const double length = Pick(fRandom, {0.0, 0.5, 3.2, -2.0, 5000.0, 1e7, nan});
      SetSpan(holiday, Rtl::TDateTime(start), Rtl::TDateTime(start + length), fRandom() % 2);
      holiday->ColorType = TXVDayColorType(fRandom() % 3);
      TXVRecurrenceItem* rule = AddRule(holiday, TXVFrequency(fRandom() % 8),
                                        Pick<uint32_t>(fRandom, {0u, 1u, 2u, 7u, 0x80000000u, 0xFFFFFFFFu}));
      rule->EndType = TXVRecurrenceEndType(fRandom() % 3);
      rule->Instances = Pick(fRandom, {small, -1, 0, 1, 3, big});
      rule->EndDate = Rtl::TDateTime(Pick(fRandom, {nan, -1e12, 1e12, 0.0, double(D(2013, 6, 10)), double(D(9999, 1, 1))}));
      for (int n = int(fRandom() % 4); n > 0; --n)
        rule->ByWeekDay()->AddWeekDay(Pick(fRandom, {small, -5, -1, 0, 1, 5, big}),
                                      Pick<uint16_t>(fRandom, {0, 1, 5, 7, 8, 65535}));
      for (int n = int(fRandom() % 3); n > 0; --n) rule->ByMonthDay()->AddValue(Pick(fRandom, {small, -40, -1, 0, 1, 31, 32, big}));
      holiday->Changed();
    }
  }
  OpenPrepareAndChange();
  Rtl::TOwned<TXVCalendars> calendars = Open();
  EXPECT_EQ(calendars->Holidays()->Items()->Count(), WildHolidays);
}

}  // namespace

// The expansion of single-day entries compared with an independent implementation of repeat
// rules: python-dateutil's rrule, run through tests/calendar/rrule_expand.py. Where the
// expansion differs from rrule by design, the rrule side states the difference: weekly rules
// start on the Monday of the start's week, a month's days and weekdays are two rules joined,
// and yearly rules have no interval.
#include "XVData.ActiveEvents.h"

#include "CalendarTestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace CalendarTest;
using namespace XVData::Classes;

namespace {

struct TCrossCase {
  const char* Name;
  std::function<void(TXVHolidayObject*)> Setup;
  const char* RRules;  // ';'-separated rrule specifications
  int Months = 24;
};

void OnDay(TXVHolidayObject* E, int Y, int M, int Day) { SetSpan(E, D(Y, M, Day, 9), D(Y, M, Day, 17)); }
void Count(TXVRecurrenceItem* R, int N) { R->EndType = vreInstances, R->Instances = N; }
void Until(TXVRecurrenceItem* R, Rtl::TDateTime Date) { R->EndType = vreEndDate, R->EndDate = Date; }
void Weekday(TXVRecurrenceItem* R, int Value, int WeekDay) { R->ByWeekDay()->AddWeekDay(Value, uint16_t(WeekDay)); }

const TCrossCase CrossCases[] = {
    {"daily3", [](auto* e) { OnDay(e, 2013, 1, 1), AddRule(e, vfqDaily, 3); }, "FREQ=DAILY,INTERVAL=3,DTSTART=20130101"},
    {"daily0", [](auto* e) { OnDay(e, 2013, 1, 1), AddRule(e, vfqDaily, 0); }, "FREQ=DAILY,INTERVAL=1,DTSTART=20130101"},
    {"dailyUntil", [](auto* e) { OnDay(e, 2013, 1, 1), Until(AddRule(e, vfqDaily, 2), D(2013, 3, 10)); },
     "FREQ=DAILY,INTERVAL=2,DTSTART=20130101,UNTIL=20130310"},
    {"dailyCount", [](auto* e) { OnDay(e, 2013, 1, 30), Count(AddRule(e, vfqDaily, 4), 10); },
     "FREQ=DAILY,INTERVAL=4,DTSTART=20130130,COUNT=10"},
    {"weeklyPlain", [](auto* e) { OnDay(e, 2013, 1, 1), AddRule(e, vfqWeekly, 1); }, "FREQ=WEEKLY,DTSTART=20130101"},
    {"weekly0", [](auto* e) { OnDay(e, 2013, 1, 1), AddRule(e, vfqWeekly, 0); }, "FREQ=WEEKLY,DTSTART=20130101"},
    {"weeklyMoThEvery2",
     [](auto* e) {
       OnDay(e, 2013, 4, 3);
       auto* r = AddRule(e, vfqWeekly, 2);
       Weekday(r, 0, 1), Weekday(r, 0, 4);
     },
     "FREQ=WEEKLY,INTERVAL=2,DTSTART=20130401,BYWEEKDAY=MO+TH"},
    {"weeklyCount",
     [](auto* e) {
       OnDay(e, 2013, 4, 1);
       auto* r = AddRule(e, vfqWeekly, 3);
       Weekday(r, 0, 5), Weekday(r, 0, 1);
       Count(r, 7);
     },
     "FREQ=WEEKLY,INTERVAL=3,DTSTART=20130401,BYWEEKDAY=MO+FR,COUNT=7"},
    {"monthly31", [](auto* e) { OnDay(e, 2013, 1, 31), AddRule(e, vfqMonthly); }, "FREQ=MONTHLY,DTSTART=20130131"},
    {"monthly31Every2", [](auto* e) { OnDay(e, 2013, 1, 31), AddRule(e, vfqMonthly, 2); },
     "FREQ=MONTHLY,INTERVAL=2,DTSTART=20130131"},
    {"monthly0", [](auto* e) { OnDay(e, 2013, 1, 15), AddRule(e, vfqMonthly, 0); }, "FREQ=MONTHLY,DTSTART=20130115"},
    {"monthlyLastDay", [](auto* e) { OnDay(e, 2013, 1, 1), AddRule(e, vfqMonthly)->ByMonthDay()->AddValue(-1); },
     "FREQ=MONTHLY,DTSTART=20130101,BYMONTHDAY=-1"},
    {"secondFriday", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), 2, 5); },
     "FREQ=MONTHLY,DTSTART=20130101,BYWEEKDAY=FR(2)"},
    {"lastFriday", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), -1, 5); },
     "FREQ=MONTHLY,DTSTART=20130101,BYWEEKDAY=FR(-1)"},
    {"everyFriday", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly), 0, 5); },
     "FREQ=MONTHLY,DTSTART=20130101,BYWEEKDAY=FR"},
    {"fifthFriday", [](auto* e) { OnDay(e, 2013, 1, 1), Weekday(AddRule(e, vfqMonthly, 2), 5, 5); },
     "FREQ=MONTHLY,INTERVAL=2,DTSTART=20130101,BYWEEKDAY=FR(5)"},
    {"dayAndWeekdayUnion",
     [](auto* e) {
       OnDay(e, 2013, 1, 1);
       auto* r = AddRule(e, vfqMonthly);
       r->ByMonthDay()->AddValue(15);
       Weekday(r, -1, 5);
     },
     "FREQ=MONTHLY,DTSTART=20130101,BYMONTHDAY=15;FREQ=MONTHLY,DTSTART=20130101,BYWEEKDAY=FR(-1)"},
    {"monthlyCount", [](auto* e) { OnDay(e, 2013, 1, 31), Count(AddRule(e, vfqMonthly), 5); },
     "FREQ=MONTHLY,DTSTART=20130131,COUNT=5"},
    {"monthlyUntil",
     [](auto* e) {
       OnDay(e, 2013, 1, 1);
       auto* r = AddRule(e, vfqMonthly);
       Weekday(r, 2, 2), Until(r, D(2013, 9, 10));
     },
     "FREQ=MONTHLY,DTSTART=20130101,BYWEEKDAY=TU(2),UNTIL=20130910"},
    {"yearlyNoInterval", [](auto* e) { OnDay(e, 2013, 3, 31), AddRule(e, vfqYearly, 3); }, "FREQ=YEARLY,DTSTART=20130331",
     60},
    {"leapDay2012To2104", [](auto* e) { OnDay(e, 2012, 2, 29), AddRule(e, vfqYearly); }, "FREQ=YEARLY,DTSTART=20120229",
     12 * 92 + 1},
    {"leapDayCount", [](auto* e) { OnDay(e, 2012, 2, 29), Count(AddRule(e, vfqYearly), 3); },
     "FREQ=YEARLY,DTSTART=20120229,COUNT=3", 12 * 20},
};

QString Stamp(Rtl::TDateTime Date) {
  uint16_t y, m, d;
  Rtl::DecodeDate(Date, y, m, d);
  return QStringLiteral("%1%2%3").arg(y, 4, 10, QChar(u'0')).arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0'));
}

// The first days of the entry's occurrences over Months months from its start's month.
std::set<QString> OurStarts(TXVHolidayObject* Entry, int Months, QString& First, QString& Last) {
  uint16_t y, m, d;
  Rtl::DecodeDate(Entry->DTStart()->DDate, y, m, d);
  std::set<QString> starts;
  for (int i = 0; i < Months; ++i) {
    const int year = y + (m - 1 + i) / 12, month = (m - 1 + i) % 12 + 1;
    XVData::ActiveEvents::TXDayMap map;
    if (i == 0) First = Stamp(D(year, month, 1));
    Last = Stamp(D(year, month, Rtl::DaysInMonth(year, month)));
    if (!XVData::ActiveEvents::ExpandEventMonth(map, Entry, D(year, month, 1))) continue;
    for (int day = 1; day <= Rtl::DaysInMonth(year, month); ++day)
      if (map[size_t(day - 1)]) starts.insert(Stamp(D(year, month, day)));
  }
  return starts;
}

std::map<QString, std::set<QString>> RunRRule(const QString& Input) {
  QProcess python;
  python.start(QStringLiteral("python3"), {QStringLiteral(CALENDAR_TEST_DIR "/rrule_expand.py")});
  python.write(Input.toUtf8());
  python.closeWriteChannel();
  EXPECT_TRUE(python.waitForFinished(60000)) << "python3 did not finish";
  EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
  std::map<QString, std::set<QString>> result;
  for (const QString& line : QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
    const QString name = fields.takeFirst();
    result[name] = std::set<QString>(fields.begin(), fields.end());
  }
  return result;
}

std::string Join(const std::set<QString>& Days) {
  std::string text;
  for (const QString& day : Days) text += day.toStdString() + ' ';
  return text;
}

TEST(ExpansionCrossCheck, AgreesWithDateutilRRule) {
  std::map<QString, std::set<QString>> ours;
  QString input;
  for (const TCrossCase& c : CrossCases) {
    Rtl::TOwned<TXVHolidayObject> entry(Rtl::New<TXVHolidayObject>());
    c.Setup(entry.get());
    QString first, last;
    ours[QString::fromLatin1(c.Name)] = OurStarts(entry.get(), c.Months, first, last);
    input += QStringLiteral("%1 %2 %3 %4\n").arg(QString::fromLatin1(c.Name), first, last, QString::fromLatin1(c.RRules));
  }
  const std::map<QString, std::set<QString>> theirs = RunRRule(input);
  for (const TCrossCase& c : CrossCases) {
    const QString name = QString::fromLatin1(c.Name);
    ASSERT_TRUE(theirs.count(name)) << c.Name;
    EXPECT_FALSE(ours[name].empty()) << c.Name;
    EXPECT_EQ(Join(ours[name]), Join(theirs.at(name))) << c.Name;
  }
}

}  // namespace

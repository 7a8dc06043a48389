// Small helpers of the calendar tests: dates, entries with rules, day maps as text, a
// temporary data folder, and calendars opened there under an active engine.
#pragma once

#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "XCore.Streams.Containers.h"
#include "XVActiveCalendarE.h"
#include "XVData.ActiveEvents.h"
#include "XVData.Classes.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace CalendarTest {

using namespace XVData::Classes;

inline Rtl::TDateTime D(int Year, int Month, int Day, int Hour = 0, int Minute = 0) {
  Rtl::TDateTime date, time;
  Rtl::TryEncodeDate(Year, Month, Day, date);
  Rtl::TryEncodeTime(Hour, Minute, 0, 0, time);
  return Rtl::TDateTime(double(date) + (double(date) < 0 ? -double(time) : double(time)));
}

inline void SetSpan(TXCustomVEventObject* Entry, Rtl::TDateTime Start, Rtl::TDateTime End, bool DateOnly = false) {
  Entry->DTStart()->DDate = Start;
  Entry->DTEnd()->DDate = End;
  Entry->DTStart()->DateOnly = DateOnly;
}

inline TXVRecurrenceItem* AddRule(TXCustomVEventObject* Entry, TXVFrequency Frequency, uint32_t Interval = 1) {
  TXVRecurrenceItem* rule = Entry->RRule()->Add();
  rule->Frequency = Frequency;
  rule->Interval = Interval;
  return rule;
}

inline void SetBytes(XCore::Streams::Containers::TXStreamObject* Object, const QByteArray& Bytes) {
  Object->DataStream()->SetSize(0);
  if (!Bytes.isEmpty()) Object->DataStream()->Write(Bytes.constData(), Bytes.size());
}

inline QByteArray Bytes(XCore::Streams::Containers::TXStreamObject* Object) {
  QByteArray bytes(int(Object->DataStream()->Size()), '\0');
  Object->DataStream()->SetPosition(0);
  Object->DataStream()->Read(bytes.data(), bytes.size());
  return bytes;
}

// The marked days of a month as "5F 6L 7FML" (A all day, S single, F first, M middle,
// L last); "-" when the expansion answers false.
inline std::string Marks(TXCustomVEventObject* Entry, int Year, int Month) {
  XVData::ActiveEvents::TXDayMap map;
  if (!XVData::ActiveEvents::ExpandEventMonth(map, Entry, D(Year, Month, 1))) return "-";
  std::string text;
  for (int day = 1; day <= 31; ++day) {
    const uint8_t v = map[size_t(day - 1)];
    if (!v) continue;
    if (!text.empty()) text += ' ';
    text += std::to_string(day);
    const char letters[] = "ASFML";
    for (int bit = 0; bit < 5; ++bit)
      if (v & (1 << bit)) text += letters[bit];
  }
  return text;
}

// A HOME of its own with an empty data folder under it.
class TTempHome {
public:
  TTempHome() : fOldHome(qgetenv("HOME")) { qputenv("HOME", fDir.path().toUtf8()); }
  ~TTempHome() { qputenv("HOME", fOldHome); }
  QString Path(const QString& Relative = {}) const { return fDir.path() + u'/' + Relative; }

private:
  QTemporaryDir fDir;
  QByteArray fOldHome;
};

// Calendars opened in a temporary home, and an active engine over them.
class CalendarsFixture : public testing::Test {
protected:
  void SetUp() override {
    fCalendars.reset(Rtl::New<TXVCalendars>(nullptr));
    fCalendars->Open(fHome.Path(QStringLiteral("Calendars")));
    fEngine.reset(Rtl::New<XVActiveCalendarE::TXVActiveCalendarEngine>(nullptr));
    fEngine->SetCalendars(fCalendars.get());
  }

  TTempHome fHome;
  Rtl::TOwned<TXVCalendars> fCalendars;
  Rtl::TOwned<XVActiveCalendarE::TXVActiveCalendarEngine> fEngine;
};

}  // namespace CalendarTest

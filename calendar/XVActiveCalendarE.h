// The active calendar engine: per year, month and day, the holidays that fall on each day
// (expanded when a month is first asked for), the day's colours and its journal entry,
// kept current as the editors change, add and delete entries.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Collections.h"
#include "XVData.ActiveEvents.h"

#include <array>
#include <cstdint>

namespace XVData::Classes {
class TXVCalendars;
class TXVJournalObject;
class TXCustomVDataObject;
}  // namespace XVData::Classes

namespace XVActiveCalendarE {

using Rtl::TDateTime;
using XVData::ActiveEvents::TXVActiveEventsEngine;
using XVData::Classes::TXCustomVEventObject;
using XVData::Classes::TXVCalendars;
using XVData::Classes::TXVJournalObject;

// One entry's share of one day: from StartMinute (-1 the day's beginning) to EndMinute
// (1441 the day's end, -1 no end time).
class TXVActiveEventObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXVActiveEventObject, XCore::Classes::TXPersistent)
public:
  TXCustomVEventObject* Event = nullptr;  // not owned
  int32_t Date = 0;
  int16_t StartMinute = -1;
  int16_t EndMinute = -1;
};

class TXVActiveEventObjectList : public XCore::Collections::TXObjectList<TXVActiveEventObject> {
  RTL_CLASS(TXVActiveEventObjectList, XCore::Collections::TXObjectList<TXVActiveEventObject>)
public:
  TXVActiveEventObjectList() : TXObjectList(true) {}
};

class TXVActiveDay : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXVActiveDay, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  // Holidays first (in list order), then the other entries by start; then the colours.
  void Update();

  uint16_t Year = 0, Month = 0, Day = 0;
  TDateTime Date;  // 0 past the month's last day
  TXVJournalObject* Journal = nullptr;  // not owned
  bool IsHoliday = false;
  int32_t BgColor = 0;
  int32_t TextColor = 0;
  TXVActiveEventObjectList* Events() const { return fEvents; }

private:
  TXVActiveEventObjectList* fEvents = nullptr;
};

class TXVActiveMonth : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXVActiveMonth, XCore::Classes::TXPersistent)
public:
  TXVActiveMonth(uint16_t AYear, uint16_t AMonth) : Year(AYear), Month(AMonth) {}
  void CreateMembers() override;
  void Destroy() override;

  int DaysOfMonth() const;
  TXVActiveDay* Days(int Day) const { return fDays[size_t(Day - 1)]; }  // 1 .. 31

  uint16_t Year, Month;
  TDateTime Start;
  bool Prepared = false;

private:
  std::array<TXVActiveDay*, 31> fDays{};
};

class TXVActiveYear : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXVActiveYear, XCore::Classes::TXPersistent)
public:
  explicit TXVActiveYear(uint16_t AYear) : Year(AYear) {}
  void CreateMembers() override;
  void Destroy() override;

  TXVActiveMonth* Months(int Month) const { return fMonths[size_t(Month - 1)]; }  // 1 .. 12

  uint16_t Year;
  TDateTime Start;

private:
  std::array<TXVActiveMonth*, 12> fMonths{};
};

class TXVActiveYears : public XCore::Collections::TXObjectList<TXVActiveYear> {
  RTL_CLASS(TXVActiveYears, XCore::Collections::TXObjectList<TXVActiveYear>)
public:
  TXVActiveYears() : TXObjectList(true) {}
};

class TXVActiveCalendarEngine : public TXVActiveEventsEngine {
  RTL_CLASS(TXVActiveCalendarEngine, TXVActiveEventsEngine)
public:
  explicit TXVActiveCalendarEngine(Rtl::TComponent* AOwner);
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXVCalendars* Calendars() const { return fCalendars; }
  void SetCalendars(TXVCalendars* Value);
  // The index of the year in Years, created (twelve empty months) when not cached yet.
  int IndexOfYear(uint16_t Year);
  void PrepareMonth(uint16_t Year, uint16_t Month);
  void AddEvent(TXCustomVEventObject* Entry);
  // Removes the entry from every cached day; the entry is found by identity, never read.
  void RemoveEvent(TXCustomVEventObject* Entry);
  // Attaches a journal entry to its day; entries never changed since they were made in
  // memory are not attached.
  void SetJournal(TXVJournalObject* Entry);
  // Detaches the entry from every cached day that shows it; found by identity, never read.
  void ClearJournal(TXVJournalObject* Entry);

  TXVActiveYears* Years() const { return fYears; }
  bool Modified = false;

private:
  bool AddEventToMonth(TXCustomVEventObject* Entry, TXVActiveMonth* Month);
  void AttachJournals(TXVActiveMonth* Month);
  // The cached day of an entry's date; nil for a date outside the years 1 to 9999.
  TXVActiveDay* DayOfEntry(TXVJournalObject* Entry);

  TXVCalendars* fCalendars = nullptr;
  TXVActiveYears* fYears;
};

}  // namespace XVActiveCalendarE

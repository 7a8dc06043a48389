#include "XVActiveCalendarE.h"

#include "Rtl.SystemTime.h"
#include "XVData.Classes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace XVActiveCalendarE {

using namespace XVData::Classes;
using namespace XVData::ActiveEvents;

namespace {

bool IsHolidayEntry(const TXVActiveEventObject* Item) {
  return Item->Event && Item->Event->InheritsFrom(TXVHolidayObject::StaticClass());
}

// Hour × 60 + minute of a date-time.
int16_t MinuteOfDay(TDateTime Value) {
  const double fraction = std::fabs(double(Value) - std::trunc(double(Value)));
  const int64_t milliseconds = std::llround(fraction * 86400000.0);
  return int16_t(std::min<int64_t>(milliseconds / 60000, 1439));
}

// A journal entry a day shows: read whole, and not one made in memory and never changed,
// which the journal tab drops (and frees) when its window closes.
bool IsShownJournal(TXVJournalObject* Entry) {
  return !Entry->Has(vsUntouched) && Entry->Load() && Entry->Has(vsComplete);
}

bool DateOfEntry(TXVJournalObject* Entry, uint16_t& Year, uint16_t& Month, uint16_t& Day) {
  if (!IsCalendarDate(Entry->DTStart()->DDate)) return false;
  Rtl::DecodeDate(Entry->DTStart()->DDate, Year, Month, Day);
  return true;
}

}  // namespace

RTL_CLASS_IMPL(TXVActiveEventObject)
RTL_CLASS_IMPL(TXVActiveEventObjectList)

// ---- TXVActiveDay --------------------------------------------------------------------

RTL_CLASS_IMPL(TXVActiveDay)

void TXVActiveDay::CreateMembers() {
  inherited::CreateMembers();
  fEvents = Rtl::New<TXVActiveEventObjectList>();
  BgColor = TextColor = clNone;
}

void TXVActiveDay::Destroy() {
  Rtl::FreeAndNil(fEvents);
  inherited::Destroy();
}

void TXVActiveDay::Update() {
  IsHoliday = false;
  BgColor = TextColor = clNone;
  std::vector<TXVActiveEventObject*> items;
  for (int i = 0; i < fEvents->Count(); ++i) items.push_back(fEvents->GetItem(i));
  std::stable_sort(items.begin(), items.end(), [](const TXVActiveEventObject* a, const TXVActiveEventObject* b) {
    if (IsHolidayEntry(a) != IsHolidayEntry(b)) return IsHolidayEntry(a);
    return !IsHolidayEntry(a) && a->StartMinute < b->StartMinute;
  });
  fEvents->SetOwnsObjects(false);
  fEvents->Clear();
  for (TXVActiveEventObject* item : items) fEvents->Add(item);
  fEvents->SetOwnsObjects(true);
  for (TXVActiveEventObject* item : items) {
    if (!IsHolidayEntry(item)) continue;
    if (item->Event->ColorType == vdcHoliday) IsHoliday = true;
    if (item->Event->ColorType == vdcCustom) {
      IsHoliday = true;
      BgColor = item->Event->BgColor;
      TextColor = item->Event->TextColor;
      return;
    }
  }
}

// ---- TXVActiveMonth, TXVActiveYear ---------------------------------------------------

RTL_CLASS_IMPL(TXVActiveMonth)

int TXVActiveMonth::DaysOfMonth() const { return Rtl::DaysInMonth(Year, Month); }

void TXVActiveMonth::CreateMembers() {
  inherited::CreateMembers();
  Rtl::TryEncodeDate(Year, Month, 1, Start);
  for (int day = 1; day <= 31; ++day) {
    TXVActiveDay* item = fDays[size_t(day - 1)] = Rtl::New<TXVActiveDay>();
    item->Year = Year;
    item->Month = Month;
    item->Day = uint16_t(day);
    if (day <= DaysOfMonth()) item->Date = TDateTime(double(Start) + day - 1);
  }
}

void TXVActiveMonth::Destroy() {
  for (TXVActiveDay*& day : fDays) Rtl::FreeAndNil(day);
  inherited::Destroy();
}

RTL_CLASS_IMPL(TXVActiveYear)

void TXVActiveYear::CreateMembers() {
  inherited::CreateMembers();
  Rtl::TryEncodeDate(Year, 1, 1, Start);
  for (int month = 1; month <= 12; ++month) fMonths[size_t(month - 1)] = Rtl::New<TXVActiveMonth>(Year, uint16_t(month));
}

void TXVActiveYear::Destroy() {
  for (TXVActiveMonth*& month : fMonths) Rtl::FreeAndNil(month);
  inherited::Destroy();
}

RTL_CLASS_IMPL(TXVActiveYears)

// ---- TXVActiveCalendarEngine ---------------------------------------------------------

RTL_CLASS_IMPL(TXVActiveCalendarEngine)

TXVActiveCalendarEngine::TXVActiveCalendarEngine(Rtl::TComponent* AOwner)
    : TXVActiveEventsEngine(AOwner), fYears(Rtl::New<TXVActiveYears>()) {}

void TXVActiveCalendarEngine::Destroy() {
  SetCalendars(nullptr);
  Rtl::FreeAndNil(fYears);
  inherited::Destroy();
}

void TXVActiveCalendarEngine::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == Rtl::opRemove && AComponent == fCalendars) fCalendars = nullptr;
}

void TXVActiveCalendarEngine::SetCalendars(TXVCalendars* Value) {
  if (Value == fCalendars) return;
  if (fCalendars) fCalendars->RemoveFreeNotification(this);
  fCalendars = Value;
  if (fCalendars) fCalendars->FreeNotification(this);
}

int TXVActiveCalendarEngine::IndexOfYear(uint16_t Year) {
  for (int i = 0; i < fYears->Count(); ++i)
    if (fYears->GetItem(i)->Year == Year) return i;
  return fYears->Add(Rtl::New<TXVActiveYear>(Year));
}

void TXVActiveCalendarEngine::PrepareMonth(uint16_t Year, uint16_t Month) {
  if (Year < 1 || Year > 9999 || Month < 1 || Month > 12) return;
  TXVActiveMonth* month = fYears->GetItem(IndexOfYear(Year))->Months(Month);
  if (month->Prepared) return;
  AttachJournals(month);
  for (int day = 1; day <= month->DaysOfMonth(); ++day) month->Days(day)->Events()->Clear();
  if (fCalendars && fCalendars->Holidays())
    for (int i = 0; i < fCalendars->Holidays()->Items()->Count(); ++i) AddEventToMonth(fCalendars->Holidays()->Holiday(i), month);
  for (int day = 1; day <= month->DaysOfMonth(); ++day) month->Days(day)->Update();
  month->Prepared = true;
}

void TXVActiveCalendarEngine::AttachJournals(TXVActiveMonth* Month) {
  if (!fCalendars || !fCalendars->Journals()) return;
  TXVJournalTabObject* journals = fCalendars->Journals();
  for (int day = 1; day <= Month->DaysOfMonth(); ++day) {
    const int index = journals->Items()->IndexOfDate(Month->Days(day)->Date);
    if (index < 0) continue;
    TXVJournalObject* entry = journals->Journal(index);
    if (IsShownJournal(entry)) Month->Days(day)->Journal = entry;
  }
}

bool TXVActiveCalendarEngine::AddEventToMonth(TXCustomVEventObject* Entry, TXVActiveMonth* Month) {
  TXDayMap map;
  if (!ExpandEventMonth(map, Entry, Month->Start)) return false;
  const int16_t startMinute = MinuteOfDay(Entry->DTStart()->DDate), endMinute = MinuteOfDay(Entry->DTEnd()->DDate);
  struct TShare {
    uint8_t Value;
    int16_t Start, End;
  };
  const TShare shares[] = {{dmAllDay, -1, -1},
                           {dmMiddleDay, -1, 1441},
                           {dmFirstDay, startMinute, 1441},
                           {dmSingleDay, startMinute, endMinute},
                           {dmLastDay, -1, endMinute}};
  for (int day = 1; day <= Month->DaysOfMonth(); ++day)
    for (const TShare& share : shares) {
      if (!(map[size_t(day - 1)] & share.Value)) continue;
      auto* item = Rtl::New<TXVActiveEventObject>();
      item->Event = Entry;
      item->Date = int32_t(double(Month->Start)) + day - 1;
      item->StartMinute = share.Start;
      item->EndMinute = share.End;
      Month->Days(day)->Events()->Add(item);
    }
  return true;
}

void TXVActiveCalendarEngine::AddEvent(TXCustomVEventObject* Entry) {
  for (int y = 0; y < fYears->Count(); ++y)
    for (int m = 1; m <= 12; ++m) {
      TXVActiveMonth* month = fYears->GetItem(y)->Months(m);
      if (!month->Prepared || !AddEventToMonth(Entry, month)) continue;
      for (int day = 1; day <= month->DaysOfMonth(); ++day) month->Days(day)->Update();
    }
}

void TXVActiveCalendarEngine::RemoveEvent(TXCustomVEventObject* Entry) {
  for (int y = 0; y < fYears->Count(); ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) {
        TXVActiveDay* day = fYears->GetItem(y)->Months(m)->Days(d);
        bool removed = false;
        for (int i = day->Events()->Count() - 1; i >= 0; --i)
          if (day->Events()->GetItem(i)->Event == Entry) {
            day->Events()->Delete(i);
            removed = true;
          }
        if (removed) day->Update();
      }
}

TXVActiveDay* TXVActiveCalendarEngine::DayOfEntry(TXVJournalObject* Entry) {
  uint16_t year, month, day;
  if (!DateOfEntry(Entry, year, month, day)) return nullptr;
  return fYears->GetItem(IndexOfYear(year))->Months(month)->Days(day);
}

void TXVActiveCalendarEngine::SetJournal(TXVJournalObject* Entry) {
  TXVActiveDay* day = DayOfEntry(Entry);
  if (day && IsShownJournal(Entry)) day->Journal = Entry;
}

// Found by identity: the entry may have been freed already (the editors clear it after
// deleting it), so it is never read.
void TXVActiveCalendarEngine::ClearJournal(TXVJournalObject* Entry) {
  for (int y = 0; y < fYears->Count(); ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) {
        TXVActiveDay* day = fYears->GetItem(y)->Months(m)->Days(d);
        if (day->Journal == Entry) day->Journal = nullptr;
      }
}

}  // namespace XVActiveCalendarE

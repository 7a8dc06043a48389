#include "XVData.ActiveEvents.h"

#include "Rtl.SystemTime.h"
#include "XCore.DateTime.Containers.h"
#include "XVData.Classes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace XVData::ActiveEvents {

RTL_CLASS_IMPL(TXVActiveEventsEngine)

using namespace XVData::Classes;
using XCore::DateTime::Containers::TXDatesList;

namespace {

thread_local int64_t gMonthSteps = 0;

// Day numbers of 1 January 0001 and 31 December 9999.
constexpr int64_t MinDay = -693593;
constexpr int64_t MaxDay = 2958465;

int64_t DayOf(double Value) { return int64_t(std::trunc(Value)); }

int64_t FloorDiv(int64_t A, int64_t B) { return A / B - ((A % B != 0) && ((A < 0) != (B < 0))); }
int64_t CeilDiv(int64_t A, int64_t B) { return -FloorDiv(-A, B); }

int WeekDayOf(int64_t Day) { return Rtl::DayOfTheWeek(TDateTime(double(Day))); }

struct TYMD {
  int Year, Month, Day;
};
TYMD Decode(int64_t Day) {
  uint16_t y, m, d;
  Rtl::DecodeDate(TDateTime(double(Day)), y, m, d);
  return {y, m, d};
}
int64_t MonthIndexOf(int64_t Day) {
  const TYMD date = Decode(Day);
  return int64_t(date.Year) * 12 + date.Month - 1;
}
// The first day of a month index; false beyond the years 1 to 9999.
bool FirstDayOfMonthIndex(int64_t Index, int64_t& Day) {
  TDateTime value;
  if (Index < 12 || !Rtl::TryEncodeDate(int(Index / 12), int(Index % 12) + 1, 1, value)) return false;
  Day = DayOf(value);
  return true;
}
int DaysOfMonthIndex(int64_t Index) { return Rtl::DaysInMonth(int(Index / 12), int(Index % 12) + 1); }

// Day N of a month (N <= 0 from its end: -1 the last day, 0 the day after it).
bool MonthDayOf(int64_t N, int64_t First, int Days, int64_t& Day) {
  if (N >= 1 && N <= Days) Day = First + N - 1;
  else if (N <= 0 && Days + N > 0) Day = First + Days + N;
  else return false;
  return true;
}

// The N-th weekday W of a month (negative N from its end); a day outside the month is none.
bool NthWeekDayOf(int64_t N, int W, int64_t First, int Days, int64_t& Day) {
  const int64_t last = First + Days - 1;
  if (N > 0) Day = First + (W - WeekDayOf(First) + 7) % 7 + 7 * (N - 1);
  else Day = last - (WeekDayOf(last) - W + 7) % 7 + 7 * (N + 1);
  return First <= Day && Day <= last;
}

using TStartVisitor = std::function<bool(int64_t Day)>;  // false: stop

// One entry's terms for one month: S, F, n, the month's first day x and the limit L.
struct TTerms {
  TXCustomVEventObject* Entry = nullptr;
  TXVRecurrenceItem* Rule = nullptr;  // nil without a repeat rule
  int64_t S = 0, F = 0, N = 0, X = 0, MonthEnd = 0, L = 0;
  int64_t Interval = 1;
  int64_t LastStart = MaxDay;  // the last start the rule's count allows
};

// ---- Occurrence starts, in date order, of each repeating frequency ---------------------

class TStarts {
public:
  explicit TStarts(const TTerms& Terms) : fT(Terms) {}
  virtual ~TStarts() = default;
  // Visits the starts from First to Last (both clipped to the usable years and the count).
  void Visit(int64_t First, int64_t Last, const TStartVisitor& Visitor) const {
    First = std::max(First, MinDay);
    Last = std::min({Last, MaxDay, fT.LastStart});
    if (First <= Last) Walk(First, Last, Visitor);
  }
  // The Count-th start (1-based); false when it lies after Limit.
  virtual bool NthStart(int64_t Count, int64_t Limit, int64_t& Day) const {
    int64_t seen = 0;
    bool found = false;
    Walk(MinDay, std::min(Limit, MaxDay), [&](int64_t d) {
      if (++seen < Count) return true;
      Day = d;
      found = true;
      return false;
    });
    return found;
  }

protected:
  virtual void Walk(int64_t First, int64_t Last, const TStartVisitor& Visitor) const = 0;
  const TTerms& fT;
};

class TDailyStarts : public TStarts {
public:
  using TStarts::TStarts;
  bool NthStart(int64_t Count, int64_t Limit, int64_t& Day) const override {
    if (Limit < fT.S || Count - 1 > (Limit - fT.S) / fT.Interval) return false;
    Day = fT.S + (Count - 1) * fT.Interval;
    return true;
  }

protected:
  void Walk(int64_t First, int64_t Last, const TStartVisitor& Visitor) const override {
    const int64_t k = First > fT.S ? CeilDiv(First - fT.S, fT.Interval) : 0;
    for (int64_t s = fT.S + k * fT.Interval; s <= Last; s += fT.Interval)
      if (!Visitor(s)) return;
  }
};

class TWeeklyStarts : public TStarts {
public:
  explicit TWeeklyStarts(const TTerms& Terms) : TStarts(Terms), fMonday(Terms.S - (WeekDayOf(Terms.S) - 1)) {
    TXVWeekDayCollection* days = Terms.Rule->ByWeekDay();
    if (days->Count() == 0) fOffsets.push_back(WeekDayOf(Terms.S) - 1);
    for (int i = 0; i < days->Count(); ++i) {
      const int w = days->GetItem(i)->WeekDay;
      if (w >= 1 && w <= 7) fOffsets.push_back(w - 1);
    }
    std::sort(fOffsets.begin(), fOffsets.end());
    fOffsets.erase(std::unique(fOffsets.begin(), fOffsets.end()), fOffsets.end());
  }
  bool NthStart(int64_t Count, int64_t Limit, int64_t& Day) const override {
    if (fOffsets.empty()) return false;
    const int64_t perWeek = int64_t(fOffsets.size()), week = (Count - 1) / perWeek;
    if (Limit < fMonday || week > (Limit - fMonday) / Period()) return false;
    Day = fMonday + week * Period() + fOffsets[size_t((Count - 1) % perWeek)];
    return Day <= Limit;
  }

protected:
  void Walk(int64_t First, int64_t Last, const TStartVisitor& Visitor) const override {
    if (fOffsets.empty()) return;
    const int64_t k = std::max<int64_t>(0, CeilDiv(First - 6 - fMonday, Period()));
    for (int64_t monday = fMonday + k * Period(); monday <= Last; monday += Period())
      for (int offset : fOffsets) {
        const int64_t d = monday + offset;
        if (d > Last) return;
        if (d >= First && !Visitor(d)) return;
      }
  }

private:
  int64_t Period() const { return 7 * fT.Interval; }
  int64_t fMonday;
  std::vector<int> fOffsets;
};

class TMonthlyStarts : public TStarts {
public:
  explicit TMonthlyStarts(const TTerms& Terms) : TStarts(Terms), fFirstMonth(MonthIndexOf(Terms.S)) {}

  // Counted without walking from the first month: how many starts a month has depends only
  // on its length and the weekday of its first day, and both repeat every 400 years; so do
  // the counted months' counts, every CyclePeriod() counted months.
  bool NthStart(int64_t Count, int64_t Limit, int64_t& Day) const override {
    // A rule that began less than a cycle of counted months ago is walked.
    if (Limit < MinDay || (MonthIndexOf(std::min(Limit, MaxDay)) - fFirstMonth) / fT.Interval < 4800)
      return TStarts::NthStart(Count, Limit, Day);
    const std::vector<int> counts = CountsOfCycle();
    const int64_t period = 4800 / std::gcd<int64_t>(4800, fT.Interval);
    int64_t perPeriod = 0;
    for (int64_t k = 0; k < period; ++k) perPeriod += CountOfCounted(counts, k);
    if (Count < 1 || perPeriod == 0) return false;
    const int64_t periods = (Count - 1) / perPeriod;
    int64_t left = Count - periods * perPeriod;
    int64_t k = 0;
    for (; left > CountOfCounted(counts, k); ++k) left -= CountOfCounted(counts, k);
    // The counted month, unless it lies past the year 9999.
    const int64_t lastMonth = 9999 * 12 + 11;
    if (periods > (lastMonth - fFirstMonth) / fT.Interval / period) return false;
    const int64_t steps = periods * period + k;
    if (steps > (lastMonth - fFirstMonth) / fT.Interval) return false;
    const int64_t month = fFirstMonth + steps * fT.Interval;
    int64_t first = 0;
    if (!FirstDayOfMonthIndex(month, first)) return false;
    Day = StartsOfMonth(month, first)[size_t(left - 1)];
    return Day <= Limit;
  }

protected:
  void Walk(int64_t First, int64_t Last, const TStartVisitor& Visitor) const override {
    // A month's starts reach one day past its end (the day after the last), so the walk
    // begins with the month before First's.
    const int64_t k = std::max<int64_t>(0, CeilDiv(MonthIndexOf(First) - 1 - fFirstMonth, fT.Interval));
    int64_t first = 0;
    for (int64_t month = fFirstMonth + k * fT.Interval; FirstDayOfMonthIndex(month, first) && first <= Last;
         month += fT.Interval) {
      ++gMonthSteps;
      for (int64_t d : StartsOfMonth(month, first)) {
        if (d > Last) return;
        if (d >= First && !Visitor(d)) return;
      }
    }
  }

private:
  std::vector<int64_t> StartsOfMonth(int64_t Month, int64_t First) const {
    const int days = DaysOfMonthIndex(Month);
    TXIntegerCollection* monthDays = fT.Rule->ByMonthDay();
    TXVWeekDayCollection* weekDays = fT.Rule->ByWeekDay();
    std::vector<int64_t> starts;
    int64_t d = 0;
    if (monthDays->Count() == 0 && weekDays->Count() == 0 && MonthDayOf(Decode(fT.S).Day, First, days, d))
      starts.push_back(d);
    for (int i = 0; i < monthDays->Count(); ++i)
      if (MonthDayOf(monthDays->GetItem(i)->Value(), First, days, d)) starts.push_back(d);
    for (int i = 0; i < weekDays->Count(); ++i) AddWeekDays(weekDays->GetItem(i), First, days, starts);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
  }
  // The starts of each month of the 400 years from 2000, by month index from January 2000;
  // months of equal length and first weekday are counted once.
  std::vector<int> CountsOfCycle() const {
    std::vector<int> counts(4800);
    std::array<int, 4 * 7> ofKind;
    ofKind.fill(-1);
    int64_t first = 0;
    FirstDayOfMonthIndex(CycleStart, first);
    for (int64_t r = 0; r < 4800; ++r) {
      const int days = DaysOfMonthIndex(CycleStart + r);
      int& count = ofKind[size_t((days - 28) * 7 + WeekDayOf(first) - 1)];
      if (count < 0) count = int(StartsOfMonth(CycleStart + r, first).size());
      counts[size_t(r)] = count;
      first += days;
      ++gMonthSteps;
    }
    return counts;
  }
  // The starts of the k-th counted month.
  int CountOfCounted(const std::vector<int>& Counts, int64_t K) const {
    const int64_t month = ((fFirstMonth - CycleStart) % 4800 + (K % 4800) * (fT.Interval % 4800)) % 4800;
    return Counts[size_t((month + 4800) % 4800)];
  }
  static constexpr int64_t CycleStart = 2000 * 12;

  static void AddWeekDays(TXVWeekDayItem* Item, int64_t First, int Days, std::vector<int64_t>& Starts) {
    const int w = Item->WeekDay;
    if (w < 1 || w > 7) return;
    int64_t d = 0;
    if (Item->Value != 0) {
      if (NthWeekDayOf(Item->Value, w, First, Days, d)) Starts.push_back(d);
      return;
    }
    for (d = First + (w - WeekDayOf(First) + 7) % 7; d < First + Days; d += 7) Starts.push_back(d);
  }

  int64_t fFirstMonth;
};

class TYearlyStarts : public TStarts {
public:
  explicit TYearlyStarts(const TTerms& Terms) : TStarts(Terms), fStart(Decode(Terms.S)) {}

protected:
  // Each start is the first plus whole years (every fourth year from 29 February); a year
  // without that day has none.
  void Walk(int64_t First, int64_t Last, const TStartVisitor& Visitor) const override {
    const int step = fStart.Month == 2 && fStart.Day == 29 ? 4 : 1;
    const int64_t k = std::max<int64_t>(0, FloorDiv(Decode(First).Year - 1 - fStart.Year, step));
    TDateTime value;
    for (int64_t year = fStart.Year + k * step; year <= 9999; year += step) {
      if (!Rtl::TryEncodeDate(int(year), fStart.Month, fStart.Day, value)) continue;
      const int64_t d = DayOf(value);
      if (d > Last) return;
      if (d >= First && !Visitor(d)) return;
    }
  }

private:
  TYMD fStart;
};

// ---- The three occurrence lists ------------------------------------------------------

// The first, middle and last days of the occurrences, kept to the month's days from x to L.
struct TOccurrences {
  TOccurrences(const TTerms& Terms) : T(Terms) {}

  void AddSpan(int64_t Start) {
    if (InMonth(Start)) First.AddUnique(int32_t(Start));
    if (T.N == 0) return;
    for (int64_t d = std::max(Start + 1, T.X); d <= std::min(Start + T.N - 1, T.L); ++d) Middle.AddUnique(int32_t(d));
    if (InMonth(Start + T.N)) Last.AddUnique(int32_t(Start + T.N));
  }
  void AddWholeMonthToMiddle() {
    for (int64_t d = T.X; d <= T.L; ++d) Middle.AddUnique(int32_t(d));
  }
  // Every occurrence whose span reaches the month. Spans longer than the month are taken
  // by their ends, and by one start that covers the whole month, so a long span costs no
  // more than a short one.
  void Collect(const TStarts& Starts) {
    const TStartVisitor add = [this](int64_t s) {
      AddSpan(s);
      return true;
    };
    if (T.N <= T.L - T.X + 1) {
      Starts.Visit(T.X - T.N, T.L, add);
      return;
    }
    Starts.Visit(T.X - T.N, T.L - T.N, add);
    Starts.Visit(T.X, T.L, add);
    bool covering = false;
    Starts.Visit(T.L - T.N + 1, T.X - 1, [&](int64_t) { return !(covering = true); });
    if (covering) AddWholeMonthToMiddle();
  }

  bool InMonth(int64_t Day) const { return T.X <= Day && Day <= T.L; }

  const TTerms& T;
  TXDatesList First, Middle, Last;
};

// ---- Steps ---------------------------------------------------------------------------

void SetDays(TXDayMap& DayMap, const TTerms& T, const TXDatesList& Days, uint8_t Value, bool Add) {
  for (int32_t day : Days) {
    uint8_t& slot = DayMap[size_t(day - T.X)];
    slot = Add ? uint8_t(slot | Value) : Value;
  }
}

bool MarkDayMap(TXDayMap& DayMap, const TTerms& T, TOccurrences& Occurrences) {
  for (TXDatesList* list : {&Occurrences.First, &Occurrences.Middle, &Occurrences.Last})
    list->KeepRange(int32_t(T.X), int32_t(T.L));
  if (T.Entry->DTStart()->DateOnly) {
    for (TXDatesList* list : {&Occurrences.First, &Occurrences.Middle, &Occurrences.Last})
      SetDays(DayMap, T, *list, dmAllDay, false);
  } else if (T.S != T.F) {
    SetDays(DayMap, T, Occurrences.First, dmFirstDay, true);
    SetDays(DayMap, T, Occurrences.Middle, dmMiddleDay, true);
    SetDays(DayMap, T, Occurrences.Last, dmLastDay, true);
  } else {
    SetDays(DayMap, T, Occurrences.First, dmSingleDay, false);
  }
  return Occurrences.First.Count() + Occurrences.Middle.Count() + Occurrences.Last.Count() > 0;
}

bool ReadTerms(TTerms& T, TDateTime MonthStart) {
  const double s = T.Entry->DTStart()->DDate, f = T.Entry->DTEnd()->DDate;
  if (!IsCalendarDate(TDateTime(s)) || !IsCalendarDate(TDateTime(f)) || !IsCalendarDate(MonthStart)) return false;
  T.S = DayOf(s);
  T.F = DayOf(f);
  T.N = int64_t(std::trunc(std::fabs(f - s)));
  T.X = DayOf(MonthStart);
  T.MonthEnd = T.X + DaysOfMonthIndex(MonthIndexOf(T.X)) - 1;
  if (T.Rule) T.Interval = std::max<int64_t>(1, T.Rule->Interval);
  return true;
}

// The start of every step: the map emptied and the entry's terms for the month; false when
// a date names no day.
bool BeginStep(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart, TTerms& T) {
  DayMap.fill(0);
  T.Entry = Entry;
  T.Rule = Entry->RRule()->Count() > 0 ? Entry->RRule()->GetItem(0) : nullptr;
  return ReadTerms(T, MonthStart);
}

// L: the month's last day, or the rule's end date before it; false when nothing can occur.
bool GetExpansionLimit(TTerms& T) {
  T.L = T.MonthEnd;
  if (T.S > T.L) return false;
  if (T.Rule->EndType != vreEndDate) return true;
  const double endDate = T.Rule->EndDate;
  if (!IsCalendarDate(TDateTime(endDate)) || DayOf(endDate) < T.X) return false;
  T.L = std::min(T.L, DayOf(endDate));
  return true;
}

bool ExpandSpan(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  TTerms T;
  if (!BeginStep(DayMap, Entry, MonthStart, T) || T.F < T.X || T.S > T.MonthEnd) return false;
  bool any = false;
  for (int64_t d = std::max(T.S, T.X); d <= std::min(T.F, T.MonthEnd); ++d) {
    uint8_t value = dmMiddleDay;
    if (T.Entry->DTStart()->DateOnly) value = dmAllDay;
    else if (T.N == 0) value = dmSingleDay;
    else if (d == T.S) value = dmFirstDay;
    else if (d == T.F) value = dmLastDay;
    DayMap[size_t(d - T.X)] = value;
    any = true;
  }
  return any;
}

bool ExpandHourly(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  TTerms T;
  if (!BeginStep(DayMap, Entry, MonthStart, T) || !GetExpansionLimit(T)) return false;
  const int64_t first = T.S > T.X ? T.S : T.X;
  for (int64_t d = first; d <= T.L; ++d) DayMap[size_t(d - T.X)] = dmSingleDay;
  return first <= T.L;
}

// A rule counted by instances ends with its Instances-th start.
void ApplyInstances(TTerms& T, const TStarts& Starts) {
  if (T.Rule->EndType != vreInstances || T.Rule->Instances < 1) return;
  int64_t last = 0;
  if (Starts.NthStart(T.Rule->Instances, T.L, last)) T.LastStart = last;
}

// The daily, weekly, monthly and yearly steps: the occurrences of the kind's starts,
// collected into the three lists and marked.
template <class TKind>
bool ExpandRepeating(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  TTerms T;
  if (!BeginStep(DayMap, Entry, MonthStart, T) || !GetExpansionLimit(T)) return false;
  const TKind starts(T);
  ApplyInstances(T, starts);
  TOccurrences occurrences(T);
  occurrences.Collect(starts);
  return MarkDayMap(DayMap, T, occurrences);
}

bool ExpandDaily(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  return ExpandRepeating<TDailyStarts>(DayMap, Entry, MonthStart);
}

bool ExpandWeekly(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  return ExpandRepeating<TWeeklyStarts>(DayMap, Entry, MonthStart);
}

bool ExpandMonthly(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  return ExpandRepeating<TMonthlyStarts>(DayMap, Entry, MonthStart);
}

bool ExpandYearly(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  return ExpandRepeating<TYearlyStarts>(DayMap, Entry, MonthStart);
}

}  // namespace

int64_t MonthlyExpansionSteps() { return gMonthSteps; }

bool ExpandEventMonth(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) {
  if (!Entry->Enabled) return false;
  if (Entry->RRule()->Count() == 0) return ExpandSpan(DayMap, Entry, MonthStart);
  switch (Entry->RRule()->GetItem(0)->Frequency) {
    case vfqHourly: return ExpandHourly(DayMap, Entry, MonthStart);
    case vfqDaily: return ExpandDaily(DayMap, Entry, MonthStart);
    case vfqWeekly: return ExpandWeekly(DayMap, Entry, MonthStart);
    case vfqMonthly: return ExpandMonthly(DayMap, Entry, MonthStart);
    case vfqYearly: return ExpandYearly(DayMap, Entry, MonthStart);
    case vfqNone: return ExpandSpan(DayMap, Entry, MonthStart);
    default: return false;
  }
}

}  // namespace XVData::ActiveEvents

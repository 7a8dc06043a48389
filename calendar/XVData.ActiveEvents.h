// The expansion of one event or holiday into the days of one month: which days an
// occurrence covers, and how (all day, within the day, first, middle or last day).
#pragma once

#include "Rtl.DateTime.h"
#include "XEngine.h"

#include <array>
#include <cstdint>

namespace XVData::Classes {
class TXCustomVEventObject;
}

namespace XVData::ActiveEvents {

using Rtl::TDateTime;
using XVData::Classes::TXCustomVEventObject;

// Values of one day of the day map.
enum TXDayMapValue : uint8_t {
  dmAllDay = 1,
  dmSingleDay = 2,
  dmFirstDay = 4,
  dmMiddleDay = 8,
  dmLastDay = 16,
};

// Byte i for day i + 1 of the month.
using TXDayMap = std::array<uint8_t, 31>;

// Fills DayMap for the month that starts at MonthStart; true when a day received a value
// (the map means nothing otherwise).
bool ExpandEventMonth(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart);

// The months the monthly expansions of the calling thread have looked at: a measure of
// their work.
int64_t MonthlyExpansionSteps();

class TXVActiveEventsEngine : public XEngine::TXEngineBox {
  RTL_CLASS(TXVActiveEventsEngine, XEngine::TXEngineBox)
public:
  using TComponentKind = void;
  using TXEngineBox::TXEngineBox;

  bool ExpandEventMonth(TXDayMap& DayMap, TXCustomVEventObject* Entry, TDateTime MonthStart) const {
    return ActiveEvents::ExpandEventMonth(DayMap, Entry, MonthStart);
  }
};

}  // namespace XVData::ActiveEvents

#include "XVHolidayRepeatFr.h"

#include <array>

namespace XVHolidayRepeatFr {

using namespace XVData::Classes;
using XVEventRepeatFr::TXVRepeatChoice;

namespace {

constexpr std::array<TXVRepeatChoice, 4> HolidayChoices = {{{vfqNone, 0x300E0, "One time"},
                                                            {vfqWeekly, 0x300E3, "Weekly"},
                                                            {vfqMonthly, 0x300E4, "Monthly"},
                                                            {vfqYearly, 0x300E5, "Yearly"}}};

}  // namespace

std::span<const TXVRepeatChoice> TXVHolidayRepeatFre::Choices() const { return HolidayChoices; }

RTL_CLASS_IMPL(TXVHolidayRepeatFre)

}  // namespace XVHolidayRepeatFr

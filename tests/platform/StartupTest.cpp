// Start-up and shut-down of the unit lists.
#include "Rtl.Exceptions.h"
#include "Rtl.Startup.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

QStringList events;

void Note(const char* Event) { events << QString::fromLatin1(Event); }

const TUnitList FirstUnits = {
    {"A", [] { Note("start A"); }, [] { Note("end A"); }},
    {"B", nullptr, [] { Note("end B"); }},
};
const TUnitList SecondUnits = {
    {"C", [] { Note("start C"); }, [] { Note("end C"); }},
};
const TUnitList FailingUnits = {
    {"D", [] { throw EInvalidOperation("D cannot start"); }, [] { Note("end D"); }},
};

}  // namespace

TEST(UnitStartup, UnitsStartInListOrderAndEndInReverse) {
  events.clear();
  { TLibrary library({&FirstUnits, &SecondUnits}); }
  EXPECT_EQ(events, QStringList({"start A", "start C", "end C", "end B", "end A"}));
}

TEST(UnitStartup, AFailingStartEndsTheUnitsStartedBeforeItAndPassesTheErrorOn) {
  events.clear();
  EXPECT_THROW(TLibrary({&FirstUnits, &SecondUnits, &FailingUnits}), EInvalidOperation);
  EXPECT_EQ(events, QStringList({"start A", "start C", "end C", "end B", "end A"}));
}

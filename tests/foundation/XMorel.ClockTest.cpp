// The clock on an injected system clock: the order of its notifications on a new minute,
// across midnight, on a day jump either way and when the time is set back; the time-change
// message; the gear's events.
#include "XMorel.Clock.h"

#include "Rtl.Messages.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <string>

using namespace XMorel::Clock;
using namespace XCore::Engine::Aspects;
using XCore::Engine::IXNotification;
using XCore::Engine::TXNotificationMethod;

namespace {

// Local time is UTC + 1 hour unless a test changes the offset.
class TSettableClock : public Rtl::TSystemClock {
public:
  int64_t UtcMilliseconds() const override { return Utc; }
  QTimeZone TimeZone() const override { return QTimeZone(OffsetSeconds); }

  // Sets the local time.
  void SetLocal(int Year, int Month, int Day, int Hour, int Minute, int Second = 30) {
    QDateTime local(QDate(Year, Month, Day), QTime(Hour, Minute, Second), QTimeZone(OffsetSeconds));
    Utc = local.toMSecsSinceEpoch();
  }

  int64_t Utc = 0;
  int OffsetSeconds = 3600;
};

// Writes every clock notification into a log: "changed", "exact 613 10:13:30", "day"...
class TClockLog : public XCore::Classes::TXManagedObject {
public:
  void Handle(IXNotification<>* Notification) {
    Rtl::TObject* aspect = Notification->GetAspect();
    if (dynamic_cast<TXTimeTickAspect*>(aspect)) return;  // every tick; checked apart
    if (auto* exact = dynamic_cast<TXTimeExactMinuteAspect*>(aspect)) {
      QDateTime at = QDateTime(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc())
                         .addMSecs(qint64(std::llround(double(exact->DateTime) * 86400000.0)));
      Add("exact " + std::to_string(exact->MinOfDay) + " " + at.toString("HH:mm:ss").toStdString());
    } else {
      Add(aspect->ClassName().mid(6).chopped(6).toLower().toStdString());  // TXTime...Aspect
    }
  }
  TXNotificationMethod Method() { return TXNotificationMethod::Create<&TClockLog::Handle>(this); }
  std::string Take() { return std::exchange(Text, {}); }

private:
  void Add(const std::string& Entry) { Text += Text.empty() ? Entry : ", " + Entry; }
  std::string Text;
};

class Clock : public testing::Test {
protected:
  void SetUp() override { Rtl::SetSystemClock(&system); }
  void TearDown() override {
    clock.reset();
    Rtl::SetSystemClock(nullptr);
  }
  // A new clock made at that local time, logging its notifications.
  void StartAt(int Year, int Month, int Day, int Hour, int Minute, int Second = 30) {
    system.SetLocal(Year, Month, Day, Hour, Minute, Second);
    clock.reset(Rtl::New<TXBVClock>());
    clock->Observable()->SubscribeAll(log->Method());
  }
  std::string TickAt(int Year, int Month, int Day, int Hour, int Minute, int Second = 30) {
    system.SetLocal(Year, Month, Day, Hour, Minute, Second);
    clock->DoTick();
    return log->Take();
  }

  TSettableClock system;
  Rtl::TOwned<TClockLog> log{Rtl::New<TClockLog>()};
  Rtl::TOwned<TXBVClock> clock;
};

}  // namespace

TEST_F(Clock, ReadsLocalTimeThroughTheTimeZone) {
  StartAt(2013, 3, 7, 10, 12, 45);
  EXPECT_EQ(clock->Local().Hour, 10);
  EXPECT_EQ(clock->Local().DayOfWeek, 4);  // Thursday
  EXPECT_EQ(clock->LastMinute(), 612);
  EXPECT_NEAR(clock->UtcOffset(), -1.0 / 24, 1e-9);
  EXPECT_EQ(double(clock->StartTime()), double(clock->LocalNow()));
}

TEST_F(Clock, ANewMinuteSendsChangedEveryExactMinuteSinceTheLastAndTheMinute) {
  StartAt(2013, 3, 7, 10, 12);
  EXPECT_EQ(TickAt(2013, 3, 7, 10, 12, 59), "");
  EXPECT_EQ(TickAt(2013, 3, 7, 10, 15), "changed, exact 613 10:13:30, exact 614 10:14:30, exact 615 10:15:30, minute");
}

TEST_F(Clock, AcrossMidnightTheRestOfTheOldDayThenTheDayThenTheNewDaysMinutes) {
  StartAt(2013, 3, 7, 23, 58);
  EXPECT_EQ(TickAt(2013, 3, 8, 0, 2), "changed, exact 1439 23:59:30, day, exact 0 00:00:00, exact 1 00:01:00, "
                                      "exact 2 00:02:00, minute");
}

TEST_F(Clock, MidnightExactlyAlsoSendsTheHour) {
  StartAt(2013, 3, 7, 23, 59);
  EXPECT_EQ(TickAt(2013, 3, 8, 0, 0), "changed, day, exact 0 00:00:00, hour, minute");
  const std::string hour = TickAt(2013, 3, 8, 1, 0);
  EXPECT_TRUE(hour.starts_with("changed, exact 1 00:01:30, exact 2 00:02:30, ")) << hour;
  EXPECT_TRUE(hour.ends_with(", exact 59 00:59:30, exact 60 01:00:30, hour, minute")) << hour;
}

TEST_F(Clock, AClockSetBackWithinTheDaySendsOnlyChangedAndMinuteThenCountsOnFromThere) {
  StartAt(2013, 3, 7, 10, 15);
  EXPECT_EQ(TickAt(2013, 3, 7, 10, 5), "changed, minute");
  EXPECT_EQ(clock->LastMinute(), 605);
  EXPECT_EQ(TickAt(2013, 3, 7, 10, 6), "changed, exact 606 10:06:30, minute");
}

TEST_F(Clock, ADateSetBackIsANewDay) {
  StartAt(2013, 3, 7, 23, 57);
  EXPECT_EQ(TickAt(2013, 3, 6, 0, 1), "changed, exact 1438 23:58:30, exact 1439 23:59:30, day, exact 0 00:00:00, "
                                      "exact 1 00:01:00, minute");
}

TEST_F(Clock, TheTickTogglesEverySecond) {
  StartAt(2013, 3, 7, 10, 12);
  bool first = clock->Tick();
  clock->DoTick();
  EXPECT_NE(clock->Tick(), first);
  clock->DoTick();
  EXPECT_EQ(clock->Tick(), first);
}

TEST_F(Clock, AChangeOfTimeZoneAloneIsSeenAtTheNextTick) {
  StartAt(2013, 3, 7, 10, 12);
  system.OffsetSeconds = 7200;  // the same instant is now 11:12
  EXPECT_TRUE(TickAt(2013, 3, 7, 11, 12).starts_with("changed, "));
  EXPECT_EQ(clock->Local().Hour, 11);
  EXPECT_NEAR(clock->UtcOffset(), -2.0 / 24, 1e-9);
}

TEST_F(Clock, ATimeChangeRereadsTheTimeZoneAndTicksAtOnce) {
  StartAt(2013, 3, 7, 10, 12);
  system.OffsetSeconds = 7200;  // the same instant is now 11:12
  Rtl::BroadcastMessage(Rtl::WM_TIMECHANGE, 0, 0);
  EXPECT_EQ(clock->Local().Hour, 11);
  EXPECT_EQ(clock->LastMinute(), 672);
  EXPECT_NE(log->Take().find("changed"), std::string::npos);
}

TEST_F(Clock, AFreedClockLeavesNoSubscriptionOnTheApplicationEngine) {
  XCore::Engine::TXObservable* engine = XCore::App::BVCoreApp()->Engine();
  const int before = engine->Observers()->Count();
  StartAt(2013, 3, 7, 10, 12);
  EXPECT_EQ(engine->Observers()->Count(), before + 1);
  clock.reset();
  EXPECT_EQ(engine->Observers()->Count(), before);
  Rtl::BroadcastMessage(Rtl::WM_TIMECHANGE, 0, 0);
}

namespace {

class TGearLog : public Rtl::TObject {
public:
  void Day(Rtl::TObject*) { Add("day"); }
  void Hour(Rtl::TObject*) { Add("hour"); }
  void Minute(Rtl::TObject*) { Add("minute"); }
  void Changed(Rtl::TObject*) { Add("changed"); }
  void Exact(Rtl::TObject*, TDateTime, uint16_t MinOfDay) { Add("exact " + std::to_string(MinOfDay)); }
  void Ticked(Rtl::TObject*, bool) { Add("tick"); }
  void Add(const std::string& Entry) { Text += Text.empty() ? Entry : ", " + Entry; }
  std::string Text;
};

}  // namespace

TEST(ClockGear, StaysSilentUntilFireAllThenPassesEveryNotificationOn) {
  TSettableClock system;
  system.SetLocal(2013, 3, 7, 10, 59);
  Rtl::SetSystemClock(&system);
  BVClock()->UpdateTimeZone();
  BVClock()->DoTick();  // the singleton starts from 10:59
  Rtl::TOwned<TGearLog> log(Rtl::New<TGearLog>());
  Rtl::TOwned<TXClockGear> gear(Rtl::New<TXClockGear>(nullptr));
  gear->OnDay = Rtl::TNotifyEvent(log.get(), &TGearLog::Day);
  gear->OnHour = Rtl::TNotifyEvent(log.get(), &TGearLog::Hour);
  gear->OnMinute = Rtl::TNotifyEvent(log.get(), &TGearLog::Minute);
  gear->OnChanged = Rtl::TNotifyEvent(log.get(), &TGearLog::Changed);
  gear->OnExactMinute = TXDateTimeEvent(log.get(), &TGearLog::Exact);
  gear->OnTick = TXTickEvent(log.get(), &TGearLog::Ticked);

  system.SetLocal(2013, 3, 7, 11, 0);
  BVClock()->DoTick();
  EXPECT_EQ(log->Text, "");
  gear->FireAll();
  EXPECT_EQ(std::exchange(log->Text, {}), "day, exact 660, minute, changed, tick");
  system.SetLocal(2013, 3, 7, 12, 0);
  BVClock()->DoTick();
  Rtl::SetSystemClock(nullptr);
  EXPECT_EQ(log->Text.substr(0, 22), "changed, exact 661, ex");
  EXPECT_NE(log->Text.find("exact 720, hour, minute, tick"), std::string::npos);
}

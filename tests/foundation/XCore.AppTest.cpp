// The core application: termination announced once, the application engine's handling of
// the quit and time-change messages and of its hooks, tick counting across the counter's
// wrap; components that carry their own observable.
#include "XCore.App.h"

#include "Rtl.Messages.h"
#include "Rtl.Mutex.h"
#include "Rtl.SystemTime.h"
#include "XCore.Engine.Aspects.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.Classes.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <vector>

using namespace XCore::App;
using XCore::Engine::IXNotification;
using XCore::Engine::IXObservable;
using XCore::Engine::TXNotificationMethod;
using namespace XCore::Engine::Aspects;

namespace {

class TRecorder : public XCore::Classes::TXManagedObject {
public:
  void Handle(IXNotification<>* Notification) { Seen.push_back(Notification->GetAspect()->ClassType()); }
  TXNotificationMethod Method() { return TXNotificationMethod::Create<&TRecorder::Handle>(this); }
  void Hook(Rtl::TMessage& Message) { Hooked.push_back(Message.Msg); }
  std::vector<Rtl::TClass> Seen;
  std::vector<Rtl::UINT> Hooked;
};

// A tick counter that the test sets.
class TFixedTicks : public Rtl::TSystemClock {
public:
  uint64_t MonotonicMilliseconds() const override { return Ticks; }
  uint64_t Ticks = 0;
};

class CoreApp : public testing::Test {
protected:
  void SetUp() override { app->Engine()->SubscribeAll(recorder->Method()); }

  Rtl::TOwned<TRecorder> recorder{Rtl::New<TRecorder>()};
  Rtl::TOwned<TXBVCoreApp> app{Rtl::New<TXBVCoreApp>()};
};

}  // namespace

TEST_F(CoreApp, TerminateAnnouncesOnceAndStaysTerminating) {
  app->Terminate();
  app->Terminate();
  EXPECT_TRUE(app->Terminating());
  EXPECT_EQ(recorder->Seen, std::vector<Rtl::TClass>{TXAppTerminatedAspect::StaticClass()});
}

TEST_F(CoreApp, SingleInstanceMutexIsHeldUntilTerminateBegins) {
  const QString name = QStringLiteral("tarnwick-%1").arg(QCoreApplication::applicationPid());
  ASSERT_TRUE(app->CheckSingleInstance(name));
  EXPECT_FALSE(Rtl::TNamedMutex::Create("Local\\" + name).Held()) << "a second holder is refused";
  Rtl::TOwned<TXBVCoreApp> second(Rtl::New<TXBVCoreApp>());
  EXPECT_FALSE(second->CheckSingleInstance(name));

  app->Terminate();
  EXPECT_TRUE(Rtl::TNamedMutex::Create("Local\\" + name).Held()) << "a new instance may start at once";
  EXPECT_FALSE(app->CheckSingleInstance(name + "-later")) << "refused while terminating";
}

TEST_F(CoreApp, TheEnginesWindowTurnsQuitAndTimeChangeIntoNotificationsAfterItsHooks) {
  app->Engine()->Hooks()->Add(Rtl::TWndMethod::Create<&TRecorder::Hook>(recorder.get()));
  Rtl::BroadcastMessage(Rtl::WM_TIMECHANGE, 0, 0);
  Rtl::SendMessage(app->Engine()->GetHandle(), Rtl::WM_QUIT, 0, 0);
  EXPECT_EQ(recorder->Hooked, (std::vector<Rtl::UINT>{Rtl::WM_TIMECHANGE, Rtl::WM_QUIT}));
  EXPECT_EQ(recorder->Seen, (std::vector<Rtl::TClass>{TXSystemTimeChangedAspect::StaticClass(),
                                                      TXAppTerminatedAspect::StaticClass()}));
  EXPECT_TRUE(app->Terminating());
}

TEST_F(CoreApp, ElapsedTicksGivesTheTrueDifferenceAcrossTheCountersWrap) {
  TFixedTicks clock;
  Rtl::SetSystemClock(&clock);
  clock.Ticks = 0x3FFFFFFF0ull;  // 16 ms before the 32-bit counter wraps
  uint32_t ticks = 0;
  app->StartTicks(ticks);
  clock.Ticks += 40;
  app->ElapsedTicks(ticks);
  Rtl::SetSystemClock(nullptr);
  EXPECT_EQ(ticks, 40u);
}

TEST(ObservableComponent, AnswersItsObservableAndPostsThroughTheApplicationEngine) {
  Rtl::TOwned<TRecorder> recorder(Rtl::New<TRecorder>());
  Rtl::TOwned<XMorel::Classes::TXObservableComponent> component(
      Rtl::New<XMorel::Classes::TXObservableComponent>(nullptr));
  auto observable = Rtl::QueryIntf<IXObservable>(component.get());
  ASSERT_EQ(observable.get(), component->GetObservable());
  EXPECT_EQ(observable->GetContainer(), component.get());
  observable->SubscribeAll(recorder->Method());
  observable->PostNotification(Rtl::New<XCore::Engine::Notifications::TXNotification<TXChangedAspect>>(
      XCore::Classes::cmPlain, nullptr, Rtl::New<TXChangedAspect>()));
  EXPECT_TRUE(recorder->Seen.empty()) << "posted, not yet delivered";
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return !recorder->Seen.empty(); }, 2000));
  EXPECT_EQ(recorder->Seen, std::vector<Rtl::TClass>{TXChangedAspect::StaticClass()});
}

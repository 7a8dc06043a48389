// The aspect catalogue: families received through a subscription to their base, the data
// each aspect carries, and the modal results of action codes.
#include "XCore.Engine.Aspects.h"

#include "XCore.Engine.Notifications.h"
#include "XCore.Engine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace XCore::Engine;
using namespace XCore::Engine::Aspects;
using Notifications::TXNotification;
using Rtl::New;
using Rtl::TClass;
using Rtl::TObject;
using XCore::Classes::cmPlain;

namespace {


// Writes the name of its family into a shared log when it receives a notification.
class TFamilyListener : public XCore::Classes::TXObject {
public:
  TFamilyListener(std::string Name, std::string& Log) : fName(std::move(Name)), fLog(Log) {}
  void Handle(IXNotification<>*) { fLog += fLog.empty() ? fName : " " + fName; }
  TXNotificationMethod Method() { return TXNotificationMethod::Create<&TFamilyListener::Handle>(this); }

private:
  std::string fName;
  std::string& fLog;
};

template <class A>
TXNotificationRef NotificationOf(A* Aspect) {
  return New<TXNotification<A>>(cmPlain, nullptr, Aspect);
}

}  // namespace

TEST(AspectCatalogue, FamilySubscriptionsReceiveEveryMember) {
  std::string log;
  Rtl::TOwned<TXObservable> observable(New<TXObservable>());
  std::vector<Rtl::TOwned<TFamilyListener>> listeners;
  const std::pair<TClass, const char*> families[] = {
      {TXCustomAspect::StaticClass(), "Custom"},   {TXChangedAspect::StaticClass(), "Changed"},
      {TXOperationAspect::StaticClass(), "Operation"}, {TXProgressAspect::StaticClass(), "Progress"},
      {TXTimeAspect::StaticClass(), "Time"},         {TXSystemAspect::StaticClass(), "System"},
      {TXObjectStateAspect::StaticClass(), "ObjectState"},
  };
  for (const auto& [family, name] : families) {
    listeners.emplace_back(New<TFamilyListener>(name, log));
    observable->Subscribe(family, listeners.back()->Method());
  }

  struct Case {
    std::function<TXNotificationRef()> make;
    const char* receivers;
  };
  const Case cases[] = {
      {[] { return NotificationOf(New<TXChangedAspect>()); }, "Custom Changed"},
      {[] { return NotificationOf(New<TXSizeChangedAspect>()); }, "Custom Changed"},
      {[] { return NotificationOf(New<TXMovingAspect>()); }, "Custom Changed"},
      {[] { return NotificationOf(New<TXMovedAspect>()); }, "Custom Changed"},
      {[] { return NotificationOf(New<TXShownAspect>()); }, "Custom Changed"},
      {[] { return NotificationOf(New<TXHiddenAspect>()); }, "Custom Changed"},
      {[] { return NotificationOf(New<TXFocusChangedAspect>()); }, "Custom Changed"},
      {[] { return NotificationOf(New<TXOperationTerminatedAspect>("scan", XCore::Errors::TXErrorData())); },
       "Custom Operation"},
      {[] { return NotificationOf(New<TXProgressSectionChangedAspect>("copy")); }, "Custom Operation Progress"},
      {[] { return NotificationOf(New<TXProgressStyleChangedAspect>(true)); }, "Custom Operation Progress"},
      {[] { return NotificationOf(New<TXProgressChangedAspect>(500)); }, "Custom Operation Progress"},
      {[] { return NotificationOf(New<TXTimeTickAspect>(false)); }, "Custom Time"},
      {[] { return NotificationOf(New<TXTimeDayAspect>()); }, "Custom Time"},
      {[] { return NotificationOf(New<TXSystemTimeChangedAspect>()); }, "Custom System"},
      {[] { return NotificationOf(New<TXDestroyingAspect>()); }, "Custom ObjectState"},
      {[] { return NotificationOf(New<TXActionAspect>(-4)); }, "Custom"},
      {[] { return NotificationOf(New<TXRequestActionAspect>(-7, 0)); }, "Custom"},
      {[] { return NotificationOf(New<TXAppTerminatedAspect>()); }, "Custom"},
  };
  for (const Case& test : cases) {
    TXNotificationRef notification = test.make();
    log.clear();
    observable->Notify(notification);
    EXPECT_EQ(log, test.receivers) << notification->GetAspect()->ClassName().toStdString();
  }
}

TEST(AspectCatalogue, ConstructorsFillTheFields) {
  Rtl::TOwned<TXTimeExactMinuteAspect> minute(New<TXTimeExactMinuteAspect>(Rtl::TDateTime(45000.5), 720));
  EXPECT_EQ(double(minute->DateTime), 45000.5);
  EXPECT_EQ(minute->MinOfDay, 720);

  Rtl::TOwned<TXRequestActionAspect> request(New<TXRequestActionAspect>(-7, 3));
  EXPECT_EQ(request->Action, -7);
  EXPECT_EQ(request->Param, 3);
  EXPECT_FALSE(request->Denied);

  Rtl::TOwned<TXActionAspect> action(New<TXActionAspect>(2));
  EXPECT_EQ(action->Action, 2);
  EXPECT_EQ(action->Param, 0);

  Rtl::TOwned<TXAppOpenAspect> open(New<TXAppOpenAspect>(42));
  EXPECT_EQ(open->Data, 42);
}

TEST(AspectCatalogue, OperationTerminatedKeepsItsOwnCopyOfTheError) {
  XCore::Errors::TXErrorData error = XCore::Errors::TXErrorData::Create(44, 5, "card.img");
  Rtl::TOwned<TXOperationTerminatedAspect> terminated(New<TXOperationTerminatedAspect>("restore", error));
  error.Code = 0;
  error.Text = "changed";
  EXPECT_EQ(terminated->Name, "restore");
  EXPECT_EQ(terminated->Error.Code, 44);
  EXPECT_EQ(terminated->Error.SubCode, 5);
  EXPECT_EQ(terminated->Error.Text, "card.img");
}

// The sender of a request reads the subscribers' answer from the aspect after the dispatch.
TEST(AspectCatalogue, RequestDeniedBySubscriberIsSeenBySender) {
  struct TDenier : XCore::Classes::TXObject {
    void Deny(IXNotification<>* Notification) {
      auto* request = dynamic_cast<IXNotification<TXRequestActionAspect>*>(Notification)->GetAspect();
      request->Denied = request->Action == -7;
    }
  };
  Rtl::TOwned<TXObservable> observable(New<TXObservable>());
  Rtl::TOwned<TDenier> denier(New<TDenier>());
  observable->Subscribe(TXRequestActionAspect::StaticClass(), TXNotificationMethod::Create<&TDenier::Deny>(denier.get()));
  for (int32_t code : {-7, -6}) {
    auto* request = New<TXRequestActionAspect>(code, 0);
    TXNotificationRef notification = NotificationOf(request);
    observable->Notify(notification);
    EXPECT_EQ(request->Denied, code == -7) << code;
  }
}

TEST(AspectCatalogue, ActionModalResultPassesOnlyModalResults) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, 2}, {10, 10}, {11, 0}, {-1, 0}, {-4, 0}, {-210, 0}};
  for (const auto& [action, result] : cases) EXPECT_EQ(ActionModalResult(action), result) << action;
}

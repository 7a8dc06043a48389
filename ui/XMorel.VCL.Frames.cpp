#include "XMorel.VCL.Frames.h"

#include "XCore.Engine.Notifications.h"
#include "XMorel.Ini.h"
#include "XMorel.Lg.h"

#include <QWidget>

namespace XMorel::VCL::Frames {

using XCore::Engine::TXNotificationMethod;
using XCore::Engine::Interfaces::TXNotificationRef;
using XCore::Engine::Notifications::TXNotification;
namespace Aspects = XCore::Engine::Aspects;

namespace {

template <class A>
TXNotificationRef NewNotification(Rtl::TObject* Sender) {
  return Rtl::New<TXNotification<A>>(XCore::Classes::cmPlain, Sender, Rtl::New<A>());
}

}  // namespace

void TXCustomFrame::Construct() {
  inherited::Construct();
  InitFrame();
}

XCore::Types::TXAnyProcedure TXCustomFrame::LanguageListener() {
  return XCore::Types::TXAnyProcedure::Create<&TXCustomFrame::UpdateLanguage>(this);
}

void TXCustomFrame::AfterConstruction() {
  inherited::AfterConstruction();
  Lg::AddLanguageListener(LanguageListener());
}

void TXCustomFrame::Destroy() {
  Lg::RemoveLanguageListener(LanguageListener());
  Skin()->Notify(NewNotification<Aspects::TXDestroyingAspect>(this));
  DoneFrame();
  inherited::Destroy();
}

void TXCustomFrame::ObserveAspect(IXObservable* Observable, Rtl::TClass AspectClass) {
  if (AspectClass == Aspects::TXActionAspect::StaticClass())
    Ini::SubscribeActionAspect(Observable, TXNotificationMethod::Create<&TXCustomFrame::DoAction>(this));
  else
    Observable->Subscribe(AspectClass, TXNotificationMethod::Create<&TXCustomFrame::PassOn>(this));
}

void TXCustomFrame::DoAction(IXNotification<>* Notification) { PassOn(Notification); }

void TXCustomFrame::PassOn(IXNotification<>* Notification) { Skin()->Notify(TXNotificationRef(Notification)); }

void TXCustomFrame::SetName(const QString& Value) {
  QString name;
  XCore::Classes::MakeUniqueComponentName(this, Value, name);
  inherited::SetName(name);
}

void TXCustomFrame::SetParent(Rtl::TWinControl* Value) {
  inherited::SetParent(Value);
  if (!Value) return;
  UpdateLanguage();
  if (Visible()) ShowFrame();
}

void TXCustomFrame::Resize() {
  ResizeFrame();
  inherited::Resize();
}

// What counts is whether the frame shows at this moment, not the old value of Visible.
void TXCustomFrame::VisibleChanging() {
  inherited::VisibleChanging();
  if (Showing()) {
    HideFrame();
    Skin()->Notify(NewNotification<Aspects::TXHiddenAspect>(this));
  } else {
    ShowFrame();
    Skin()->Notify(NewNotification<Aspects::TXShownAspect>(this));
  }
}

void TXPopupFrame::CreateParams(Rtl::TCreateParams& Params) {
  inherited::CreateParams(Params);
  PopupCreateParams(Params);
}

QWidget* TXPopupFrame::CreateWidget(QWidget* ParentWidget) {
  auto* widget = new QWidget(ParentWidget, Qt::ToolTip | Qt::WindowDoesNotAcceptFocus);
  widget->setAttribute(Qt::WA_ShowWithoutActivating);
  return widget;
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeFrames() { Rtl::RegisterClasses({TXCustomFrame::StaticClass(), TXPopupFrame::StaticClass()}); }

void FinalizeFrames() { Rtl::UnRegisterClasses({TXCustomFrame::StaticClass(), TXPopupFrame::StaticClass()}); }

RTL_CLASS_IMPL(TXCustomFrame,
  .Implements<IXInitUpdateDataObserver>()
  .Implements<IXObserver>())
RTL_CLASS_IMPL(TXPopupFrame)

}  // namespace XMorel::VCL::Frames

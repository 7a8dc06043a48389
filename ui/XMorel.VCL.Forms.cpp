#include "XMorel.VCL.Forms.h"

#include "Rtl.Icons.h"
#include "Rtl.Streams.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"

namespace XMorel::VCL::Forms {

using XCore::Engine::Notifications::TXNotification;
namespace Aspects = XCore::Engine::Aspects;

namespace {

template <class A, class... Args>
Rtl::TIntf<XCore::Engine::Interfaces::IXNotification<A>> NewNotification(Rtl::TObject* Sender, Args... Arguments) {
  return Rtl::TIntf<XCore::Engine::Interfaces::IXNotification<A>>(
      Rtl::New<TXNotification<A>>(XCore::Classes::cmPlain, Sender, Rtl::New<A>(Arguments...)));
}

}  // namespace

int32_t SysCommandAction(Rtl::WPARAM Command) {
  switch (Command) {
    case Rtl::SC_SIZE: return -5;
    case Rtl::SC_MOVE: return -4;
    case Rtl::SC_MINIMIZE: return -7;
    case Rtl::SC_MAXIMIZE: return -6;
    default: return 0;
  }
}

// ---- TXCustomForm --------------------------------------------------------------------

void TXCustomForm::Construct() {
  fSkin = Skins::TXControlSkin::Create(this);  // exists while the definition is read
  inherited::Construct();
  fShowInTaskBar = true;
}

XCore::Types::TXAnyProcedure TXCustomForm::LanguageListener() {
  return XCore::Types::TXAnyProcedure::Create<&TXCustomForm::UpdateLanguage>(this);
}

void TXCustomForm::AfterConstruction() {
  inherited::AfterConstruction();
  Font()->Assign(Buttons::DefaultFont);
  Lg::AddLanguageListener(LanguageListener());
  SetShowInTaskBar(fShowInTaskBar);
}

void TXCustomForm::BeforeDestruction() {
  if (Visible()) Hide();  // a form freed while shown says hidden before destroying
  inherited::BeforeDestruction();
}

void TXCustomForm::Destroy() {
  Lg::RemoveLanguageListener(LanguageListener());
  inherited::Destroy();
}

void TXCustomForm::DoCreate() {
  InitForm();
  inherited::DoCreate();
}

void TXCustomForm::DoDestroy() {
  Send(NewNotification<Aspects::TXDestroyingAspect>(this));
  DoneForm();
  App::BVApp()->RemoveComponent(this);
  inherited::DoDestroy();
  Rtl::FreeAndNil(fSkin);
}

void TXCustomForm::DoShow() {
  if (fShowInTaskBar) App::BVApp()->AddComponent(this);
  ShowForm();
  inherited::DoShow();
  Send(NewNotification<Aspects::TXShownAspect>(this));
}

void TXCustomForm::DoHide() {
  HideForm();
  inherited::DoHide();
  App::BVApp()->RemoveComponent(this);
  Send(NewNotification<Aspects::TXHiddenAspect>(this));
}

void TXCustomForm::SetShowInTaskBar(bool Value) {
  fShowInTaskBar = Value;
  if (Visible() && Value) App::BVApp()->AddComponent(this);
  else App::BVApp()->RemoveComponent(this);
}

void TXCustomForm::Loaded() {
  inherited::Loaded();
  Font()->Assign(Buttons::DefaultFont);
  if (Icon() && !Icon()->Empty()) return;
  Rtl::TOwned<Rtl::TIcon> icon = Rtl::MakeOwned<Rtl::TIcon>();
  if (FrameSmallIcon(nullptr, icon.get())) SetIcon(icon.get());
}

void TXCustomForm::SetName(const QString& Value) {
  QString name;
  XCore::Classes::MakeUniqueComponentName(this, Value, name);
  inherited::SetName(name);
}

void TXCustomForm::SetParent(Rtl::TWinControl* Value) {
  inherited::SetParent(Value);
  if (Value) UpdateLanguage();
}

void TXCustomForm::Send(const TXNotificationRef& Notification) {
  if (fSkin) fSkin->Notify(Notification);
}

bool TXCustomForm::RequestGranted(Rtl::TObject* Sender, int32_t Action, int32_t Param) {
  auto request = NewNotification<Aspects::TXRequestActionAspect>(Sender, Action, Param);
  Send(request);
  return !request->GetAspect()->Denied;
}

bool TXCustomForm::RequestAction(Rtl::TObject* Sender, int32_t Action, int32_t Param) {
  if (!RequestGranted(Sender, Action, Param)) return false;
  Send(NewNotification<Aspects::TXActionAspect>(Sender, Action, Param));
  return true;
}

bool TXCustomForm::CloseQuery() {
  bool result = inherited::CloseQuery() && RequestAction(this, -3, 0);
  if (result && Rtl::Application()->MainForm() == this) App::AppTerminate();
  return result;
}

void TXCustomForm::ObserveAspect(IXObservable* Observable, Rtl::TClass AspectClass) {
  Observable->Subscribe(AspectClass,
                        XCore::Engine::TXNotificationMethod::Create<&TXCustomForm::ForwardNotification>(this));
}

void TXCustomForm::ForwardNotification(IXNotification<>* Notification) { Send(TXNotificationRef(Notification)); }

void TXCustomForm::Notify(const TXNotificationRef& Notification) { ForwardNotification(Notification.get()); }

IXObservable* TXCustomForm::GetObservable() { return fSkin; }

Rtl::HRESULT TXCustomForm::QueryInterface(const Rtl::TGUID& IID, void** Obj) {
  if (IID == IXObservable::IID && fSkin) {
    IXObservable* observable = fSkin;
    observable->_AddRef();
    *Obj = observable;
    return Rtl::S_OK;
  }
  return inherited::QueryInterface(IID, Obj);
}

int32_t TXCustomForm::ShowModal() { return ShowModalForm(); }

void TXCustomForm::Dispatch(Rtl::TMessage& Message) {
  switch (Message.Msg) {
    case Rtl::WM_SYSCOMMAND: return WMSysCommand(Message);
    case Rtl::WM_SIZING: return WMSizing(Message);
    case Rtl::WM_SIZE:
      inherited::Dispatch(Message);
      Send(NewNotification<Aspects::TXSizeChangedAspect>(this));
      return;
    case Rtl::WM_MOVING:
      inherited::Dispatch(Message);
      Send(NewNotification<Aspects::TXMovingAspect>(this));
      return;
    default: inherited::Dispatch(Message);
  }
}

// Window commands with an action code are asked for first and told after; a denied one is
// dropped.
void TXCustomForm::WMSysCommand(Rtl::TMessage& Message) {
  const int32_t action = SysCommandAction(Message.WParam);
  if (action == 0) return inherited::Dispatch(Message);
  if (!RequestGranted(this, action, 0)) return;
  inherited::Dispatch(Message);
  Send(NewNotification<Aspects::TXActionAspect>(this, action, 0));
}

// A denied size request gives the window its current bounds back.
void TXCustomForm::WMSizing(Rtl::TMessage& Message) {
  if (RequestGranted(this, -5, 0)) return inherited::Dispatch(Message);
  *reinterpret_cast<Rtl::TRect*>(Message.LParam) = BoundsRect();
  Message.Result = 1;
}

// ---- Skinned window frame ------------------------------------------------------------

namespace {

bool IsToolWindow(Rtl::TFormBorderStyle BorderStyle) {
  return BorderStyle == Rtl::bsToolWindow || BorderStyle == Rtl::bsSizeToolWin;
}

// Rectangle tests include the left and top edges and exclude the right and bottom ones.
bool Inside(const Rtl::TRect& R, const Rtl::TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

}  // namespace

Rtl::TRect FrameBorderSize(Rtl::TFormBorderStyle BorderStyle, const TXFrameElementSizes& Sizes, bool Available) {
  if (BorderStyle == Rtl::bsNone || !Available) return {};
  if (IsToolWindow(BorderStyle))
    return {Sizes.SmallFrameLeft, Sizes.SmallCaptionHeight, Sizes.SmallFrameRight, Sizes.SmallFrameBottom};
  return {Sizes.FrameLeft, Sizes.CaptionHeight, Sizes.FrameRight, Sizes.FrameBottom};
}

TXCaptionButtons VisibleCaptionButtons(Rtl::TFormBorderStyle BorderStyle, TXBorderIcons BorderIcons) {
  TXCaptionButtons buttons;
  if (!BorderIcons.Contains(biSystemMenu)) return buttons;
  const bool full = BorderStyle != Rtl::bsDialog && !IsToolWindow(BorderStyle);
  buttons.Close = true;
  buttons.SysMenuIcon = full;
  buttons.Maximize = full && BorderIcons.Contains(biMaximize);
  buttons.Minimize = full && BorderIcons.Contains(biMinimize);
  buttons.Help = BorderIcons.Contains(biHelp) &&
                 ((!BorderIcons.Contains(biMaximize) && !BorderIcons.Contains(biMinimize)) ||
                  BorderStyle == Rtl::bsDialog);
  return buttons;
}

Rtl::LRESULT FrameHitTest(const TXFrameLayout& Layout, const Rtl::TPoint& Point) {
  using namespace Rtl;
  if (Layout.BorderStyle == bsNone) return Inside(Layout.MenuBar, Point) ? HTMENU : HTCLIENT;
  if (Inside(Layout.MenuBar, Point)) return HTMENU;
  // The sizing band on top is as high as the left border is wide.
  TRect b = Layout.Border;
  b.Top = b.Left;
  TRect caption = Layout.Caption;
  caption.Top = b.Left;
  if (Inside(caption, Point)) return HTCAPTION;
  const std::pair<const TRect*, LRESULT> buttons[] = {{&Layout.CloseButton, HTCLOSE}, {&Layout.MaxButton, HTMAXBUTTON},
                                                      {&Layout.MinButton, HTMINBUTTON}, {&Layout.HelpButton, HTHELP},
                                                      {&Layout.SysMenuIcon, HTSYSMENU}};
  for (const auto& [rect, code] : buttons)
    if (Inside(*rect, Point)) return code;
  if (Layout.WindowState != wsNormal) return HTCLIENT;
  const int32_t w = Layout.Width, h = Layout.Height;
  switch (Layout.BorderStyle) {
    case bsSingle:
    case bsDialog:
    case bsToolWindow:
      return Inside({b.Left, b.Top, w - b.Right, h - b.Bottom}, Point) ? HTCLIENT : HTBORDER;
    case bsSizeable:
    case bsSizeToolWin: {
      const std::pair<TRect, LRESULT> bands[] = {
          {{0, 0, b.Left, b.Top}, HTTOPLEFT},
          {{w - b.Right, 0, w, b.Top}, HTTOPRIGHT},
          {{0, h - b.Bottom, b.Left, h}, HTBOTTOMLEFT},
          {{w - b.Right, h - b.Bottom, w, h}, HTBOTTOMRIGHT},
          {{0, b.Top, b.Left, h - b.Bottom}, HTLEFT},
          {{w - b.Right, b.Top, w, h - b.Bottom}, HTRIGHT},
          {{b.Left, h - b.Bottom, w - b.Right, h}, HTBOTTOM},
          {{b.Left, 0, w - b.Right, b.Top}, HTTOP}};
      for (const auto& [rect, code] : bands)
        if (Inside(rect, Point)) return code;
      return HTCLIENT;
    }
    default: return HTCLIENT;
  }
}

bool TXCaptionButtonTracker::Press(Rtl::LRESULT HitCode) {
  using namespace Rtl;
  if (HitCode != HTCLOSE && HitCode != HTMAXBUTTON && HitCode != HTMINBUTTON && HitCode != HTHELP) return false;
  fPressed = HitCode;
  return true;
}

Rtl::WPARAM TXCaptionButtonTracker::Release(Rtl::LRESULT HitCode, Rtl::TWindowState WindowState,
                                            TXBorderIcons BorderIcons) {
  using namespace Rtl;
  const LRESULT pressed = std::exchange(fPressed, 0);
  if (pressed == 0 || pressed != HitCode) return 0;
  switch (pressed) {
    case HTCLOSE: return SC_CLOSE;
    case HTMAXBUTTON:
      if (!BorderIcons.Contains(biMaximize)) return 0;
      return WindowState == wsMaximized ? SC_RESTORE : SC_MAXIMIZE;
    case HTMINBUTTON:
      if (!BorderIcons.Contains(biMinimize)) return 0;
      return WindowState == wsMinimized ? SC_RESTORE : SC_MINIMIZE;
    case HTHELP: return BorderIcons.Contains(biHelp) ? SC_CONTEXTHELP : 0;
    default: return 0;
  }
}

bool FrameSmallIcon(Rtl::TIcon* FormIcon, Rtl::TIcon* Target) {
  if (FormIcon && !FormIcon->Empty()) {
    Target->Assign(FormIcon);
    return true;
  }
  auto* item = dynamic_cast<XMedia::Graphics::Containers::TXImageItem*>(
      Skin::SkinAppImages()->FindItem(QStringLiteral("Application16")));
  if (!item || !item->Data()->DataStream()) return false;
  Rtl::TStream* data = item->Data()->DataStream();
  data->SetPosition(0);
  Target->LoadFromStream(data);
  return !Target->Empty();
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeForms() { Rtl::RegisterClasses({TXCustomForm::StaticClass()}); }

void FinalizeForms() { Rtl::UnRegisterClasses({TXCustomForm::StaticClass()}); }

RTL_CLASS_IMPL(TXCustomForm,
  .Implements<IXFormOptions>()
  .Implements<IXForm>()
  .Implements<IXNotifiable>()
  .Implements<IXObserver>())

}  // namespace XMorel::VCL::Forms

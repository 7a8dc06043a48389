#include "XMorel.VCL.Forms.h"

#include "Rtl.Icons.h"
#include "Rtl.Streams.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.App.h"
#include "XMorel.Lg.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.h"

#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QWidget>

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

void TXCustomForm::WndProc(Rtl::TMessage& Message) {
  if (StyleMessagePathOpen(this, SkinStyle()) && DoHandleStyleMessage(Message)) return;
  inherited::WndProc(Message);
}

bool TXCustomForm::DoHandleStyleMessage(Rtl::TMessage& Message) { return HandleStyleMessage(this, SkinStyle(), Message); }

bool TXCustomForm::StyleFramed() const {
  Rtl::TCustomStyleServices* services = SkinStyle();
  return BorderStyle() != Rtl::bsNone && services && services->Available() &&
         services->Flags().Contains(Rtl::sfHandleMessages) && !ControlStyle().Contains(Rtl::csOverrideStylePaint) &&
         Rtl::TStyleEngine::FindStyleHookClass(ClassType()) != nullptr;
}

QWidget* TXCustomForm::CreateWidget(QWidget* ParentWidget) {
  QWidget* widget = inherited::CreateWidget(ParentWidget);
  if (!ParentWidget && StyleFramed()) widget->setWindowFlag(Qt::FramelessWindowHint);
  return widget;
}

void TXCustomForm::CMCustomStyleChanged(Rtl::TMessage& Message) {
  const int32_t clientWidth = ClientWidth(), clientHeight = ClientHeight();
  FrameChanged();
  SetClientSize(clientWidth, clientHeight);
  inherited::Dispatch(Message);
}

void TXCustomForm::Dispatch(Rtl::TMessage& Message) {
  switch (Message.Msg) {
    case Rtl::CM_CUSTOMSTYLECHANGED: return CMCustomStyleChanged(Message);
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
    case Rtl::CM_SHOWINGCHANGED:
      if (App::TXBVApp* app = App::BVApp()) app->Changed();
      inherited::Dispatch(Message);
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

// ---- TXFormStyleHook -----------------------------------------------------------------

namespace {

constexpr Rtl::TColor clActiveCaption = Rtl::SystemColor(2);
constexpr Rtl::TColor clInactiveCaption = Rtl::SystemColor(3);
constexpr Rtl::TColor clCaptionText = Rtl::SystemColor(9);
constexpr Rtl::TColor clInactiveCaptionText = Rtl::SystemColor(19);
constexpr int32_t SmallIconSize = 16;

// The element of a caption button's state: normal, hot, pushed and disabled follow each
// other in every button's family.
Rtl::TThemedWindow ButtonElement(Rtl::TThemedWindow Normal, bool Pushed, bool Hot, bool Active) {
  const int offset = Pushed ? 2 : Hot ? 1 : Active ? 0 : 3;
  return Rtl::TThemedWindow(int(Normal) + offset);
}

}  // namespace

TXFormStyleHook::TXFormStyleHook(Rtl::TWinControl* Control) : TMouseTrackControlStyleHook(Control) {
  if (auto* form = dynamic_cast<TXCustomForm*>(Control)) fFormSkin = form->Skin();
  SetOverridePaint(false);
  fMainMenuBarHook = std::make_unique<TMainMenuBarStyleHook>(this);
  fIcon = Rtl::New<Rtl::TIcon>();
  fFormActive = Form()->Active() || !Form()->Visible();
}

void TXFormStyleHook::Destroy() {
  Rtl::FreeAndNil(fIcon);
  inherited::Destroy();
}

Rtl::TCustomForm* TXFormStyleHook::Form() const { return static_cast<Rtl::TCustomForm*>(Control()); }

TXFormStyleHook::TMainMenuBarStyleHook* TXFormStyleHook::MainMenuBarHook() { return fMainMenuBarHook.get(); }

TXFrameElementSizes TXFormStyleHook::ElementSizes() const {
  Rtl::TCustomStyleServices* services = StyleServices();
  auto width = [services](Rtl::TThemedWindow Element) { return services->GetElementSize(Element).Width; };
  auto height = [services](Rtl::TThemedWindow Element) { return services->GetElementSize(Element).Height; };
  return {height(Rtl::twCaptionActive),        height(Rtl::twSmallCaptionActive),
          width(Rtl::twFrameLeftActive),       width(Rtl::twSmallFrameLeftActive),
          width(Rtl::twFrameRightActive),      width(Rtl::twSmallFrameRightActive),
          height(Rtl::twFrameBottomActive),    height(Rtl::twSmallFrameBottomActive)};
}

TXFrameLayout TXFormStyleHook::Layout() const {
  Rtl::TCustomForm* form = Form();
  TXFrameLayout layout;
  layout.BorderStyle = form->BorderStyle();
  layout.WindowState = form->WindowState();
  layout.Border = FrameBorderSize(layout.BorderStyle, ElementSizes(), StyleServices() && StyleServices()->Available());
  layout.Width = form->Width();
  layout.Height = form->Height();
  const Rtl::TRect& b = layout.Border;
  if (const int32_t bar = fMainMenuBarHook->Height(); bar > 0)
    layout.MenuBar = Rtl::Rect(b.Left, b.Top, layout.Width - b.Right, b.Top + bar);
  if (b.Top <= 0) return layout;
  const TXCaptionButtons visible = VisibleCaptionButtons(layout.BorderStyle, form->BorderIcons());
  const bool tool = layout.BorderStyle == Rtl::bsToolWindow || layout.BorderStyle == Rtl::bsSizeToolWin;
  int32_t right = layout.Width - b.Right;
  // The buttons from the right edge leftwards, each vertically centred in the caption.
  auto place = [&](bool Shown, Rtl::TThemedWindow Element, Rtl::TRect& Rect) {
    if (!Shown) return;
    Rtl::TElementSize size = StyleServices()->GetElementSize(Element);
    if (size.Width <= 0 || size.Height <= 0) size = {b.Top - 4, b.Top - 4};
    const int32_t top = (b.Top - size.Height) / 2;
    Rect = Rtl::Rect(right - size.Width, top, right, top + size.Height);
    right = Rect.Left - 2;
  };
  place(visible.Close, tool ? Rtl::twSmallCloseButtonNormal : Rtl::twCloseButtonNormal, layout.CloseButton);
  place(visible.Maximize, layout.WindowState == Rtl::wsMaximized ? Rtl::twRestoreButtonNormal : Rtl::twMaxButtonNormal,
        layout.MaxButton);
  place(visible.Minimize, Rtl::twMinButtonNormal, layout.MinButton);
  place(visible.Help, Rtl::twHelpButtonNormal, layout.HelpButton);
  int32_t left = b.Left;
  if (visible.SysMenuIcon) {
    const int32_t top = (b.Top - SmallIconSize) / 2;
    layout.SysMenuIcon = Rtl::Rect(b.Left, top, b.Left + SmallIconSize, top + SmallIconSize);
    left = layout.SysMenuIcon.Right + 5;
  }
  layout.Caption = Rtl::Rect(left, 0, std::max(left, right), b.Top);
  return layout;
}

bool TXFormStyleHook::HandleMessage(Rtl::TMessage& Message) {
  if (!StyleServices() || !StyleServices()->Available()) return false;
  switch (Message.Msg) {
    case Rtl::WM_NCCALCSIZE: {
      const TXFrameLayout layout = Layout();
      const Rtl::TRect& b = layout.Border;
      auto* rect = reinterpret_cast<Rtl::TRect*>(Message.LParam);
      *rect = Rtl::Rect(rect->Left + b.Left, rect->Top + b.Top + layout.MenuBar.Height(), rect->Right - b.Right,
                        rect->Bottom - b.Bottom);
      return true;
    }
    case Rtl::WM_NCPAINT: {
      auto* painter = reinterpret_cast<QPainter*>(Message.WParam);
      Rtl::TOwned<Rtl::TControlCanvas> canvas = Rtl::MakeOwned<Rtl::TControlCanvas>(Control());
      canvas->PaintWith(*painter, [&] { PaintNC(canvas.get()); });
      return true;
    }
    case Rtl::WM_NCHITTEST: {
      const Rtl::TPoint screen = Rtl::LParamToPoint(Message.LParam);
      const QPoint origin = Control()->Widget()->mapToGlobal(QPoint(0, 0));
      Message.Result = FrameHitTest(Layout(), {screen.X - origin.x(), screen.Y - origin.y()});
      return true;
    }
    case Rtl::WM_NCACTIVATE:
      fFormActive = Message.WParam != 0;
      Control()->Invalidate();
      return false;
    case Rtl::CM_TEXTCHANGED:
      Control()->Invalidate();
      return false;
    case Rtl::WM_MOUSEMOVE:
    case Rtl::WM_LBUTTONDOWN:
    case Rtl::WM_LBUTTONUP: return CaptionButtonMouse(Message);
    default: return inherited::HandleMessage(Message);
  }
}

bool TXFormStyleHook::CaptionButtonMouse(Rtl::TMessage& Message) {
  const Rtl::TPoint client = Rtl::LParamToPoint(Message.LParam);
  const Rtl::TPoint offset = Control()->ClientOffset();
  const TXFrameLayout layout = Layout();
  const Rtl::LRESULT code = FrameHitTest(layout, {client.X + offset.X, client.Y + offset.Y});
  const bool onButton = code == Rtl::HTCLOSE || code == Rtl::HTMAXBUTTON || code == Rtl::HTMINBUTTON || code == Rtl::HTHELP;
  const Rtl::TPoint window{client.X + offset.X, client.Y + offset.Y};
  if (Message.Msg == Rtl::WM_MOUSEMOVE && fMainMenuBarHook->MouseMove(layout.MenuBar, window)) Control()->Invalidate();
  if (code == Rtl::HTMENU) {
    if (Message.Msg == Rtl::WM_LBUTTONDOWN) fMainMenuBarHook->MouseDown(layout.MenuBar, window);
    return true;
  }
  switch (Message.Msg) {
    case Rtl::WM_MOUSEMOVE: {
      const Rtl::LRESULT hot = onButton ? code : 0;
      if (hot != fHotButton) {
        fHotButton = hot;
        Control()->Invalidate();
      }
      return onButton;
    }
    case Rtl::WM_LBUTTONDOWN:
      if (!fTracker.Press(code)) return false;
      Control()->Invalidate();
      return true;
    default: {
      if (fTracker.Pressed() == 0) return false;
      const Rtl::WPARAM command = fTracker.Release(onButton && code == fHotButton ? code : 0, layout.WindowState,
                                                   Form()->BorderIcons());
      Control()->Invalidate();
      RunCommand(command);
      return true;
    }
  }
}

void TXFormStyleHook::RunCommand(Rtl::WPARAM Command) {
  switch (Command) {
    case Rtl::SC_CLOSE: return Close();
    case Rtl::SC_MAXIMIZE: return Maximize();
    case Rtl::SC_MINIMIZE: return Minimize();
    case Rtl::SC_RESTORE: return Restore();
    case Rtl::SC_CONTEXTHELP: return Help();
    default: return;
  }
}

void TXFormStyleHook::Close() { Control()->Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_CLOSE); }

void TXFormStyleHook::Help() { Control()->Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_CONTEXTHELP); }

void TXFormStyleHook::Maximize() {
  fHotButton = 0;
  Control()->Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_MAXIMIZE);
}

void TXFormStyleHook::Minimize() {
  fHotButton = 0;
  Control()->Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_MINIMIZE);
}

void TXFormStyleHook::Restore() {
  fHotButton = 0;
  Control()->Perform(Rtl::WM_SYSCOMMAND, Rtl::SC_RESTORE);
}

void TXFormStyleHook::PaintBackground(Rtl::TCanvas* Canvas) {
  Rtl::TCustomStyleServices* services = StyleServices();
  const Rtl::TColor window = services->GetElementColor(Rtl::twWindow);
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  Canvas->Brush()->SetColor(window != Rtl::clNone ? window : services->GetSystemColor(Rtl::clBtnFace));
  Canvas->FillRect(Rtl::Rect(0, 0, Control()->Width(), Control()->Height()));
}

void TXFormStyleHook::PaintCaptionButton(Rtl::TCanvas* Canvas, const Rtl::TRect& Rect, Rtl::LRESULT Code,
                                         Rtl::TThemedWindow Normal, Rtl::TColor Glyph) {
  if (Rect.Width() <= 0) return;
  Rtl::TCustomStyleServices* services = StyleServices();
  const bool hot = fHotButton == Code;
  const Rtl::TColor color = services->GetElementColor(ButtonElement(Normal, hot && fTracker.Pressed() == Code, hot, fFormActive));
  if (color != Rtl::clNone) {
    Canvas->Brush()->SetStyle(Rtl::bsSolid);
    Canvas->Brush()->SetColor(color);
    Canvas->FillRect(Rect);
  }
  // The glyph: a cross, a box, a bar or a question mark in the caption's text colour.
  const Rtl::TRect g = Rtl::Rect(Rect.Left + Rect.Width() / 4, Rect.Top + Rect.Height() / 4,
                                 Rect.Right - Rect.Width() / 4, Rect.Bottom - Rect.Height() / 4);
  Canvas->Pen()->SetStyle(Rtl::psSolid);
  Canvas->Pen()->SetColor(Glyph);
  Canvas->Brush()->SetStyle(Rtl::bsClear);
  if (Code == Rtl::HTCLOSE) {
    Canvas->MoveTo(g.Left, g.Top);
    Canvas->LineTo(g.Right, g.Bottom);
    Canvas->MoveTo(g.Right - 1, g.Top);
    Canvas->LineTo(g.Left - 1, g.Bottom);
  } else if (Code == Rtl::HTMAXBUTTON) {
    Canvas->Rectangle(g);
  } else if (Code == Rtl::HTMINBUTTON) {
    Canvas->MoveTo(g.Left, g.Bottom - 1);
    Canvas->LineTo(g.Right, g.Bottom - 1);
  } else {
    Rtl::TRect text = Rect;
    Canvas->Font()->SetColor(Glyph);
    Canvas->DrawText(QStringLiteral("?"), text, Rtl::DT_CENTER | Rtl::DT_VCENTER | Rtl::DT_SINGLELINE);
  }
}

void TXFormStyleHook::PaintNC(Rtl::TCanvas* Canvas) {
  Rtl::TCustomStyleServices* services = StyleServices();
  const TXFrameLayout layout = Layout();
  const Rtl::TRect& b = layout.Border;
  if (layout.MenuBar.Height() > 0) fMainMenuBarHook->Paint(Canvas, layout.MenuBar);
  if (b.Top <= 0 && b.Left <= 0 && b.Right <= 0 && b.Bottom <= 0) return;
  const bool tool = layout.BorderStyle == Rtl::bsToolWindow || layout.BorderStyle == Rtl::bsSizeToolWin;
  auto fill = [&](Rtl::TThemedWindow Element, Rtl::TColor Fallback, const Rtl::TRect& Rect) {
    const Rtl::TColor color = services->GetElementColor(Element);
    Canvas->Brush()->SetStyle(Rtl::bsSolid);
    Canvas->Brush()->SetColor(color != Rtl::clNone ? color : services->GetSystemColor(Fallback));
    Canvas->FillRect(Rect);
  };
  auto state = [this](Rtl::TThemedWindow Active) { return Rtl::TThemedWindow(int(Active) + (fFormActive ? 0 : 1)); };
  const Rtl::TColor captionFallback = fFormActive ? clActiveCaption : clInactiveCaption;
  fill(state(tool ? Rtl::twSmallCaptionActive : Rtl::twCaptionActive), captionFallback,
       Rtl::Rect(0, 0, layout.Width, b.Top));
  const Rtl::TColor textElement = services->GetElementColor(state(Rtl::twCaptionTextActive));
  const Rtl::TColor text = textElement != Rtl::clNone ? textElement
                                                      : services->GetSystemColor(fFormActive ? clCaptionText : clInactiveCaptionText);
  if (layout.SysMenuIcon.Width() > 0 && FrameSmallIcon(Form()->Icon(), fIcon))
    Canvas->StretchDraw(layout.SysMenuIcon, fIcon);
  const bool maximized = layout.WindowState == Rtl::wsMaximized;
  PaintCaptionButton(Canvas, layout.CloseButton, Rtl::HTCLOSE, tool ? Rtl::twSmallCloseButtonNormal : Rtl::twCloseButtonNormal, text);
  PaintCaptionButton(Canvas, layout.MaxButton, Rtl::HTMAXBUTTON, maximized ? Rtl::twRestoreButtonNormal : Rtl::twMaxButtonNormal, text);
  PaintCaptionButton(Canvas, layout.MinButton, Rtl::HTMINBUTTON, Rtl::twMinButtonNormal, text);
  PaintCaptionButton(Canvas, layout.HelpButton, Rtl::HTHELP, Rtl::twHelpButtonNormal, text);
  Canvas->SetFont(Buttons::CaptionFont);
  Canvas->Font()->SetColor(text);
  Canvas->Brush()->SetStyle(Rtl::bsClear);
  Rtl::TRect caption = layout.Caption;
  Canvas->DrawText(Form()->Caption(), caption,
                   Rtl::DT_LEFT | Rtl::DT_VCENTER | Rtl::DT_SINGLELINE | Rtl::DT_END_ELLIPSIS |
                       (Form()->UseRightToLeftReading() ? Rtl::DT_RTLREADING : 0));
  const int32_t w = layout.Width, h = layout.Height;
  fill(state(tool ? Rtl::twSmallFrameLeftActive : Rtl::twFrameLeftActive), captionFallback, Rtl::Rect(0, b.Top, b.Left, h));
  fill(state(tool ? Rtl::twSmallFrameRightActive : Rtl::twFrameRightActive), captionFallback,
       Rtl::Rect(w - b.Right, b.Top, w, h));
  fill(state(tool ? Rtl::twSmallFrameBottomActive : Rtl::twFrameBottomActive), captionFallback,
       Rtl::Rect(0, h - b.Bottom, w, h));
}

// ---- TMainMenuBarStyleHook -----------------------------------------------------------

namespace {

QFontMetrics MenuMetrics() { return QFontMetrics(Buttons::DefaultFont->ToQFont()); }

QString WithoutAccel(const QString& Caption) {
  QString text = Caption;
  return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

}  // namespace

Rtl::TMainMenu* TXFormStyleHook::TMainMenuBarStyleHook::Menu() const {
  Rtl::TCustomForm* form = fFormHook->Form();
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<Rtl::TMainMenu*>(form->Components(i))) return menu;
  return nullptr;
}

int32_t TXFormStyleHook::TMainMenuBarStyleHook::Height() const {
  Rtl::TMainMenu* menu = Menu();
  if (!menu || menu->Items()->Count() == 0) return 0;
  Rtl::TCustomStyleServices* services = fFormHook->StyleServices();
  const int32_t styled = services ? services->GetElementSize(Rtl::tmMenuBarBackground).Height : 0;
  return styled > 0 ? styled : MenuMetrics().height() + 6;
}

std::vector<std::pair<Rtl::TMenuItem*, Rtl::TRect>> TXFormStyleHook::TMainMenuBarStyleHook::ItemRects(
    const Rtl::TRect& Bar) const {
  std::vector<std::pair<Rtl::TMenuItem*, Rtl::TRect>> rects;
  Rtl::TMainMenu* menu = Menu();
  if (!menu) return rects;
  const QFontMetrics metrics = MenuMetrics();
  int32_t x = Bar.Left;
  for (int i = 0; i < menu->Items()->Count(); ++i) {
    Rtl::TMenuItem* item = menu->Items()->Items(i);
    if (!item->Visible()) continue;
    const int32_t width = metrics.horizontalAdvance(WithoutAccel(item->Caption())) + 12;
    rects.emplace_back(item, Rtl::Rect(x, Bar.Top, x + width, Bar.Bottom));
    x += width;
  }
  return rects;
}

void TXFormStyleHook::TMainMenuBarStyleHook::Paint(Rtl::TCanvas* Canvas, const Rtl::TRect& Bar) {
  Rtl::TCustomStyleServices* services = fFormHook->StyleServices();
  auto color = [services](Rtl::TThemedElement Element, Rtl::TColor Fallback) {
    const Rtl::TColor own = services->GetElementColor(Element);
    return own != Rtl::clNone ? own : services->GetSystemColor(Fallback);
  };
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  Canvas->Brush()->SetColor(color(Rtl::tmMenuBarBackground, Rtl::clBtnFace));
  Canvas->FillRect(Bar);
  Canvas->SetFont(Buttons::DefaultFont);
  const auto items = ItemRects(Bar);
  for (int i = 0; i < int(items.size()); ++i) {
    const bool hot = i == fHotIndex;
    Rtl::TRect rect = items[size_t(i)].second;
    if (hot) {
      Canvas->Brush()->SetStyle(Rtl::bsSolid);
      Canvas->Brush()->SetColor(color(Rtl::tmMenuBarItemHot, Rtl::clHighlight));
      Canvas->FillRect(rect);
    }
    Canvas->Font()->SetColor(hot ? color(Rtl::tmMenuBarItemTextHot, Rtl::clHighlightText)
                                 : color(Rtl::tmMenuBarItemTextNormal, Rtl::clWindowText));
    Canvas->Brush()->SetStyle(Rtl::bsClear);
    Canvas->DrawText(items[size_t(i)].first->Caption(), rect, Rtl::DT_CENTER | Rtl::DT_VCENTER | Rtl::DT_SINGLELINE);
  }
}

bool TXFormStyleHook::TMainMenuBarStyleHook::MouseMove(const Rtl::TRect& Bar, const Rtl::TPoint& Point) {
  int hot = -1;
  const auto items = ItemRects(Bar);
  for (int i = 0; i < int(items.size()); ++i)
    if (Inside(items[size_t(i)].second, Point)) hot = i;
  return std::exchange(fHotIndex, hot) != hot;
}

void TXFormStyleHook::TMainMenuBarStyleHook::MouseDown(const Rtl::TRect& Bar, const Rtl::TPoint& Point) {
  for (const auto& [item, rect] : ItemRects(Bar)) {
    if (!Inside(rect, Point) || !item->Enabled()) continue;
    if (item->Count() == 0) return item->Click();
    const QPoint below = fFormHook->Control()->Widget()->mapToGlobal(QPoint(rect.Left, rect.Bottom));
    item->SubMenu()->popup(below);
    return;
  }
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeForms() {
  Rtl::RegisterClasses({TXCustomForm::StaticClass()});
  Rtl::TStyleEngine::RegisterStyleHook<TXFormStyleHook>(TXCustomForm::StaticClass());
}

void FinalizeForms() {
  Rtl::TStyleEngine::UnRegisterStyleHook(TXCustomForm::StaticClass(), TXFormStyleHook::StaticClass());
  Rtl::UnRegisterClasses({TXCustomForm::StaticClass()});
}

RTL_CLASS_IMPL(TXFormStyleHook)
RTL_CLASS_IMPL(TXCustomForm,
  .Implements<IXFormOptions>()
  .Implements<IXForm>()
  .Implements<IXNotifiable>()
  .Implements<IXObserver>())

}  // namespace XMorel::VCL::Forms

#include "XMorel.VCL.h"

#include "Rtl.CreateParams.h"
#include "Rtl.Forms.h"
#include "Rtl.Themes.h"
#include "XPlatform.System.h"

namespace XMorel::VCL {

using XCore::Engine::TXNotificationRef;
using XCore::Engine::Notifications::TXNotification;
namespace Aspects = XCore::Engine::Aspects;

namespace {

template <class A>
TXNotificationRef NewControlNotification(Rtl::TControl* Control) {
  return Rtl::New<TXNotification<A>>(XCore::Classes::cmPlain, Control, Rtl::New<A>());
}

}  // namespace

TXNotificationRef NewMovedNotification(Rtl::TControl* Control) {
  return NewControlNotification<Aspects::TXMovedAspect>(Control);
}

TXNotificationRef NewSizeChangedNotification(Rtl::TControl* Control) {
  return NewControlNotification<Aspects::TXSizeChangedAspect>(Control);
}

TXNotificationRef NewFocusChangedNotification(Rtl::TControl* Control) {
  return NewControlNotification<Aspects::TXFocusChangedAspect>(Control);
}

void ScaleControlToScreen(Rtl::TControl* Control) {
  Control->ChangeScale(XPlatform::System::ScreenDPIX, Rtl::ScreenPixelsPerInch);
}

// ---- TXGraphicControl ----------------------------------------------------------------

void TXGraphicControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  Rtl::TRect old = BoundsRect();
  inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (!Skin()) return;  // bounds set while the control is being made
  if (old.Left != Left() || old.Top != Top()) Skin()->Notify(NewMovedNotification(this));
  if (old.Width() != Width() || old.Height() != Height()) Skin()->Notify(NewSizeChangedNotification(this));
}

// ---- TXCustomControl -----------------------------------------------------------------

void TXCustomControl::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg != Rtl::WM_NCHITTEST) return inherited::Dispatch(Message);
  Rtl::TPoint screen = Rtl::LParamToPoint(Message.LParam);
  Message.Result = HitTest(ScreenToClient(screen));
}

bool StyleMessagePathOpen(Rtl::TWinControl* Control, Rtl::TCustomStyleServices* Services) {
  return Control->HandleAllocated() && !Control->ComponentState().Contains(Rtl::csDestroying) &&
         !Control->ControlState().Contains(Rtl::csDestroyingHandle) &&
         !Control->ControlStyle().Contains(Rtl::csOverrideStylePaint) && Services &&
         Services->Flags().Contains(Rtl::sfHandleMessages);
}

bool HandleStyleMessage(Rtl::TWinControl* Control, Rtl::TCustomStyleServices* Services, Rtl::TMessage& Message) {
  return Rtl::TStyleEngine::HandleMessage(Control, Message, Services);
}

void TXCustomControl::DoExit() {
  inherited::DoExit();
  Skin()->Notify(NewFocusChangedNotification(this));
}

void SetTransparentStyle(Rtl::TControl* Control, bool Transparent) {
  Rtl::TControlStyle style = Control->ControlStyle();
  Control->SetControlStyle(Transparent ? style.Include(Rtl::csParentBackground).Exclude(Rtl::csOpaque)
                                       : style.Include(Rtl::csOpaque).Exclude(Rtl::csParentBackground));
  if (auto* windowed = dynamic_cast<Rtl::TWinControl*>(Control)) windowed->RecreateWnd();
}

void TransparentCreateParams(Rtl::TCreateParams& Params, bool Transparent) {
  constexpr uint32_t redraw = Rtl::CS_VREDRAW | Rtl::CS_HREDRAW;
  if (Transparent) {
    Params.ExStyle |= Rtl::WS_EX_TRANSPARENT;
    Params.WindowClass.style |= redraw;
  } else {
    Params.WindowClass.style &= ~redraw;
  }
}

void PopupCreateParams(Rtl::TCreateParams& Params) {
  Params.Style = Rtl::WS_POPUP | Rtl::WS_CLIPCHILDREN;
  Params.ExStyle = Rtl::WS_EX_TOOLWINDOW;
  Params.WindowClass.style |= Rtl::CS_DROPSHADOW | Rtl::CS_SAVEBITS;
}

Rtl::TWinControl* xControl::GetParentForm(Rtl::TControl* Control) { return Rtl::GetParentForm(Control); }

// ---- Dividers ------------------------------------------------------------------------

void DrawEtchedLine(Rtl::TCanvas* Canvas, int32_t X1, int32_t X2, int32_t Y, Rtl::TColor Shadow, Rtl::TColor Highlight) {
  Canvas->Pen()->SetStyle(Rtl::psSolid);
  Canvas->Pen()->SetWidth(1);
  Canvas->Pen()->SetColor(Shadow);
  Canvas->MoveTo(X1, Y);
  Canvas->LineTo(X2, Y);
  if (Rtl::ColorToRGB(Shadow) == Rtl::ColorToRGB(Highlight)) return;
  Canvas->Pen()->SetColor(Highlight);
  Canvas->MoveTo(X1, Y + 1);
  Canvas->LineTo(X2, Y + 1);
}

void DrawStyledDivider(Rtl::TCanvas* Canvas, Rtl::TCustomStyleServices* Services, const Rtl::TRect& Rect) {
  if (!Services->IsSystemStyle())
    return DrawEtchedLine(Canvas, Rect.Left, Rect.Right, (Rect.Height() - 2) / 2,
                          Services->GetSystemColor(Rtl::clBtnShadow), Services->GetSystemColor(Rtl::clBtnHighlight));
  // The desktop's pop-up menu separator, as high as the desktop makes it, centred.
  const int32_t height = Services->GetElementSize(Rtl::tmPopupSeparator).Height;
  const int32_t top = (Rect.Height() - height) / 2;
  Services->DrawElement(Canvas, Rtl::tmPopupSeparator, Rtl::Rect(Rect.Left, top, Rect.Right, top + height));
}

void DrawDivider(Rtl::TCanvas* Canvas, Rtl::TColor BaseColor, const Rtl::TRect& Rect) {
  DrawEtchedLine(Canvas, Rect.Left, Rect.Right, (Rect.Height() - 2) / 2, Rtl::GetShadowColor(BaseColor, -50),
                 Rtl::GetHighLightColor(BaseColor, 19));
}

RTL_CLASS_IMPL(TXGraphicControl)
RTL_CLASS_IMPL(TXCustomControl)

}  // namespace XMorel::VCL

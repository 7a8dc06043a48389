#include "XMorel.VCL.Panels.h"

#include "Rtl.Themes.h"
#include "XPlatform.System.h"

namespace XMorel::VCL::Panels {

// ---- TXScrollBar ---------------------------------------------------------------------

void TXScrollBar::WndProc(Rtl::TMessage& Message) {
  if (Message.Msg != Rtl::WM_MOUSEWHEEL) return inherited::WndProc(Message);
  auto delta = int16_t(uint32_t(Message.WParam) >> 16);
  int32_t position = Position() - delta;
  Scroll(Rtl::scPosition, position);
  SetPosition(position);
  Message.Result = 1;
}

// ---- TXCustomPanel -------------------------------------------------------------------

void TXCustomPanel::SetBorderWidth(int32_t Value) {
  fBorderWidth = Value;
  Invalidate();
}

void TXCustomPanel::Paint() {
  Rtl::TCanvas* canvas = Canvas();
  Rtl::TRect rect = ClientRect();
  // Under the skin's style its panel colour, its edge colours and its panel text colour
  // stand in for the classic ones wherever the style sets them.
  Rtl::TCustomStyleServices* services = SkinStyle();
  const bool enabled = services && services->Enabled();
  auto orElse = [](Rtl::TColor Own, Rtl::TColor Classic) { return Own != Rtl::clNone ? Own : Classic; };
  const Rtl::TColor base = enabled ? orElse(services->GetStyleColor(Rtl::scPanel), Color()) : Color();
  const Rtl::TColor top = enabled ? services->GetSystemColor(Rtl::clBtnHighlight) : Rtl::clBtnHighlight;
  const Rtl::TColor bottom = enabled ? services->GetSystemColor(Rtl::clBtnShadow) : Rtl::clBtnShadow;
  const bool parentShows = enabled && ParentBackground();
  auto bevel = [&](Rtl::TBevelCut Cut) {
    if (Cut == Rtl::bvNone) return;
    bool lowered = Cut == Rtl::bvLowered;
    Rtl::Frame3D(canvas, rect, lowered ? bottom : top, lowered ? top : bottom, BevelWidth());
  };
  bevel(BevelOuter());
  if (parentShows) rect = Rtl::Rect(rect.Left + fBorderWidth, rect.Top + fBorderWidth, rect.Right - fBorderWidth,
                                    rect.Bottom - fBorderWidth);
  else Rtl::Frame3D(canvas, rect, base, base, fBorderWidth);
  bevel(BevelInner());
  if (!parentShows) {
    canvas->Brush()->SetStyle(Rtl::bsSolid);
    canvas->Brush()->SetColor(base);
    canvas->FillRect(rect);
  }
  if (!ShowCaption() || Caption().isEmpty()) return;
  uint32_t flags = CaptionAlignmentFlags() | Rtl::DT_SINGLELINE | Rtl::DT_EXPANDTABS;
  if (UseRightToLeftReading()) flags |= Rtl::DT_RTLREADING;
  canvas->Brush()->SetStyle(Rtl::bsClear);
  canvas->SetFont(Font());
  if (enabled) canvas->Font()->SetColor(orElse(services->GetStyleFontColor(Rtl::sfPanelTextNormal), Font()->Color()));
  canvas->DrawText(Caption(), rect, flags);
}

// ---- TXCustomGroupBox ----------------------------------------------------------------

void TXCustomGroupBox::Construct() {
  inherited::Construct();
  SetControlStyle({Rtl::csAcceptsControls, Rtl::csCaptureMouse, Rtl::csClickEvents, Rtl::csSetCaption,
                   Rtl::csDoubleClicks, Rtl::csReplicatable, Rtl::csParentBackground, Rtl::csGestures});
  SetBounds(Left(), Top(), 185, 105);
}

void TXCustomGroupBox::Dispatch(Rtl::TMessage& Message) {
  if (Message.Msg != Rtl::CM_DIALOGCHAR || !Rtl::IsAccel(uint16_t(Message.WParam), Caption()) || !CanFocus())
    return inherited::Dispatch(Message);
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* child = dynamic_cast<Rtl::TWinControl*>(Controls(i)); child && child->TabStop() && child->CanFocus()) {
      child->SetFocus();
      break;
    }
  Message.Result = 1;
}

void TXCustomGroupBox::SetFrameStyle(TXFrameStyle Value) {
  fFrameStyle = Value;
  Invalidate();
  Realign();
}

void TXCustomGroupBox::CreateParams(Rtl::TCreateParams& Params) {
  inherited::CreateParams(Params);
  TransparentCreateParams(Params, fTransparent);
}

void TXCustomGroupBox::SetTransparent(bool Value) {
  fTransparent = Value;
  SetTransparentStyle(this, Value);
}

void TXCustomGroupBox::TextChanged() {
  Invalidate();
  Realign();
}

int32_t TXCustomGroupBox::ZeroHeight() {
  Canvas()->SetFont(Font());
  return Canvas()->TextHeight(QStringLiteral("0"));
}

void TXCustomGroupBox::AdjustClientRect(Rtl::TRect& Rect) {
  inherited::AdjustClientRect(Rect);
  if (fFrameStyle == xfsGroupBox) {
    // A 3-D frame takes 2 pixels on every side, a flat one 1.
    const int32_t frame = Ctl3D() ? 2 : 1;
    Rect.Top += ZeroHeight();
    Rect = Rtl::Rect(Rect.Left + frame, Rect.Top + frame, Rect.Right - frame, Rect.Bottom - frame);
  } else if (fFrameStyle == xfsDivider) {
    Rect.Top += ZeroHeight() + 1;
  }
}

Rtl::TRect TXCustomGroupBox::CaptionRect() {
  if (Caption().isEmpty()) return {};
  Canvas()->SetFont(Font());
  int32_t w = Canvas()->TextWidth(Caption()), h = Canvas()->TextHeight(Caption());
  if (UseRightToLeftReading()) return Rtl::Rect(Width() - 8 - w, 0, Width() - 8, h);
  return Rtl::Rect(8, 0, 8 + w, h);
}

void TXCustomGroupBox::Paint() {
  Rtl::TRect caption = CaptionRect();
  if (Skin()->Skin()->StyleServices() && Rtl::StyleServicesEnabled()) PaintStyled(caption);
  else PaintClassic(caption);
}

// The colours come from the skin's style: its own for the box's system colour, the group-box
// element and its text where it sets them.
void TXCustomGroupBox::PaintStyled(const Rtl::TRect& Caption) {
  Rtl::TCanvas* canvas = Canvas();
  Rtl::TCustomStyleServices* services = Skin()->Skin()->StyleServices();
  const Rtl::TColor background = services->GetSystemColor(Color());
  canvas->SetFont(Font());
  if (!fTransparent) {
    canvas->Brush()->SetStyle(Rtl::bsSolid);
    canvas->Brush()->SetColor(background);
    canvas->FillRect(ClientRect());
  }
  if (fFrameStyle == xfsDivider) {
    DrawStyledDivider(canvas, services,
                      Rtl::Rect(Caption.Right + XPlatform::System::ScaleByDPI(6), 0, Width(), Caption.Height()));
  } else if (fFrameStyle == xfsGroupBox) {
    const Rtl::TColor element = services->GetElementColor(Enabled() ? Rtl::tbGroupBoxNormal : Rtl::tbGroupBoxDisabled);
    const Rtl::TColor frameColor = element != Rtl::clNone ? element : services->GetSystemColor(Rtl::clBtnShadow);
    Rtl::TRect frame = Rtl::Rect(0, Caption.Height() / 2, Width(), Height());
    Rtl::Frame3D(canvas, frame, frameColor, frameColor, 1);
  }
  if (Caption.Width() == 0) return;
  const Rtl::TColor text =
      services->GetStyleFontColor(Enabled() ? Rtl::sfGroupBoxTextNormal : Rtl::sfGroupBoxTextDisabled);
  if (text != Rtl::clNone && StyleElements().Contains(Rtl::seFont)) canvas->Font()->SetColor(text);
  canvas->Brush()->SetStyle(Rtl::bsSolid);
  canvas->Brush()->SetColor(background);
  Rtl::TRect rect = Caption;
  canvas->DrawText(this->Caption(), rect, Rtl::DT_LEFT | Rtl::DT_SINGLELINE);
}

void TXCustomGroupBox::PaintClassic(const Rtl::TRect& Caption) {
  Rtl::TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(Rtl::bsSolid);
  if (fFrameStyle == xfsNone) {
    canvas->Brush()->SetColor(Rtl::clWindow);
    canvas->FillRect(ClientRect());
    return;
  }
  Rtl::TRect frame = Rtl::Rect(0, ZeroHeight() / 2 - 1, Width(), Height());
  if (fFrameStyle == xfsGroupBox && !Ctl3D()) {
    constexpr Rtl::TColor windowFrame = Rtl::SystemColor(6);
    Rtl::Frame3D(canvas, frame, windowFrame, windowFrame, 1);
  } else if (fFrameStyle == xfsGroupBox) {
    // The 3-D frame: a highlight frame offset by 1 under a shadow frame.
    Rtl::TRect outer = Rtl::Rect(frame.Left + 1, frame.Top + 1, frame.Right, frame.Bottom);
    Rtl::Frame3D(canvas, outer, Rtl::clBtnHighlight, Rtl::clBtnHighlight, 1);
    Rtl::TRect inner = Rtl::Rect(frame.Left, frame.Top, frame.Right - 1, frame.Bottom - 1);
    Rtl::Frame3D(canvas, inner, Rtl::clBtnShadow, Rtl::clBtnShadow, 1);
  } else {
    DrawDivider(canvas, Color(), frame);
  }
  if (Caption.Width() == 0) return;
  canvas->Brush()->SetColor(Color());
  Rtl::TRect text = Caption;
  canvas->FillRect(text);
  canvas->DrawText(this->Caption(), text, Rtl::DT_LEFT | Rtl::DT_SINGLELINE);
}

// ---- TXScrollBox ---------------------------------------------------------------------

void TXScrollBox::Construct() {
  inherited::Construct();
  for (Rtl::TControlScrollBar* bar : {HorzScrollBar(), VertScrollBar()}) {
    bar->SetSmooth(true);
    bar->SetTracking(true);
  }
}

void TXScrollBox::Scrolled() {
  if (OnScroll) OnScroll(this);
}

void TXScrollBox::Resize() {
  inherited::Resize();
  if (OnSized) OnSized(this);
}

// ---- TXScrollBoxStyleHook ------------------------------------------------------------

// The hook is registered for TXScrollBox only, so the control always has a skin.
TXScrollBoxStyleHook::TXScrollBoxStyleHook(Rtl::TWinControl* Control)
    : TScrollingStyleHook(Control), fSkin(dynamic_cast<TXScrollBox*>(Control)->Skin()) {
  SetOverrideEraseBkgnd(true);
}

void TXScrollBoxStyleHook::PaintBackground(Rtl::TCanvas* Canvas) {
  Rtl::TCustomStyleServices* services = StyleServices();
  const Rtl::TColor panel = services->GetStyleColor(Rtl::scPanel);
  Canvas->Brush()->SetStyle(Rtl::bsSolid);
  Canvas->Brush()->SetColor(panel != Rtl::clNone ? panel : services->GetSystemColor(Rtl::clBtnFace));
  Canvas->FillRect(Control()->ClientRect());
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<Rtl::TClass>& PanelClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {TXScrollBar::StaticClass(), TXPanel::StaticClass(),
                                                             TXGroupBox::StaticClass(), TXScrollBox::StaticClass()};
  return classes;
}

}  // namespace

void InitializePanels() {
  Rtl::RegisterClasses(PanelClasses());
  Rtl::TStyleEngine::RegisterStyleHook<Rtl::TStyleHook>(TXCustomGroupBox::StaticClass());
  Rtl::TStyleEngine::RegisterStyleHook<TXScrollBoxStyleHook>(TXScrollBox::StaticClass());
}

void FinalizePanels() {
  Rtl::TStyleEngine::UnRegisterStyleHook(TXScrollBox::StaticClass(), TXScrollBoxStyleHook::StaticClass());
  Rtl::TStyleEngine::UnRegisterStyleHook(TXCustomGroupBox::StaticClass(), Rtl::TStyleHook::StaticClass());
  Rtl::UnRegisterClasses(PanelClasses());
}

RTL_CLASS_IMPL(TXScrollBar)
RTL_CLASS_IMPL(TXCustomPanel)
RTL_CLASS_IMPL(TXPanel,
  .Property("BorderWidth", &TXCustomPanel::BorderWidth, &TXCustomPanel::SetBorderWidth).Default(0))
RTL_CLASS_IMPL(TXCustomGroupBox)
RTL_CLASS_IMPL(TXGroupBox,
  .Property("Caption", &Rtl::TControl::Caption, &Rtl::TControl::SetCaption)
  .Property("FrameStyle", &TXCustomGroupBox::FrameStyle, &TXCustomGroupBox::SetFrameStyle).Default(xfsGroupBox)
  .Property("Transparent", &TXCustomGroupBox::Transparent, &TXCustomGroupBox::SetTransparent).Default(false))
RTL_CLASS_IMPL(TXScrollBoxStyleHook)
RTL_CLASS_IMPL(TXScrollBox,
  .Property("OnScroll", &TXScrollBox::OnScroll))

}  // namespace XMorel::VCL::Panels

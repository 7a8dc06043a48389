#include "XMorel.VCL.Bars.h"

#include "Rtl.Classes.h"
#include "Rtl.Themes.h"
#include "XPlatform.System.h"

#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace XMorel::VCL::Bars {

namespace {

// A slider that tells the style options it paints with.
class TStyledSlider : public QSlider {
public:
  using QSlider::QSlider;
  QStyleOptionSlider StyleOption(QStyle::SubControls Parts) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = Parts;
    return option;
  }
};

Rtl::TRect ToRect(const QRect& R) { return Rtl::Rect(R.left(), R.top(), R.right() + 1, R.bottom() + 1); }

Rtl::TColor OrElse(Rtl::TColor Color, Rtl::TColor Fallback) { return Color == Rtl::clNone ? Fallback : Color; }

// The application's style while it is a custom one that can paint; nil otherwise.
Rtl::TCustomStyleServices* CustomActiveStyle() {
  Rtl::TCustomStyleServices* style = Rtl::TStyleManager::ActiveStyle();
  return style && style->Available() ? style : nullptr;
}

}  // namespace

void TXTrackBar::AfterConstruction() {
  inherited::AfterConstruction();
  fMinPosition = Min();
  fMaxPosition = Max();
}

void TXTrackBar::SetMinPosition(int32_t Value) {
  if (Value == fMinPosition) return;
  fMinPosition = std::max(Value, Min());
}

void TXTrackBar::SetMaxPosition(int32_t Value) {
  if (Value == fMaxPosition) return;
  fMaxPosition = std::min(Value, Max());
}

void TXTrackBar::KeepInRange() {
  if (Position() < fMinPosition) SetPosition(fMinPosition);
  else if (Position() > fMaxPosition) SetPosition(fMaxPosition);
}

void TXTrackBar::MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  KeepInRange();
  inherited::MouseUp(Button, Shift, X, Y);
}

void TXTrackBar::DoExit() {
  KeepInRange();
  inherited::DoExit();
}

QWidget* TXTrackBar::CreateWidget(QWidget* ParentWidget) { return new TStyledSlider(ParentWidget); }

void TXTrackBar::Dispatch(Rtl::TMessage& Message) {
  Rtl::TCustomStyleServices* style = CustomActiveStyle();
  if (Message.Msg != Rtl::WM_PAINT || !style) return inherited::Dispatch(Message);
  QPainter painter(Widget());
  Rtl::TOwned<Rtl::TControlCanvas> canvas = Rtl::MakeOwned<Rtl::TControlCanvas>(this);
  canvas->PaintWith(painter, [&] { PaintStyled(canvas.get(), style); });
}

Rtl::TRect TXTrackBar::ChannelRect(const Rtl::TRect& Groove) const {
  const bool horizontal = Orientation() == Rtl::trHorizontal;
  const int32_t thickness = horizontal ? Groove.Height() : Groove.Width();
  const int32_t thin = XPlatform::System::ScaleByDPI(3);
  const int32_t inset = thickness > thin ? (thickness - thin) / 2 : thickness / 2;
  if (horizontal) return Rtl::Rect(Groove.Left, Groove.Top + inset, Groove.Right, Groove.Bottom - inset);
  return Rtl::Rect(Groove.Left + inset, Groove.Top, Groove.Right - inset, Groove.Bottom);
}

void TXTrackBar::PaintStyled(Rtl::TCanvas* Canvas, Rtl::TCustomStyleServices* Services) {
  auto* slider = static_cast<TStyledSlider*>(Widget());
  QStyle* style = slider->style();
  QPainter* painter = static_cast<Rtl::TControlCanvas*>(Canvas)->Painter();
  const Rtl::TColor background =
      OrElse(Services->GetElementColor(Rtl::ttbThumbTics), Services->GetSystemColor(Rtl::clBtnFace));
  const bool horizontal = Orientation() == Rtl::trHorizontal;
  const int32_t m = Focused() ? 1 : 0;
  const Rtl::TRect client = ClientRect();
  Canvas->Brush()->SetStyle(Rtl::bsSolid);

  // The tics over the background, inside the focus rectangle when focused.
  Canvas->Brush()->SetColor(background);
  Canvas->FillRect(Rtl::Rect(client.Left + m, client.Top + m, client.Right - m, client.Bottom - m));
  QStyleOptionSlider tics = slider->StyleOption(QStyle::SC_SliderTickmarks);
  style->drawComplexControl(QStyle::CC_Slider, &tics, painter, slider);

  // The band through the thumb cleared, then the thin channel.
  const QStyleOptionSlider all = slider->StyleOption(QStyle::SC_All);
  const Rtl::TRect thumb = ToRect(style->subControlRect(QStyle::CC_Slider, &all, QStyle::SC_SliderHandle, slider));
  const Rtl::TRect band = horizontal ? Rtl::Rect(client.Left + m, thumb.Top, client.Right - m, thumb.Bottom)
                                     : Rtl::Rect(thumb.Left, client.Top + m, thumb.Right, client.Bottom - m);
  Canvas->FillRect(band);
  const Rtl::TRect groove = ToRect(style->subControlRect(QStyle::CC_Slider, &all, QStyle::SC_SliderGroove, slider));
  Canvas->Brush()->SetColor(OrElse(Services->GetElementColor(horizontal ? Rtl::ttbTrack : Rtl::ttbTrackVert),
                                   Services->GetSystemColor(Rtl::clBtnShadow)));
  Canvas->FillRect(ChannelRect(groove));

  QStyleOptionSlider handle = slider->StyleOption(QStyle::SC_SliderHandle);
  style->drawComplexControl(QStyle::CC_Slider, &handle, painter, slider);
}

void InitializeBars() { Rtl::RegisterClasses({TXTrackBar::StaticClass()}); }
void FinalizeBars() { Rtl::UnRegisterClasses({TXTrackBar::StaticClass()}); }

RTL_CLASS_IMPL(TXTrackBar,
  .Property("MinPosition", &TXTrackBar::MinPosition, &TXTrackBar::SetMinPosition)
  .Property("MaxPosition", &TXTrackBar::MaxPosition, &TXTrackBar::SetMaxPosition))

}  // namespace XMorel::VCL::Bars

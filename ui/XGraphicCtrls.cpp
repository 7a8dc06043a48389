#include "XGraphicCtrls.h"

#include "XControls.h"
#include "XGraphics.h"
#include "XMedia.VCL.Graphics.h"
#include "XPlatform.System.h"

#include "Rtl.Buttons.h"
#include "Rtl.Images.h"
#include "Rtl.Math.h"
#include "Rtl.StdCtrls.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace XGraphicCtrls {

using namespace XMedia::Colors;
using Rtl::TColor;
using XPlatform::System::ScaleByDPI;

namespace {

int32_t S(int32_t Value) { return ScaleByDPI(Value); }

// The screen cursor of the colour picker.
constexpr Rtl::TCursor PickerCursor = 6;

bool IsRGBChannel(TXColorChannel Channel) { return Channel == ccBlue || Channel == ccGreen || Channel == ccRed; }
bool IsHSLChannel(TXColorChannel Channel) { return Channel == ccHue || Channel == ccSaturation || Channel == ccLight; }

// The component of a triple that a channel moves: blue and hue the first, green and
// saturation the second, red and lightness the third.
float& ComponentOf(TXFotoPixel& P, TXColorChannel Channel) {
  if (Channel == ccBlue || Channel == ccHue) return P.C1;
  if (Channel == ccGreen || Channel == ccSaturation) return P.C2;
  return P.C3;
}

float ComponentOf(const TXFotoPixel& P, TXColorChannel Channel) { return ComponentOf(const_cast<TXFotoPixel&>(P), Channel); }

bool SaturationOrLightness(TXColorChannel Channel) { return Channel == ccSaturation || Channel == ccLight; }

}  // namespace

// Byte copies: the packed record's numbers are never touched in place.
TXColorValue TXHeldColorValue::Get() const {
  std::array<uint8_t, sizeof(TXColorValue)> bytes{Space, Alpha};
  std::memcpy(bytes.data() + 2, &Values, sizeof(Values));
  return std::bit_cast<TXColorValue>(bytes);
}

void TXHeldColorValue::Set(const TXColorValue& Value) {
  const auto bytes = std::bit_cast<std::array<uint8_t, sizeof(TXColorValue)>>(Value);
  Space = bytes[0];
  Alpha = bytes[1];
  std::memcpy(&Values, bytes.data() + 2, sizeof(Values));
}

// ---- TXColorSlider -------------------------------------------------------------------

void TXColorSlider::Construct() {
  inherited::Construct();
  SetControlStyle(ControlStyle().Exclude(Rtl::csDoubleClicks).Include(Rtl::csParentBackground));
  fColor.Space = csRGB;
}

bool TXColorSlider::IsHSLChannel() const { return XGraphicCtrls::IsHSLChannel(fChannel); }

void TXColorSlider::SetChannel(TXColorChannel Value) {
  if (Value == fChannel) return;
  if (IsRGBChannel(Value) || XGraphicCtrls::IsHSLChannel(Value)) {
    fChannel = Value;
    fColor.Set(ConvertColorValue(fColor.Get(), IsHSLChannel() ? csHSL : csRGB));
  } else {
    fChannel = ccRed;
    fColor = TXHeldColorValue{};
  }
  Invalidate();
}

TXFotoPixel TXColorSlider::GetRGB() const { return IsHSLChannel() ? HSLToRGB(fColor.Values) : fColor.Values; }

TXFotoPixel TXColorSlider::GetHSL() const { return IsHSLChannel() ? fColor.Values : RGBToHSL(fColor.Values); }

void TXColorSlider::SetRGB(const TXFotoPixel& Pixel) {
  if (IsHSLChannel()) StoreTriple(RGBToHSL(Pixel), false);
  else StoreTriple(Pixel, true);
}

void TXColorSlider::SetHSL(const TXFotoPixel& Pixel) {
  if (IsHSLChannel()) StoreTriple(Pixel, true);
  else StoreTriple(HSLToRGB(Pixel), false);
}

// Stores a triple and repaints what it changed: the marker band when the slider's own
// component moved, the strip when one of the other two did; a triple converted from the
// other space repaints both.
void TXColorSlider::StoreTriple(const TXFotoPixel& Pixel, bool InOwnSpace) {
  TXFotoPixel others = Pixel, storedOthers = fColor.Values;
  ComponentOf(others, fChannel) = 0;
  ComponentOf(storedOthers, fChannel) = 0;
  const bool markerMoved = !InOwnSpace || ComponentOf(Pixel, fChannel) != ComponentOf(fColor.Values, fChannel);
  const bool stripChanged = !InOwnSpace || !(others == storedOthers);
  fColor.Values = Pixel;
  if (markerMoved) InvalidateRect(Rtl::Rect(0, Height() - S(6), Width(), Height()));
  if (stripChanged) InvalidateRect(Rtl::Rect(S(5), 2, Width() - S(5), Height() - S(6)));
  Update();
}

int32_t TXColorSlider::TrackWidth() const { return Width() - 2 * S(5); }

int32_t TXColorSlider::Steps() const {
  if (fChannel == ccHue) return 361;
  return SaturationOrLightness(fChannel) ? 101 : 256;
}

int32_t TXColorSlider::MarkerOffset() const {
  double value = ComponentOf(fColor.Values, fChannel);
  if (SaturationOrLightness(fChannel)) value *= 100;
  return int32_t(Rtl::Round(TrackWidth() * value / Steps()));
}

void TXColorSlider::TakeValueAt(int32_t X) {
  const int32_t track = std::max(TrackWidth(), 1);
  const auto step = std::clamp<int64_t>(Rtl::Round(double(X - S(5)) / track * Steps()), 0, Steps() - 1);
  ComponentOf(fColor.Values, fChannel) = SaturationOrLightness(fChannel) ? float(step) / 100 : float(step);
  if (OnChange) OnChange(this);
  RepaintMarker();
}

void TXColorSlider::RepaintMarker() {
  InvalidateRect(Rtl::Rect(0, Height() - S(6), Width(), Height()));
  Update();
}

void TXColorSlider::MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (Button == Rtl::mbLeft) {
    const int32_t a = MarkerOffset();
    const bool onMarker = X >= a && X < a + S(11) && Y >= Height() - S(6) - 2 && Y < Height();
    if (!onMarker) return;
    fDragging = true;
  }
  inherited::MouseDown(Button, Shift, X, Y);
}

void TXColorSlider::MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (fDragging) TakeValueAt(X);
  inherited::MouseMove(Shift, X, Y);
}

void TXColorSlider::MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  fDragging = false;
  TakeValueAt(X);
  inherited::MouseUp(Button, Shift, X, Y);
}

void TXColorSlider::PaintStrip(Rtl::TCanvas* Canvas) {
  const int32_t stripHeight = Height() - S(5) - 5;
  if (TrackWidth() < 1 || stripHeight < 1) return;
  Rtl::TOwned<Rtl::TBitmap> strip = Rtl::MakeOwned<Rtl::TBitmap>();
  strip->SetPixelFormat(Rtl::pf24bit);
  strip->SetSize(TrackWidth(), stripHeight);
  using Fill = void (*)(Rtl::TBitmap*, const TXFotoPixel&, Rtl::TGradientDirection);
  Fill fill = XGraphics::FillChannelGradient0;
  switch (fChannel) {
    case ccBlue: fill = XGraphics::FillChannelGradient2; break;
    case ccGreen: fill = XGraphics::FillChannelGradient1; break;
    case ccHue: fill = XGraphics::FillColorPlane0; break;
    case ccSaturation: fill = XGraphics::FillColorPlane2; break;
    case ccLight: fill = XGraphics::FillColorPlane1; break;
    default: break;
  }
  fill(strip.get(), fColor.Values, Rtl::gdHorizontal);
  Canvas->Draw(S(5), 2, strip.get());
}

void TXColorSlider::Paint() {
  if (!Visible()) return;
  Rtl::TCanvas* canvas = Canvas();
  PaintStrip(canvas);
  const Rtl::TRect frame = Rtl::Rect(S(5) - 1, 1, Width() - S(5) + 1, Height() - S(5) - 2);
  canvas->Brush()->SetStyle(Rtl::bsClear);
  canvas->Pen()->SetColor(Rtl::clBlack);
  canvas->Pen()->SetWidth(1);
  canvas->Rectangle(frame);
  XMedia::VCL::Graphics::DrawBevelFrame(canvas, Rtl::Rect(frame.Left - 1, frame.Top - 1, frame.Right + 1, frame.Bottom + 1),
                                        Rtl::clBtnShadow, Rtl::clBtnHighlight);
  const int32_t x = MarkerOffset() + S(5);
  canvas->Pen()->SetColor(Rtl::clBlack);
  canvas->Pen()->SetWidth(S(1));
  canvas->Polygon({Rtl::Point(x, Height() - S(5) - 1), Rtl::Point(x - S(5), Height() - 1), Rtl::Point(x + S(5), Height() - 1)});
}

// ---- TXColorPicker -------------------------------------------------------------------

void TXColorPicker::Construct() {
  inherited::Construct();
  SetControlStyle({Rtl::csCaptureMouse, Rtl::csClickEvents, Rtl::csOpaque, Rtl::csDoubleClicks, Rtl::csReplicatable,
                   Rtl::csParentBackground});
  fColor.Space = csRGB;
  fSwatch = New<TXColorBox>(this);
  fSwatch->SetParent(this);
  fSwatch->SetBgColor(Rtl::clBlack);
  const TXColorChannel channels[6] = {ccRed, ccGreen, ccBlue, ccHue, ccSaturation, ccLight};
  for (size_t i = 0; i < 6; ++i) {
    fEdits[i] = New<Rtl::TEdit>(this);
    fEdits[i]->SetParent(this);
    fEdits[i]->SetText(QStringLiteral("0"));
    fEdits[i]->SetMaxLength(3);
    fEdits[i]->OnChange = Rtl::TNotifyEvent(this, &TXColorPicker::ValueChanged);
    fEdits[i]->OnClick = Rtl::TNotifyEvent(this, &TXColorPicker::EditClicked);
    fSliders[i] = New<TXColorSlider>(this);
    fSliders[i]->SetParent(this);
    fSliders[i]->SetChannel(channels[i]);
    fSliders[i]->OnChange = Rtl::TNotifyEvent(this, &TXColorPicker::ValueChanged);
  }
  fToggle = New<Rtl::TSpeedButton>(this);
  fToggle->SetParent(this);
  fToggle->SetFlat(false);
  fToggle->OnClick = Rtl::TNotifyEvent(this, &TXColorPicker::ToggleHSL);
  fSpectrum = New<Rtl::TImage>(this);
  fSpectrum->SetParent(this);
  fSpectrum->SetStretch(true);
  fSpectrum->SetCursor(PickerCursor);
  fSpectrum->OnMouseMove = Rtl::TMouseMoveEvent(this, &TXColorPicker::SpectrumMouseMove);
  fSpectrum->OnMouseUp = Rtl::TMouseEvent(this, &TXColorPicker::SpectrumMouseUp);
  SetBounds(Left(), Top(), S(240), S(105));
  Arrange();
  UpdateMode();
}

void TXColorPicker::Arrange() {
  const int32_t w = Width(), h = Height();
  fSwatch->SetBounds(0, S(8), S(31), S(55));
  const int32_t editLeft = w - S(32) - S(1);
  const int32_t tops[3] = {S(2), S(26), S(50)};
  const int32_t sliderTops[3] = {S(8), S(32), S(56)};
  for (size_t i = 0; i < 6; ++i) {
    fEdits[i]->SetBounds(editLeft, tops[i % 3], S(32), fEdits[i]->Height());
    fSliders[i]->SetBounds(S(42), sliderTops[i % 3], editLeft - S(42) - S(2), S(14));
  }
  fToggle->SetBounds(0, S(56), S(31), S(18));
  fSpectrum->SetBounds(0, S(75), w, std::max(h - S(75), 0));
  Rtl::TBitmap* spectrum = fSpectrum->Picture()->Bitmap();
  spectrum->SetPixelFormat(Rtl::pf24bit);
  XGraphics::PaintSpectrumBitmap(spectrum, fSpectrum->Width(), fSpectrum->Height());
  fSpectrum->Invalidate();
}

void TXColorPicker::Resize() {
  inherited::Resize();
  if (!fSpectrum) return;
  Arrange();
  Invalidate();
}

TColor TXColorPicker::GetColor() const { return ColorValueToColor(fColor.Get()); }

void TXColorPicker::SetColor(TColor Value) {
  TXFotoPixel pixel;
  XGraphics::ColorToFotoPixel(Value, pixel);
  SetValues(fShowHSL ? RGBToHSL(pixel) : pixel);
}

void TXColorPicker::SetShowHSL(bool Value) {
  if (Value == fShowHSL) return;
  fShowHSL = Value;
  fColor.Set(ConvertColorValue(fColor.Get(), Value ? csHSL : csRGB));
  UpdateMode();
}

void TXColorPicker::UpdateMode() {
  fToggle->SetCaption(fShowHSL ? QStringLiteral("RGB") : QStringLiteral("HSL"));
  for (size_t i = 0; i < 6; ++i) {
    const bool shown = (i >= 3) == fShowHSL;
    fEdits[i]->SetVisible(shown);
    fSliders[i]->SetVisible(shown);
  }
}

void TXColorPicker::WriteEdits() {
  using XControls::SetEditProduct;
  using XControls::SetEditRounded;
  const TXFotoPixel& p = fColor.Values;
  if (fShowHSL) {
    SetEditRounded(fEdits[3], 0, p.C1);
    SetEditProduct(fEdits[4], 0, 100, p.C2);
    SetEditProduct(fEdits[5], 0, 100, p.C3);
  } else {
    SetEditRounded(fEdits[0], 0, p.C3);
    SetEditRounded(fEdits[1], 0, p.C2);
    SetEditRounded(fEdits[2], 0, p.C1);
  }
}

void TXColorPicker::SetValues(const TXFotoPixel& Triple) {
  if (Triple == fColor.Values) return;
  fColor.Values = Triple;
  fSwatch->SetBgColor(ColorValueToColor(fColor.Get()));
  const bool guard = std::exchange(fGuard, true);
  WriteEdits();
  fGuard = guard;
  for (size_t i = fShowHSL ? 3 : 0, end = i + 3; i < end; ++i) {
    if (fShowHSL) fSliders[i]->SetHSL(Triple);
    else fSliders[i]->SetRGB(Triple);
  }
  if (OnChange) OnChange(this);
}

// The current triple with the edit's component replaced by the edit's number.
TXFotoPixel TXColorPicker::EditTriple(Rtl::TEdit* Edit) const {
  TXFotoPixel p = fColor.Values;
  using XControls::GetEditInt;
  if (Edit == fEdits[0]) p.C3 = float(GetEditInt(Edit, 0, 0, 255));
  else if (Edit == fEdits[1]) p.C2 = float(GetEditInt(Edit, 0, 0, 255));
  else if (Edit == fEdits[2]) p.C1 = float(GetEditInt(Edit, 0, 0, 255));
  else if (Edit == fEdits[3]) p.C1 = float(GetEditInt(Edit, 0, 0, 360));
  else if (Edit == fEdits[4]) p.C2 = float(GetEditInt(Edit, 0, 0, 100)) / 100;
  else if (Edit == fEdits[5]) p.C3 = float(GetEditInt(Edit, 0, 0, 100)) / 100;
  return p;
}

void TXColorPicker::ValueChanged(Rtl::TObject* Sender) {
  if (fGuard) return;
  fGuard = true;
  TXFotoPixel triple = fColor.Values;
  if (auto* slider = dynamic_cast<TXColorSlider*>(Sender)) triple = slider->IsHSLChannel() ? slider->GetHSL() : slider->GetRGB();
  else if (auto* edit = dynamic_cast<Rtl::TEdit*>(Sender)) triple = EditTriple(edit);
  try {
    SetValues(triple);
  } catch (...) {
    fGuard = false;
    throw;
  }
  fGuard = false;
}

void TXColorPicker::ToggleHSL(Rtl::TObject*) {
  const uint8_t space = fShowHSL ? csRGB : csHSL;
  TXHeldColorValue converted;
  converted.Set(ConvertColorValue(fColor.Get(), space));
  fColor.Space = space;
  SetShowHSL(!fShowHSL);
  SetValues(converted.Values);
  InvalidateRect(Rtl::Rect(S(31), 0, S(42), S(75)));
  Update();
}

void TXColorPicker::EditClicked(Rtl::TObject* Sender) { static_cast<Rtl::TEdit*>(Sender)->SetFocus(); }

void TXColorPicker::SpectrumMouseMove(Rtl::TObject*, Rtl::TShiftState Shift, int32_t X, int32_t Y) {
  if (Shift.Contains(Rtl::ssLeft)) PickColor(X, Y);
}

void TXColorPicker::SpectrumMouseUp(Rtl::TObject*, Rtl::TMouseButton Button, Rtl::TShiftState, int32_t X, int32_t Y) {
  if (Button == Rtl::mbLeft) PickColor(X, Y);
}

void TXColorPicker::PickColor(int32_t X, int32_t Y) {
  Rtl::TBitmap* spectrum = fSpectrum->Picture()->Bitmap();
  if (spectrum->Width() < 1 || spectrum->Height() < 1) return;
  const QColor pixel = spectrum->Image().pixelColor(std::clamp(X, 0, spectrum->Width() - 1),
                                                    std::clamp(Y, 0, spectrum->Height() - 1));
  const TColor color = pixel.red() | (pixel.green() << 8) | (pixel.blue() << 16);
  TXHeldColorValue picked;
  picked.Set(fShowHSL ? ColorToColorValueIn(color, csHSL) : ColorToColorValue(color));
  SetValues(picked.Values);
}

void TXColorPicker::Paint() {
  inherited::Paint();
  if (!Visible()) return;
  Rtl::TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  canvas->Brush()->SetStyle(Rtl::bsClear);
  const char* letters = fShowHSL ? "HSL" : "RGB";
  const int32_t tops[3] = {S(5), S(29), S(53)};
  for (int i = 0; i < 3; ++i) canvas->TextOut(S(31) + S(3), tops[i], QString(QChar::fromLatin1(letters[i])));
}

void InitializeGraphicCtrls() {
  Rtl::RegisterClasses({TXColorBox::StaticClass(), TXColorSlider::StaticClass(), TXColorPicker::StaticClass()});
}

void FinalizeGraphicCtrls() {
  Rtl::UnRegisterClasses({TXColorBox::StaticClass(), TXColorSlider::StaticClass(), TXColorPicker::StaticClass()});
}

RTL_CLASS_IMPL(TXColorBox)

RTL_CLASS_IMPL(TXColorSlider,
  .Property("Channel", &TXColorSlider::Channel, &TXColorSlider::SetChannel).Default(ccRed)
  .Property("OnChange", &TXColorSlider::OnChange))

RTL_CLASS_IMPL(TXColorPicker,
  .Property("Color", &TXColorPicker::GetColor, &TXColorPicker::SetColor).Default(Rtl::clBlack)
  .Property("ShowHSL", &TXColorPicker::ShowHSL, &TXColorPicker::SetShowHSL).Default(false)
  .Property("OnChange", &TXColorPicker::OnChange))

}  // namespace XGraphicCtrls

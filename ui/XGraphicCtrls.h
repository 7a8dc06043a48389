// Colour controls: a swatch, a slider for one channel of a colour drawn over that channel's
// gradient, and a picker made of a swatch, three sliders, three number edits, an RGB/HSL
// toggle and a spectrum to pick from.
#pragma once

#include "XMedia.Colors.h"
#include "XMorel.VCL.Colors.h"

#include "Rtl.Controls.h"

#include <array>

namespace Rtl {
class TEdit;
class TImage;
class TSpeedButton;
}  // namespace Rtl

namespace XGraphicCtrls {

using XMedia::Colors::TXColorChannel;
using XMedia::Colors::TXColorValue;
using XMedia::Types::TXFotoPixel;

// A colour value held unpacked: as a member of an object, the packed record's numbers would
// sit at misaligned addresses.
struct TXHeldColorValue {
  uint8_t Space = XMedia::Colors::csRGB;
  uint8_t Alpha = 0;
  TXFotoPixel Values;
  TXColorValue Get() const;
  void Set(const TXColorValue& Value);
};

class TXColorBox : public XMorel::VCL::Colors::TXColorCell {
  RTL_CLASS(TXColorBox, XMorel::VCL::Colors::TXColorCell)
public:
  using XMorel::VCL::Colors::TXColorCell::TXColorCell;
};

// A horizontal slider for one RGB channel (0..255) or HSL channel (hue 0..360, saturation
// and lightness 0..1). A press on the marker drags it; a release anywhere sets the value
// under the pointer. Only the user's changes fire OnChange.
class TXColorSlider : public Rtl::TCustomControl {
  RTL_CLASS(TXColorSlider, Rtl::TCustomControl)
public:
  using Rtl::TCustomControl::TCustomControl;
  void Construct() override;

  TXColorChannel Channel() const { return fChannel; }
  // Channels other than the RGB and HSL ones make a red slider with black.
  void SetChannel(TXColorChannel Value);
  TXFotoPixel GetRGB() const;
  void SetRGB(const TXFotoPixel& Pixel);
  TXFotoPixel GetHSL() const;
  void SetHSL(const TXFotoPixel& Pixel);
  bool Dragging() const { return fDragging; }
  bool IsHSLChannel() const;

  Rtl::TNotifyEvent OnChange;

protected:
  void Paint() override;
  void MouseDown(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(Rtl::TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y) override;

private:
  int32_t TrackWidth() const;
  int32_t Steps() const;  // 256, 361 or 101 positions along the track
  int32_t MarkerOffset() const;
  void TakeValueAt(int32_t X);
  void StoreTriple(const TXFotoPixel& Pixel, bool InOwnSpace);
  void RepaintMarker();
  void PaintStrip(Rtl::TCanvas* Canvas);

  TXColorChannel fChannel = XMedia::Colors::ccRed;
  TXHeldColorValue fColor;
  bool fDragging = false;
};

class TXColorPicker : public Rtl::TCustomControl {
  RTL_CLASS(TXColorPicker, Rtl::TCustomControl)
public:
  using Rtl::TCustomControl::TCustomControl;
  void Construct() override;

  Rtl::TColor GetColor() const;
  void SetColor(Rtl::TColor Value);
  bool ShowHSL() const { return fShowHSL; }
  void SetShowHSL(bool Value);
  // Takes a triple in the shown space; nothing happens when it is the one held.
  void SetValues(const TXFotoPixel& Triple);
  // The handler of every edit and slider.
  void ValueChanged(Rtl::TObject* Sender);
  void ToggleHSL(Rtl::TObject* Sender);

  // The children, for those that lay out or drive the picker: R, G, B then H, S, L.
  Rtl::TEdit* Edits(int Index) const { return fEdits[size_t(Index)]; }
  TXColorSlider* Sliders(int Index) const { return fSliders[size_t(Index)]; }
  Rtl::TImage* Spectrum() const { return fSpectrum; }
  TXColorBox* Swatch() const { return fSwatch; }
  Rtl::TSpeedButton* Toggle() const { return fToggle; }

  Rtl::TNotifyEvent OnChange;

protected:
  void Paint() override;
  void Resize() override;

private:
  void EditClicked(Rtl::TObject* Sender);
  void SpectrumMouseMove(Rtl::TObject* Sender, Rtl::TShiftState Shift, int32_t X, int32_t Y);
  void SpectrumMouseUp(Rtl::TObject* Sender, Rtl::TMouseButton Button, Rtl::TShiftState Shift, int32_t X, int32_t Y);
  void PickColor(int32_t X, int32_t Y);
  void UpdateMode();
  void WriteEdits();
  void Arrange();
  TXFotoPixel EditTriple(Rtl::TEdit* Edit) const;

  TXHeldColorValue fColor;
  std::array<Rtl::TEdit*, 6> fEdits{};
  std::array<TXColorSlider*, 6> fSliders{};
  Rtl::TImage* fSpectrum = nullptr;
  TXColorBox* fSwatch = nullptr;
  Rtl::TSpeedButton* fToggle = nullptr;
  bool fShowHSL = false;
  bool fGuard = false;
};

void InitializeGraphicCtrls();
void FinalizeGraphicCtrls();

}  // namespace XGraphicCtrls

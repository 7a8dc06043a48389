// PNG images through libpng, kept in their colour type: grey, RGB, palette, grey with alpha
// and RGB with alpha. Colour rows hold blue, green, red triples (RGB types) or one byte per
// pixel (grey level or palette index); alpha is a separate plane of one byte per pixel.
#pragma once

#include "Rtl.Graphics.h"

#include <QByteArray>
#include <vector>

namespace Rtl {

RTL_EXCEPTION(EPNGError, EInvalidGraphic)

inline constexpr uint8_t COLOR_GRAYSCALE = 0;
inline constexpr uint8_t COLOR_RGB = 2;
inline constexpr uint8_t COLOR_PALETTE = 3;
inline constexpr uint8_t COLOR_GRAYSCALEALPHA = 4;
inline constexpr uint8_t COLOR_RGBALPHA = 6;

// None: every pixel opaque; bit: one colour (or palette entries) fully transparent;
// partial: an alpha plane or palette entries with partial opacity.
RTL_ENUM(TPNGTransparencyMode, ptmNone, ptmBit, ptmPartial)

struct TPNGHeader {
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t BitDepth = 8;
  uint8_t ColorType = COLOR_RGB;
};

class TPngImage : public TGraphic {
  RTL_CLASS(TPngImage, TGraphic)
public:
  void Assign(TPersistent* Source) override;  // another PNG image or a bitmap
  void AssignTo(TPersistent* Dest) override;  // into a bitmap (32-bit with alpha, else 24-bit)

  int32_t Width() const override { return fHeader.Width; }
  int32_t Height() const override { return fHeader.Height; }
  void Draw(TCanvas* Canvas, const TRect& R) override;
  void LoadFromStream(TStream* Stream) override;
  void SaveToStream(TStream* Stream) override;

  const TPNGHeader& Header() const { return fHeader; }
  // A new image of the colour type with all pixels zero (palette images get a grey palette).
  void CreateBlank(uint8_t ColorType, uint8_t BitDepth, int32_t W, int32_t H);
  // Keeps the pixels that stay inside.
  void Resize(int32_t W, int32_t H);
  uint8_t* Scanline(int32_t Row);
  const uint8_t* Scanline(int32_t Row) const;
  // The alpha plane's row, or nil when the colour type has no alpha.
  uint8_t* AlphaScanline(int32_t Row);
  // Grey becomes grey with alpha, RGB and palette become RGB with alpha; all opaque.
  void CreateAlpha();

  TPNGTransparencyMode TransparencyMode() const;
  // The fully transparent colour of a bit-transparent image (clNone when there is none).
  TColor TransparentColor() const;
  TColor Pixel(int32_t X, int32_t Y) const;
  uint8_t PixelAlpha(int32_t X, int32_t Y) const;

  // Palette of a palette image: colours ($00BBGGRR) and their opacities.
  const std::vector<TColor>& Palette() const { return fPalette; }
  const std::vector<uint8_t>& PaletteAlpha() const { return fPaletteAlpha; }
  // The transparent grey level or RGB colour of a grey or RGB image with a transparency chunk.
  bool HasTransparentKey() const { return fHasKey; }

  // The pixels as a 32-bit image with straight alpha.
  QImage ToImage() const;

private:
  int BytesPerPixel() const;
  void ResetPixels();

  TPNGHeader fHeader;
  std::vector<uint8_t> fPixels;
  std::vector<uint8_t> fAlpha;
  std::vector<TColor> fPalette;
  std::vector<uint8_t> fPaletteAlpha;
  bool fHasKey = false;
  TColor fKey = 0;  // grey level or colour, $00BBGGRR
};

}  // namespace Rtl

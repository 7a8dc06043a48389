// Text on a page: a plain line stretched to its box, the title of a month, and a block of
// rich text rendered at the item's width. Plain and month texts can be embossed into the
// picture beneath by a blurred relief.
#pragma once

#include "XCore.Locale.h"
#include "XDesign.h"

#include <QSize>
#include <vector>

namespace Rtl {
class TMetafile;
}

namespace XDesign::TextItems {

RTL_ENUM(TXDTextStyle, tsFlat, tsBlendLowered, tsBlendRaised)

// The weights -Radius ... Radius of a Gaussian of Sigma, summing to 1.
struct TXGaussKernel {
  float Sigma = 0;
  int Radius = 0;
  std::vector<double> Weights;  // 2 * Radius + 1
};
TXGaussKernel MakeGaussKernel(float Sigma);
// Gaussian blur of a 24- or 32-bit bitmap (any other format is made 24-bit first).
void BlurBitmap(TBitmap* Bitmap, float Sigma);
// The grey amount of a relief for a contrast: 255 - (50 + contrast, at most 255).
uint8_t ReliefAmount(uint8_t BlendContrast);

class TXDTextItem : public TXDShadowItem {
  RTL_CLASS(TXDTextItem, TXDShadowItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetColorProp(int Index, TColor Value) override;
  void SetByteProp(int Index, uint8_t Value) override;
  void SetTextProp(int Index, const QString& Value) override;
  void SetPageScale(int Flag, float Scale) override;
  void SetAutoSize(bool Value) override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  void Scale(float XFactor, float YFactor) override;

  float XTScale() const { return fTScale[0]; }
  void SetXTScale(float Value) { SetPageScale(100, Value); }
  float YTScale() const { return fTScale[1]; }
  void SetYTScale(float Value) { SetPageScale(101, Value); }
  Rtl::TFont* Font() const { return fFont; }
  void SetFont(Rtl::TFont* Value);
  TColor TextColor() const { return fTextColor; }
  void SetTextColor(TColor Value) { SetColorProp(100, Value); }
  Rtl::TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(Rtl::TAlignment Value);
  TXDTextStyle TextStyle() const { return fTextStyle; }
  void SetTextStyle(TXDTextStyle Value);
  uint8_t BlendContrast() const { return fBlendContrast; }
  void SetBlendContrast(uint8_t Value) { SetByteProp(100, Value); }
  const QString& Text() const { return fText; }
  void SetText(const QString& Value) { SetTextProp(100, Value); }

  // The size of the text as one line in the item's font.
  QSize MeasureText() const;
  void UpdateTextScale();
  void FitToText(double XFactor, double YFactor);

protected:
  // Text is set by measuring without notification (the month title).
  void StoreText(const QString& Value) { fText = Value; }

private:
  void PaintRelief(TBitmap* Bitmap, const TRect& R, Rtl::TMetafile* Metafile);

  float fTScale[2] = {1, 1};
  Rtl::TFont* fFont = nullptr;
  TColor fTextColor = Rtl::clBlack;
  Rtl::TAlignment fAlignment = Rtl::taLeftJustify;
  TXDTextStyle fTextStyle = tsFlat;
  uint8_t fBlendContrast = 0;
  QString fText;
};

// The month name, a blank and the year of the page's month.
class TXDMonthTextItem : public TXDTextItem {
  RTL_CLASS(TXDMonthTextItem, TXDTextItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetIntProp(int Index, int32_t Value) override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void UpdateData() override;

  int32_t Month() const { return fMonth; }
  void SetMonth(int32_t Value) { SetIntProp(150, Value); }
  int32_t Year() const { return fYear; }
  void SetYear(int32_t Value) { SetIntProp(151, Value); }
  int ShownMonth() const { return fShownMonth; }
  int ShownYear() const { return fShownYear; }
  // 0 and 0: no month, the text stays empty.
  void SetShown(int Month, int Year);
  const XCore::Locale::TXFormatSettings& FormatSettings() const { return fFormatSettings; }
  void SetFormatSettings(const XCore::Locale::TXFormatSettings& Value);

private:
  int32_t fMonth = 0, fYear = 0;
  int fShownMonth = 0, fShownYear = 0;
  XCore::Locale::TXFormatSettings fFormatSettings;
};

// Rich text rendered at the item's natural width; the height follows the text.
class TXDRichTextItem : public TXDBorderItem {
  RTL_CLASS(TXDRichTextItem, TXDBorderItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetTextProp(int Index, const QString& Value) override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;

  const QString& Text() const { return fText; }
  void SetText(const QString& Value) { SetTextProp(150, Value); }
  int32_t RenderedHeight() const { return fRenderedHeight; }
  Rtl::TMetafile* Metafile() const { return fMetafile; }

private:
  struct TRenderKey {
    QString Text;
    int32_t Width = -1, Height = -1;
    bool operator==(const TRenderKey&) const = default;
  };

  QString fText;
  Rtl::TMetafile* fMetafile = nullptr;
  int32_t fRenderedHeight = 0;
  TRenderKey fRenderedFor;
};

}  // namespace XDesign::TextItems

#include "XDesign.TextItems.h"

#include "Rtl.Metafiles.h"
#include "Rtl.RichTextRender.h"
#include "XDesignDef.h"
#include "XGraphics.h"
#include "XMedia.VCL.Graphics.h"
#include "XMorel.VCL.Buttons.h"

#include <algorithm>
#include <cmath>

namespace XDesign::TextItems {

using Rtl::TCanvas;
using Rtl::TMetafile;
namespace vg = XMedia::VCL::Graphics;

namespace {

// Work bitmaps larger than this are left out, as for pictures.
constexpr int32_t MaxWorkSide = 16384;
constexpr int64_t MaxWorkPixels = int64_t(48) << 20;

bool WorkSizeFits(int64_t W, int64_t H) {
  return W > 0 && H > 0 && W <= MaxWorkSide && H <= MaxWorkSide && W * H <= MaxWorkPixels;
}

TRect Moved(const TRect& R, int32_t DX, int32_t DY) { return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}; }

// One blurred line: every colour channel of every pixel from its neighbours, the line's
// ends repeated beyond it.
void BlurLine(uint8_t* const* Pixels, int Count, int Channels, const TXGaussKernel& Kernel,
              std::vector<uint8_t>& Line) {
  Line.resize(size_t(Count) * Channels);
  const int r = Kernel.Radius;
  for (int x = 0; x < Count; ++x)
    for (int c = 0; c < 3; ++c) {
      double sum = 0;
      for (int j = -r; j <= r; ++j) sum += Kernel.Weights[size_t(j + r)] * Pixels[std::clamp(x - j, 0, Count - 1)][c];
      Line[size_t(x) * Channels + c] = uint8_t(std::clamp(std::lround(sum), 0L, 255L));
    }
  for (int x = 0; x < Count; ++x) {
    std::copy_n(&Line[size_t(x) * Channels], 3, Pixels[x]);
    if (Channels == 4) Pixels[x][3] = 0;
  }
}

}  // namespace

TXGaussKernel MakeGaussKernel(float Sigma) {
  constexpr int MaxRadius = 100;
  std::vector<double> weights(2 * MaxRadius + 1);
  double sum = 0;
  for (int k = -MaxRadius; k <= MaxRadius; ++k) {
    const double q = k / double(Sigma);
    sum += weights[size_t(k + MaxRadius)] = std::exp(-q * q / 2);
  }
  for (double& w : weights) w /= sum;
  // The tails that together weigh less than half a grey step are dropped.
  int radius = MaxRadius;
  double tail = 0;
  while (tail < 1.0 / 510 && radius >= 2) tail += 2 * weights[size_t(MaxRadius + radius--)];
  TXGaussKernel kernel{Sigma, radius, {}};
  kernel.Weights.assign(weights.begin() + (MaxRadius - radius), weights.begin() + (MaxRadius + radius + 1));
  sum = 0;
  for (double w : kernel.Weights) sum += w;
  for (double& w : kernel.Weights) w /= sum;
  return kernel;
}

void BlurBitmap(TBitmap* Bitmap, float Sigma) {
  static thread_local TXGaussKernel kernel;
  if (kernel.Weights.empty() || kernel.Sigma != Sigma) kernel = MakeGaussKernel(Sigma);
  if (Bitmap->PixelFormat() != Rtl::pf24bit && Bitmap->PixelFormat() != Rtl::pf32bit)
    Bitmap->SetPixelFormat(Rtl::pf24bit);
  const int channels = Bitmap->PixelFormat() == Rtl::pf32bit ? 4 : 3;
  const int w = Bitmap->Width(), h = Bitmap->Height();
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> line;
  std::vector<uint8_t*> pixels(size_t(std::max(w, h)));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels[size_t(x)] = Bitmap->ScanLine(y) + size_t(x) * channels;
    BlurLine(pixels.data(), w, channels, kernel, line);
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) pixels[size_t(y)] = Bitmap->ScanLine(y) + size_t(x) * channels;
    BlurLine(pixels.data(), h, channels, kernel, line);
  }
}

uint8_t ReliefAmount(uint8_t BlendContrast) { return uint8_t(255 - XGraphics::AddByteClamped(50, BlendContrast)); }

// ---- TXDTextItem ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXDTextItem,
  .Property("AutoSize", &TXDTextItem::AutoSize, &TXDTextItem::SetAutoSize)
  .Property("XTScale", &TXDTextItem::XTScale, &TXDTextItem::SetXTScale)
  .Property("YTScale", &TXDTextItem::YTScale, &TXDTextItem::SetYTScale)
  .Property("Font", &TXDTextItem::Font, &TXDTextItem::SetFont)
  .Property("TextColor", &TXDTextItem::TextColor, &TXDTextItem::SetTextColor)
  .Property("Alignment", &TXDTextItem::Alignment, &TXDTextItem::SetAlignment)
  .Property("TextStyle", &TXDTextItem::TextStyle, &TXDTextItem::SetTextStyle)
  .Property("BlendContrast", &TXDTextItem::BlendContrast, &TXDTextItem::SetBlendContrast)
  .Property("Text", &TXDTextItem::Text, &TXDTextItem::SetText))

void TXDTextItem::CreateMembers() {
  inherited::CreateMembers();
  fFont = Rtl::New<Rtl::TFont>();
  if (XMorel::VCL::Buttons::DefaultFont) fFont->Assign(XMorel::VCL::Buttons::DefaultFont);
}

void TXDTextItem::Destroy() {
  Rtl::FreeAndNil(fFont);
  inherited::Destroy();
}

bool TXDTextItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDTextItem*>(Source)) {
    fTScale[0] = item->fTScale[0];
    fTScale[1] = item->fTScale[1];
    fFont->Assign(item->fFont);
    fTextColor = item->fTextColor;
    fAlignment = item->fAlignment;
    fTextStyle = item->fTextStyle;
    fBlendContrast = item->fBlendContrast;
    fText = item->fText;
  }
  return inherited::AssignFrom(Source);
}

void TXDTextItem::SetColorProp(int Index, TColor Value) {
  if (Index != 100) return inherited::SetColorProp(Index, Value);
  if (!Store(fTextColor, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDTextItem::SetByteProp(int Index, uint8_t Value) {
  if (Index != 100) return inherited::SetByteProp(Index, Value);
  if (!Store(fBlendContrast, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDTextItem::SetTextProp(int Index, const QString& Value) {
  if (Index != 100) return inherited::SetTextProp(Index, Value);
  fText = Value;
  SetDirty(true);
  InvalidateBounds();
}

void TXDTextItem::SetPageScale(int Flag, float Scale) {
  if (Flag != 100 && Flag != 101) return inherited::SetPageScale(Flag, Scale);
  if (!Store(fTScale[Flag - 100], Scale)) return;
  SetDirty(true);
  Changed();
}

void TXDTextItem::SetAutoSize(bool Value) {
  const bool switchedOn = Value && !AutoSize();
  inherited::SetAutoSize(Value);
  if (!switchedOn) return;
  InvalidateLayout();
  InvalidateBounds();
}

void TXDTextItem::SetFont(Rtl::TFont* Value) {
  fFont->Assign(Value);
  InvalidateLayout();
}

void TXDTextItem::SetAlignment(Rtl::TAlignment Value) {
  if (!Store(fAlignment, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDTextItem::SetTextStyle(TXDTextStyle Value) {
  if (!Store(fTextStyle, Value)) return;
  InvalidateLayout();
}

QSize TXDTextItem::MeasureText() const {
  Rtl::TOwned<TBitmap> scratch = Rtl::MakeOwned<TBitmap>();
  scratch->SetSize(10, 10);
  TCanvas* canvas = scratch->Canvas();
  canvas->Font()->Assign(fFont);
  canvas->Font()->SetSize(fFont->Size());
  TRect out = Rtl::Rect(0, 0, 10, 10);
  vg::DrawTextQuality(canvas, out, fText, 0, fAlignment, false, XMedia::Types::xepNone, Rtl::fqDefault, true, out);
  return {std::max(out.Width(), 0), std::max(out.Height(), 0)};
}

void TXDTextItem::UpdateTextScale() {
  const QSize size = MeasureText();
  if (size.width() == 0 || size.height() == 0) return;
  SetXTScale(float(double(GetWidth() - ShadowDX()) / size.width()));
  SetYTScale(float(double(GetHeight() - ShadowDY()) / size.height()));
}

void TXDTextItem::FitToText(double XFactor, double YFactor) {
  const QSize size = MeasureText();
  if (size.width() == 0 || size.height() == 0) return;
  TXDesignItem::SetIntProp(0, RoundEven(size.width() * XFactor));
  TXDesignItem::SetIntProp(1, RoundEven(size.height() * YFactor));
  UpdateTextScale();
}

void TXDTextItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  // Fitting the box sets Width and Height, which measures again; once is enough.
  static thread_local const TXDTextItem* fitting = nullptr;
  if (AutoSize() && fitting != this) {
    const TXDTextItem* outer = fitting;
    fitting = this;
    const double factor = DPI ? 7620.0 / DPI : 1;
    FitToText(factor, factor);
    fitting = outer;
  }
  inherited::CalcBounds(DPI, SourceDPI);
  SetSeeThrough(fTextStyle != tsFlat);
}

void TXDTextItem::Scale(float XFactor, float YFactor) {
  if (Scaled() && XFactor != 0 && YFactor != 0) fFont->SetHeight(RoundEven(fFont->Height() * double(YFactor)));
  inherited::Scale(XFactor, YFactor);
}

void TXDTextItem::PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t, TColor) {
  const QSize size = MeasureText();
  if (size.isEmpty() || !WorkSizeFits(CurrentWidth(), CurrentHeight())) return;
  Rtl::TOwned<TMetafile> metafile = Rtl::MakeOwned<TMetafile>();
  metafile->SetWidth(size.width());
  metafile->SetHeight(size.height());
  {
    Rtl::TOwned<Rtl::TMetafileCanvas> canvas = Rtl::MakeOwned<Rtl::TMetafileCanvas>(metafile.get());
    canvas->Font()->Assign(fFont);
    canvas->Font()->SetColor(fTextStyle == tsFlat ? Rtl::clBlack : Rtl::clRed);
    canvas->Brush()->SetStyle(Rtl::bsClear);
    TRect out;
    vg::DrawTextQuality(canvas.get(), Rtl::Rect(0, 0, size.width(), size.height()), fText, 0, fAlignment, false,
                        XMedia::Types::xepNone, Rtl::fqDefault, false, out);
  }
  if (fTextStyle != tsFlat) return PaintRelief(Bitmap, R, metafile.get());
  const int32_t dx = std::max(PixelDX(), 0), dy = std::max(PixelDY(), 0);
  const int32_t w = CurrentWidth(), h = CurrentHeight();
  if (dx > 0 || dy > 0)
    XGraphics::DrawMetafileKeyed(Bitmap, Moved({dx, dy, w, h}, R.Left, R.Top), ClampKeyColor(ShadowColor()),
                                 metafile.get());
  XGraphics::DrawMetafileKeyed(Bitmap, Moved({0, 0, w - dx, h - dy}, R.Left, R.Top), ClampKeyColor(fTextColor),
                               metafile.get());
}

// The text red on black, blurred and turned into a grey relief that lifts and darkens the
// picture beneath; the text colour plays no part.
void TXDTextItem::PaintRelief(TBitmap* Bitmap, const TRect& R, TMetafile* Metafile) {
  const int32_t w = CurrentWidth() - 1, h = CurrentHeight() - 1;
  if (w <= 0 || h <= 0) return;
  Rtl::TOwned<TBitmap> work = Rtl::MakeOwned<TBitmap>();
  work->SetPixelFormat(Rtl::pf24bit);
  work->SetSize(w, h);
  FillBitmapRect(work.get(), Rtl::clBlack, Rtl::Rect(0, 0, w, h));
  work->Canvas()->StretchDraw(Rtl::Rect(0, 0, w, h), Metafile);
  BlurBitmap(work.get(), 1.2f);
  XGraphics::DarkenToGray(work.get(), ReliefAmount(fBlendContrast));
  work->SetPixelFormat(Rtl::pf32bit);
  const int32_t near = fTextStyle == tsBlendLowered ? 0 : 1;
  XGraphics::SubtractBitmap(Bitmap, work.get(), R.Left + near, R.Top + near);
  XGraphics::AddBitmap(Bitmap, work.get(), R.Left + 1 - near, R.Top + 1 - near);
}

// ---- TXDMonthTextItem ----------------------------------------------------------------

RTL_CLASS_IMPL(TXDMonthTextItem,
  .Property("Month", &TXDMonthTextItem::Month, &TXDMonthTextItem::SetMonth)
  .Property("Year", &TXDMonthTextItem::Year, &TXDMonthTextItem::SetYear))

bool TXDMonthTextItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDMonthTextItem*>(Source)) {
    fMonth = item->fMonth;
    fYear = item->fYear;
  }
  return inherited::AssignFrom(Source);
}

void TXDMonthTextItem::SetIntProp(int Index, int32_t Value) {
  if (Index != 150 && Index != 151) return inherited::SetIntProp(Index, Value);
  if (!Store(Index == 150 ? fMonth : fYear, Value)) return;
  InvalidateLayout();
}

void TXDMonthTextItem::SetShown(int Month, int Year) {
  fShownMonth = Month;
  fShownYear = Year;
  SetDirty(true);
}

void TXDMonthTextItem::SetFormatSettings(const XCore::Locale::TXFormatSettings& Value) {
  if (!Store(fFormatSettings, Value)) return;
  SetDirty(true);
}

void TXDMonthTextItem::UpdateData() {
  if (!Page()) return;
  for (const char* name : {"Date", "Format"})
    ApplyDefault(Page()->DefaultList()->FindByName(QString::fromLatin1(name)));
  TXDesignItem::UpdateData();
}

void TXDMonthTextItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  if (fShownMonth >= 1 && fShownMonth <= 12)
    StoreText(fFormatSettings.LongMonthNames[size_t(fShownMonth - 1)] + u' ' + QString::number(fShownYear));
  else
    StoreText({});
  inherited::CalcBounds(DPI, SourceDPI);
}

// ---- TXDRichTextItem -----------------------------------------------------------------

RTL_CLASS_IMPL(TXDRichTextItem,
  .Property("Text", &TXDRichTextItem::Text, &TXDRichTextItem::SetText))

void TXDRichTextItem::CreateMembers() {
  inherited::CreateMembers();
  fMetafile = Rtl::New<TMetafile>();
}

void TXDRichTextItem::Destroy() {
  Rtl::FreeAndNil(fMetafile);
  inherited::Destroy();
}

bool TXDRichTextItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDRichTextItem*>(Source)) {
    fText = item->fText;
    fMetafile->Clear();
    fRenderedHeight = 0;
    fRenderedFor = {};
  }
  return inherited::AssignFrom(Source);
}

void TXDRichTextItem::SetTextProp(int Index, const QString& Value) {
  if (Index != 150) return inherited::SetTextProp(Index, Value);
  fText = Value;
  SetDirty(true);
  InvalidateBounds();
}

// The text is laid out at the natural width; a layout whose text and size did not change
// keeps the recorded metafile.
void TXDRichTextItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  inherited::CalcBounds(DPI, SourceDPI);
  const TRenderKey key{fText, NaturalWidth(), NaturalHeight()};
  if (key == fRenderedFor) return;
  fRenderedFor = key;
  fMetafile->Clear();
  fRenderedHeight = 0;
  if (NaturalWidth() <= 0 || NaturalHeight() <= 0 || fText.isEmpty()) return;
  fRenderedHeight =
      Rtl::RenderRichTextToMetafile(fText.toUtf8(), fMetafile, NaturalWidth(), NaturalHeight(), 2, 6, 0, 6);
}

void TXDRichTextItem::PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  const int32_t b = BorderPixels(), dy = std::max(PixelDY(), 0);
  const TRect area{R.Left, R.Top, R.Left + CurrentWidth(), R.Top + 2 * b + fRenderedHeight + dy};
  if (Flags & dfCrossedBox) XGraphics::DrawCrossedBox(Bitmap->Canvas(), area);
  else PaintFill(Bitmap, area, Flags, Key);
  PaintFrame(Bitmap, area, Flags, Key);
}

void TXDRichTextItem::PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t, TColor) {
  if (fRenderedHeight <= 0 || fMetafile->Width() <= 0) return;
  const int32_t b = BorderPixels();
  Bitmap->Canvas()->StretchDraw(Moved({b, b, b + fMetafile->Width(), b + fMetafile->Height()}, R.Left, R.Top),
                                fMetafile);
}

}  // namespace XDesign::TextItems

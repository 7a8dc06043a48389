#include "XDesign.MonthItems.h"

#include "Rtl.Forms.h"
#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "XControls.h"
#include "XDesignDef.h"
#include "XGraphics.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.VCL.Graphics.h"
#include "XMorel.VCL.RichEdit.h"
#include "XVActiveCalendarE.h"
#include "XVData.Classes.h"

#include <algorithm>
#include <functional>
#include <cmath>

namespace XDesign::MonthItems {

using Rtl::TCanvas;
using XDesignDef::TXDMonthLive;
using XDesignDef::TXVCalendarLive;
using XVActiveCalendarE::TXVActiveDay;
using XVActiveCalendarE::TXVActiveMonth;
namespace vg = XMedia::VCL::Graphics;

namespace {

// A measure in pixels: 1 instead of 0 for a positive value.
int32_t AtLeastOnePixel(uint16_t DPI, int32_t Value) {
  const int32_t pixels = XCore::Types::HiMetricToPixels(DPI, Value);
  return pixels == 0 && Value > 0 ? 1 : pixels;
}

TRect Moved(const TRect& R, int32_t DX, int32_t DY) { return {R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY}; }

// The white pixels under a note's text.
constexpr int32_t NoteBottomMargin = 5;

void FillIfSet(TBitmap* Bitmap, TColor Color, const TRect& R) {
  if (Color != Rtl::clNone) FillBitmapRect(Bitmap, ClampKeyColor(Color), R);
}

// A one-pixel outline of R.
void Frame(TBitmap* Bitmap, const TRect& R, TColor Color) {
  if (Color == Rtl::clNone || R.Right <= R.Left || R.Bottom <= R.Top) return;
  const TColor c = ClampKeyColor(Color);
  FillBitmapRect(Bitmap, c, {R.Left, R.Top, R.Right, R.Top + 1});
  FillBitmapRect(Bitmap, c, {R.Left, R.Bottom - 1, R.Right, R.Bottom});
  FillBitmapRect(Bitmap, c, {R.Left, R.Top, R.Left + 1, R.Bottom});
  FillBitmapRect(Bitmap, c, {R.Right - 1, R.Top, R.Right, R.Bottom});
}

Rtl::TDateTime DateOf(int Year, int Month, int Day) {
  Rtl::TDateTime date;
  return Rtl::TryEncodeDate(Year, Month, Day, date) ? date : Rtl::TDateTime(0);
}

// The whole of Source (its first Height rows when given) blended onto Bitmap at (X, Y);
// nothing for no source.
void BlendWhole(TBitmap* Bitmap, TBitmap* Source, int32_t X, int32_t Y, uint8_t Alpha, int32_t Height = -1) {
  if (!Source) return;
  XGraphics::DrawBitmapRect(Bitmap, Source, X, Y, Alpha, {0, 0, Source->Width(), Height < 0 ? Source->Height() : Height});
}

bool SameDay(Rtl::TDateTime A, Rtl::TDateTime B) { return std::floor(double(A)) == std::floor(double(B)); }

// The date in a pattern of QLocale's notation with the names of the format settings.
QString FormatDate(const QString& Pattern, int Year, int Month, int Day, const TXFormatSettings& Format) {
  const int weekDay = QDate(Year, Month, Day).dayOfWeek() - 1;  // the names run Monday first
  QString out;
  for (qsizetype i = 0; i < Pattern.size();) {
    const QChar c = Pattern[i];
    if (c == u'\'') {
      const qsizetype end = Pattern.indexOf(u'\'', i + 1);
      out += Pattern.mid(i + 1, (end < 0 ? Pattern.size() : end) - i - 1);
      i = end < 0 ? Pattern.size() : end + 1;
      continue;
    }
    qsizetype run = 1;
    while (i + run < Pattern.size() && Pattern[i + run] == c) ++run;
    if (c == u'd') {
      out += run >= 4 ? Format.LongDayNames[weekDay]
           : run == 3 ? Format.ShortDayNames[weekDay]
                      : QString::number(Day).rightJustified(int(run), u'0');
    } else if (c == u'M') {
      out += run >= 4 ? Format.LongMonthNames[Month - 1]
           : run == 3 ? Format.ShortMonthNames[Month - 1]
                      : QString::number(Month).rightJustified(int(run), u'0');
    } else if (c == u'y') {
      out += run <= 2 ? QString::number(Year % 100).rightJustified(2, u'0') : QString::number(Year);
    } else {
      out += QString(run, c);
    }
    i += run;
  }
  return out;
}

}  // namespace

TXDDayColors DayColors(const TXCalendarColors& Colors, const TXDDayKind& Day) {
  const bool own = Day.OwnHolidayColor != Rtl::clNone && Day.OwnHolidayBgColor != Rtl::clNone;
  TXDDayColors result;
  if (Day.Holiday) result.Cell = own ? Day.OwnHolidayBgColor : Colors.HolidayBgColor();
  else if (Day.WeekDay == 6) result.Cell = Colors.SaturdayBgColor();
  else if (Day.WeekDay == 7) result.Cell = Colors.SundayBgColor();
  if (Day.Today && Colors.TodayColor() != Rtl::clNone) result.Text = Colors.TodayColor();
  else if (Day.Holiday) result.Text = own ? Day.OwnHolidayColor : Colors.HolidayColor();
  else if (Day.WeekDay == 6) result.Text = Colors.SaturdayColor();
  else if (Day.WeekDay == 7) result.Text = Colors.SundayColor();
  else result.Text = Colors.DayColor();
  result.Cell = ClampKeyColor(result.Cell);
  result.Text = ClampKeyColor(result.Text);
  return result;
}

// ---- TXDWeekMonthItem ----------------------------------------------------------------

RTL_CLASS_IMPL(TXDWeekMonthItem,
  .Property("CalendarColors", &TXDWeekMonthItem::CalendarColors, nullptr)
  .Property("Font", &TXDWeekMonthItem::Font, &TXDWeekMonthItem::SetFont)
  .Property("DayShadow", &TXDWeekMonthItem::DayShadow, &TXDWeekMonthItem::SetDayShadow)
  .Property("MonthGrid", &TXDWeekMonthItem::MonthGrid, &TXDWeekMonthItem::SetMonthGrid)
  .Property("SkipToday", &TXDWeekMonthItem::SkipToday, &TXDWeekMonthItem::SetSkipToday)
  .Property("MonthLength", &TXDWeekMonthItem::MonthLength, &TXDWeekMonthItem::SetMonthLength)
  .Property("DayLength", &TXDWeekMonthItem::DayLength, &TXDWeekMonthItem::SetDayLength))

void TXDWeekMonthItem::CreateMembers() {
  inherited::CreateMembers();
  fCalendarColors = Rtl::New<TXCalendarColors>();
  fFont = Rtl::New<Rtl::TFont>();
}

void TXDWeekMonthItem::Destroy() {
  Rtl::FreeAndNil(fCalendarColors);
  Rtl::FreeAndNil(fFont);
  inherited::Destroy();
}

bool TXDWeekMonthItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDWeekMonthItem*>(Source)) {
    fCalendarColors->Assign(item->fCalendarColors);
    fFont->Assign(item->fFont);
    fDayShadow = item->fDayShadow;
    fMonthGrid = item->fMonthGrid;
    fSkipToday = item->fSkipToday;
    fMonthLength = item->fMonthLength;
    fDayLength = item->fDayLength;
  }
  return inherited::AssignFrom(Source);
}

void TXDWeekMonthItem::SetIntProp(int Index, int32_t Value) {
  if (Index != 150 && Index != 151) return inherited::SetIntProp(Index, Value);
  if (!Store(Index == 150 ? fDayShadow : fMonthGrid, Value)) return;
  if (Index == 151) return InvalidateLayout();
  SetDirty(true);
  Changed();
}

void TXDWeekMonthItem::SetBoolProp(int Index, bool Value) {
  if (Index != 150) return inherited::SetBoolProp(Index, Value);
  if (!Store(fSkipToday, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDWeekMonthItem::SetFont(Rtl::TFont* Value) {
  fFont->Assign(Value);
  SetDirty(true);
  InvalidateBounds();
}

void TXDWeekMonthItem::SetMonthLength(TXDMonthLength Value) {
  if (!Store(fMonthLength, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDWeekMonthItem::SetDayLength(TXDDayLength Value) {
  if (!Store(fDayLength, Value)) return;
  SetDirty(true);
  InvalidateBounds();
}

void TXDWeekMonthItem::SetFormatSettings(const TXFormatSettings& Value) {
  if (!Store(fFormatSettings, Value)) return;
  SetDirty(true);
}

void TXDWeekMonthItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  inherited::CalcBounds(DPI, SourceDPI);
  ResolveAnchors();
  fShadowPixels = AtLeastOnePixel(DPI, fDayShadow);
  fGridPixels = AtLeastOnePixel(DPI, fMonthGrid);
}

bool TXDWeekMonthItem::PaintsInPlace() const {
  return (Page() && Page()->PaintOverBackground()) || BgColor() == Rtl::clNone;
}

void TXDWeekMonthItem::UpdateTextQuality() { SetTextQuality(PaintsInPlace() ? 0 : 3); }

QString TXDWeekMonthItem::DayName(int W) const {
  const int index = (W + 6) % 7;  // weekday 1 is Monday, the names' first entry
  switch (fDayLength) {
    case dtLong: return fFormatSettings.LongDayNames[index];
    case dtShort: return fFormatSettings.ShortDayNames[index];
    default: return fFormatSettings.UltraShortDayNames[index];
  }
}

QString TXDWeekMonthItem::MonthName(int Month) const {
  if (Month < 1 || Month > 12) return {};
  const auto& names = fMonthLength == mtLong ? fFormatSettings.LongMonthNames : fFormatSettings.ShortMonthNames;
  return names[size_t(Month - 1)];
}

int TXDWeekMonthItem::WeekDayOfColumn(int I) const {
  const int first = fFormatSettings.FirstDay >= 1 && fFormatSettings.FirstDay <= 7 ? fFormatSettings.FirstDay : 1;
  return (first - 1 + I - 1) % 7 + 1;
}

void TXDWeekMonthItem::PrepareFont(TCanvas* Canvas, int32_t CellHeight) const {
  Canvas->Font()->Assign(fFont);
  Canvas->Font()->SetHeight(std::max(CellHeight, 1));
  Canvas->Brush()->SetStyle(Rtl::bsClear);
}

// Write(DX) draws the text moved by DX in both directions in the canvas font's colour.
void TXDWeekMonthItem::Shadowed(TCanvas* Canvas, TColor Color, const std::function<void(int32_t)>& Write) const {
  if (fShadowPixels > 0 && fCalendarColors->DayShadowColor() != Rtl::clNone) {
    Canvas->Font()->SetColor(ClampKeyColor(fCalendarColors->DayShadowColor()));
    Write(fShadowPixels);
  }
  if (Color == Rtl::clNone) return;
  Canvas->Font()->SetColor(ClampKeyColor(Color));
  Write(0);
}

void TXDWeekMonthItem::ShadowText(TCanvas* Canvas, int32_t X, int32_t Y, const QString& Text, TColor Color) const {
  const auto quality = Rtl::TFontQuality(TextQuality());
  Shadowed(Canvas, Color, [&](int32_t D) { vg::TextOutQuality(Canvas, X + D, Y + D, Text, quality); });
}

void TXDWeekMonthItem::ShadowTextIn(TCanvas* Canvas, const TRect& Box, const QString& Text, TColor Color) const {
  const auto quality = Rtl::TFontQuality(TextQuality());
  Shadowed(Canvas, Color, [&](int32_t D) {
    TRect out;
    vg::DrawTextQuality(Canvas, Moved(Box, D, D), Text, 0, Rtl::taLeftJustify, false, XMedia::Types::xepNone, quality,
                        false, out);
  });
}

void TXDWeekMonthItem::ShadowFrame(TBitmap* Bitmap, const TRect& R, TColor Color) const {
  if (fShadowPixels > 0) Frame(Bitmap, Moved(R, fShadowPixels, fShadowPixels), fCalendarColors->DayShadowColor());
  Frame(Bitmap, R, Color);
}

// The set stays without its today colour until colours are applied again.
void TXDWeekMonthItem::ApplySkipToday() {
  if (fSkipToday) fCalendarColors->SetColor(XMedia::Colors::Containers::ccTodayColor, Rtl::clNone);
}

// ---- TXDMonthItem --------------------------------------------------------------------

RTL_CLASS_IMPL(TXDMonthItem,
  .Property("MonthType", &TXDMonthItem::MonthType, &TXDMonthItem::SetMonthType)
  .Property("Month", &TXDMonthItem::Month, &TXDMonthItem::SetMonth)
  .Property("Year", &TXDMonthItem::Year, &TXDMonthItem::SetYear)
  .Property("DatePos", &TXDMonthItem::DatePos, &TXDMonthItem::SetDatePos)
  .Property("DaySpace", &TXDMonthItem::DaySpace, &TXDMonthItem::SetDaySpace))

void TXDMonthItem::CreateMembers() {
  inherited::CreateMembers();
  fMonthLive = Rtl::New<TXDMonthLive>();
}

void TXDMonthItem::Destroy() {
  Rtl::FreeAndNil(fMonthLive);
  inherited::Destroy();
}

bool TXDMonthItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDMonthItem*>(Source)) {
    fMonthType = item->fMonthType;
    fMonth = item->fMonth;
    fYear = item->fYear;
    fDatePos = item->fDatePos;
    fDaySpace = item->fDaySpace;
  }
  return inherited::AssignFrom(Source);
}

void TXDMonthItem::SetIntProp(int Index, int32_t Value) {
  if (Index < 200 || Index > 203) return inherited::SetIntProp(Index, Value);
  int32_t* fields[] = {&fMonth, &fYear, &fDatePos, &fDaySpace};
  if (!Store(*fields[Index - 200], Value)) return;
  if (Index != 202) return InvalidateLayout();
  SetDirty(true);
  Changed();
}

void TXDMonthItem::SetMonthType(TXDMonthType Value) {
  if (!Store(fMonthType, Value)) return;
  SetDirty(true);
  InvalidateBounds();
}

void TXDMonthItem::SetShown(int Month, int Year) {
  fShownMonth = Month;
  fShownYear = Year;
  SetDirty(true);
}

int TXDMonthItem::DaysShown() const { return fShownMonth ? Rtl::DaysInMonth(fShownYear, fShownMonth) : 0; }

int TXDMonthItem::FirstColumn() const {
  if (!fShownMonth) return 0;
  const int weekDay = Rtl::DayOfTheWeek(DateOf(fShownYear, fShownMonth, 1));
  const int first = WeekDayOfColumn(1);
  return (weekDay - first + 7) % 7;
}

int TXDMonthItem::WeekRows() const { return (FirstColumn() + DaysShown() + 6) / 7; }

TXDMonthItem::TFamily TXDMonthItem::Family() const {
  switch (fMonthType) {
    case mtHorzLine:
    case mtClearHorzLine: return fmStrip;
    case mtVertLine:
    case mtClearVertLine: return fmList;
    default: return fmGrid;
  }
}

void TXDMonthItem::ApplyTypeColors() {
  const bool clear = fMonthType == mtClearBox || fMonthType == mtClearHorzLine || fMonthType == mtClearVertLine;
  SetColorProp(100, clear ? Rtl::clNone : CalendarColors()->BgColor());
  if (HasBlendedFrame()) SetColorProp(101, CalendarColors()->BgColor());
}

// The sizing loops start from no more than the page's height, so a page text asking for a
// huge item cannot keep them stepping down one pixel at a time.
int32_t TXDMonthItem::FontLimit() const {
  if (Page()) return std::max(XCore::Types::HiMetricToPixels(MeasureDPI(), Page()->Height()), 1);
  return std::max(NaturalHeight(), 1);
}

int32_t TXDMonthItem::WidestDayName(TCanvas* Canvas) const {
  int32_t widest = 0;
  for (int w = 1; w <= 7; ++w) widest = std::max(widest, Canvas->TextWidth(DayName(w)));
  return widest;
}

void TXDMonthItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  ApplyTypeColors();
  inherited::CalcBounds(DPI, SourceDPI);
  fFontCell = DPI ? Px(25) : RoundEven(16.0 * Rtl::ScreenPixelsPerInch / 72);
  fDaySpacePx = DPI ? Px(fDaySpace * 10) : fDaySpace;
  Rtl::TOwned<TBitmap> scratch = Rtl::MakeOwned<TBitmap>();
  scratch->SetSize(10, 10);
  switch (Family()) {
    case fmGrid: MeasureGrid(scratch->Canvas()); break;
    case fmStrip: MeasureStrip(scratch->Canvas()); break;
    case fmList: MeasureList(scratch->Canvas()); break;
  }
  ResetSize();
}

void TXDMonthItem::MeasureGrid(TCanvas* Canvas) {
  fCellW = NaturalWidth() / 7;
  fCellH = NaturalHeight() / 8;
  fFontCell = std::max(std::min(RoundEven(fCellH * 0.8), FontLimit()), 1);
  PrepareFont(Canvas, fFontCell);
  while (Canvas->TextWidth(QStringLiteral("888!")) > fCellW && fFontCell > 5) Canvas->Font()->SetHeight(--fFontCell);
  fTextH = Canvas->TextHeight(QStringLiteral("WqŠ"));
  fDigitW = Canvas->TextWidth(QStringLiteral("8"));
  fImageSize = RoundEven(fTextH * 0.45);
  if (fImageSize < 16) fImageSize = std::min(RoundEven(fCellH * 0.5), 2 * fDigitW);
}

void TXDMonthItem::MeasureStrip(TCanvas* Canvas) {
  const int32_t slot = NaturalWidth() / 31;
  fFontCell = std::min(int32_t(NaturalHeight() / 2.7), FontLimit());
  int32_t w = 0;
  PrepareFont(Canvas, fFontCell);
  do {
    Canvas->Font()->SetHeight(std::max(--fFontCell, 1));
    w = 3 * Canvas->TextWidth(QStringLiteral("8"));
    for (int d = 1; d <= 7; ++d) w = std::max(w, Canvas->TextWidth(DayName(d) + u'8'));
  } while (fFontCell > 1 && slot < w);
  fTextH = Canvas->TextHeight(QStringLiteral("WqŠ"));
  fDigitW = Canvas->TextWidth(QStringLiteral("8"));
  fImageSize = fTextH;
  fCellW = w;
  fCellH = int32_t(2.5 * fTextH) + fTextH * fPictureRows;
  SetNaturalSize(NaturalWidth(), fCellH);
}

void TXDMonthItem::MeasureList(TCanvas* Canvas) {
  fFontCell = std::min(NaturalHeight() / 31, FontLimit());
  PrepareFont(Canvas, fFontCell);
  do {
    Canvas->Font()->SetHeight(std::max(--fFontCell, 1));
    if (fFontCell / 4 < fDaySpacePx) fDaySpacePx = RoundEven(fFontCell / 4.0);
    fNameH = 0;
    for (int d = 1; d <= 7; ++d) fNameH = std::max(fNameH, Canvas->TextHeight(DayName(d)));
  } while (fFontCell > 1 && int64_t(fDaySpacePx) * 62 + int64_t(fNameH) * 31 >= NaturalHeight());
  const int32_t widest = WidestDayName(Canvas);
  fTextH = Canvas->TextHeight(QStringLiteral("WqŠ"));
  fDigitW = Canvas->TextWidth(QStringLiteral("8"));
  const int32_t q = 5 * fDigitW + widest + (Font()->Style().Contains(Rtl::fsItalic) ? fDigitW / 2 : 0);
  fImageSize = RoundEven(0.75 * fTextH);
  fCellW = fImageSize * fPictureRows + q;
  fCellH = 2 * fDaySpacePx + fNameH;
  SetNaturalSize(fCellW, NaturalHeight());
}

TXDDayKind TXDMonthItem::KindOf(int Day) const {
  TXDDayKind kind;
  const Rtl::TDateTime date = DateOf(fShownYear, fShownMonth, Day);
  kind.WeekDay = Rtl::DayOfTheWeek(date);
  kind.Today = SameDay(date, Rtl::Date());
  XDesignDef::TXDDayLiveObject* live = fMonthLive->Days(Day);
  kind.Holiday = live->IsHoliday;
  kind.OwnHolidayColor = live->HolidayColor;
  kind.OwnHolidayBgColor = live->HolidayBgColor;
  return kind;
}

TRect TXDMonthItem::GridCell(int Day) const {
  const int index = FirstColumn() + Day - 1, column = index % 7, row = index / 7;
  const int32_t b = BorderPixels();
  const int32_t left = b + column * fCellW, top = b + (2 + row) * fCellH;
  return {left, top, column == 6 ? b + NaturalWidth() : left + fCellW, top + fCellH};
}

int32_t TXDMonthItem::StripOrigin() const {
  const int days = std::max(DaysShown(), 1);
  return (CurrentWidth() - std::max(PixelDX(), 0) - days * (NaturalWidth() / days)) / 2;
}

void TXDMonthItem::PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  UpdateTextQuality();
  ApplyTypeColors();
  const TRect whole{R.Left, R.Top, R.Left + CurrentWidth(), R.Top + CurrentHeight()};
  PaintFill(Bitmap, whole, Flags, Key);
  if (BorderStyle() == bsFlat) PaintFrame(Bitmap, whole, Flags, Key);
  const int days = DaysShown();
  const int32_t b = BorderPixels(), dx = std::max(PixelDX(), 0), dy = std::max(PixelDY(), 0);
  if (Family() == fmGrid) {
    PaintGridBackground(Bitmap, R);
  } else if (days > 0) {
    const int32_t cw = NaturalWidth() / days, x0 = StripOrigin(), r = ListRow();
    for (int d = 1; d <= days; ++d) {
      const TColor cell = DayColors(*CalendarColors(), KindOf(d)).Cell;
      const TRect area = Family() == fmStrip ? TRect{(d - 1) * cw + x0, b, d * cw + x0, CurrentHeight() - dy}
                                             : TRect{0, b + (d - 1) * r, CurrentWidth() - dx, b + d * r};
      FillIfSet(Bitmap, cell, Moved(area, R.Left, R.Top));
    }
  }
  if (BorderStyle() != bsFlat) PaintFrame(Bitmap, whole, Flags, Key);
}

void TXDMonthItem::PaintGridBackground(TBitmap* Bitmap, const TRect& R) {
  const int32_t b = BorderPixels(), cw = fCellW, ch = fCellH, nw = NaturalWidth(), nh = NaturalHeight();
  TXCalendarColors* colors = CalendarColors();
  auto fill = [&](TColor Color, int32_t L, int32_t T, int32_t Rt, int32_t B) {
    FillIfSet(Bitmap, Color, Moved({L, T, Rt, B}, R.Left, R.Top));
  };
  fill(colors->SaturdayBgColor(), b, b, b + nw, b + 2 * ch + 1);
  for (int i = 1; i <= 7; ++i) {
    const int w = WeekDayOfColumn(i);
    if (w < 6) continue;
    fill(w == 6 ? colors->SaturdayBgColor() : colors->SundayBgColor(), b + (i - 1) * cw, b,
         i == 7 ? b + nw : b + i * cw + 1, b + nh);
  }
  fill(colors->SundayBgColor(), b, b, b + nw, b + ch + 1);
  for (int d = 1; d <= DaysShown(); ++d) {
    const TXDDayKind kind = KindOf(d);
    if (!kind.Holiday) continue;
    const TRect cell = GridCell(d);
    fill(DayColors(*colors, kind).Cell, cell.Left, cell.Top, cell.Right, cell.Bottom);
  }
  const int32_t g = GridPixels();
  if (g <= 0) return;
  const int32_t half = g / 2, rest = g - half;
  for (int j = 1; j <= 6; ++j) fill(colors->GridColor(), b + j * cw - half, b + ch, b + j * cw + rest + 1, b + nh);
  for (int j = 1; j <= 7; ++j) fill(colors->GridColor(), b, b + j * ch - half, b + nw, b + j * ch + rest + 1);
}

void TXDMonthItem::PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t, TColor) {
  ApplySkipToday();
  UpdateTextQuality();
  if (!DaysShown()) return;
  switch (Family()) {
    case fmGrid: return PaintGridContent(Bitmap, R);
    case fmStrip: return PaintStripContent(Bitmap, R);
    case fmList: return PaintListContent(Bitmap, R);
  }
}

// The square of picture Index (0 or 1) of a day, in item coordinates: stacked in the grid's
// cell, side by side after the names and numbers of the list.
TRect TXDMonthItem::PictureSquare(int Day, int Index, int32_t Widest) const {
  int32_t left = 0, top = 0;
  if (Family() == fmGrid) {
    const TRect cell = GridCell(Day);
    left = cell.Left;
    top = cell.Top + Index * fImageSize;
  } else {
    const int32_t b = BorderPixels();
    left = Index == 0 ? b + Widest + RoundEven(4.5 * fDigitW) : b + Widest + 5 * fDigitW + fImageSize;
    top = b + (Day - 1) * ListRow() + (ListRow() - fImageSize) / 2;
  }
  return {left, top, left + fImageSize, top + fImageSize};
}

void TXDMonthItem::PaintDayPictures(TBitmap* Bitmap, const TRect& R, int Day, int32_t Widest) {
  XDesignDef::TXDDayLiveObject* day = fMonthLive->Days(Day);
  if (!fLivePictures) return;
  const int count = std::min(day->Areas()->Count(), 2);
  for (int i = 0; i < count; ++i)
    vg::StretchImageObject(Bitmap->Canvas(), Moved(PictureSquare(Day, i, Widest), R.Left, R.Top),
                           day->Areas()->GetItem(i)->Image(), Page() ? Page()->GetResampleKernel() : nullptr);
}

void TXDMonthItem::PaintGridContent(TBitmap* Bitmap, const TRect& R) {
  TCanvas* canvas = Bitmap->Canvas();
  TXCalendarColors* colors = CalendarColors();
  const int32_t b = BorderPixels(), cw = fCellW, ch = fCellH, g = GridPixels();
  int32_t font = fFontCell;
  PrepareFont(canvas, font);
  const int32_t t = b + std::max(0, RoundEven((ch - fTextH) / 2.0));
  ShadowText(canvas, R.Left + b + ch / 4, R.Top + t, MonthName(fShownMonth) + u' ' + QString::number(fShownYear),
             colors->SundayColor());
  while (WidestDayName(canvas) > cw - g && font > 5) canvas->Font()->SetHeight(--font);
  for (int i = 1; i <= 7; ++i) {
    const int w = WeekDayOfColumn(i);
    const QString name = DayName(w);
    const int32_t x = b + std::max(0, (cw - canvas->TextWidth(name)) / 2);
    const TColor color = w == 6 ? colors->SaturdayColor() : w == 7 ? colors->SundayColor() : colors->DayColor();
    ShadowText(canvas, R.Left + (i - 1) * cw + x, R.Top + ch + t, name, color);
  }
  // Where a number sits in its cell, by DatePos (positions outside 1 to 9 as 5).
  const int pos = fDatePos >= 1 && fDatePos <= 9 ? fDatePos : 5;
  int32_t numberTop = t - b;
  if (pos != 5) {
    canvas->Font()->SetHeight(std::max(std::abs(font) / 2, 1));
    const int32_t textH = canvas->TextHeight(QStringLiteral("WqŠ"));
    numberTop = pos <= 3 ? ch / 10 : pos <= 6 ? RoundEven((ch - textH) / 2.0) : ch - ch / 10 - textH;
  }
  for (int d = 1; d <= DaysShown(); ++d) {
    const TRect cell = GridCell(d);
    const int32_t left = cell.Left, top = cell.Top;
    PaintDayPictures(Bitmap, R, d, 0);
    const QString number = QString::number(d);
    const int32_t numberW = canvas->TextWidth(number);
    const int column = (pos - 1) % 3;
    const int32_t x = column == 1 ? (cw - numberW) / 2 : column == 2 ? cw - ch / 10 - numberW : ch / 10;
    const TXDDayKind kind = KindOf(d);
    const TRect frame = Moved({left, top, left + cw, top + ch}, R.Left, R.Top);
    if (kind.Today && colors->TodayColor() != Rtl::clNone) ShadowFrame(Bitmap, frame, colors->TodayColor());
    ShadowText(canvas, R.Left + left + x, R.Top + top + numberTop, number, DayColors(*colors, kind).Text);
  }
}

void TXDMonthItem::PaintStripContent(TBitmap* Bitmap, const TRect& R) {
  TCanvas* canvas = Bitmap->Canvas();
  TXCalendarColors* colors = CalendarColors();
  PrepareFont(canvas, fFontCell);
  const int days = DaysShown();
  const int32_t b = BorderPixels(), dy = std::max(PixelDY(), 0), pictures = fImageSize * fPictureRows;
  const int32_t unit = (CurrentHeight() - 2 * fTextH - 2 * b - dy - pictures) / 4;
  const int32_t cw = NaturalWidth() / days, x0 = StripOrigin();
  for (int d = 1; d <= days; ++d) {
    const TXDDayKind kind = KindOf(d);
    const TColor text = DayColors(*colors, kind).Text;
    const int32_t x = x0 + (d - 1) * cw;
    const QString name = DayName(kind.WeekDay), number = QString::number(d);
    ShadowText(canvas, R.Left + x + (cw - canvas->TextWidth(name)) / 2, R.Top + unit + pictures + b, name, text);
    ShadowText(canvas, R.Left + x + (cw - canvas->TextWidth(number)) / 2, R.Top + 3 * unit + fTextH + pictures + b,
               number, text);
    if (kind.Today && colors->TodayColor() != Rtl::clNone)
      ShadowFrame(Bitmap, Moved({x, 0, x + cw, CurrentHeight() - dy}, R.Left, R.Top), colors->TodayColor());
  }
}

void TXDMonthItem::PaintListContent(TBitmap* Bitmap, const TRect& R) {
  TCanvas* canvas = Bitmap->Canvas();
  TXCalendarColors* colors = CalendarColors();
  PrepareFont(canvas, fFontCell);
  const int32_t b = BorderPixels(), r = ListRow(), widest = WidestDayName(canvas);
  for (int d = 1; d <= DaysShown(); ++d) {
    const TXDDayKind kind = KindOf(d);
    const TColor text = DayColors(*colors, kind).Text;
    const int32_t y = b + (d - 1) * r;
    PaintDayPictures(Bitmap, R, d, widest);
    ShadowText(canvas, R.Left + b + fDigitW, R.Top + y + fDaySpacePx, DayName(kind.WeekDay), text);
    ShadowText(canvas, R.Left + b + 2 * fDigitW + widest, R.Top + y + fDaySpacePx, QString::number(d), text);
    if (kind.Today && colors->TodayColor() != Rtl::clNone)
      ShadowFrame(Bitmap, Moved({0, y, CurrentWidth(), y + r}, R.Left, R.Top), colors->TodayColor());
  }
}

void TXDMonthItem::UpdateData() {
  if (!Page()) return;
  fMonthLive->Clear();
  for (const char* name : {"Date", "Format", "VCalendar"})
    ApplyDefault(Page()->DefaultList()->FindByName(QString::fromLatin1(name)));
  fLivePictures = Page()->LiveImages();
  fPictureRows = fLivePictures ? std::min(fMonthLive->MaxAreaCount(), 2) : 0;
  TXDesignItem::UpdateData();
}

void TXDMonthItem::GetHitAreas(Rtl::TCollection* Areas) {
  Areas->Clear();
  const int days = DaysShown();
  if (!days) return;
  const int32_t b = BorderPixels(), dy = std::max(PixelDY(), 0), r = ListRow();
  int32_t widest = 0;
  if (Family() == fmList) {
    Rtl::TOwned<TBitmap> scratch = Rtl::MakeOwned<TBitmap>();
    PrepareFont(scratch->Canvas(), fFontCell);
    widest = WidestDayName(scratch->Canvas());
  }
  const int32_t cw = NaturalWidth() / days, x0 = StripOrigin();
  for (int d = 1; d <= days; ++d) {
    TRect area;
    XDesignDef::TXDDayLiveObject* day = fMonthLive->Days(d);
    if (Family() == fmGrid) {
      const TRect cell = GridCell(d);
      area = {cell.Left + fImageSize + 2, cell.Top + 2, cell.Right - 2, cell.Top + fCellH - 2};
    } else if (Family() == fmStrip) {
      area = {x0 + (d - 1) * cw + 2, b + 2, x0 + d * cw - 2, CurrentHeight() - dy - 2};
    } else {
      area = {2, (d - 1) * r + b + 2, widest + b + 4 * fDigitW, d * r + b - 2};
    }
    if (Family() != fmStrip)
      for (int i = 0; i < std::min(day->Areas()->Count(), 2); ++i)
        day->Areas()->GetItem(i)->SetArea(Moved(PictureSquare(d, i, widest), X(), Y()));
    auto* hit = dynamic_cast<XControls::TXHitAreaItem*>(Areas->Add());
    if (!hit) continue;
    hit->SetHit(XEngine::xhtCustom);
    hit->SetProgramMade(true);
    hit->SetCaption(day->Caption);
    hit->SetCommand(QStringLiteral("calendar_day"));
    hit->SetArgs(XDesignDef::DateStamp(fShownYear, fShownMonth, d));
    hit->SetArea(Moved(area, X(), Y()));
  }
  if (fLivePictures && Family() != fmStrip) fMonthLive->AddAreasTo(2, Areas);
}

// ---- TXDCustomVScheduleItem ----------------------------------------------------------

RTL_CLASS_IMPL(TXDCustomVScheduleItem,
  .Property("VScheduleType", &TXDCustomVScheduleItem::VScheduleType, &TXDCustomVScheduleItem::SetVScheduleType)
  .Property("VScheduleParts", &TXDCustomVScheduleItem::VScheduleParts, &TXDCustomVScheduleItem::SetVScheduleParts)
  .Property("WDay", &TXDCustomVScheduleItem::WDay, &TXDCustomVScheduleItem::SetWDay)
  .Property("NotesAlpha", &TXDCustomVScheduleItem::NotesAlpha, &TXDCustomVScheduleItem::SetNotesAlpha)
  .Property("PaintEmpty", &TXDCustomVScheduleItem::PaintEmpty, &TXDCustomVScheduleItem::SetPaintEmpty))

RTL_CLASS_IMPL(TXDVScheduleItem)

void TXDCustomVScheduleItem::CreateMembers() {
  inherited::CreateMembers();
  fCalendarLive = Rtl::New<TXVCalendarLive>();
  fNote = Rtl::New<TBitmap>();
  fNote->Canvas()->Brush()->SetColor(Rtl::clWindow);
}

void TXDCustomVScheduleItem::Destroy() {
  Rtl::FreeAndNil(fCalendarLive);
  Rtl::FreeAndNil(fNote);
  inherited::Destroy();
}

bool TXDCustomVScheduleItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDCustomVScheduleItem*>(Source)) {
    fType = item->fType;
    fParts = item->fParts;
    fWDay = item->fWDay;
    fNotesAlpha = item->fNotesAlpha;
    fPaintEmpty = item->fPaintEmpty;
  }
  return inherited::AssignFrom(Source);
}

void TXDCustomVScheduleItem::SetIntProp(int Index, int32_t Value) {
  if (Index != 200) return inherited::SetIntProp(Index, Value);
  if (!Store(fWDay, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDCustomVScheduleItem::SetByteProp(int Index, uint8_t Value) {
  if (Index != 200) return inherited::SetByteProp(Index, Value);
  if (!Store(fNotesAlpha, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDCustomVScheduleItem::SetBoolProp(int Index, bool Value) {
  if (Index != 200) return inherited::SetBoolProp(Index, Value);
  if (!Store(fPaintEmpty, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDCustomVScheduleItem::SetVScheduleType(TXDVScheduleType Value) {
  if (!Store(fType, Value)) return;
  SetDirty(true);
  Changed();
}

void TXDCustomVScheduleItem::SetVScheduleParts(TXDVScheduleParts Value) {
  if (fParts == Value) return;
  fParts = Value;
  SetDirty(true);
  Changed();
}

Rtl::TDateTime TXDCustomVScheduleItem::ComputeScheduleDate() const {
  if (!fParts.Contains(vspJournal)) return Rtl::Now();
  const double today = std::floor(double(Rtl::Date()));
  const int weekDay = Rtl::DayOfTheWeek(Rtl::TDateTime(today));
  if (weekDay == 7) return Rtl::TDateTime(fWDay == 7 ? today : today + 1 + (fWDay - 1));
  const double monday = today - (weekDay - 1);
  return Rtl::TDateTime(fWDay == 7 ? monday - 1 : monday + (fWDay - 1));
}

void TXDCustomVScheduleItem::ApplyTypeColors() {
  SetColorProp(100, fType == vstClearBox ? Rtl::clNone : CalendarColors()->BgColor());
  if (HasBlendedFrame()) SetColorProp(101, CalendarColors()->BgColor());
}

void TXDCustomVScheduleItem::CalcBounds(uint16_t DPI, uint16_t SourceDPI) {
  inherited::CalcBounds(DPI, SourceDPI);
  ApplyTypeColors();
  fScheduleDate = ComputeScheduleDate();
}

void TXDCustomVScheduleItem::UpdateData() {
  if (!Page()) return;
  fScheduleDate = ComputeScheduleDate();
  fCalendarLive->Clear();
  for (const char* name : {"Date", "Format", "VCalendar"})
    ApplyDefault(Page()->DefaultList()->FindByName(QString::fromLatin1(name)));
  TXDesignItem::UpdateData();
}

void TXDCustomVScheduleItem::MeasureRows(TCanvas* Canvas) {
  Canvas->Font()->Assign(Font());
  Canvas->Font()->SetSize(10);
  Canvas->Brush()->SetStyle(Rtl::bsClear);
  fLineH = Canvas->TextHeight(QStringLiteral("Šy"));
  fRowH = RoundEven(1.5 * fLineH);
}

void TXDCustomVScheduleItem::RenderNote(Rtl::TStream* Stream, TBitmap* Bitmap, int32_t MaxHeight) {
  Bitmap->SetSize(0, 0);
  if (!Stream || Stream->Size() == 0 || MaxHeight <= 0 || NaturalWidth() <= 0) return;
  Rtl::TCustomForm* owner = Rtl::Application() ? Rtl::Application()->MainForm() : nullptr;
  const bool fitted = XMorel::VCL::RichEdit::RenderRichStreamToBitmap(owner, Stream, Bitmap, NaturalWidth(), MaxHeight,
                                                                      6, 10, 6, 10);
  if (Bitmap->Height() <= 0) return;
  Bitmap->SetPixelFormat(Rtl::pf32bit);
  const int32_t h = Bitmap->Height();
  Bitmap->SetHeight(h + NoteBottomMargin);
  FillBitmapRect(Bitmap, Rtl::clWhite, {0, h, Bitmap->Width(), h + NoteBottomMargin});
  TXImageObject* marker = XDesignDef::MoreTextMarker();
  if (fitted || !marker || marker->IsEmpty()) return;
  const int32_t mw = marker->Width(), mh = marker->Height();
  const int32_t x = Bitmap->Width() - mw - 2, y = Bitmap->Height() - mh - 2;
  vg::StretchImageObject(Bitmap->Canvas(), {x, y, x + mw, y + mh}, marker, nullptr);
}

void TXDCustomVScheduleItem::NoteInto(Rtl::TStream* Stream, TBitmap* Bitmap, int32_t MaxHeight) {
  QByteArray text;
  if (Stream && Stream->Size() > 0 && Stream->Size() <= INT32_MAX) {
    text.resize(qsizetype(Stream->Size()));
    Stream->SetPosition(0);
    Stream->ReadBuffer(text.data(), text.size());
  }
  auto kept = std::find_if(fKeptNotes.begin(), fKeptNotes.end(), [&](const TKeptNote& Note) {
    return Note.Width == NaturalWidth() && Note.MaxHeight == MaxHeight && Note.Text == text;
  });
  if (kept == fKeptNotes.end()) {
    TKeptNote note{text, NaturalWidth(), MaxHeight, false, Rtl::MakeOwned<TBitmap>()};
    note.Picture->Canvas()->Brush()->SetColor(Rtl::clWindow);
    RenderNote(Stream, note.Picture.get(), MaxHeight);
    fKeptNotes.push_back(std::move(note));
    kept = fKeptNotes.end() - 1;
  }
  kept->Used = true;
  Bitmap->Assign(kept->Picture.get());
}

void TXDCustomVScheduleItem::DropUnusedNotes() {
  std::erase_if(fKeptNotes, [](const TKeptNote& Note) { return !Note.Used; });
  for (TKeptNote& note : fKeptNotes) note.Used = false;
}

void TXDCustomVScheduleItem::PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) {
  UpdateTextQuality();
  Rtl::TOwned<TBitmap> scratch = Rtl::MakeOwned<TBitmap>();
  MeasureRows(scratch->Canvas());
  int32_t bottom = CurrentHeight();
  fNote->SetSize(0, 0);
  XVData::Classes::TXVQuickNoteObject* note = fCalendarLive->DefaultNote;
  Rtl::TStream* description = note ? note->Description()->DataStream() : nullptr;
  if (fParts == TXDVScheduleParts{vspQNote}) {
    NoteInto(description, fNote, NaturalHeight() - fRowH);
    bottom = fNote->Height() + fRowH + 2 * BorderPixels() + std::max(PixelDY(), 0);
    if (fPaintEmpty) bottom = CurrentHeight();
  } else if (fParts.Contains(vspQNote)) {
    NoteInto(description, fNote, NaturalHeight() / 3 * 2);
  }
  ApplyTypeColors();
  if (bottom < 1) return;
  const TRect area{R.Left, R.Top, R.Left + CurrentWidth(), R.Top + bottom};
  PaintFill(Bitmap, area, Flags, Key);
  PaintFrame(Bitmap, area, Flags, Key);
}

void TXDCustomVScheduleItem::AddArea(const QString& Caption, const QString& Command, const QString& Parameter,
                                     const TRect& Area) {
  auto* area = static_cast<XControls::TXHitAreaItem*>(fCalendarLive->Areas()->Add());
  area->SetHit(XEngine::xhtCustom);
  area->SetProgramMade(true);
  area->SetCaption(Caption);
  area->SetCommand(Command);
  area->SetArgs(Parameter);
  area->SetArea(Moved(Area, X(), Y()));
}

void TXDCustomVScheduleItem::PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t, TColor) {
  PaintRows(Bitmap, R);
  DropUnusedNotes();
}

void TXDCustomVScheduleItem::PaintRows(TBitmap* Bitmap, const TRect& R) {
  ApplySkipToday();
  UpdateTextQuality();
  TXVCalendarLive* live = fCalendarLive;
  if (!live->Month || !live->NextMonth) return;
  live->Areas()->Clear();
  MeasureRows(Bitmap->Canvas());
  Rtl::TOwned<TBitmap> strip = Rtl::MakeOwned<TBitmap>();
  strip->SetPixelFormat(Rtl::pf32bit);
  strip->SetSize(NaturalWidth(), fRowH);
  FillBitmapRect(strip.get(), ClampKeyColor(CalendarColors()->BgColor()), {0, 0, strip->Width(), strip->Height()});
  TBitmap* rowStrip = CalendarColors()->BgColor() != Rtl::clNone ? strip.get() : nullptr;
  const int32_t b = BorderPixels(), indent = b + 4, offset = (fRowH - fLineH) / 2;
  int32_t y = b;
  if (fParts.Contains(vspQNote) && live->DefaultNote) {
    const int32_t blockTop = y;
    BlendWhole(Bitmap, rowStrip, R.Left + b, R.Top + y, 128);
    const QString heading = XDesignDef::LgText(XDesignDef::TextID::QuickNoteHeading, "Quick note");
    ShadowText(Bitmap->Canvas(), R.Left + indent, R.Top + y + offset, heading, CalendarColors()->TodayColor());
    AddArea(heading, QStringLiteral("quick_note"), {}, {indent, y + offset, NaturalWidth(), y + offset + fLineH});
    y += fRowH;
    if (fNote->Height() > 0) {
      BlendWhole(Bitmap, fNote, R.Left + b, R.Top + y, fNotesAlpha);
      y += fNote->Height();
      const bool toBottom = fPaintEmpty && fParts == TXDVScheduleParts{vspQNote};
      Frame(Bitmap, Moved({0, blockTop, CurrentWidth(), toBottom ? CurrentHeight() : y}, R.Left, R.Top), Rtl::clBlack);
    }
  }
  const bool list = fParts.Contains(vspJournals);
  if (!list && !fParts.Contains(vspJournal)) return;
  uint16_t year = 0, month = 0, dayOfMonth = 0;
  Rtl::DecodeDate(fScheduleDate, year, month, dayOfMonth);
  TXVActiveMonth* current = live->Month;
  int day = dayOfMonth;
  while (y + fRowH < NaturalHeight()) {
    TXVActiveDay* active = current->Days(day);
    y = PaintDay(Bitmap, R, active, active->Date, y, rowStrip, list);
    if (!list) break;
    bool found = false;
    while (!found) {
      if (++day > current->DaysOfMonth()) {
        if (current == live->NextMonth) return;
        current = live->NextMonth;
        day = 1;
      }
      TXVActiveDay* next = current->Days(day);
      found = next->Journal || next->Events()->Count() > 0;
    }
  }
}

int32_t TXDCustomVScheduleItem::PaintDay(TBitmap* Bitmap, const TRect& R, TXVActiveDay* Day, Rtl::TDateTime Date,
                                         int32_t Y, TBitmap* Strip, bool List) {
  TCanvas* canvas = Bitmap->Canvas();
  TXCalendarColors* colors = CalendarColors();
  const int32_t b = BorderPixels(), indent = b + 4, offset = (fRowH - fLineH) / 2, rowTop = Y;
  const bool today = SameDay(Date, Rtl::Date());
  const TColor color = today && colors->TodayColor() != Rtl::clNone ? colors->TodayColor() : colors->DayColor();
  const XMedia::Classes::TXFilterKernel* kernel = Page() ? Page()->GetResampleKernel() : nullptr;
  auto picture = [&](TXImageObject* Image, int32_t Top) {
    const TRect square{indent, Top + offset, indent + fLineH, Top + offset + fLineH};
    if (Image && !Image->IsEmpty()) vg::StretchImageObject(canvas, Moved(square, R.Left, R.Top), Image, kernel);
  };
  const QString stamp = XDesignDef::DateStamp(Day->Year, Day->Month, Day->Day);
  BlendWhole(Bitmap, Strip, R.Left + b, R.Top + Y, 128);
  if (Day->Journal) picture(Day->Journal->Image(), Y);
  QString pattern = FormatSettings().LongDateFormat;
  if (!pattern.contains(QStringLiteral("dddd"))) pattern = QStringLiteral("dddd, ") + pattern;
  const QString caption = FormatDate(pattern, Day->Year, Day->Month, Day->Day, FormatSettings());
  ShadowText(canvas, R.Left + indent + fLineH + 2, R.Top + Y + offset, caption, color);
  AddArea(caption, QStringLiteral("calendar_day"), stamp, {indent, Y + offset, NaturalWidth(), Y + offset + fLineH});
  Y += fRowH;
  for (int i = 0; i < Day->Events()->Count() && Y + fRowH < NaturalHeight(); ++i) {
    auto* holiday = dynamic_cast<XVData::Classes::TXVHolidayObject*>(Day->Events()->GetItem(i)->Event);
    if (!holiday) continue;
    picture(holiday->Image(), Y);
    const QString summary = holiday->Summary;
    ShadowTextIn(canvas, Moved({indent + fLineH + 2, Y + offset, NaturalWidth(), Y + fRowH}, R.Left, R.Top), summary,
                 color);
    const TRect line{indent, Y + offset, NaturalWidth(), Y + offset + fLineH};
    AddArea(summary, QStringLiteral("calendar_holiday"), stamp, line);
    Y += fRowH;
  }
  // The journal's text, with its white margin, ends above the box's bottom line, which stays
  // on the item.
  const int32_t room = b + NaturalHeight() - 1 - Y;
  if (Y + fRowH < NaturalHeight() && Day->Journal && room > NoteBottomMargin) {
    Rtl::TOwned<TBitmap> text = Rtl::MakeOwned<TBitmap>();
    NoteInto(Day->Journal->Description()->DataStream(), text.get(), room - NoteBottomMargin);
    const int32_t shown = std::min(text->Height(), room);
    if (shown > 0) {
      BlendWhole(Bitmap, text.get(), R.Left + b, R.Top + Y, fNotesAlpha, shown);
      Y += shown;
    }
  }
  if (!List) Y = b + NaturalHeight();
  const int32_t w = CurrentWidth();
  if (today && colors->TodayColor() != Rtl::clNone) {
    ShadowFrame(Bitmap, Moved({0, rowTop, w, Y}, R.Left, R.Top), colors->TodayColor());
  } else if (List) {
    FillBitmapRect(Bitmap, Rtl::clBlack, Moved({0, rowTop, 1, Y}, R.Left, R.Top));
    FillBitmapRect(Bitmap, Rtl::clBlack, Moved({0, Y, w, Y + 1}, R.Left, R.Top));
    FillBitmapRect(Bitmap, Rtl::clBlack, Moved({w - 1, rowTop + 1, w, Y}, R.Left, R.Top));
  } else {
    Frame(Bitmap, Moved({0, rowTop, w, Y}, R.Left, R.Top), Rtl::clBlack);
  }
  return Y;
}

void TXDCustomVScheduleItem::GetHitAreas(Rtl::TCollection* Areas) {
  Areas->Clear();
  fCalendarLive->AddAreasTo(0, Areas);
}

}  // namespace XDesign::MonthItems

// The calendar items of a page: the month (a grid of weeks, a strip of days or a list of
// days, coloured by weekday, holiday and today, with the pictures of the day's notes) and
// the notes schedule (the quick note and the journal entries and holidays of the coming
// days as text rows). Both take their month, formats and data from the page's defaults.
#pragma once

#include "XCore.Locale.h"
#include "XDesign.h"

#include <QByteArray>
#include <functional>
#include <vector>

namespace XMedia::Colors::Containers {
class TXCalendarColors;
}
namespace XDesignDef {
class TXDMonthLive;
class TXVCalendarLive;
}
namespace XVActiveCalendarE {
class TXVActiveDay;
}

namespace XDesign::MonthItems {

using XCore::Locale::TXFormatSettings;
using XMedia::Colors::Containers::TXCalendarColors;

RTL_ENUM(TXDMonthLength, mtLong, mtShort)
RTL_ENUM(TXDDayLength, dtLong, dtShort, dtLetter)
RTL_ENUM(TXDMonthType, mtBox, mtClearBox, mtHorzLine, mtClearHorzLine, mtVertLine, mtClearVertLine)
RTL_ENUM(TXDVScheduleType, vstBox, vstClearBox)
RTL_ENUM(TXDVSchedulePart, vspQNote, vspJournals, vspJournal)
using TXDVScheduleParts = Rtl::TSet<TXDVSchedulePart>;

// The colours of a day: its cell (clNone: no fill) and its texts.
struct TXDDayColors {
  TColor Cell = Rtl::clNone;
  TColor Text = Rtl::clNone;
};

// What decides a day's colours.
struct TXDDayKind {
  int WeekDay = 1;  // 1 Monday ... 7 Sunday
  bool Today = false;
  bool Holiday = false;
  TColor OwnHolidayColor = Rtl::clNone;
  TColor OwnHolidayBgColor = Rtl::clNone;
};

// A day's colours from the set, each key-safe: a holiday takes its own colours only when it
// has both.
TXDDayColors DayColors(const TXCalendarColors& Colors, const TXDDayKind& Day);

// The base of month and schedule items: colours, font, shadow and grid widths, names.
class TXDWeekMonthItem : public TXDBorderItem {
  RTL_CLASS(TXDWeekMonthItem, TXDBorderItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetIntProp(int Index, int32_t Value) override;
  void SetBoolProp(int Index, bool Value) override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  bool PaintsInPlace() const override;

  TXCalendarColors* CalendarColors() const { return fCalendarColors; }
  Rtl::TFont* Font() const { return fFont; }
  void SetFont(Rtl::TFont* Value);
  int32_t DayShadow() const { return fDayShadow; }
  void SetDayShadow(int32_t Value) { SetIntProp(150, Value); }
  int32_t MonthGrid() const { return fMonthGrid; }
  void SetMonthGrid(int32_t Value) { SetIntProp(151, Value); }
  bool SkipToday() const { return fSkipToday; }
  void SetSkipToday(bool Value) { SetBoolProp(150, Value); }
  TXDMonthLength MonthLength() const { return fMonthLength; }
  void SetMonthLength(TXDMonthLength Value);
  TXDDayLength DayLength() const { return fDayLength; }
  void SetDayLength(TXDDayLength Value);
  const TXFormatSettings& FormatSettings() const { return fFormatSettings; }
  void SetFormatSettings(const TXFormatSettings& Value);
  int32_t ShadowPixels() const { return fShadowPixels; }
  int32_t GridPixels() const { return fGridPixels; }

  // The name of weekday W (1 Monday ... 7 Sunday) by DayLength.
  QString DayName(int W) const;
  QString MonthName(int Month) const;
  // The weekday of column I (1 ... 7) counted from the first day of the week.
  int WeekDayOfColumn(int I) const;

protected:
  // Sets up Canvas's font at a cell height (a positive font height) and the text quality.
  void PrepareFont(Rtl::TCanvas* Canvas, int32_t CellHeight) const;
  // The text, its shadow first when the day shadow is set.
  void ShadowText(Rtl::TCanvas* Canvas, int32_t X, int32_t Y, const QString& Text, TColor Color) const;
  // The same as one line clipped to Box.
  void ShadowTextIn(Rtl::TCanvas* Canvas, const TRect& Box, const QString& Text, TColor Color) const;
  // A one-pixel frame of R, its shadow first when the day shadow is set.
  void ShadowFrame(TBitmap* Bitmap, const TRect& R, TColor Color) const;
  // Clears TodayColor in the item's own set when SkipToday asks for it.
  void ApplySkipToday();
  // The font quality of the item's texts; painting over the target switches to the default.
  void UpdateTextQuality();

private:
  void Shadowed(Rtl::TCanvas* Canvas, TColor Color, const std::function<void(int32_t)>& Write) const;

  TXCalendarColors* fCalendarColors = nullptr;
  Rtl::TFont* fFont = nullptr;
  int32_t fDayShadow = 0;
  int32_t fMonthGrid = 0;
  bool fSkipToday = false;
  TXDMonthLength fMonthLength = mtLong;
  TXDDayLength fDayLength = dtLetter;
  TXFormatSettings fFormatSettings;
  int32_t fShadowPixels = 0, fGridPixels = 0;
};

// One month as a grid of weeks, a horizontal strip of days or a vertical list of days.
class TXDMonthItem : public TXDWeekMonthItem {
  RTL_CLASS(TXDMonthItem, TXDWeekMonthItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetIntProp(int Index, int32_t Value) override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  void UpdateData() override;
  void GetHitAreas(Rtl::TCollection* Areas) override;

  TXDMonthType MonthType() const { return fMonthType; }
  void SetMonthType(TXDMonthType Value);
  int32_t Month() const { return fMonth; }
  void SetMonth(int32_t Value) { SetIntProp(200, Value); }
  int32_t Year() const { return fYear; }
  void SetYear(int32_t Value) { SetIntProp(201, Value); }
  int32_t DatePos() const { return fDatePos; }
  void SetDatePos(int32_t Value) { SetIntProp(202, Value); }
  int32_t DaySpace() const { return fDaySpace; }
  void SetDaySpace(int32_t Value) { SetIntProp(203, Value); }

  // The shown month and year (0: none, the item stays empty).
  int ShownMonth() const { return fShownMonth; }
  int ShownYear() const { return fShownYear; }
  void SetShown(int Month, int Year);
  int DaysShown() const;
  XDesignDef::TXDMonthLive* MonthLive() const { return fMonthLive; }
  bool LivePictures() const { return fLivePictures; }
  int PictureRows() const { return fPictureRows; }

  // Layout measures of the last measuring.
  int32_t CellWidth() const { return fCellW; }
  int32_t CellHeight() const { return fCellH; }
  int32_t FontCellHeight() const { return fFontCell; }
  int32_t TextHeight() const { return fTextH; }
  int32_t DigitWidth() const { return fDigitW; }
  int32_t ImageSize() const { return fImageSize; }
  int32_t DaySpacePixels() const { return fDaySpacePx; }
  // The grid column (0 ... 6) of day 1 and the week rows the shown month needs.
  int FirstColumn() const;
  int WeekRows() const;

private:
  enum TFamily { fmGrid, fmStrip, fmList };
  TFamily Family() const;
  void ApplyTypeColors();
  int32_t FontLimit() const;
  void MeasureGrid(Rtl::TCanvas* Canvas);
  void MeasureStrip(Rtl::TCanvas* Canvas);
  void MeasureList(Rtl::TCanvas* Canvas);
  int32_t WidestDayName(Rtl::TCanvas* Canvas) const;
  TXDDayKind KindOf(int Day) const;
  // The cell of day D in the grid, in item coordinates.
  TRect GridCell(int Day) const;
  int32_t StripOrigin() const;
  int32_t ListRow() const { return fTextH + 2 * fDaySpacePx; }
  void PaintGridBackground(TBitmap* Bitmap, const TRect& R);
  void PaintGridContent(TBitmap* Bitmap, const TRect& R);
  void PaintStripContent(TBitmap* Bitmap, const TRect& R);
  void PaintListContent(TBitmap* Bitmap, const TRect& R);
  TRect PictureSquare(int Day, int Index, int32_t Widest) const;
  void PaintDayPictures(TBitmap* Bitmap, const TRect& R, int Day, int32_t Widest);

  TXDMonthType fMonthType = mtBox;
  int32_t fMonth = 0, fYear = 0, fDatePos = 5, fDaySpace = 2;
  int fShownMonth = 0, fShownYear = 0;
  XDesignDef::TXDMonthLive* fMonthLive = nullptr;
  bool fLivePictures = false;
  int fPictureRows = 0;
  int32_t fCellW = 0, fCellH = 0, fFontCell = 0, fTextH = 0, fDigitW = 0, fImageSize = 0, fDaySpacePx = 0;
  int32_t fNameH = 0;
};

// The notes schedule: the quick note, then the days with their journal entries and holidays.
class TXDCustomVScheduleItem : public TXDWeekMonthItem {
  RTL_CLASS(TXDCustomVScheduleItem, TXDWeekMonthItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetIntProp(int Index, int32_t Value) override;
  void SetByteProp(int Index, uint8_t Value) override;
  void SetBoolProp(int Index, bool Value) override;
  void CalcBounds(uint16_t DPI, uint16_t SourceDPI) override;
  void PaintBackground(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  void PaintContent(TBitmap* Bitmap, const TRect& R, uint8_t Flags, TColor Key) override;
  void UpdateData() override;
  void GetHitAreas(Rtl::TCollection* Areas) override;

  TXDVScheduleType VScheduleType() const { return fType; }
  void SetVScheduleType(TXDVScheduleType Value);
  TXDVScheduleParts VScheduleParts() const { return fParts; }
  void SetVScheduleParts(TXDVScheduleParts Value);
  int32_t WDay() const { return fWDay; }
  void SetWDay(int32_t Value) { SetIntProp(200, Value); }
  uint8_t NotesAlpha() const { return fNotesAlpha; }
  void SetNotesAlpha(uint8_t Value) { SetByteProp(200, Value); }
  bool PaintEmpty() const { return fPaintEmpty; }
  void SetPaintEmpty(bool Value) { SetBoolProp(200, Value); }

  // The day the schedule starts with, from the clock, the parts and WDay.
  Rtl::TDateTime ComputeScheduleDate() const;
  Rtl::TDateTime ScheduleDate() const { return fScheduleDate; }
  XDesignDef::TXVCalendarLive* CalendarLive() const { return fCalendarLive; }
  int32_t LineHeight() const { return fLineH; }
  int32_t RowHeight() const { return fRowH; }
  TBitmap* NotePicture() const { return fNote; }

private:
  void ApplyTypeColors();
  void MeasureRows(Rtl::TCanvas* Canvas);
  void PaintRows(TBitmap* Bitmap, const TRect& R);
  // Renders a rich-text stream into Bitmap at the natural width, at most MaxHeight high.
  void RenderNote(Rtl::TStream* Stream, TBitmap* Bitmap, int32_t MaxHeight);
  // The same through the kept renderings: a note is rendered again only when its text, the
  // width or the height allowed changed. Notes not shown by a paint are dropped after it.
  void NoteInto(Rtl::TStream* Stream, TBitmap* Bitmap, int32_t MaxHeight);
  void DropUnusedNotes();
  int32_t PaintDay(TBitmap* Bitmap, const TRect& R, XVActiveCalendarE::TXVActiveDay* Day, Rtl::TDateTime Date,
                   int32_t Y, TBitmap* Strip, bool List);
  void AddArea(const QString& Caption, const QString& Command, const QString& Parameter, const TRect& Area);

  TXDVScheduleType fType = vstBox;
  TXDVScheduleParts fParts{vspQNote, vspJournals};
  int32_t fWDay = 0;
  uint8_t fNotesAlpha = 255;
  bool fPaintEmpty = false;
  Rtl::TDateTime fScheduleDate;
  XDesignDef::TXVCalendarLive* fCalendarLive = nullptr;
  TBitmap* fNote = nullptr;
  int32_t fLineH = 0, fRowH = 0;
  struct TKeptNote {
    QByteArray Text;
    int32_t Width = 0, MaxHeight = 0;
    bool Used = false;
    Rtl::TOwned<TBitmap> Picture;
  };
  std::vector<TKeptNote> fKeptNotes;
};

class TXDVScheduleItem : public TXDCustomVScheduleItem {
  RTL_CLASS(TXDVScheduleItem, TXDCustomVScheduleItem)
};

}  // namespace XDesign::MonthItems

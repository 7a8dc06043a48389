// Named defaults: each has a name and a kind; an item takes every default whose name is one
// of its default-name lines, and the kind decides which of the item's properties it sets.
// The page's list also carries the page's date and format settings.
#pragma once

#include "Rtl.Graphics.h"
#include "XClasses.h"
#include "XCore.Locale.h"
#include "XMedia.Types.h"

#include <QString>
#include <QStringList>
#include <array>

namespace XGraphics::Gradients {
class TXGradientObject;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XControls {
class TXHitItem;
class TXAreaCollection;
class TXImageAreaCollection;
class TXHitImageAreasItem;
}
namespace XDesign {
class TXDesignItem;
}
namespace XMedia::Colors::Containers {
class TXCalendarColors;
}
namespace XVActiveCalendarE {
class TXVActiveCalendarEngine;
class TXVActiveMonth;
}
namespace XVData::Classes {
class TXVQuickNoteObject;
}
namespace Rtl {
class TCollection;
}

namespace XDesignDef {

using Rtl::TColor;
using XDesign::TXDesignItem;
using XGraphics::Gradients::TXGradientObject;
using XMedia::Graphics::Containers::TXImageObject;

class TXDDefaultItem : public XClasses::TXFilerableObject {
  RTL_CLASS(TXDDefaultItem, XClasses::TXFilerableObject)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Sets the target item's properties; nothing for a design item in the base, the
  // assignment error for anything else.
  void AssignTo(Rtl::TPersistent* Target) override;

  bool EqualClasses() const { return fEqualClasses; }
  void SetEqualClasses(bool Value) { fEqualClasses = Value; }
  QString DefaultNames() const { return fDefaultNames.join('\n'); }
  void SetDefaultNames(const QString& Value) { fDefaultNames = Value.split('\n', Qt::SkipEmptyParts); }

private:
  bool fEqualClasses = false;
  QStringList fDefaultNames;
};

class TXDDefaultDate : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultDate, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Month items and month titles resolve their month and year references against it.
  void AssignTo(Rtl::TPersistent* Target) override;
  uint16_t Day = 0, Month = 0, Year = 0;
};

class TXDDefaultFormat : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultFormat, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  XCore::Locale::TXFormatSettings Settings;
};

// Fills month and schedule items with the days, holidays, events and notes of the engine.
class TXDDefaultVCalendar : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultVCalendar, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  XVActiveCalendarE::TXVActiveCalendarEngine* Engine = nullptr;  // not owned
};

class TXDDefaultVisible : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultVisible, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  bool Visible = true;
};

class TXDDefaultAlpha : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultAlpha, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  uint8_t Alpha = 255, BgAlpha = 255;
  bool UseBgAlpha = false;
  TColor TransparentColor = Rtl::clNone;
};

class TXDDefaultNotesAlpha : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultNotesAlpha, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  uint8_t NotesAlpha = 255;
};

class TXDDefaultBg : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultBg, TXDDefaultItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;

  XMedia::Types::TXImagePosition ImagePosition = XMedia::Types::ipDefault;
  TColor BgColor = Rtl::clBlack;
  TXGradientObject* BgGradient() const { return fBgGradient; }
  TXImageObject* Image() const { return fImage; }

private:
  TXGradientObject* fBgGradient = nullptr;
  TXImageObject* fImage = nullptr;
};

class TXDDefaultImage : public TXDDefaultBg {
  RTL_CLASS(TXDDefaultImage, TXDDefaultBg)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;

  bool Visible = true;
  uint8_t ImageStyle = 0;
  TColor TransparentColor = Rtl::clNone;
  uint8_t Alpha = 255;
  uint8_t BlendContrast = 0;
  QString Copyright;
};

class TXDDefaultLiveImage : public TXDDefaultImage {
  RTL_CLASS(TXDDefaultLiveImage, TXDDefaultImage)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  XControls::TXHitItem* Hit() const { return fHit; }

private:
  XControls::TXHitItem* fHit = nullptr;
};

class TXDDefaultBorderColor : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultBorderColor, TXDDefaultItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;

  TColor BorderColor = Rtl::clBlack;
  TXGradientObject* BorderGradient() const { return fBorderGradient; }

private:
  TXGradientObject* fBorderGradient = nullptr;
};

class TXDDefaultBorderStyle : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultBorderStyle, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  uint8_t BorderStyle = 0;
  int32_t BorderWidth = 0;
};

class TXDDefaultMonthColor : public TXDDefaultBorderColor {
  RTL_CLASS(TXDDefaultMonthColor, TXDDefaultBorderColor)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  XMedia::Colors::Containers::TXCalendarColors* CalendarColors() const { return fCalendarColors; }

private:
  XMedia::Colors::Containers::TXCalendarColors* fCalendarColors = nullptr;
};

class TXDDefaultMonthStyle : public TXDDefaultBorderStyle {
  RTL_CLASS(TXDDefaultMonthStyle, TXDDefaultBorderStyle)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  Rtl::TFont* Font() const { return fFont; }
  int32_t DayShadow = 0;
  int32_t DaySpace = 0;

private:
  Rtl::TFont* fFont = nullptr;
};

// The font's face and style; size and colour stay the item's.
class TXDDefaultFontStyle : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultFontStyle, TXDDefaultItem)
public:
  void CreateMembers() override;
  void Destroy() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  Rtl::TFont* Font() const { return fFont; }

private:
  Rtl::TFont* fFont = nullptr;
};

class TXDDefaultBlendContrast : public TXDDefaultItem {
  RTL_CLASS(TXDDefaultBlendContrast, TXDDefaultItem)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void AssignTo(Rtl::TPersistent* Target) override;
  uint8_t BlendContrast = 0;
};

// The defaults of a page; Changed makes the page's next layout re-apply the data defaults.
class TXDDefaultList : public XClasses::TXObjectList {
  RTL_CLASS(TXDDefaultList, XClasses::TXObjectList)
public:
  TXDDefaultList() : TXObjectList(true) {}
  TXDDefaultItem* Item(int Index) const { return static_cast<TXDDefaultItem*>(GetItem(Index)); }
  // The first default of that name in any letter case, or nil.
  TXDDefaultItem* FindByName(const QString& Name) const;
  void SetDate(uint16_t Day, uint16_t Month, uint16_t Year);
  void SetFormat(const XCore::Locale::TXFormatSettings& Settings);
  // Stores the engine in the "VCalendar" default (made when missing); false when that
  // default is of another kind.
  bool SetCalendarEngine(XVActiveCalendarE::TXVActiveCalendarEngine* Engine);
  bool Changed() const { return fChanged; }
  void SetChanged(bool Value) { fChanged = Value; }

private:
  bool fChanged = false;
};

// A page's list: "Date" with today's date, "Format" with the locale's format settings.
TXDDefaultList* NewPageDefaults();

// ---- Live objects --------------------------------------------------------------------

class TXDesignLiveObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXDesignLiveObject, XCore::Classes::TXPersistent)
public:
  // Appends the object's hot areas (at most MaxCount where the kind limits them) to Target.
  virtual void AddAreasTo(int MaxCount, Rtl::TCollection* Target) {}
};

// One day of a month item: its holiday colours, caption and the pictures' hot areas.
class TXDDayLiveObject : public TXDesignLiveObject {
  RTL_CLASS(TXDDayLiveObject, TXDesignLiveObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  void AddAreasTo(int MaxCount, Rtl::TCollection* Target) override;
  // Appends a custom hit area with a copy of Picture.
  void AddArea(const QString& Caption, const QString& Command, TXImageObject* Picture, const QString& Parameter);

  bool IsHoliday = false;
  TColor HolidayColor = Rtl::clNone;
  TColor HolidayBgColor = Rtl::clNone;
  QString Caption;
  XControls::TXImageAreaCollection* Areas() const { return fAreas; }
  XControls::TXHitImageAreasItem* ImageAreas() const { return fImageAreas; }

private:
  XControls::TXImageAreaCollection* fAreas = nullptr;
  XControls::TXHitImageAreasItem* fImageAreas = nullptr;
};

// The 31 days of a month item.
class TXDMonthLive : public TXDesignLiveObject {
  RTL_CLASS(TXDMonthLive, TXDesignLiveObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  void AddAreasTo(int MaxCount, Rtl::TCollection* Target) override;
  TXDDayLiveObject* Days(int Day) const { return fDays[size_t(Day - 1)]; }  // 1 .. 31
  int MaxAreaCount() const;

private:
  std::array<TXDDayLiveObject*, 31> fDays{};
};

// What a schedule item shows: two active months, the default quick note and hot areas.
class TXVCalendarLive : public TXDesignLiveObject {
  RTL_CLASS(TXVCalendarLive, TXDesignLiveObject)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  void AddAreasTo(int MaxCount, Rtl::TCollection* Target) override;
  XControls::TXAreaCollection* Areas() const { return fAreas; }

  XVActiveCalendarE::TXVActiveMonth* Month = nullptr;      // not owned
  XVActiveCalendarE::TXVActiveMonth* NextMonth = nullptr;  // not owned
  XVData::Classes::TXVQuickNoteObject* DefaultNote = nullptr;  // not owned

private:
  XControls::TXAreaCollection* fAreas = nullptr;
};

// The two shared pictures the program's data module fills: the picture a day shows by
// default and the marker of a note that did not fit.
TXImageObject* DefaultDayPicture();
TXImageObject* MoreTextMarker();

// A day as the parameter of hot areas: year, month and day in eight digits.
QString DateStamp(int Year, int Month, int Day);

// Text ids of the captions the calendar items take from the language tables.
namespace TextID {
inline constexpr uint32_t DayWithoutJournal = 0x30040;
inline constexpr uint32_t QuickNoteHeading = 0x30041;
}  // namespace TextID
QString LgText(uint32_t ID, const char* Fallback);

void InitializeDesignDef();
void FinalizeDesignDef();

}  // namespace XDesignDef

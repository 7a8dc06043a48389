#include "XDesignDef.h"

#include "Rtl.Exceptions.h"
#include "XControls.h"
#include "XDesign.h"
#include "XGraphics.Gradients.h"
#include "Rtl.SystemTime.h"
#include "XCore.DateTime.h"
#include "XDesign.MonthItems.h"
#include "XDesign.TextItems.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Clock.h"
#include "XMorel.Lg.h"
#include "XVActiveCalendarE.h"
#include "XVData.Classes.h"

#include <QDate>
#include <algorithm>

namespace XDesignDef {

using namespace XDesign;
using namespace XDesign::MonthItems;
using namespace XDesign::TextItems;
using XMedia::Colors::Containers::TXCalendarColors;
using XVActiveCalendarE::TXVActiveCalendarEngine;
using XVActiveCalendarE::TXVActiveDay;
using XVActiveCalendarE::TXVActiveMonth;

namespace {

TXImageObject* SharedDayPicture = nullptr;
TXImageObject* SharedMoreMarker = nullptr;

int16_t ToCode(int32_t Value) { return int16_t(std::clamp<int32_t>(Value, INT16_MIN, INT16_MAX)); }

// The month and year a pair of references names against a base; 0 and 0 when that falls
// outside the years 1 to 9999.
std::pair<int, int> Resolve(int32_t MonthCode, int32_t YearCode, uint16_t BaseMonth, uint16_t BaseYear) {
  int16_t month = 0, year = 0;
  XCore::DateTime::ResolveMonthYear(ToCode(MonthCode), ToCode(YearCode), ToCode(BaseMonth), ToCode(BaseYear), month,
                                    year);
  if (year < 1 || year > 9999 || month < 1 || month > 12) return {0, 0};
  return {month, year};
}

// The font's face, character set and style (its size and colour stay).
void AssignFontStyle(Rtl::TFont* Target, Rtl::TFont* Source) {
  Target->SetName(Source->Name());
  Target->SetCharset(Source->Charset());
  Target->SetStyle(Source->Style());
}

}  // namespace

QString DateStamp(int Year, int Month, int Day) {
  const QChar zero(u'0');
  return QStringLiteral("%1%2%3").arg(Year, 4, 10, zero).arg(Month, 2, 10, zero).arg(Day, 2, 10, zero);
}

QString LgText(uint32_t ID, const char* Fallback) {
  const QString text = XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString();
  return text.isEmpty() ? QString::fromUtf8(Fallback) : text;
}

RTL_CLASS_IMPL(TXDDefaultItem,
  .Property("EqualClasses", &TXDDefaultItem::EqualClasses, &TXDDefaultItem::SetEqualClasses)
  .Property("DefaultNames", &TXDDefaultItem::DefaultNames, &TXDDefaultItem::SetDefaultNames))

bool TXDDefaultItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXDDefaultItem*>(Source)) {
    fEqualClasses = item->fEqualClasses;
    fDefaultNames = item->fDefaultNames;
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultItem::AssignTo(Rtl::TPersistent* Target) {
  if (dynamic_cast<TXDesignItem*>(Target)) return;
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultDate)

bool TXDDefaultDate::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* date = dynamic_cast<TXDDefaultDate*>(Source)) {
    Day = date->Day;
    Month = date->Month;
    Year = date->Year;
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultDate::AssignTo(Rtl::TPersistent* Target) {
  if (auto* month = dynamic_cast<TXDMonthItem*>(Target)) {
    const auto [m, y] = Resolve(month->Month(), month->Year(), Month, Year);
    month->SetShown(m, y);
  } else if (auto* title = dynamic_cast<TXDMonthTextItem*>(Target)) {
    const auto [m, y] = Resolve(title->Month(), title->Year(), Month, Year);
    title->SetShown(m, y);
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultFormat)

bool TXDDefaultFormat::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* format = dynamic_cast<TXDDefaultFormat*>(Source)) Settings = format->Settings;
  return inherited::AssignFrom(Source);
}

void TXDDefaultFormat::AssignTo(Rtl::TPersistent* Target) {
  if (auto* week = dynamic_cast<TXDWeekMonthItem*>(Target)) week->SetFormatSettings(Settings);
  else if (auto* title = dynamic_cast<TXDMonthTextItem*>(Target)) title->SetFormatSettings(Settings);
  inherited::AssignTo(Target);
}

// ---- TXDDefaultVCalendar -------------------------------------------------------------

RTL_CLASS_IMPL(TXDDefaultVCalendar)

bool TXDDefaultVCalendar::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultVCalendar*>(Source)) Engine = def->Engine;
  return inherited::AssignFrom(Source);
}

namespace {

TXVActiveMonth* PreparedMonth(TXVActiveCalendarEngine* Engine, int Year, int Month) {
  Engine->PrepareMonth(uint16_t(Year), uint16_t(Month));
  return Engine->Years()->GetItem(Engine->IndexOfYear(uint16_t(Year)))->Months(Month);
}

void FillDay(TXDDayLiveObject* Target, TXVActiveDay* Day, const TXFormatSettings& Format) {
  Target->IsHoliday = Day->IsHoliday;
  Target->HolidayColor = Day->TextColor;
  Target->HolidayBgColor = Day->BgColor;
  const QString stamp = DateStamp(Day->Year, Day->Month, Day->Day);
  if (XVData::Classes::TXVJournalObject* journal = Day->Journal) {
    Target->Caption = journal->GetCaption();
    if (Target->Caption.isEmpty())
      Target->Caption = QLocale::c().toString(QDate(Day->Year, Day->Month, Day->Day), Format.ShortDateFormat);
    if (!journal->Image()->IsEmpty())
      Target->AddArea(Target->Caption, QStringLiteral("calendar_day"), journal->Image(), stamp);
  } else {
    Target->Caption = LgText(TextID::DayWithoutJournal, "Click to write a note");
  }
  for (int i = 0; i < Day->Events()->Count(); ++i) {
    XVData::Classes::TXCustomVEventObject* event = Day->Events()->GetItem(i)->Event;
    if (!event || event->Image()->IsEmpty()) continue;
    const bool holiday = dynamic_cast<XVData::Classes::TXVHolidayObject*>(event);
    const QString command = holiday ? QStringLiteral("calendar_holiday") : QStringLiteral("calendar_event");
    Target->AddArea(event->GetCaption(), command, event->Image(), event->UID);
  }
}

void FillMonth(TXDMonthItem* Item, TXVActiveCalendarEngine* Engine) {
  const int year = Item->ShownYear(), month = Item->ShownMonth();
  if (year == 0 || month == 0) return;
  TXVActiveMonth* active = PreparedMonth(Engine, year, month);
  for (int day = 1; day <= Rtl::DaysInMonth(year, month); ++day)
    FillDay(Item->MonthLive()->Days(day), active->Days(day), Item->FormatSettings());
}

void FillSchedule(TXDCustomVScheduleItem* Item, TXVActiveCalendarEngine* Engine) {
  uint16_t year = 0, month = 0, day = 0;
  if (!XVData::Classes::IsCalendarDate(Item->ScheduleDate())) return;
  Rtl::DecodeDate(Item->ScheduleDate(), year, month, day);
  const int nextYear = month == 12 ? year + 1 : year, nextMonth = month == 12 ? 1 : month + 1;
  if (nextYear > 9999) return;
  Item->CalendarLive()->Month = PreparedMonth(Engine, year, month);
  Item->CalendarLive()->NextMonth = PreparedMonth(Engine, nextYear, nextMonth);
  if (Engine->Calendars() && Engine->Calendars()->QuickNotes())
    Item->CalendarLive()->DefaultNote = Engine->Calendars()->QuickNotes()->GetDefaultNote();
}

}  // namespace

void TXDDefaultVCalendar::AssignTo(Rtl::TPersistent* Target) {
  if (Engine) {
    if (auto* month = dynamic_cast<TXDMonthItem*>(Target)) FillMonth(month, Engine);
    else if (auto* schedule = dynamic_cast<TXDCustomVScheduleItem*>(Target)) FillSchedule(schedule, Engine);
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultVisible,
  .Property("Visible", &TXDDefaultVisible::Visible))

bool TXDDefaultVisible::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultVisible*>(Source)) Visible = def->Visible;
  else if (auto* item = dynamic_cast<TXDesignItem*>(Source)) Visible = item->Visible();
  return inherited::AssignFrom(Source);
}

void TXDDefaultVisible::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDesignItem*>(Target)) item->SetBoolProp(0, Visible);
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultAlpha,
  .Property("Alpha", &TXDDefaultAlpha::Alpha)
  .Property("BgAlpha", &TXDDefaultAlpha::BgAlpha)
  .Property("UseBgAlpha", &TXDDefaultAlpha::UseBgAlpha)
  .Property("TransparentColor", &TXDDefaultAlpha::TransparentColor))

bool TXDDefaultAlpha::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultAlpha*>(Source)) {
    Alpha = def->Alpha;
    BgAlpha = def->BgAlpha;
    UseBgAlpha = def->UseBgAlpha;
    TransparentColor = def->TransparentColor;
  } else if (auto* item = dynamic_cast<TXDesignItem*>(Source)) {
    Alpha = item->Alpha();
    BgAlpha = item->BgAlpha();
    UseBgAlpha = item->UseBgAlpha();
    TransparentColor = item->TransparentColor();
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultAlpha::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDesignItem*>(Target)) {
    item->SetBoolProp(2, UseBgAlpha);
    item->SetColorProp(0, TransparentColor);
    item->SetByteProp(0, Alpha);
    item->SetByteProp(1, BgAlpha);
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultNotesAlpha,
  .Property("NotesAlpha", &TXDDefaultNotesAlpha::NotesAlpha))

bool TXDDefaultNotesAlpha::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultNotesAlpha*>(Source)) NotesAlpha = def->NotesAlpha;
  else if (auto* item = dynamic_cast<TXDCustomVScheduleItem*>(Source)) NotesAlpha = item->NotesAlpha();
  return inherited::AssignFrom(Source);
}

void TXDDefaultNotesAlpha::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDCustomVScheduleItem*>(Target)) item->SetByteProp(200, NotesAlpha);
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultBg,
  .Property("ImagePosition", &TXDDefaultBg::ImagePosition)
  .Property("BgColor", &TXDDefaultBg::BgColor)
  .Property("BgGradient", &TXDDefaultBg::BgGradient, nullptr)
  .Property("Image", &TXDDefaultBg::Image, nullptr))

void TXDDefaultBg::CreateMembers() {
  inherited::CreateMembers();
  fBgGradient = Rtl::New<TXGradientObject>();
  fImage = Rtl::New<TXImageObject>();
}

void TXDDefaultBg::Destroy() {
  Rtl::FreeAndNil(fBgGradient);
  Rtl::FreeAndNil(fImage);
  inherited::Destroy();
}

bool TXDDefaultBg::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultBg*>(Source)) {
    ImagePosition = def->ImagePosition;
    BgColor = def->BgColor;
    fBgGradient->Assign(def->fBgGradient);
    fImage->Assign(def->fImage);
  } else if (auto* item = dynamic_cast<TXDBorderItem*>(Source)) {
    ImagePosition = item->ImagePosition();
    BgColor = item->BgColor();
    fBgGradient->Assign(item->BgGradient());
    fImage->Assign(item->Image());
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultBg::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDBorderItem*>(Target)) {
    item->SetImagePosition(ImagePosition);
    item->SetColorProp(100, BgColor);
    item->BgGradient()->Assign(fBgGradient);
    item->Image()->Assign(fImage);
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultImage,
  .Property("Visible", &TXDDefaultImage::Visible)
  .Property("ImageStyle", &TXDDefaultImage::ImageStyle)
  .Property("TransparentColor", &TXDDefaultImage::TransparentColor)
  .Property("Alpha", &TXDDefaultImage::Alpha)
  .Property("BlendContrast", &TXDDefaultImage::BlendContrast)
  .Property("Copyright", &TXDDefaultImage::Copyright))

bool TXDDefaultImage::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultImage*>(Source)) {
    Visible = def->Visible;
    ImageStyle = def->ImageStyle;
    TransparentColor = def->TransparentColor;
    Alpha = def->Alpha;
    BlendContrast = def->BlendContrast;
    Copyright = def->Copyright;
  } else if (auto* item = dynamic_cast<TXDImageItem*>(Source)) {
    Visible = item->Visible();
    ImageStyle = uint8_t(item->ImageStyle());
    TransparentColor = item->TransparentColor();
    Alpha = item->Alpha();
    BlendContrast = item->BlendContrast();
    Copyright = item->Copyright();
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultImage::AssignTo(Rtl::TPersistent* Target) {
  auto* item = dynamic_cast<TXDImageItem*>(Target);
  if (item) {
    item->SetBoolProp(0, Visible);
    item->SetImageStyle(TXDImageStyle(ImageStyle));
    item->SetColorProp(0, TransparentColor);
    item->SetByteProp(150, BlendContrast);
    item->SetByteProp(0, Alpha);
    item->SetTextProp(150, Copyright);
  }
  inherited::AssignTo(Target);
  if (item) item->RefreshAutoSize();
}

RTL_CLASS_IMPL(TXDDefaultLiveImage,
  .Property("Hit", &TXDDefaultLiveImage::Hit, nullptr))

void TXDDefaultLiveImage::CreateMembers() {
  inherited::CreateMembers();
  fHit = Rtl::New<XControls::TXHitItem>(nullptr);
}

void TXDDefaultLiveImage::Destroy() {
  Rtl::FreeAndNil(fHit);
  inherited::Destroy();
}

bool TXDDefaultLiveImage::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultLiveImage*>(Source)) fHit->Assign(def->fHit);
  else if (auto* item = dynamic_cast<TXDLiveImageItem*>(Source)) fHit->Assign(item->Hit());
  return inherited::AssignFrom(Source);
}

void TXDDefaultLiveImage::AssignTo(Rtl::TPersistent* Target) {
  auto* item = dynamic_cast<TXDLiveImageItem*>(Target);
  if (item) item->Hit()->Assign(fHit);
  inherited::AssignTo(Target);
  if (item) item->RefreshAutoSize();
}

RTL_CLASS_IMPL(TXDDefaultBorderColor,
  .Property("BorderColor", &TXDDefaultBorderColor::BorderColor)
  .Property("BorderGradient", &TXDDefaultBorderColor::BorderGradient, nullptr))

void TXDDefaultBorderColor::CreateMembers() {
  inherited::CreateMembers();
  fBorderGradient = Rtl::New<TXGradientObject>();
}

void TXDDefaultBorderColor::Destroy() {
  Rtl::FreeAndNil(fBorderGradient);
  inherited::Destroy();
}

bool TXDDefaultBorderColor::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultBorderColor*>(Source)) {
    BorderColor = def->BorderColor;
    fBorderGradient->Assign(def->fBorderGradient);
  } else if (auto* item = dynamic_cast<TXDBorderItem*>(Source)) {
    BorderColor = item->BorderColor();
    fBorderGradient->Assign(item->BorderGradient());
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultBorderColor::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDBorderItem*>(Target)) {
    item->SetColorProp(101, BorderColor);
    item->BorderGradient()->Assign(fBorderGradient);
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultBorderStyle,
  .Property("BorderStyle", &TXDDefaultBorderStyle::BorderStyle)
  .Property("BorderWidth", &TXDDefaultBorderStyle::BorderWidth))

bool TXDDefaultBorderStyle::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultBorderStyle*>(Source)) {
    BorderStyle = def->BorderStyle;
    BorderWidth = def->BorderWidth;
  } else if (auto* item = dynamic_cast<TXDBorderItem*>(Source)) {
    BorderStyle = uint8_t(item->BorderStyle());
    BorderWidth = item->BorderWidth();
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultBorderStyle::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDBorderItem*>(Target)) {
    item->SetBorderStyle(TXDBorderStyle(BorderStyle));
    item->SetIntProp(100, BorderWidth);
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultMonthColor,
  .Property("CalendarColors", &TXDDefaultMonthColor::CalendarColors, nullptr))

void TXDDefaultMonthColor::CreateMembers() {
  inherited::CreateMembers();
  fCalendarColors = Rtl::New<TXCalendarColors>();
}

void TXDDefaultMonthColor::Destroy() {
  Rtl::FreeAndNil(fCalendarColors);
  inherited::Destroy();
}

bool TXDDefaultMonthColor::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultMonthColor*>(Source)) fCalendarColors->Assign(def->fCalendarColors);
  else if (auto* item = dynamic_cast<TXDWeekMonthItem*>(Source)) fCalendarColors->Assign(item->CalendarColors());
  return inherited::AssignFrom(Source);
}

void TXDDefaultMonthColor::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDWeekMonthItem*>(Target)) item->CalendarColors()->Assign(fCalendarColors);
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultMonthStyle,
  .Property("Font", &TXDDefaultMonthStyle::Font, nullptr)
  .Property("DayShadow", &TXDDefaultMonthStyle::DayShadow)
  .Property("DaySpace", &TXDDefaultMonthStyle::DaySpace))

void TXDDefaultMonthStyle::CreateMembers() {
  inherited::CreateMembers();
  fFont = Rtl::New<Rtl::TFont>();
}

void TXDDefaultMonthStyle::Destroy() {
  Rtl::FreeAndNil(fFont);
  inherited::Destroy();
}

bool TXDDefaultMonthStyle::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultMonthStyle*>(Source)) {
    fFont->Assign(def->fFont);
    DayShadow = def->DayShadow;
    DaySpace = def->DaySpace;
  } else if (auto* item = dynamic_cast<TXDWeekMonthItem*>(Source)) {
    fFont->Assign(item->Font());
    DayShadow = item->DayShadow();
    if (auto* month = dynamic_cast<TXDMonthItem*>(item)) DaySpace = month->DaySpace();
  }
  return inherited::AssignFrom(Source);
}

void TXDDefaultMonthStyle::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDWeekMonthItem*>(Target)) {
    item->SetIntProp(150, DayShadow);
    if (dynamic_cast<TXDMonthItem*>(item)) item->SetIntProp(203, DaySpace);
    AssignFontStyle(item->Font(), fFont);
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultFontStyle,
  .Property("Font", &TXDDefaultFontStyle::Font, nullptr))

void TXDDefaultFontStyle::CreateMembers() {
  inherited::CreateMembers();
  fFont = Rtl::New<Rtl::TFont>();
}

void TXDDefaultFontStyle::Destroy() {
  Rtl::FreeAndNil(fFont);
  inherited::Destroy();
}

namespace {

Rtl::TFont* FontOf(Rtl::TPersistent* Item) {
  if (auto* week = dynamic_cast<TXDWeekMonthItem*>(Item)) return week->Font();
  if (auto* text = dynamic_cast<TXDTextItem*>(Item)) return text->Font();
  return nullptr;
}

}  // namespace

bool TXDDefaultFontStyle::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultFontStyle*>(Source)) fFont->Assign(def->fFont);
  else if (Rtl::TFont* font = FontOf(Source)) fFont->Assign(font);
  return inherited::AssignFrom(Source);
}

void TXDDefaultFontStyle::AssignTo(Rtl::TPersistent* Target) {
  if (Rtl::TFont* font = FontOf(Target)) {
    AssignFontStyle(font, fFont);
    if (auto* item = dynamic_cast<TXDesignItem*>(Target)) item->InvalidateLayout();
  }
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultBlendContrast,
  .Property("BlendContrast", &TXDDefaultBlendContrast::BlendContrast))

bool TXDDefaultBlendContrast::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* def = dynamic_cast<TXDDefaultBlendContrast*>(Source)) BlendContrast = def->BlendContrast;
  else if (auto* item = dynamic_cast<TXDTextItem*>(Source)) BlendContrast = item->BlendContrast();
  return inherited::AssignFrom(Source);
}

void TXDDefaultBlendContrast::AssignTo(Rtl::TPersistent* Target) {
  if (auto* item = dynamic_cast<TXDTextItem*>(Target)) item->SetByteProp(100, BlendContrast);
  inherited::AssignTo(Target);
}

RTL_CLASS_IMPL(TXDDefaultList)

TXDDefaultItem* TXDDefaultList::FindByName(const QString& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->GetName().compare(Name, Qt::CaseInsensitive) == 0) return Item(i);
  return nullptr;
}

void TXDDefaultList::SetDate(uint16_t Day, uint16_t Month, uint16_t Year) {
  auto* date = dynamic_cast<TXDDefaultDate*>(FindByName("Date"));
  if (!date) return;
  date->Day = Day;
  date->Month = Month;
  date->Year = Year;
  fChanged = true;
}

void TXDDefaultList::SetFormat(const XCore::Locale::TXFormatSettings& Settings) {
  auto* format = dynamic_cast<TXDDefaultFormat*>(FindByName("Format"));
  if (!format) return;
  format->Settings = Settings;
  fChanged = true;
}

bool TXDDefaultList::SetCalendarEngine(TXVActiveCalendarEngine* Engine) {
  TXDDefaultItem* found = FindByName(QStringLiteral("VCalendar"));
  if (!found) {
    found = Rtl::New<TXDDefaultVCalendar>();
    found->SetName(QStringLiteral("VCalendar"));
    Add(found);
  }
  auto* calendar = dynamic_cast<TXDDefaultVCalendar*>(found);
  if (!calendar) return false;
  calendar->Engine = Engine;
  fChanged = true;
  return true;
}

TXDDefaultList* NewPageDefaults() {
  auto* list = Rtl::New<TXDDefaultList>();
  auto* date = Rtl::New<TXDDefaultDate>();
  date->SetName("Date");
  // Today as the program's clock tells it.
  Rtl::DecodeDate(XMorel::Clock::BVClock()->LocalNow(), date->Year, date->Month, date->Day);
  list->Add(date);
  auto* format = Rtl::New<TXDDefaultFormat>();
  format->SetName("Format");
  Rtl::TOwned<XCore::Locale::TXBVLocale> locale = Rtl::MakeOwned<XCore::Locale::TXBVLocale>();
  format->Settings = locale->GetFormatSettings();
  list->Add(format);
  return list;
}

// ---- Live objects --------------------------------------------------------------------

RTL_CLASS_IMPL(TXDesignLiveObject)

RTL_CLASS_IMPL(TXDDayLiveObject)

void TXDDayLiveObject::CreateMembers() {
  inherited::CreateMembers();
  fAreas = Rtl::New<XControls::TXImageAreaCollection>(this);
  fImageAreas = Rtl::New<XControls::TXHitImageAreasItem>(nullptr);
}

void TXDDayLiveObject::Destroy() {
  Rtl::FreeAndNil(fAreas);
  Rtl::FreeAndNil(fImageAreas);
  inherited::Destroy();
}

void TXDDayLiveObject::Clear() {
  fAreas->Clear();
  fImageAreas->Areas()->Clear();
  IsHoliday = false;
  HolidayColor = HolidayBgColor = Rtl::clNone;
  Caption.clear();
}

void TXDDayLiveObject::AddArea(const QString& Caption, const QString& Command, TXImageObject* Picture,
                               const QString& Parameter) {
  auto* area = static_cast<XControls::TXHitImageAreaItem*>(fAreas->Add());
  area->SetHit(XEngine::xhtCustom);
  area->SetCaption(Caption);
  area->SetCommand(Command);
  area->SetArgs(Parameter);
  area->SetProgramMade(true);
  if (Picture) area->Image()->Assign(Picture);
}

// Appends the first MaxCount areas (all of them when there are fewer).
void TXDDayLiveObject::AddAreasTo(int MaxCount, Rtl::TCollection* Target) {
  const int count = std::min(fAreas->Count(), std::max(MaxCount, 0));
  for (int i = 0; i < count; ++i) Target->Add()->Assign(fAreas->GetItem(i));
}

RTL_CLASS_IMPL(TXDMonthLive)

void TXDMonthLive::CreateMembers() {
  inherited::CreateMembers();
  for (TXDDayLiveObject*& day : fDays) day = Rtl::New<TXDDayLiveObject>();
}

void TXDMonthLive::Destroy() {
  for (TXDDayLiveObject*& day : fDays) Rtl::FreeAndNil(day);
  inherited::Destroy();
}

void TXDMonthLive::Clear() {
  for (TXDDayLiveObject* day : fDays) {
    day->Clear();
    day->ImageAreas()->Image()->Assign(DefaultDayPicture());
  }
}

int TXDMonthLive::MaxAreaCount() const {
  int most = 0;
  for (TXDDayLiveObject* day : fDays) most = std::max(most, day->Areas()->Count());
  return most;
}

void TXDMonthLive::AddAreasTo(int MaxCount, Rtl::TCollection* Target) {
  for (TXDDayLiveObject* day : fDays) day->AddAreasTo(MaxCount, Target);
}

RTL_CLASS_IMPL(TXVCalendarLive)

void TXVCalendarLive::CreateMembers() {
  inherited::CreateMembers();
  fAreas = Rtl::New<XControls::TXAreaCollection>(this);
}

void TXVCalendarLive::Destroy() {
  Rtl::FreeAndNil(fAreas);
  inherited::Destroy();
}

void TXVCalendarLive::Clear() {
  Month = NextMonth = nullptr;
  DefaultNote = nullptr;
  fAreas->Clear();
}

void TXVCalendarLive::AddAreasTo(int, Rtl::TCollection* Target) {
  for (int i = 0; i < fAreas->Count(); ++i) Target->Add()->Assign(fAreas->GetItem(i));
}

TXImageObject* DefaultDayPicture() { return SharedDayPicture; }
TXImageObject* MoreTextMarker() { return SharedMoreMarker; }

void InitializeDesignDef() {
  if (!SharedDayPicture) SharedDayPicture = Rtl::New<TXImageObject>();
  if (!SharedMoreMarker) SharedMoreMarker = Rtl::New<TXImageObject>();
}

void FinalizeDesignDef() {
  Rtl::FreeAndNil(SharedDayPicture);
  Rtl::FreeAndNil(SharedMoreMarker);
}

}  // namespace XDesignDef

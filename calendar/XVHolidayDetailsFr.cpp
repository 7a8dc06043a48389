#include "XVHolidayDetailsFr.h"

#include "Rtl.StdCtrls.h"
#include "XMedia.Colors.Containers.h"
#include "XMorel.VCL.Colors.h"
#include "XStdImageD.h"
#include "XVData.Classes.h"
#include "XVDataD.h"

#include <algorithm>

namespace XVHolidayDetailsFr {

using XVData::Classes::TXCustomVEventObject;

void TXVHolidayDetailsFre::InitFrame() {
  inherited::InitFrame();
  fColorBox = Part<Rtl::TCustomComboBox>("ColorBox");
  fColorBevel = Part<XMorel::VCL::Colors::TXColorCell>("ColorBevel");
}

Rtl::TStrings* TXVHolidayDetailsFre::Categories() const {
  XVData::Classes::TXVCalendars* calendars = Gear() ? Gear()->Calendars() : nullptr;
  return calendars ? calendars->HolidayCategories() : nullptr;
}

void TXVHolidayDetailsFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  ApplyCaptions({{"ColorLabel", 0x300B1, "Colors"}});
  const int chosen = fColorBox->ItemIndex();
  fColorBox->Items()->Clear();
  fColorBox->Items()->Add(XVDataD::LgText(0x300B2, "Ordinary day colors"));
  fColorBox->Items()->Add(XVDataD::LgText(0x300B3, "Holiday colors"));
  fColorBox->Items()->Add(XVDataD::LgText(0x300B4, "Custom colors"));
  fColorBox->SetItemIndex(chosen);
}

void TXVHolidayDetailsFre::LoadData() {
  inherited::LoadData();
  TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  fColorBox->SetItemIndex(int(event ? event->ColorType : XVData::Classes::vdcHoliday));
  ColorBoxChange(fColorBox);
}

void TXVHolidayDetailsFre::StoreData() {
  inherited::StoreData();
  TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  if (!event) return;
  event->ColorType = XVData::Classes::TXVDayColorType(std::clamp(fColorBox->ItemIndex(), 0, 2));
  event->BgColor = fColorBevel->BgColor();
  event->TextColor = fColorBevel->Color();
}

void TXVHolidayDetailsFre::ShowColors(Rtl::TColor Background, Rtl::TColor Text) {
  fColorBevel->SetColors(0, Background);
  fColorBevel->SetColors(1, Text);
}

void TXVHolidayDetailsFre::ColorBoxChange(Rtl::TObject*) {
  if (!Gear()) return;
  const XMedia::Colors::Containers::TXCalendarColors* colors = Gear()->Colors();
  TXCustomVEventObject* event = Gear()->CurrentEvent();
  switch (fColorBox->ItemIndex()) {
    case XVData::Classes::vdcDay: ShowColors(colors->BgColor(), colors->DayColor()); break;
    case XVData::Classes::vdcHoliday: ShowColors(colors->HolidayBgColor(), colors->HolidayColor()); break;
    case XVData::Classes::vdcCustom:
      if (event) {
        if (event->BgColor == XVData::Classes::clNone) event->BgColor = colors->HolidayBgColor();
        if (event->TextColor == XVData::Classes::clNone) event->TextColor = colors->DayColor();
        ShowColors(event->BgColor, event->TextColor);
      }
      break;
    default: break;
  }
  DataChanged();
}

void TXVHolidayDetailsFre::ColorBevelClick(Rtl::TObject*) {
  XStdImageD::TXCustomDoubleColorDialog* dialog = Gear() ? Gear()->pDoubleColorDlg() : nullptr;
  if (!dialog || !Gear()->CurrentEvent()) return;
  dialog->SetColor(fColorBevel->Color());
  dialog->SetColor2(fColorBevel->BgColor());
  if (!dialog->Execute()) return;
  ShowColors(dialog->GetColor2(), dialog->GetColor());
  fColorBox->SetItemIndex(XVData::Classes::vdcCustom);
  DataChanged();
}

RTL_CLASS_IMPL(TXVHolidayDetailsFre,
  .Method("ColorBoxChange", &TXVHolidayDetailsFre::ColorBoxChange)
  .Method("ColorBevelClick", &TXVHolidayDetailsFre::ColorBevelClick))

}  // namespace XVHolidayDetailsFr

#include "XDesignDef.h"

#include "Rtl.Exceptions.h"
#include "XControls.h"
#include "XDesign.h"
#include "XGraphics.Gradients.h"
#include "XMedia.Graphics.Containers.h"

#include <QDate>

namespace XDesignDef {

using namespace XDesign;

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

RTL_CLASS_IMPL(TXDDefaultFormat)

bool TXDDefaultFormat::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* format = dynamic_cast<TXDDefaultFormat*>(Source)) Settings = format->Settings;
  return inherited::AssignFrom(Source);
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

TXDDefaultList* NewPageDefaults() {
  auto* list = Rtl::New<TXDDefaultList>();
  auto* date = Rtl::New<TXDDefaultDate>();
  date->SetName("Date");
  const QDate today = QDate::currentDate();
  date->Day = uint16_t(today.day());
  date->Month = uint16_t(today.month());
  date->Year = uint16_t(today.year());
  list->Add(date);
  auto* format = Rtl::New<TXDDefaultFormat>();
  format->SetName("Format");
  Rtl::TOwned<XCore::Locale::TXBVLocale> locale = Rtl::MakeOwned<XCore::Locale::TXBVLocale>();
  format->Settings = locale->GetFormatSettings();
  list->Add(format);
  return list;
}

}  // namespace XDesignDef

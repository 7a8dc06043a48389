#include "XVEventDetailsFr.h"

#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "XVData.Classes.h"
#include "XVDataD.h"

namespace XVEventDetailsFr {

void TXVEventDetailsFre::InitFrame() {
  inherited::InitFrame();
  fCategoryBox = Part<Rtl::TCustomComboBox>("CategoryBox");
}

void TXVEventDetailsFre::SetGear(XVDataD::TXVTreeGear* Value) {
  inherited::SetGear(Value);
  FillCategories();
}

Rtl::TStrings* TXVEventDetailsFre::Categories() const {
  XVData::Classes::TXVCalendars* calendars = Gear() ? Gear()->Calendars() : nullptr;
  return calendars ? calendars->EventCategories() : nullptr;
}

void TXVEventDetailsFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  ApplyCaptions({{"CategoryLabel", 0x300B0, "Category"}});
  FillCategories();
}

void TXVEventDetailsFre::FillCategories() {
  Rtl::TStrings* categories = Categories();
  if (!categories || !fCategoryBox) return;
  const QString typed = fCategoryBox->Text();
  QStringList sorted;
  for (int i = 0; i < categories->Count(); ++i) sorted << categories->Strings(i);
  sorted.sort(Qt::CaseInsensitive);
  fCategoryBox->Items()->Clear();
  for (const QString& category : sorted) fCategoryBox->Items()->Add(category);
  fCategoryBox->SetText(typed);
}

void TXVEventDetailsFre::LoadData() {
  XVData::Classes::TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr;
  SetEnabled(event != nullptr);
  fCategoryBox->SetText(event ? event->Category : QString());
}

void TXVEventDetailsFre::StoreData() {
  if (XVData::Classes::TXCustomVEventObject* event = Gear() ? Gear()->CurrentEvent() : nullptr)
    event->Category = fCategoryBox->Text();
}

void TXVEventDetailsFre::CategoryBoxChange(Rtl::TObject*) { DataChanged(); }

RTL_CLASS_IMPL(TXVEventDetailsFre, .Method("CategoryBoxChange", &TXVEventDetailsFre::CategoryBoxChange))

}  // namespace XVEventDetailsFr

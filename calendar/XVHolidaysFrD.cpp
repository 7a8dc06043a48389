#include "XVHolidaysFrD.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.SystemTime.h"
#include "XCommandFr.h"
#include "XVData.Classes.h"
#include "XVHolidayFrD.h"
#include "XVTreeFrD.h"

#include <cmath>

namespace XVHolidaysFrD {

using XVData::Classes::TXCustomVDataObject;
using XVDataD::LgText;

namespace {

constexpr uint32_t HolidaysCaption = 0x300F0;

int64_t CalendarDay(Rtl::TTreeNode* Node) {
  auto* entry = static_cast<TXCustomVDataObject*>(Node->Data());
  XVData::Classes::TXVDateTimeItem* start = entry ? entry->StartItem() : nullptr;
  return start ? int64_t(std::trunc(double(start->DDate))) : 0;
}

}  // namespace

void TXVHolidaysFre::InitFrame() {
  inherited::InitFrame();
  fTreeFrame = Part<XVTreeFrD::TXVTreeFre>("TreeFrame");
  fHolidayFrame = Part<XVHolidayFrD::TXVHolidayFre>("HolidayFrame");
}

void TXVHolidaysFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  ApplyCaptions({{"NewBtn", 0x300F1, "New"}, {"DeleteBtn", 0x300F2, "Delete"}});
}

void TXVHolidaysFre::CompareHolidays(Rtl::TObject*, Rtl::TTreeNode* Node1, Rtl::TTreeNode* Node2, int32_t,
                                     int32_t& Compare) {
  const int64_t day1 = CalendarDay(Node1), day2 = CalendarDay(Node2);
  Compare = day1 < day2 ? -1 : day1 > day2 ? 1 : 0;
}

void TXVHolidaysFre::SetGear(XVDataD::TXVTreeGear* Value) {
  inherited::SetGear(Value);
  fTreeFrame->SetGear(Value);
  fHolidayFrame->SetGear(Value);
  if (!Value) return;
  Rtl::TCustomTreeView* view = fTreeFrame->View();
  view->OnCompare = Rtl::TTVCompareEvent(this, &TXVHolidaysFre::CompareHolidays);
  view->ClearNodes();
  if (XVData::Classes::TXVCalendars* calendars = Value->Calendars()) {
    XVData::Classes::TXVHolidayTabObject* holidays = calendars->Holidays();
    for (int i = 0; i < holidays->Items()->Count(); ++i) Value->AddNode(nullptr, holidays->Items()->Item(i), false);
  }
  view->AlphaSort();
}

void TXVHolidaysFre::Commit() {
  if (Gear()) Gear()->CommitCurrent();
}

void TXVHolidaysFre::NewBtnClick(Rtl::TObject*) {
  if (Gear()) Gear()->AddHoliday(nullptr, Rtl::Now());
}

void TXVHolidaysFre::DeleteBtnClick(Rtl::TObject*) {
  if (Gear()) Gear()->DeleteSelected();
}

void TXVHolidaysDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXVHolidaysFre::StaticClass();
  fCommandFrameClass = XCommandFr::TXCmdClose::StaticClass();
}

void TXVHolidaysDialog::UpdateLanguage() {
  SetCaption(LgText(HolidaysCaption, "Holidays"));
  inherited::UpdateLanguage();
}

void TXVHolidaysDialog::UpdateForm() {
  inherited::UpdateForm();
  if (auto* frame = dynamic_cast<TXVHolidaysFre*>(ContentFrame())) frame->SetGear(DataGear());
}

void TXVHolidaysDialog::UpdateData() {
  DataGear()->CommitCurrent();
  inherited::UpdateData();
}

void TXFotoHolidayDialog::InitDialog() {
  inherited::InitDialog();
  fCommandFrameClass = nullptr;
}

void TXFotoHolidayDialog::SetContainer(Rtl::TWinControl* Control) {
  inherited::SetContainer(Control);
  Changed();
  UpdateIfChanged();
}

void InitializeHolidaysFr() {
  Rtl::RegisterClasses({TXVHolidaysFre::StaticClass(), TXVHolidaysDialog::StaticClass(),
                        TXFotoHolidayDialog::StaticClass()});
}

void FinalizeHolidaysFr() {
  Rtl::UnRegisterClasses({TXVHolidaysFre::StaticClass(), TXVHolidaysDialog::StaticClass(),
                          TXFotoHolidayDialog::StaticClass()});
}

RTL_CLASS_IMPL(TXVHolidaysFre,
  .Method("NewBtnClick", &TXVHolidaysFre::NewBtnClick)
  .Method("DeleteBtnClick", &TXVHolidaysFre::DeleteBtnClick))
RTL_CLASS_IMPL(TXVHolidaysDialog)
RTL_CLASS_IMPL(TXFotoHolidayDialog)

}  // namespace XVHolidaysFrD

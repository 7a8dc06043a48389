#include "XVSimpleJournalFrD.h"

#include "Rtl.ComCtrls.h"
#include "Rtl.SystemTime.h"
#include "XCommandFr.h"
#include "XCore.DateTime.h"
#include "XMorel.VCL.DateTime.h"
#include "XVData.Classes.h"
#include "XVJournalEditorFrD.h"
#include "XVTreeFrD.h"

#include <cmath>

namespace XVSimpleJournalFrD {

using XVData::Classes::TXCustomVDataObject;
using XVDataD::LgText;

namespace {

constexpr uint32_t JournalCaption = 0x30091;

int64_t CalendarDay(Rtl::TTreeNode* Node) {
  auto* entry = static_cast<TXCustomVDataObject*>(Node->Data());
  XVData::Classes::TXVDateTimeItem* start = entry ? entry->StartItem() : nullptr;
  return start ? int64_t(std::trunc(double(start->DDate))) : 0;
}

}  // namespace

void TXVSimpleJournalFre::InitFrame() {
  inherited::InitFrame();
  fLeftPanel = Part<Rtl::TControl>("LeftPanel");
  fTreeFrame = Part<XVTreeFrD::TXVTreeFre>("TreeFrame");
  fMonthCalendar = Part<XMorel::VCL::DateTime::TXMonthCalendar>("MonthCalendar");
  fEditorFrame = Part<XVJournalEditorFrD::TXVJournalEditorFre>("EditorFrame");
}

void TXVSimpleJournalFre::DoneFrame() {
  if (Gear() && Gear()->Calendar() == fMonthCalendar) Gear()->SetCalendar(nullptr);
  inherited::DoneFrame();
}

void TXVSimpleJournalFre::CompareEntries(Rtl::TObject*, Rtl::TTreeNode* Node1, Rtl::TTreeNode* Node2, int32_t,
                                         int32_t& Compare) {
  const int64_t day1 = CalendarDay(Node1), day2 = CalendarDay(Node2);
  Compare = day1 > day2 ? -1 : day1 < day2 ? 1 : 0;
}

void TXVSimpleJournalFre::SetGear(XVDataD::TXVTreeGear* Value) {
  inherited::SetGear(Value);
  fTreeFrame->SetGear(Value);
  fEditorFrame->SetGear(Value);
  if (!Value) return;
  fEditorFrame->SetSkinData(QStringLiteral("GlyphGroup"));
  Value->SetCalendar(fMonthCalendar);
  fMonthCalendar->OnChange = Rtl::TNotifyEvent(Value, &XVDataD::TXVTreeGear::CalendarChange);
  Rtl::TCustomTreeView* view = fTreeFrame->View();
  view->OnCompare = Rtl::TTVCompareEvent(this, &TXVSimpleJournalFre::CompareEntries);
  view->ClearNodes();
  if (XVData::Classes::TXVCalendars* calendars = Value->Calendars()) {
    XVData::Classes::TXVJournalTabObject* journals = calendars->Journals();
    for (int i = 0; i < journals->Items()->Count(); ++i) Value->AddNode(nullptr, journals->Items()->Item(i), false);
  }
  view->AlphaSort();
  const Rtl::TDateTime now = Rtl::Now();
  Value->SetDate(now);
  fMonthCalendar->SetDate(now);
}

void TXVSimpleJournalFre::SetTreeHeight(int32_t Height) {
  const int32_t calendar = fMonthCalendar->Height() + fTreeFrame->Height() - Height;
  if (calendar > 0) fMonthCalendar->SetHeight(calendar);
}

void TXVSimpleJournalFre::Commit() {
  if (Gear()) Gear()->CommitCurrent();
}

void TXVSimpleJournalDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXVSimpleJournalFre::StaticClass();
  fCommandFrameClass = XCommandFr::TXCmdClose::StaticClass();
  XStyle()->SetBorderStyle(Rtl::bsSizeable);
}

void TXVSimpleJournalDialog::UpdateLanguage() {
  SetCaption(LgText(JournalCaption, "Journal"));
  inherited::UpdateLanguage();
}

void TXVSimpleJournalDialog::UpdateForm() {
  inherited::UpdateForm();
  auto* frame = dynamic_cast<TXVSimpleJournalFre*>(ContentFrame());
  if (!frame) return;
  DataGear()->SetDate(Rtl::TDateTime());
  frame->SetGear(DataGear());
  // A dialog given no day opens on today rather than on day zero.
  DataGear()->SetDate(double(fDate) != 0 ? fDate : Rtl::Now());
}

void TXVSimpleJournalDialog::UpdateData() {
  DataGear()->CommitCurrent();
  inherited::UpdateData();
}

void TXVSimpleJournalDialog::SetDate(Rtl::TDateTime Value) {
  if (XCore::DateTime::SameDay(Value, fDate)) return;
  fDate = Value;
  DataGear()->SetDate(Value);
}

void InitializeSimpleJournalFr() {
  Rtl::RegisterClasses({TXVSimpleJournalFre::StaticClass(), TXVSimpleJournalDialog::StaticClass()});
}

void FinalizeSimpleJournalFr() {
  Rtl::UnRegisterClasses({TXVSimpleJournalFre::StaticClass(), TXVSimpleJournalDialog::StaticClass()});
}

RTL_CLASS_IMPL(TXVSimpleJournalFre)
RTL_CLASS_IMPL(TXVSimpleJournalDialog)

}  // namespace XVSimpleJournalFrD

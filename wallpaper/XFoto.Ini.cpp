#include "XFoto.Ini.h"

#include "Rtl.StringList.h"

using namespace Rtl;

namespace XFoto::Ini {

namespace {

TStringList* NewGroupList() {
  auto* list = New<TStringList>();
  list->SetCaseSensitive(false);
  list->SetDuplicates(dupIgnore);
  list->SetSorted(true);
  return list;
}

}  // namespace

RTL_CLASS_IMPL(TXFotoPackIniObject,
  .Property("ThnSize", &TXFotoPackIniObject::ThnSize).Default(XMedia::Types::thnMedium)
  .Property("RandomImages", &TXFotoPackIniObject::RandomImages).Default(false)
  .Property("LastChange", &TXFotoPackIniObject::LastChange).Default(0)
  .Property("Frequency", &TXFotoPackIniObject::Frequency).Default(wfDaily)
  .Property("Interval", &TXFotoPackIniObject::Interval).Default(1)
  .Property("ActiveImage", &TXFotoPackIniObject::ActiveImage)
  .Property("UnCheckedGroups", &TXFotoPackIniObject::UnCheckedGroups, &TXFotoPackIniObject::SetUnCheckedGroups)
  .Property("ClosedGroups", &TXFotoPackIniObject::ClosedGroups, &TXFotoPackIniObject::SetClosedGroups))

void TXFotoPackIniObject::CreateMembers() {
  inherited::CreateMembers();
  fUnCheckedGroups = NewGroupList();
  fClosedGroups = NewGroupList();
}

void TXFotoPackIniObject::Destroy() {
  FreeAndNil(fUnCheckedGroups);
  FreeAndNil(fClosedGroups);
  inherited::Destroy();
}

void TXFotoPackIniObject::Clear() {
  ThnSize = XMedia::Types::thnMedium;
  RandomImages = false;
  LastChange = 0;
  Frequency = wfDaily;
  Interval = 1;
  ActiveImage.clear();
  fUnCheckedGroups->Clear();
  fClosedGroups->Clear();
}

bool TXFotoPackIniObject::AssignFrom(TPersistent* Source) {
  auto* ini = dynamic_cast<TXFotoPackIniObject*>(Source);
  if (ini && ini != this) {
    ThnSize = ini->ThnSize;
    RandomImages = ini->RandomImages;
    LastChange = ini->LastChange;
    Frequency = ini->Frequency;
    Interval = ini->Interval;
    ActiveImage = ini->ActiveImage;
    SetUnCheckedGroups(ini->fUnCheckedGroups);
    SetClosedGroups(ini->fClosedGroups);
  }
  return inherited::AssignFrom(Source);
}

void TXFotoPackIniObject::SetUnCheckedGroups(TStringList* Value) {
  if (Value != fUnCheckedGroups) fUnCheckedGroups->Assign(Value);
}

void TXFotoPackIniObject::SetClosedGroups(TStringList* Value) {
  if (Value != fClosedGroups) fClosedGroups->Assign(Value);
}

namespace {

// Due when the mark has wrapped below the last one or has moved on by Period.
bool PeriodDue(uint64_t Mark, uint64_t LastChange, uint64_t Period) {
  return Mark < LastChange || Mark - LastChange >= Period;
}

}  // namespace

bool IsFotoChangeDue(const TXFotoPackIniObject* Schedule, const XCore::DateTime::TXClockTimeRec& Now,
                     uint16_t FirstDay, uint64_t LastChange, uint64_t& Mark) {
  const uint64_t minuteOfDay = uint64_t(Now.Hour) * 60 + Now.Minute;
  switch (Schedule->Frequency) {
    case wfMonthly: Mark = Now.Month; return Mark != LastChange;
    case wfWeekly: Mark = Now.Day; return Mark != LastChange && Now.DayOfWeek == FirstDay;
    case wfDaily: Mark = Now.Day; return Mark != LastChange;
    case wfHourly: Mark = Now.Hour; return Mark != LastChange;
    case wf30min: Mark = minuteOfDay; return PeriodDue(Mark, LastChange, 30);
    case wf15min: Mark = minuteOfDay; return PeriodDue(Mark, LastChange, 15);
    case wf10min: Mark = minuteOfDay; return PeriodDue(Mark, LastChange, 10);
    case wf5min: Mark = minuteOfDay; return PeriodDue(Mark, LastChange, 5);
    case wfCustom:
      Mark = minuteOfDay * 60 + Now.Second;
      return PeriodDue(Mark, LastChange, Schedule->Interval);
    default: return false;
  }
}

}  // namespace XFoto::Ini

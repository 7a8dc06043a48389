// A monitor's photo rotation settings: how often its photograph changes, the mark of the
// last change, its current photograph and the pack groups switched off or collapsed; and
// the test that says whether the photograph is due to change.
#pragma once

#include "Rtl.TypInfo.h"
#include "XCore.Classes.h"
#include "XCore.DateTime.h"
#include "XMedia.Types.h"

#include <QString>

namespace Rtl {
class TStringList;
}

namespace XFoto::Ini {

using XMedia::Types::TXThnSize;

RTL_ENUM(TXFotoChangeFrequencies, wfMonthly, wfWeekly, wfDaily, wfHourly, wf30min, wf15min, wf10min, wf5min, wfCustom)
RTL_ENUM(TXMonitor8, m0, m1, m2, m3, m4, m5, m6, m7)
using TXMonitor8Set = Rtl::TSet<TXMonitor8>;

class TXFotoPackIniObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFotoPackIniObject, XCore::Classes::TXPersistent)
public:
  void Destroy() override;
  void CreateMembers() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  TXThnSize ThnSize = XMedia::Types::thnMedium;
  bool RandomImages = false;
  uint64_t LastChange = 0;
  TXFotoChangeFrequencies Frequency = wfDaily;
  uint64_t Interval = 1;  // seconds, for wfCustom
  QString ActiveImage;
  // Sorted, duplicates ignored, compared without regard to case; setting copies.
  Rtl::TStringList* UnCheckedGroups() const { return fUnCheckedGroups; }
  void SetUnCheckedGroups(Rtl::TStringList* Value);
  Rtl::TStringList* ClosedGroups() const { return fClosedGroups; }
  void SetClosedGroups(Rtl::TStringList* Value);

private:
  Rtl::TStringList* fUnCheckedGroups = nullptr;
  Rtl::TStringList* fClosedGroups = nullptr;
};

// True when the schedule's photograph is due at Now; Mark receives the mark of Now.
// FirstDay is the first day of the week (1 Monday ... 7 Sunday).
bool IsFotoChangeDue(const TXFotoPackIniObject* Schedule, const XCore::DateTime::TXClockTimeRec& Now,
                     uint16_t FirstDay, uint64_t LastChange, uint64_t& Mark);

}  // namespace XFoto::Ini

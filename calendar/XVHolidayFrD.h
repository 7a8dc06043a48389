// The holiday editor: summary and picture, details and colours, start and end, and the
// repeat rule of the current holiday, stacked from the top.
#pragma once

#include "XVDataSkin.h"

namespace XVEventSummaryFr {
class TXVEventSummaryFre;
}
namespace XVHolidayDetailsFr {
class TXVHolidayDetailsFre;
}
namespace XVHolidayRepeatFr {
class TXVHolidayRepeatFre;
}
namespace XVHolidayStartFr {
class TXVHolidayStartFre;
}

namespace XVHolidayFrD {

class TXVHolidayFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVHolidayFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void SetGear(XVDataD::TXVTreeGear* Value) override;
  // The frames in order: summary, details, start, repeat.
  void LoadData() override;
  // The same order, only while the gear holds changes.
  void StoreData() override;

  XVEventSummaryFr::TXVEventSummaryFre* SummaryFrame() const { return fSummaryFrame; }
  XVHolidayDetailsFr::TXVHolidayDetailsFre* DetailsFrame() const { return fDetailsFrame; }
  XVHolidayStartFr::TXVHolidayStartFre* StartFrame() const { return fStartFrame; }
  XVHolidayRepeatFr::TXVHolidayRepeatFre* RepeatFrame() const { return fRepeatFrame; }

protected:
  void InitFrame() override;

private:
  XVEventSummaryFr::TXVEventSummaryFre* fSummaryFrame = nullptr;
  XVHolidayDetailsFr::TXVHolidayDetailsFre* fDetailsFrame = nullptr;
  XVHolidayStartFr::TXVHolidayStartFre* fStartFrame = nullptr;
  XVHolidayRepeatFr::TXVHolidayRepeatFre* fRepeatFrame = nullptr;
};

void InitializeHolidayFr();
void FinalizeHolidayFr();

}  // namespace XVHolidayFrD

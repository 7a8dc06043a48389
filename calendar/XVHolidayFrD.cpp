#include "XVHolidayFrD.h"

#include "XVDataD.h"
#include "XVEventDetailsFr.h"
#include "XVEventRepeatFr.h"
#include "XVEventStartFr.h"
#include "XVEventSummaryFr.h"
#include "XVHolidayDetailsFr.h"
#include "XVHolidayRepeatFr.h"
#include "XVHolidayStartFr.h"

namespace XVHolidayFrD {

void TXVHolidayFre::InitFrame() {
  inherited::InitFrame();
  fSummaryFrame = Part<XVEventSummaryFr::TXVEventSummaryFre>("SummaryFrame");
  fDetailsFrame = Part<XVHolidayDetailsFr::TXVHolidayDetailsFre>("DetailsFrame");
  fStartFrame = Part<XVHolidayStartFr::TXVHolidayStartFre>("StartFrame");
  fRepeatFrame = Part<XVHolidayRepeatFr::TXVHolidayRepeatFre>("RepeatFrame");
}

void TXVHolidayFre::SetGear(XVDataD::TXVTreeGear* Value) {
  if (Value) {
    Value->OnSelect = Rtl::TNotifyEvent(this, &TXVHolidayFre::LoadDataEvent);
    Value->OnStore = Rtl::TNotifyEvent(this, &TXVHolidayFre::StoreDataEvent);
    Value->OnChangeIcon = Rtl::TNotifyEvent(fSummaryFrame, &XVEventSummaryFr::TXVEventSummaryFre::EventImageClick);
  }
  inherited::SetGear(Value);
  for (XVDataSkin::TXVDataSkinFre* frame : {static_cast<XVDataSkin::TXVDataSkinFre*>(fSummaryFrame),
                                           static_cast<XVDataSkin::TXVDataSkinFre*>(fDetailsFrame),
                                           static_cast<XVDataSkin::TXVDataSkinFre*>(fStartFrame),
                                           static_cast<XVDataSkin::TXVDataSkinFre*>(fRepeatFrame)})
    frame->SetGear(Value);
  LoadData();
}

void TXVHolidayFre::LoadData() {
  fSummaryFrame->LoadData();
  fDetailsFrame->LoadData();
  fStartFrame->LoadData();
  fRepeatFrame->LoadData();
}

void TXVHolidayFre::StoreData() {
  if (!Gear() || !Gear()->Dirty()) return;
  fSummaryFrame->StoreData();
  fDetailsFrame->StoreData();
  fStartFrame->StoreData();
  fRepeatFrame->StoreData();
}

namespace {

// The frame classes registered while the unit runs, so that stored forms find them by name.
const std::initializer_list<Rtl::TClass>& HolidayFrameClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      XVEventSummaryFr::TXVEventSummaryFre::StaticClass(),     XVEventStartFr::TXVEventStartFre::StaticClass(),
      XVHolidayStartFr::TXVHolidayStartFre::StaticClass(),     XVEventDetailsFr::TXVEventDetailsFre::StaticClass(),
      XVHolidayDetailsFr::TXVHolidayDetailsFre::StaticClass(), XVEventRepeatFr::TXVEventRepeatFre::StaticClass(),
      XVHolidayRepeatFr::TXVHolidayRepeatFre::StaticClass(),   TXVHolidayFre::StaticClass()};
  return classes;
}

}  // namespace

void InitializeHolidayFr() { Rtl::RegisterClasses(HolidayFrameClasses()); }

void FinalizeHolidayFr() { Rtl::UnRegisterClasses(HolidayFrameClasses()); }

RTL_CLASS_IMPL(TXVHolidayFre)

}  // namespace XVHolidayFrD

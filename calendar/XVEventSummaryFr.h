// The summary frame of the event editors: the entry's picture and its summary text.
#pragma once

#include "XVDataSkin.h"

namespace Rtl {
class TCustomMemo;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XMorel::VCL::Images {
class TXImage;
}
namespace XVData::Classes {
class TXCustomVNoteObject;
}

namespace XVEventSummaryFr {

class TXVEventSummaryFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVEventSummaryFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void Destroy() override;
  void LoadData() override;
  void StoreData() override;

  XMorel::VCL::Images::TXImage* EventImage() const { return fEventImage; }
  Rtl::TCustomMemo* SummaryMemo() const { return fSummaryMemo; }
  // The frame's own copy of the picture.
  XMedia::Graphics::Containers::TXImageObject* Picture() const { return fPicture; }

  // The summary goes to the entry at once; the node shows the new caption.
  void SummaryMemoChange(Rtl::TObject* Sender);
  // A picture chosen in the gear's picture dialog replaces the frame's.
  void EventImageClick(Rtl::TObject* Sender);

protected:
  void InitFrame() override;

private:
  // The current event, else the current journal entry.
  XVData::Classes::TXCustomVNoteObject* Entry() const;

  XMorel::VCL::Images::TXImage* fEventImage = nullptr;
  Rtl::TCustomMemo* fSummaryMemo = nullptr;
  XMedia::Graphics::Containers::TXImageObject* fPicture = nullptr;
};

}  // namespace XVEventSummaryFr

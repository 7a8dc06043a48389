// The wizard's choice of the file types to look for: three lists of extensions (images,
// video, audio), each with its group check box, read from and written to the settings.
#pragma once

#include "XKest.Frames.h"

namespace XMorel::VCL::Lists {
class TXListView;
}

namespace XKest::Dlgs::FileTypes {

class TXKestFileTypesFrm : public Frames::TXCustomKestFrame {
  RTL_CLASS(TXKestFileTypesFrm, Frames::TXCustomKestFrame)
public:
  using TXCustomKestFrame::TXCustomKestFrame;
  // Fills the lists: each extension in table order, the first of each list under "Common".
  void Loaded() override;
  // The settings' choice to the check boxes.
  void InitPageData(IXNotification<>* Notification) override;
  // The check boxes to the settings (on the page's update-data notice only).
  void UpdatePageData(IXNotification<>* Notification) override;

  XMorel::VCL::Lists::TXListView* ImageTypesView() const;
  XMorel::VCL::Lists::TXListView* VideoTypesView() const;
  XMorel::VCL::Lists::TXListView* AudioTypesView() const;

private:
  Rtl::TObject* FileTypes() const;
};

}  // namespace XKest::Dlgs::FileTypes

// The share bar of the recovery wizard: four tool buttons that open the maker's sharing
// pages for the program on social sites.
#pragma once

#include "XMorel.VCL.Frames.h"

namespace Rtl {
class TCustomImageList;
class TToolBar;
}  // namespace Rtl

namespace XKest::Frames::VQYShare {

// The maker's page Path: the site's address, "/" and Path.
QString ShareAddress(const QString& Path);

class TXVQYShareFrm : public XMorel::VCL::Frames::TXCustomFrame {
  RTL_CLASS(TXVQYShareFrm, XMorel::VCL::Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  Rtl::TToolBar* ToolBar1() const;
  Rtl::TCustomImageList* Images() const;
  Rtl::TCustomImageList* HotImages() const;

  // Any share action: opens the action's page with the desktop's opener.
  void ShareActionExecute(Rtl::TObject* Sender);

protected:
  // The top padding follows the screen's density; the pictures are drawn into the lists.
  void InitFrame() override;
};

void InitializeVQYShare();
void FinalizeVQYShare();

}  // namespace XKest::Frames::VQYShare

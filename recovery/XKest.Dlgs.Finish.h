// The wizard's last page: the folder that received the restored files, which a click
// opens in the desktop's file manager.
#pragma once

#include "XKest.Frames.h"

namespace XMorel::VCL::Composer {
class TXComposer;
}

namespace XKest::Dlgs::Finish {

class TXKestFinishFrm : public Frames::TXCustomKestFrame {
  RTL_CLASS(TXKestFinishFrm, Frames::TXCustomKestFrame)
public:
  using TXCustomKestFrame::TXCustomKestFrame;
  void Construct() override;
  // The folder shown (TXDialogInitFolderAspect).
  void InitPageData(IXNotification<>* Notification) override;

  QString Folder() const;
  // Hands the folder to the desktop's opener as one argument, never through a shell.
  void OpenFolderBtnClick(Rtl::TObject* Sender);
  // Opens the finish link, when the program set one.
  void XContainedImage1Click(Rtl::TObject* Sender);
  // The link the picture below opens; none unless the program sets it.
  QString FinishLink;

protected:
  void EngineLinked() override;
  void UpdateLanguage() override;

private:
  XMorel::VCL::Composer::TXComposer* fComposer = nullptr;
};

}  // namespace XKest::Dlgs::Finish

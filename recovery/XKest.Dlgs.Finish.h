// The wizard's last page: the folder that received the restored files, which a click
// opens in the desktop's file manager.
#pragma once

#include "XKest.Frames.h"
#include "XKest.Gears.Work.h"

#include <QStringList>

namespace XMorel::VCL::Composer {
class TXComposer;
}

namespace XKest::Dlgs::Finish {

class TXKestFinishFrm : public Frames::TXCustomKestFrame {
  RTL_CLASS(TXKestFinishFrm, Frames::TXCustomKestFrame)
public:
  using TXCustomKestFrame::TXCustomKestFrame;
  void Construct() override;
  // The folder shown and the checked files not restored whole (TXDialogInitFolderAspect).
  void InitPageData(IXNotification<>* Notification) override;

  QString Folder() const;
  // The lines that name the files not restored whole; none after a whole restore.
  QStringList UnrestoredLines() const;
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
  // Shows the files not restored whole, in place of the picture below, or hides their list.
  void ShowUnrestored();

  XMorel::VCL::Composer::TXComposer* fComposer = nullptr;
  Gears::Work::TXUnrestoredFiles fUnrestored;
};

}  // namespace XKest::Dlgs::Finish

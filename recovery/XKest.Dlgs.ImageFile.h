// The status log of a card copy, shown while the copy runs and on its finish page, where
// it can be saved as a UTF-8 text file.
#pragma once

#include "XKest.Frames.h"

namespace Rtl {
class TSaveDialog;
}
namespace XMorel::VCL::RichEdit {
class TXRichEdit;
}

namespace XKest::Dlgs::ImageFile {

class TXKestImageFileFrm : public Frames::TXCustomKestFrame, public View::Pages::IXKestLogPage {
  RTL_CLASS(TXKestImageFileFrm, Frames::TXCustomKestFrame)
public:
  using TXCustomKestFrame::TXCustomKestFrame;
  // Save Log is enabled only on the finish page.
  void InitPageData(IXNotification<>* Notification) override;
  void LogClear(IXNotification<>* Notification) override { ClearLog(); }
  void LogString(IXNotification<>* Notification) override;

  void ClearLog();
  void AddLogLine(const QString& Line);
  XMorel::VCL::RichEdit::TXRichEdit* StatusLog() const;
  Rtl::TSaveDialog* SaveLogDlg() const;
  void SaveLogBtnClick(Rtl::TObject* Sender);

protected:
  void UpdateLanguage() override;
};

}  // namespace XKest::Dlgs::ImageFile

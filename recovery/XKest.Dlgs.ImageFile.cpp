#include "XKest.Dlgs.ImageFile.h"

#include "Rtl.Dialogs.h"
#include "XCore.Strings.Recovery.h"
#include "XCore.Strings.h"
#include "XKest.Classes.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Gears.Work.h"
#include "XKest.Texts.h"
#include "XKest.View.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.RichEdit.h"
#include "XForms.h"

namespace XKest::Dlgs::ImageFile {

using Gears::Work::I::LgText;
using XCore::Strings::xStr;
using namespace XKest::Texts;

XMorel::VCL::RichEdit::TXRichEdit* TXKestImageFileFrm::StatusLog() const {
  return Part<XMorel::VCL::RichEdit::TXRichEdit>("StatusLog");
}

Rtl::TSaveDialog* TXKestImageFileFrm::SaveLogDlg() const { return Part<Rtl::TSaveDialog>("SaveLogDlg"); }

void TXKestImageFileFrm::UpdateLanguage() {
  inherited::UpdateLanguage();
  Part<XMorel::VCL::Panels::TXGroupBox>("StatusGroupBox")->SetCaption(LgText(TextStatus));
  Part<XMorel::VCL::Buttons::TXButton>("SaveLogBtn")->SetCaption(LgText(TextSaveLog));
  const QString text = QStringLiteral("*.txt"), all = QStringLiteral("*.*");
  SaveLogDlg()->Filter = XCore::Strings::JoinStrings(
      {LgText(TextTextFiles) + QStringLiteral(" (") + text + QStringLiteral(")|") + text,
       LgText(TextAllFiles) + QStringLiteral(" (") + all + QStringLiteral(")|") + all});
}

void TXKestImageFileFrm::InitPageData(IXNotification<>* Notification) {
  if (auto* save = dynamic_cast<Classes::TXKestDialogInitPageDataSaveAspect*>(Notification->GetAspect()))
    Part<XMorel::VCL::Buttons::TXButton>("SaveLogBtn")->SetEnabled(save->Stage != 0);
}

void TXKestImageFileFrm::LogString(IXNotification<>* Notification) {
  if (auto* line = dynamic_cast<Gears::Work::TXLogStringAspect*>(Notification->GetAspect())) AddLogLine(line->Text);
}

void TXKestImageFileFrm::ClearLog() { StatusLog()->Lines()->Clear(); }

void TXKestImageFileFrm::AddLogLine(const QString& Line) { StatusLog()->Lines()->Add(Line); }

void TXKestImageFileFrm::SaveLogBtnClick(Rtl::TObject*) {
  if (!SaveLogDlg()->Execute()) return;
  const QString file = SaveLogDlg()->FileName;
  try {
    StatusLog()->Lines()->SaveToFile(file, true);
  } catch (const std::exception& E) {
    View::ShowMessage(xStr::SafeFormat(LgText(TextLogNotSaved), {file}) + u' ' + QString::fromUtf8(E.what()), XForms::IconWarning);
  }
}

RTL_CLASS_IMPL(TXKestImageFileFrm, .Method("SaveLogBtnClick", &TXKestImageFileFrm::SaveLogBtnClick))

}  // namespace XKest::Dlgs::ImageFile

// The question about an unreadable cluster while a card image is written: ignore every
// error, skip this cluster, skip N clusters or finish reading. The card copy asks it on the
// main thread and reads the answer from the dialog.
#pragma once

#include "XDlg.h"
#include "XForms.h"

namespace Rtl {
class TButton;
class TEdit;
class TLabel;
}  // namespace Rtl
namespace XMorel::VCL::Panels {
class TXGroupBox;
}
namespace XMorel::VCL::Buttons {
class TXRadioButton;
}
namespace XMorel::VCL::Images {
class TXImage;
}

namespace XKest::Dlgs::ClusterError {

// Choices, as the card copy keeps them.
inline constexpr uint8_t ChoiceNone = 0, ChoiceIgnoreAll = 1, ChoiceSkipOne = 2, ChoiceSkipN = 3, ChoiceFinish = 4;

class TXKestClusterErrorFrm : public XForms::TXWinForm {
  RTL_CLASS(TXKestClusterErrorFrm, XForms::TXWinForm)
public:
  using TXWinForm::TXWinForm;

  XMorel::VCL::Images::TXImage* ErrorImage() const;
  Rtl::TLabel* Label1() const;
  Rtl::TLabel* Label2() const;
  XMorel::VCL::Panels::TXGroupBox* GroupBox1() const;
  XMorel::VCL::Buttons::TXRadioButton* IgnoreBtn() const;
  XMorel::VCL::Buttons::TXRadioButton* Skip1Btn() const;
  XMorel::VCL::Buttons::TXRadioButton* SkipNBtn() const;
  Rtl::TEdit* SkipEdit() const;
  XMorel::VCL::Buttons::TXRadioButton* FinishBtn() const;
  Rtl::TButton* OKBtn() const;

  // The failing cluster of the card and the cluster size in the two lines; N in the edit.
  void ShowValues(int64_t ClusterSize, int64_t ClusterCount, int64_t ClusterNumber, int64_t SkipCount);
  // The radio button of a choice is checked (anything unknown: ignore all).
  void Preselect(uint8_t Choice);
  // The checked choice: ignore all unless another button is checked.
  uint8_t CheckedChoice() const;
  // The edit's number; 1 when it holds none.
  int64_t EnteredSkipCount() const;

protected:
  void InitForm() override;
};

class TXKestClusterErrorDialog : public XDlg::TXCustomWinDialog {
  RTL_CLASS(TXKestClusterErrorDialog, XDlg::TXCustomWinDialog)
public:
  using TXCustomWinDialog::TXCustomWinDialog;
  void UpdateLanguage() override;

  uint8_t Choice = ChoiceNone;
  int64_t SkipCount = 0;
  int64_t ClusterNumber = 0;  // from 1
  int64_t ClusterCount = 0;
  int64_t ClusterSize = 0;

protected:
  // A window made for the run shows the values and the last choice; the answer is read
  // back when it closes. Always 1.
  int32_t ShowModalForm() override;
};

// The card copy asks with this dialog from the unit's start to its end.
void InitializeClusterErrorDialog();
void FinalizeClusterErrorDialog();

}  // namespace XKest::Dlgs::ClusterError

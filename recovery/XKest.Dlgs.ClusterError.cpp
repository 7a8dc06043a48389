#include "XKest.Dlgs.ClusterError.h"

#include "Rtl.StdCtrls.h"
#include "XCore.Strings.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XMorel.Lg.h"
#include "XMorel.Skin.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Panels.h"
#include "XPlatform.System.h"

#include <QFontMetrics>

#include <algorithm>

namespace XKest::Dlgs::ClusterError {

using XMorel::VCL::Buttons::TXRadioButton;

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextFailedCluster = 0x00612311,  // with the cluster's number and the card's clusters
    TextClusterSize = 0x00612312,                    // with the cluster size
    TextWhatNow = 0x00612313, TextIgnoreAll = 0x00612314, TextDefault = 0x00612315, TextSkipOne = 0x00612316,
                   TextSkip = 0x00612317, TextClusters = 0x00612318, TextFinish = 0x00612319;

// The "skip N" caption with blanks for the edit that sits inside its line, the edit placed
// over them by the measured text: a blank's width clear of the words on either side.
void PlaceSkipEdit(TXRadioButton* Button, Rtl::TEdit* Edit, const QString& Before, const QString& After) {
  const QFontMetrics metrics(Button->Font()->ToQFont());
  const int32_t blank = std::max(1, metrics.horizontalAdvance(u' '));
  const int32_t blanks = (Edit->Width() + blank - 1) / blank + 2;
  Button->SetCaption(Before + QString(blanks, u' ') + After);
  Edit->SetLeft(Button->Left() + Button->CaptionLeft() + metrics.horizontalAdvance(Before) + blank);
}

template <class T>
T* Named(const Rtl::TComponent* Owner, const char* Name) {
  return dynamic_cast<T*>(Owner->FindComponent(QString::fromLatin1(Name)));
}

}  // namespace

// ---- TXKestClusterErrorFrm -------------------------------------------------------------

XMorel::VCL::Images::TXImage* TXKestClusterErrorFrm::ErrorImage() const {
  return Named<XMorel::VCL::Images::TXImage>(this, "ErrorImage");
}
Rtl::TLabel* TXKestClusterErrorFrm::Label1() const { return Named<Rtl::TLabel>(this, "Label1"); }
Rtl::TLabel* TXKestClusterErrorFrm::Label2() const { return Named<Rtl::TLabel>(this, "Label2"); }
XMorel::VCL::Panels::TXGroupBox* TXKestClusterErrorFrm::GroupBox1() const { return Named<XMorel::VCL::Panels::TXGroupBox>(this, "GroupBox1"); }
TXRadioButton* TXKestClusterErrorFrm::IgnoreBtn() const { return Named<TXRadioButton>(this, "IgnoreBtn"); }
TXRadioButton* TXKestClusterErrorFrm::Skip1Btn() const { return Named<TXRadioButton>(this, "Skip1Btn"); }
TXRadioButton* TXKestClusterErrorFrm::SkipNBtn() const { return Named<TXRadioButton>(this, "SkipNBtn"); }
Rtl::TEdit* TXKestClusterErrorFrm::SkipEdit() const { return Named<Rtl::TEdit>(this, "SkipEdit"); }
TXRadioButton* TXKestClusterErrorFrm::FinishBtn() const { return Named<TXRadioButton>(this, "FinishBtn"); }
Rtl::TButton* TXKestClusterErrorFrm::OKBtn() const { return Named<Rtl::TButton>(this, "OKBtn"); }

void TXKestClusterErrorFrm::InitForm() {
  inherited::InitForm();
  SetBorderStyle(Rtl::bsDialog);
  SetCaption(QString());
  SetPosition(Rtl::poScreenCenter);
  XMorel::VCL::Images::TXImage* image = ErrorImage();
  image->SetImageSize(XPlatform::System::ScaleByDPI(32));
  image->SetImageCollection(XMorel::Skin::SkinErrorImages());
  GroupBox1()->SetCaption(LgText(TextWhatNow));
  IgnoreBtn()->SetCaption(LgText(TextIgnoreAll) + QStringLiteral(" (") + LgText(TextDefault) + u')');
  Skip1Btn()->SetCaption(LgText(TextSkipOne));
  PlaceSkipEdit(SkipNBtn(), SkipEdit(), LgText(TextSkip), LgText(TextClusters));
  FinishBtn()->SetCaption(LgText(TextFinish));
  OKBtn()->SetCaption(LgText(XKest::Texts::TextOK));
}

void TXKestClusterErrorFrm::ShowValues(int64_t ClusterSize, int64_t ClusterCount, int64_t ClusterNumber,
                                       int64_t SkipCount) {
  using XCore::Strings::xStr;
  SkipEdit()->SetText(QString::number(SkipCount));
  Label1()->SetCaption(
      xStr::SafeFormat(LgText(TextFailedCluster), {QString::number(ClusterNumber), QString::number(ClusterCount)}));
  Label2()->SetCaption(u'(' + xStr::SafeFormat(LgText(TextClusterSize), {QString::number(ClusterSize)}) + u')');
}

void TXKestClusterErrorFrm::Preselect(uint8_t Choice) {
  switch (Choice) {
    case ChoiceSkipOne: Skip1Btn()->SetChecked(true); break;
    case ChoiceSkipN: SkipNBtn()->SetChecked(true); break;
    case ChoiceFinish: FinishBtn()->SetChecked(true); break;
    default: IgnoreBtn()->SetChecked(true); break;
  }
}

uint8_t TXKestClusterErrorFrm::CheckedChoice() const {
  if (Skip1Btn()->Checked()) return ChoiceSkipOne;
  if (SkipNBtn()->Checked()) return ChoiceSkipN;
  if (FinishBtn()->Checked()) return ChoiceFinish;
  return ChoiceIgnoreAll;
}

int64_t TXKestClusterErrorFrm::EnteredSkipCount() const {
  bool ok = false;
  const int64_t count = SkipEdit()->Text().trimmed().toLongLong(&ok);
  return ok ? count : 1;
}

// ---- TXKestClusterErrorDialog ----------------------------------------------------------

void TXKestClusterErrorDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(XKest::Gears::Work::I::TextClusterErrorCaption));
  inherited::UpdateLanguage();
}

int32_t TXKestClusterErrorDialog::ShowModalForm() {
  Rtl::TOwned<TXKestClusterErrorFrm> form = Rtl::MakeOwned<TXKestClusterErrorFrm>(Rtl::Application());
  form->SetCaption(Caption().isEmpty() ? DefaultCaption() : Caption());
  form->ShowValues(ClusterSize, ClusterCount, ClusterNumber, SkipCount);
  form->Preselect(Choice);
  form->ShowModal();
  SkipCount = form->EnteredSkipCount();
  Choice = form->CheckedChoice();
  fModalResult = Rtl::mrOk;
  return fModalResult;
}

// ---- Unit ------------------------------------------------------------------------------

namespace {

// The card copy's question, answered with the dialog.
void AskWithDialog(XKest::Gears::Work::I::TXKestClusterErrorDialog* Question) {
  Rtl::TOwned<TXKestClusterErrorDialog> dialog = Rtl::MakeOwned<TXKestClusterErrorDialog>(nullptr);
  dialog->Choice = Question->Choice;
  dialog->SkipCount = Question->SkipCount;
  dialog->ClusterNumber = Question->ClusterNumber;
  dialog->ClusterCount = Question->ClusterCount;
  dialog->ClusterSize = Question->ClusterSize;
  dialog->ExecuteModal();
  Question->Choice = dialog->Choice;
  Question->SkipCount = dialog->SkipCount;
}

}  // namespace

void InitializeClusterErrorDialog() { XKest::Gears::Work::I::SetClusterErrorQuestion(&AskWithDialog); }

void FinalizeClusterErrorDialog() { XKest::Gears::Work::I::SetClusterErrorQuestion(nullptr); }

RTL_CLASS_IMPL(TXKestClusterErrorFrm)
RTL_CLASS_IMPL(TXKestClusterErrorDialog)

}  // namespace XKest::Dlgs::ClusterError

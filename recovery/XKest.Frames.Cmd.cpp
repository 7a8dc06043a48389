#include "XKest.Frames.Cmd.h"

#include "XForms.Recovery.h"
#include "XKest.Gears.Work.I.h"
#include "XKest.Texts.h"
#include "XMorel.VCL.Labels.h"

#include <initializer_list>

namespace XKest::Frames::Cmd {

using namespace XKest::Texts;

void TXKestCmdYesNo::UpdateLanguage() {
  SetButton(0, TextYes, 6, false);
  SetButton(1, TextNo, 7, true);
  ArrangeButtons();
}

void TXKestCmdStopContinue::UpdateLanguage() {
  SetButton(0, TextStop, 6, false);
  SetButton(1, TextContinue, 7, true);
  ArrangeButtons();
}

// Back, the safe answer, is the cancel button: Exit waits for the box's tick, and Escape
// must have an enabled button to press.
void TXKestCmdBackExit::UpdateLanguage() {
  SetButton(0, TextBack, 1, true);
  SetButton(1, TextExit, 2, false);
  ArrangeButtons();
}

int32_t AskSlowReadQuestion() {
  const QString text = Gears::Work::I::LgText(TextSlowReadQuestion);
  return XForms::XComposedMessageDlg(
      XMorel::VCL::Composer::TXComposableRef(Rtl::New<XMorel::VCL::Labels::TXComposableLabels>(text + u'\n')), QString(),
      XForms::IconWarning, 7, TXKestCmdYesNo::StaticClass());
}

namespace {

const std::initializer_list<Rtl::TClass>& FrameClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXKestCmdYesNo::StaticClass(), TXKestCmdStopContinue::StaticClass(), TXKestCmdBackExit::StaticClass()};
  return classes;
}

}  // namespace

void InitializeCmdFrames() { Rtl::RegisterClasses(FrameClasses()); }

void FinalizeCmdFrames() { Rtl::UnRegisterClasses(FrameClasses()); }

RTL_CLASS_IMPL(TXKestCmdYesNo)
RTL_CLASS_IMPL(TXKestCmdStopContinue)
RTL_CLASS_IMPL(TXKestCmdBackExit)

}  // namespace XKest::Frames::Cmd

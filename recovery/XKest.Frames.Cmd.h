// The recovery program's own button rows for its questions, and the question asked when a
// raw read of a device is slow.
#pragma once

#include "XCommandFr.h"

namespace XKest::Frames::Cmd {

// Yes 6, No 7.
class TXKestCmdYesNo : public XCommandFr::TXCmd2ButtonFrame {
  RTL_CLASS(TXKestCmdYesNo, XCommandFr::TXCmd2ButtonFrame)
public:
  using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
protected:
  void UpdateLanguage() override;
};

// Stop 6, Continue 7.
class TXKestCmdStopContinue : public XCommandFr::TXCmd2ButtonFrame {
  RTL_CLASS(TXKestCmdStopContinue, XCommandFr::TXCmd2ButtonFrame)
public:
  using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
protected:
  void UpdateLanguage() override;
};

// Back 1 (the cancel button), Exit 2.
class TXKestCmdBackExit : public XCommandFr::TXCmd2ButtonFrame {
  RTL_CLASS(TXKestCmdBackExit, XCommandFr::TXCmd2ButtonFrame)
public:
  using TXCmd2ButtonFrame::TXCmd2ButtonFrame;
protected:
  void UpdateLanguage() override;
};

// Whether to stop the work and quit: the composed box with the warning icon, Yes (6) and
// No (7, the default); the pressed button's tag.
int32_t AskSlowReadQuestion();

void InitializeCmdFrames();
void FinalizeCmdFrames();

}  // namespace XKest::Frames::Cmd

// The wizard's welcome page: what the program does, with the skin's pictures.
#pragma once

#include "XKest.Frames.h"

namespace XKest::Dlgs::Welcome {

class TXKestWelcomeFrm : public Frames::TXCustomKestFrame {
  RTL_CLASS(TXKestWelcomeFrm, Frames::TXCustomKestFrame)
public:
  using TXCustomKestFrame::TXCustomKestFrame;
  // The group box's caption in the program's font, bold; its children keep their own font.
  void Loaded() override;

protected:
  void EngineLinked() override;
  void ShowFrame() override;
  void UpdateLanguage() override;
};

}  // namespace XKest::Dlgs::Welcome

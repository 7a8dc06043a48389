// The action frames: the row of buttons at the bottom of a frame dialog. Each button carries
// an action code in its Tag; a click posts that code as an action notification through the
// frame's observable, which the dialog turns into its modal result (codes 1 to 10) or which
// the content frame handles itself (-1, the left-hand button).
#pragma once

#include "XMorel.VCL.Frames.h"

namespace Rtl {
class TFlowPanel;
}

namespace XMorel::VCL::Buttons {
class TXButton;
}

namespace XMorel::VCL::Dlgs::ActionFrm {

class TXActFrm : public Frames::TXCustomFrame {
  RTL_CLASS(TXActFrm, Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  Rtl::TFlowPanel* LeftPanel() const { return fLeftPanel; }
  Rtl::TFlowPanel* RightPanel() const { return fRightPanel; }
  // Posts a TXActionAspect with the sender's Tag: queued with the observable's engine and
  // delivered from the message loop.
  void ButtonClick(Rtl::TObject* Sender);

protected:
  // Finds the two panels of the definition.
  void InitFrame() override;
  // A 75 x 23 button with the tag at the end of the panel, the given left and right margins
  // (the others 0), its click bound to ButtonClick.
  Buttons::TXButton* AddButton(Rtl::TFlowPanel* Panel, intptr_t Tag, int32_t LeftMargin, int32_t RightMargin);
  // The button of the panel at Index.
  static Buttons::TXButton* ButtonAt(Rtl::TFlowPanel* Panel, int Index);

private:
  Rtl::TFlowPanel* fLeftPanel = nullptr;
  Rtl::TFlowPanel* fRightPanel = nullptr;
};

// OK (1) and Cancel (2, the Cancel button) at the right, without captions.
class TXAct2ButtonFrm : public TXActFrm {
  RTL_CLASS(TXAct2ButtonFrm, TXActFrm)
public:
  using TXActFrm::TXActFrm;

protected:
  void InitFrame() override;
};

// Delete (6) and Cancel (7, the Cancel button). Cancel, the safe answer, is the default
// button and has the focus.
class TXActDeleteCancelFrm : public TXAct2ButtonFrm {
  RTL_CLASS(TXActDeleteCancelFrm, TXAct2ButtonFrm)
public:
  using TXAct2ButtonFrm::TXAct2ButtonFrm;

protected:
  void InitFrame() override;
  void ShowFrame() override;
  void UpdateLanguage() override;
};

// A left-hand button (-1) and OK (1) and Cancel (2) at the right, without captions.
class TXAct1_2ButtonFrm : public TXActFrm {
  RTL_CLASS(TXAct1_2ButtonFrm, TXActFrm)
public:
  using TXActFrm::TXActFrm;

protected:
  void InitFrame() override;
};

// Restore defaults (-1, 160 wide), OK and Cancel.
class TXActRestoreDefaultsOKCancelFrm : public TXAct1_2ButtonFrm {
  RTL_CLASS(TXActRestoreDefaultsOKCancelFrm, TXAct1_2ButtonFrm)
public:
  using TXAct1_2ButtonFrm::TXAct1_2ButtonFrm;

protected:
  void UpdateLanguage() override;
};

void InitializeActionFrm();
void FinalizeActionFrm();

}  // namespace XMorel::VCL::Dlgs::ActionFrm

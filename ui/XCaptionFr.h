// The caption frame: a command frame used as the caption bar of a skinned form. Its label
// shows the form's caption; a press on an empty part or on the label becomes a caption
// action of the form (a window drag), one on the system button a system-menu action.
#pragma once

#include "XCommandFr.h"

namespace XMorel::VCL::Labels {
class TXLabel;
}

namespace XCaptionFr {

// From the form: the caption text changed (the label follows) and the active state changed.
inline constexpr Rtl::UINT XM_CAPTIONACTIVE = Rtl::WM_APP + 122;
inline constexpr Rtl::UINT XM_CAPTIONTEXT = Rtl::WM_APP + 123;

// The tag of the system button.
inline constexpr intptr_t SysButtonTag = -2;

class TXCaptionFrame : public XCommandFr::TXCommandFrame {
  RTL_CLASS(TXCaptionFrame, XCommandFr::TXCommandFrame)
public:
  using TXCommandFrame::TXCommandFrame;
  void Construct() override;
  void SetParent(Rtl::TWinControl* AParent) override;
  void Dispatch(Rtl::TMessage& Message) override;

  XMorel::VCL::Labels::TXLabel* CaptionLabel() const { return fCaptionLabel; }
  bool HideCaption() const { return fHideCaption; }
  void SetHideCaption(bool Value);

protected:
  void CreateButtons() override;
  void Resize() override;
  // The label is visible exactly when the caption is not hidden.
  virtual void UpdateCaptionLabel();

private:
  void UpdateCaptionText();
  void UpdateActiveState();
  // Posts the mouse message to the parent window as the non-client message of HitCode.
  bool PostCaptionAction(const Rtl::TMessage& Message, Rtl::LRESULT HitCode);

  XMorel::VCL::Labels::TXLabel* fCaptionLabel = nullptr;
  bool fHideCaption = false;
};

void InitializeCaptionFr();
void FinalizeCaptionFr();

}  // namespace XCaptionFr

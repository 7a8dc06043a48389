// The wizard's choice of what to do: recover from a card, copy a card into an image file,
// or recover from an image file.
#pragma once

#include "XKest.Frames.h"

namespace XKest::Dlgs::Action {

class TXKestActionFrm : public Frames::TXCustomKestFrame {
  RTL_CLASS(TXKestActionFrm, Frames::TXCustomKestFrame)
public:
  using TXCustomKestFrame::TXCustomKestFrame;
  // 1 for a card image file to write, 2 for one to read, else 0.
  uint8_t SelectedAction() const;
  void UpdatePageData(IXNotification<>* Notification) override;
  // Any of the three radio buttons: the choice goes to the observers.
  void ActionBtnClick(Rtl::TObject* Sender);

protected:
  void ShowFrame() override;

private:
  void SendAction();
};

}  // namespace XKest::Dlgs::Action

// A pop-up strip of hit images: square pictures in a row or column, each carrying its
// area's action; the strip hides once the mouse has left it.
#pragma once

#include "XForms.h"

namespace XControls {
class TXAreaCollection;
}
namespace XEngine {
class TXGear;
}
namespace XExtCtrls {
class TXFlowPanel;
}

namespace XHitImagesPopF {

class TXHitImagesPopForm : public XForms::TXPopForm {
  RTL_CLASS(TXHitImagesPopForm, XForms::TXPopForm)
public:
  using TXPopForm::TXPopForm;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  XExtCtrls::TXFlowPanel* FlowPanel() const { return fFlowPanel; }
  XControls::TXAreaCollection* Areas() const { return fAreas; }
  bool Vertical() const { return fVertical; }
  int32_t ImageSize() const { return fImageSize; }
  // The gear whose command method the pictures call; watched.
  XEngine::TXGear* Gear() const { return fGear; }
  void SetGear(XEngine::TXGear* Value);

  // Replaces the pictures by one ImageSize square per area (a copy of Areas is kept); the
  // strip is one picture (and the spacing around it) wide when Vertical, else high.
  void SetAreas(XControls::TXAreaCollection* Areas, bool Vertical, int32_t ImageSize);

protected:
  void InitForm() override;
  void DoneForm() override;

private:
  XExtCtrls::TXFlowPanel* fFlowPanel = nullptr;
  XControls::TXAreaCollection* fAreas = nullptr;
  XEngine::TXGear* fGear = nullptr;
  bool fVertical = false;
  int32_t fImageSize = 0;
};

void InitializeHitImagesPopF();
void FinalizeHitImagesPopF();

}  // namespace XHitImagesPopF

// The image control: a window-less control that shows a picture, at its own size or
// stretched over the control, optionally keeping its proportions and centred.
#pragma once

#include "Rtl.Controls.h"

namespace Rtl {

class TImage : public TGraphicControl {
  RTL_CLASS(TImage, TGraphicControl)
public:
  explicit TImage(TComponent* AOwner) : TGraphicControl(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // Owned; a new graphic repaints the control.
  TPicture* Picture() const { return fPicture; }
  void SetPicture(TPicture* Value) { fPicture->Assign(Value); }
  bool Center() const { return fCenter; }
  void SetCenter(bool Value);
  bool Stretch() const { return fStretch; }
  void SetStretch(bool Value);
  // Stretched or too large, the picture keeps its aspect ratio.
  bool Proportional() const { return fProportional; }
  void SetProportional(bool Value);

  // Where the picture is drawn, in client co-ordinates.
  TRect DestRect() const;

protected:
  void Paint() override;

private:
  void PictureChanged(TObject* Sender) { Invalidate(); }

  TPicture* fPicture = nullptr;
  bool fCenter = false;
  bool fStretch = false;
  bool fProportional = false;
};

void InitializeImages();
void FinalizeImages();

}  // namespace Rtl

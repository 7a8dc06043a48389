// The tool bar: a row of tool buttons, each showing an image of the bar's image list (of
// its hot images while the mouse is over it), usually bound to an action.
#pragma once

#include "Rtl.Controls.h"

namespace Rtl {

class TCustomImageList;
class TToolBar;

RTL_ENUM(TToolButtonStyle, tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider)

class TToolButton : public TGraphicControl {
  RTL_CLASS(TToolButton, TGraphicControl)
public:
  explicit TToolButton(TComponent* AOwner) : TGraphicControl(AOwner) {}
  void Construct() override;

  TToolBar* ToolBar() const;
  // The image in the bar's images; -1 for none. An action gives its own.
  int32_t ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int32_t Value);
  // Separators and dividers keep their own width; buttons take the bar's button size.
  TToolButtonStyle Style() const { return fStyle; }
  void SetStyle(TToolButtonStyle Value);
  // A check button stays down after a click until the next one.
  bool Down() const { return fDown; }
  void SetDown(bool Value);
  // The mouse is over the button.
  bool Hot() const { return fHot; }
  // The image list the button draws from now: the hot images while hot (when they have
  // the image), else the images.
  TCustomImageList* CurrentImages() const;
  // A check button goes down or up, then the click runs (OnClick or the action).
  void Click() override;

protected:
  void Paint() override;
  void PaintCaption(int32_t Offset);
  void MouseEnter() override;
  void MouseLeave() override;
  void ActionChange(TBasicAction* Sender) override;

private:
  int32_t fImageIndex = -1;
  TToolButtonStyle fStyle = tbsButton;
  bool fDown = false;
  bool fHot = false;
};

class TToolBar : public TWinControl {
  RTL_CLASS(TToolBar, TWinControl)
public:
  explicit TToolBar(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TCustomImageList* Images() const { return fImages; }
  void SetImages(TCustomImageList* Value);
  TCustomImageList* HotImages() const { return fHotImages; }
  void SetHotImages(TCustomImageList* Value);
  int32_t ButtonWidth() const { return fButtonWidth; }
  void SetButtonWidth(int32_t Value);
  int32_t ButtonHeight() const { return fButtonHeight; }
  void SetButtonHeight(int32_t Value);

protected:
  // The buttons in child order, left to right from the left edge.
  void AlignControls(TRect& Client) override;
  bool ArrangesControls() const override { return true; }

private:
  void SetImageList(TCustomImageList*& Field, TCustomImageList* Value);

  TCustomImageList* fImages = nullptr;
  TCustomImageList* fHotImages = nullptr;
  int32_t fButtonWidth = 23;
  int32_t fButtonHeight = 22;
};

void InitializeToolBars();
void FinalizeToolBars();

}  // namespace Rtl

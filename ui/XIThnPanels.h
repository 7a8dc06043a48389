// Thumbnail panel lists: panels that show a photograph's thumbnail with a title, a check box
// and a row of icon buttons, or a template's picture with a title; their list, which knows
// the geometry of a thumbnail cell; and the scroll boxes that host them.
#pragma once

#include "XIPanels.h"

namespace XMedia::Graphics::Containers {
class TXImagesBox;
}

namespace Rtl {
class TCheckBox;
}

namespace XIThnPanels {

RTL_ENUM(TXThnTitleType, tiNone, tiCustom, tiIndex, tiSize, tiID, tiTitle)
RTL_ENUM(TXThnTitlePosition, tpThn, tpTop, tpBottom)
using TXThnButtonEnabledEvent = Rtl::TEvent<void(Rtl::TObject* Sender, int32_t Index, bool& Enabled)>;

// The standard thumbnail widths, and their heights for a 3:2 picture.
inline constexpr int32_t ThnSizeWidths[] = {96, 108, 124, 128, 132, 136, 144, 192};
inline constexpr int32_t ThnSizeHeights3x2[] = {64, 72, 83, 85, 88, 91, 96, 128};
// The column of that table of the small, medium and large thumbnails.
inline constexpr int ThnSizeColumns[] = {0, 3, 7};

// Button i of a thumbnail answers this code plus i.
inline constexpr int32_t ThnButtonHit = 30;

using XMedia::Graphics::Containers::TXImagesBox;

class TXIThnPanels : public XIPanels::TXIPanels {
  RTL_CLASS(TXIThnPanels, XIPanels::TXIPanels)
public:
  using TXIPanels::TXIPanels;
  void Construct() override;
  void Loaded() override;

  int32_t Border() const { return fSizes[0]; }
  int32_t ThnWidth() const { return fSizes[1]; }
  int32_t ThnHeight() const { return fSizes[2]; }
  void SetBorder(int32_t Value) { SetSize(0, Value); }
  void SetThnWidth(int32_t Value) { SetSize(1, Value); }
  void SetThnHeight(int32_t Value) { SetSize(2, Value); }
  // 0 the border, 1 the width, 2 the height: stored, then the layout.
  void SetSize(int Index, int32_t Value);
  TXThnTitleType TitleType() const { return fTitleType; }
  void SetTitleType(TXThnTitleType Value) { fTitleType = Value; }
  TXThnTitlePosition TitlePosition() const { return fTitlePosition; }
  void SetTitlePosition(TXThnTitlePosition Value);
  Rtl::TColor BgColor() const { return fBgColor; }
  void SetBgColor(Rtl::TColor Value) { fBgColor = Value; }
  bool optCheckBox() const { return fOptCheckBox; }
  void SetOptCheckBox(bool Value) { fOptCheckBox = Value; }
  bool optKeepAspectRatio() const { return fOptKeepAspectRatio; }
  void SetOptKeepAspectRatio(bool Value) { fOptKeepAspectRatio = Value; }
  bool optShowButtonsHint() const { return fOptShowButtonsHint; }
  void SetOptShowButtonsHint(bool Value) { fOptShowButtonsHint = Value; }
  TXThnButtonEnabledEvent OnItemButtonEnabled;

  // The button icons (not owned); unset hot and disabled images take the plain ones.
  TXImagesBox* ButtonImages() const { return fButtonImages; }
  void SetButtonImages(TXImagesBox* Value);
  TXImagesBox* HotButtonImages() const { return fHotButtonImages ? fHotButtonImages : fButtonImages; }
  void SetHotButtonImages(TXImagesBox* Value) { fHotButtonImages = Value; }
  TXImagesBox* DisabledButtonImages() const { return fDisabledButtonImages ? fDisabledButtonImages : fButtonImages; }
  void SetDisabledButtonImages(TXImagesBox* Value) { fDisabledButtonImages = Value; }

  int32_t PanelWidth() const { return fPanelWidth; }
  int32_t PanelHeight() const { return fPanelHeight; }
  const Rtl::TRect& ThumbRect() const { return fThumbRect; }
  const Rtl::TRect& TitleRect() const { return fTitleRect; }
  const std::vector<Rtl::TRect>& ButtonRects() const { return fButtonRects; }

  // The cell's geometry from the sizes, the title position and the button images.
  void UpdateLayout();
  void SetThumbSize(int32_t Width, int32_t Height, int32_t ABorder);

private:
  int32_t fSizes[3] = {0, 0, 0};
  TXThnTitleType fTitleType = tiNone;
  TXThnTitlePosition fTitlePosition = tpThn;
  Rtl::TColor fBgColor = 0;
  bool fOptCheckBox = false;
  bool fOptKeepAspectRatio = false;
  bool fOptShowButtonsHint = false;
  TXImagesBox* fButtonImages = nullptr;
  TXImagesBox* fHotButtonImages = nullptr;
  TXImagesBox* fDisabledButtonImages = nullptr;
  int32_t fPanelWidth = 0;
  int32_t fPanelHeight = 0;
  Rtl::TRect fThumbRect;
  Rtl::TRect fTitleRect;
  std::vector<Rtl::TRect> fButtonRects;
};

// A panel of a thumbnail list takes the list's cell size when its data is assigned.
class TXICustomThnPanel : public XIPanels::TXIPanel {
  RTL_CLASS(TXICustomThnPanel, XIPanels::TXIPanel)
public:
  using TXIPanel::TXIPanel;
  void DataAssigned() override;
  TXIThnPanels* ThnPanels() const;

protected:
  // The black-shadowed white title at the top-left of Rect.
  void DrawShadowedTitle(const QString& Title, const Rtl::TRect& Rect);
  void DrawFramedPicture(const std::function<void(const Rtl::TRect&)>& Draw);
};

class TXIThnPanel : public TXICustomThnPanel {
  RTL_CLASS(TXIThnPanel, TXICustomThnPanel)
public:
  using TXICustomThnPanel::TXICustomThnPanel;
  void Construct() override;

  Rtl::TCheckBox* CheckBox() const { return fCheckBox; }
  int32_t HotIndex() const { return fHotIndex; }

  void DataAssigned() override;
  int32_t HotHitTest(int32_t X, int32_t Y) override;
  int32_t LeftHitTest(int32_t X, int32_t Y) override;
  void CheckClick() override;
  void CheckChanged() override;
  void Dispatch(Rtl::TMessage& Message) override;

protected:
  void Paint() override;
  void Resize() override;

private:
  void CheckBoxClicked(Rtl::TObject*) { CheckClick(); }
  int32_t ButtonAt(int32_t X, int32_t Y) const;
  void DrawButtons();

  Rtl::TCheckBox* fCheckBox = nullptr;
  int32_t fHotIndex = 0;
};

class TXITemplatePanel : public TXICustomThnPanel {
  RTL_CLASS(TXITemplatePanel, TXICustomThnPanel)
public:
  using TXICustomThnPanel::TXICustomThnPanel;

protected:
  void Paint() override;
};

// The place Key moves the selection of a grid of Count cells, Row to a row, to from Selected
// (-1 none): the arrows (Up and Down by a row), Home and End; the first key selects the
// first cell and the ends hold the selection. -1 for a key that moves nothing.
int MovedGridSelection(uint16_t Key, int Selected, int Count, int Row);

// A scroll box of thumbnail groups; the list is published as Groups. It is a tab stop, and
// the arrow keys, Home and End move the selection in the active group (Up and Down by a row),
// the newly selected thumbnail scrolled into view; where thumbnails have check boxes, Space
// ticks or unticks the selected one.
class TXIThnPanelsBox : public XIPanels::TXICustomPanelsBox {
  RTL_CLASS(TXIThnPanelsBox, XIPanels::TXICustomPanelsBox)
public:
  using TXICustomPanelsBox::TXICustomPanelsBox;
  void Construct() override;

  TXIThnPanels* Groups() const { return fGroups; }
  void UpdateLayout() override;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void KeyDown(uint16_t& Key, Rtl::TShiftState Shift) override;

private:
  TXIThnPanels* fGroups = nullptr;
};

class TXITemplatePanelsBox : public TXIThnPanelsBox {
  RTL_CLASS(TXITemplatePanelsBox, TXIThnPanelsBox)
public:
  using TXIThnPanelsBox::TXIThnPanelsBox;
  void Construct() override;
};

void InitializeIThnPanels();
void FinalizeIThnPanels();

}  // namespace XIThnPanels

// The control panels of the options page: one panel per hot-spot control of a monitor,
// with its picture, its hint, whether it is shown, and its hot key.
#pragma once

#include "XIPanels.h"

namespace XBrindlexData {
class TXBrindlexIconItem;
}
namespace XMedia::Graphics::Containers {
class TXImagesBox;
}
namespace XMorel::VCL::Images {
class TXImage;
}
namespace XMorel::VCL::Labels {
class TXLabel;
}
namespace Rtl {
class TCheckBox;
class THotKey;
}  // namespace Rtl

namespace XBrindlexCtrls {

class TXIDeskIconPanel : public XIPanels::TXIPanel {
  RTL_CLASS(TXIDeskIconPanel, XIPanels::TXIPanel)
public:
  using TXIPanel::TXIPanel;
  void Construct() override;

  XBrindlexData::TXBrindlexIconItem* Item() const;
  XMorel::VCL::Images::TXImage* Image() const { return fImage; }
  XMorel::VCL::Labels::TXLabel* HintLabel() const { return fHintLabel; }
  Rtl::TCheckBox* CheckBox() const { return fCheckBox; }
  XMorel::VCL::Labels::TXLabel* HotKeyLabel() const { return fHotKeyLabel; }
  Rtl::THotKey* HotKeyEdit() const { return fHotKey; }

  // Binds the panel to its control item.
  void DataAssigned() override;
  void CheckChanged() override;
  // The item takes the hot key and the check box.
  void WriteBack();

private:
  void CheckBoxClick(Rtl::TObject* Sender);
  void HotKeyChange(Rtl::TObject* Sender);

  XMorel::VCL::Images::TXImage* fImage = nullptr;
  XMorel::VCL::Labels::TXLabel* fHintLabel = nullptr;
  Rtl::TCheckBox* fCheckBox = nullptr;
  XMorel::VCL::Labels::TXLabel* fHotKeyLabel = nullptr;
  Rtl::THotKey* fHotKey = nullptr;
  bool fBinding = false;
};

class TXIDeskIconPanels : public XIPanels::TXIPanels {
  RTL_CLASS(TXIDeskIconPanels, XIPanels::TXIPanels)
public:
  using TXIPanels::TXIPanels;
  void Construct() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  // The pictures of the controls, by control name (not owned).
  XMedia::Graphics::Containers::TXImagesBox* Images() const { return fImages; }
  void SetImages(XMedia::Graphics::Containers::TXImagesBox* Value);

private:
  XMedia::Graphics::Containers::TXImagesBox* fImages = nullptr;
};

class TXIDeskIconPanelsBox : public XIPanels::TXICustomPanelsBox {
  RTL_CLASS(TXIDeskIconPanelsBox, XIPanels::TXICustomPanelsBox)
public:
  using TXICustomPanelsBox::TXICustomPanelsBox;
  void Construct() override;

  TXIDeskIconPanels* Groups() const { return fGroups; }
  void UpdateLayout() override;

private:
  TXIDeskIconPanels* fGroups = nullptr;
};

void InitializeBrindlexCtrls();
void FinalizeBrindlexCtrls();

}  // namespace XBrindlexCtrls

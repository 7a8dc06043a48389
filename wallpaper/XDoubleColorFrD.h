// The two-colour dialog of the calendar editors: a text colour and a background colour,
// chosen one at a time with a picker.
#pragma once

#include "Rtl.Forms.h"
#include "XStdImageD.h"

namespace XMorel::VCL::Colors {
class TXColorCell;
}
namespace XGraphicCtrls {
class TXColorPicker;
}
namespace Rtl {
class TRadioButton;
}

namespace XDoubleColorFrD {

class TXDoubleColorFre : public Rtl::TFrame {
  RTL_CLASS(TXDoubleColorFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override;
  void UpdateLanguage();

  void SetColors(Rtl::TColor Background, Rtl::TColor Text);
  Rtl::TColor Background() const { return fColors[0]; }
  Rtl::TColor Text() const { return fColors[1]; }

  // 0 the background, 1 the text.
  XMorel::VCL::Colors::TXColorCell* Cell(int Index) const;
  Rtl::TRadioButton* Button(int Index) const;
  XGraphicCtrls::TXColorPicker* Picker() const;
  int SelectedIndex() const;

  void ColorBtnClick(Rtl::TObject* Sender);
  void ColorBoxClick(Rtl::TObject* Sender);
  void PickerChange(Rtl::TObject* Sender);

private:
  void ShowPickerColor();

  Rtl::TColor fColors[2] = {Rtl::clWhite, Rtl::clBlack};
  bool fUpdating = false;
};

// Color is the text colour, the second colour the background.
class TXDoubleColorDialog : public XStdImageD::TXCustomDoubleColorDialog {
  RTL_CLASS(TXDoubleColorDialog, XStdImageD::TXCustomDoubleColorDialog)
public:
  using TXCustomDoubleColorDialog::TXCustomDoubleColorDialog;
  void UpdateLanguage() override;
  TXDoubleColorFre* Frame() const { return dynamic_cast<TXDoubleColorFre*>(ContentFrame()); }

protected:
  void InitDialog() override;
  void UpdateForm() override;
  void UpdateData() override;
};

void InitializeDoubleColorFrD();
void FinalizeDoubleColorFrD();

}  // namespace XDoubleColorFrD

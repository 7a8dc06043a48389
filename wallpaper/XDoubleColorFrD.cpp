#include "XDoubleColorFrD.h"

#include "Rtl.StdCtrls.h"
#include "XCommandFr.h"
#include "XGraphicCtrls.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Colors.h"

using namespace Rtl;

namespace XDoubleColorFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00512521, TextBackground = 0x00512522, TextText = 0x00512523;
const char* const CellNames[2] = {"BgColBox", "TextColBox"};
const char* const ButtonNames[2] = {"BgColBtn", "TextColBtn"};

}  // namespace

RTL_CLASS_IMPL(TXDoubleColorFre,
  .Method("ColorBtnClick", &TXDoubleColorFre::ColorBtnClick)
  .Method("ColorBoxClick", &TXDoubleColorFre::ColorBoxClick)
  .Method("PickerChange", &TXDoubleColorFre::PickerChange))

void TXDoubleColorFre::Construct() {
  inherited::Construct();
  Button(0)->SetChecked(true);
  UpdateLanguage();
}

XMorel::VCL::Colors::TXColorCell* TXDoubleColorFre::Cell(int Index) const {
  return dynamic_cast<XMorel::VCL::Colors::TXColorCell*>(FindComponent(CellNames[Index]));
}
TRadioButton* TXDoubleColorFre::Button(int Index) const {
  return dynamic_cast<TRadioButton*>(FindComponent(ButtonNames[Index]));
}
XGraphicCtrls::TXColorPicker* TXDoubleColorFre::Picker() const {
  return dynamic_cast<XGraphicCtrls::TXColorPicker*>(FindComponent(QStringLiteral("ColorPicker")));
}
int TXDoubleColorFre::SelectedIndex() const { return Button(1)->Checked() ? 1 : 0; }

void TXDoubleColorFre::UpdateLanguage() {
  Button(0)->SetCaption(LgText(TextBackground));
  Button(1)->SetCaption(LgText(TextText));
}

void TXDoubleColorFre::SetColors(TColor Background, TColor Text) {
  fColors[0] = Background;
  fColors[1] = Text;
  for (int i = 0; i < 2; ++i) Cell(i)->SetBgColor(fColors[i]);
  ShowPickerColor();
}

void TXDoubleColorFre::ShowPickerColor() {
  const bool updating = std::exchange(fUpdating, true);
  Picker()->SetColor(fColors[SelectedIndex()]);
  fUpdating = updating;
}

void TXDoubleColorFre::ColorBtnClick(TObject*) {
  if (!fUpdating) ShowPickerColor();
}

void TXDoubleColorFre::ColorBoxClick(TObject* Sender) {
  for (int i = 0; i < 2; ++i) {
    if (Cell(i) != Sender) continue;
    Button(i)->SetChecked(true);
    try {
      if (Button(i)->CanFocus()) Button(i)->SetFocus();
    } catch (const std::exception&) {
      // Focus is a courtesy.
    }
    ShowPickerColor();
  }
}

void TXDoubleColorFre::PickerChange(TObject*) {
  if (fUpdating) return;
  const int index = SelectedIndex();
  fColors[index] = Picker()->GetColor();
  Cell(index)->SetBgColor(fColors[index]);
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXDoubleColorDialog)

void TXDoubleColorDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXDoubleColorFre::StaticClass();
  SetCommandFrameClass(XCommandFr::TXCmdOKCancel::StaticClass());
}

void TXDoubleColorDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  if (TXDoubleColorFre* frame = Frame()) frame->UpdateLanguage();
  inherited::UpdateLanguage();
}

void TXDoubleColorDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXDoubleColorFre* frame = Frame()) frame->SetColors(GetColor2(), GetColor());
}

void TXDoubleColorDialog::UpdateData() {
  inherited::UpdateData();
  TXDoubleColorFre* frame = Frame();
  if (!frame || ModalResult() != 1) return;
  SetColor2(frame->Background());
  SetColor(frame->Text());
}

void InitializeDoubleColorFrD() {
  RegisterClasses({TXDoubleColorFre::StaticClass(), TXDoubleColorDialog::StaticClass()});
}

void FinalizeDoubleColorFrD() {
  UnRegisterClasses({TXDoubleColorFre::StaticClass(), TXDoubleColorDialog::StaticClass()});
}

}  // namespace XDoubleColorFrD

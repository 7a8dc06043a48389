#include "XSlideShowOptionsD.h"

#include "Rtl.UpDown.h"
#include "XMorel.Lg.h"

using namespace Rtl;

namespace XSlideShowOptionsD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00512541, TextChangeEvery = 0x00512542, TextSeconds = 0x00512543,
                   TextSave = 0x00512544, TextCancel = 0x00512545, TextSaveStart = 0x00512546;
// The results that store the interval: Save, and Save and Start.
constexpr int32_t ResultSave = 1, ResultSaveStart = 6;

}  // namespace

RTL_CLASS_IMPL(TXSlideShowOptionsDlg)

TUpDown* TXSlideShowOptionsDlg::SecUpDown() const { return dynamic_cast<TUpDown*>(FindComponent("SecUpDown")); }

void TXSlideShowOptionsDlg::UpdateLanguage() {
  const std::pair<const char*, uint32_t> captions[] = {{"Label1", TextChangeEvery}, {"Label2", TextSeconds},
                                                       {"OKBtn", TextSave},          {"CancelBtn", TextCancel},
                                                       {"StartBtn", TextSaveStart}};
  for (const auto& [name, id] : captions) dynamic_cast<TControl*>(FindComponent(name))->SetCaption(LgText(id));
}

RTL_CLASS_IMPL(TXSlideShowOptionsDialog,
  .Property("SlideInterval", &TXSlideShowOptionsDialog::SlideInterval).Default(10))

void TXSlideShowOptionsDialog::InitDialog() {
  inherited::InitDialog();
  fFormClass = TXSlideShowOptionsDlg::StaticClass();
}

void TXSlideShowOptionsDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  if (TXSlideShowOptionsDlg* dlg = Dlg()) dlg->UpdateLanguage();
  inherited::UpdateLanguage();
}

void TXSlideShowOptionsDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXSlideShowOptionsDlg* dlg = Dlg()) {
    dlg->UpdateLanguage();
    dlg->SecUpDown()->SetPosition(SlideInterval);
  }
}

void TXSlideShowOptionsDialog::UpdateData() {
  inherited::UpdateData();
  TXSlideShowOptionsDlg* dlg = Dlg();
  if (dlg && (ModalResult() == ResultSave || ModalResult() == ResultSaveStart))
    SlideInterval = dlg->SecUpDown()->Position();
}

void InitializeSlideShowOptionsD() {
  RegisterClasses({TXSlideShowOptionsDlg::StaticClass(), TXSlideShowOptionsDialog::StaticClass()});
}

void FinalizeSlideShowOptionsD() {
  UnRegisterClasses({TXSlideShowOptionsDlg::StaticClass(), TXSlideShowOptionsDialog::StaticClass()});
}

}  // namespace XSlideShowOptionsD

#include "XFotoPrintD.h"

#include "Rtl.Dialogs.h"
#include "Rtl.FontDialogs.h"
#include "Rtl.PixelMemory.h"
#include "Rtl.PrintDialogs.h"
#include "Rtl.Printers.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.UpDown.h"
#include "XCalColorFrD.h"
#include "XCore.DateTime.h"
#include "XDesign.TextItems.h"
#include "XDesign.h"
#include "XDesignCtrls.h"
#include "XDesignDef.h"
#include "XDesignFiler.h"
#include "XFotoLEDesignFrD.h"
#include "XForms.h"
#include "XIThnPanels.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.DateTime.h"
#include "XWinUtils.h"

#include <QDate>

using namespace Rtl;
using XDesign::TXPageObject;

namespace XFotoPrintD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00512420, TextTransparency = 0x00512421, TextFont = 0x00512422,
                   TextColors = 0x00512423, TextPrint = 0x00512424, TextClose = 0x00512425,
                   TextPrintFailed = 0x00512426;
constexpr int32_t LastPosition = 25;
// The templates' thumbnails as the build renders them, framed, with the name below.
constexpr int32_t TemplateThnWidth = 160, TemplateThnHeight = 120, TemplateThnBorder = 6;
// The contrast of the month's name over the photograph on a printed page.
constexpr uint8_t MonthTextContrast = 150;

// Enables the print button and restores the cursor when printing ends, also by an error.
class TPrintingState {
public:
  explicit TPrintingState(TControl* Button) : fButton(Button) {
    fButton->SetEnabled(false);
    XWinUtils::ShowWaitCursor();
  }
  ~TPrintingState() {
    fButton->SetEnabled(true);
    XWinUtils::RestoreCursor();
  }
  TPrintingState(const TPrintingState&) = delete;
  TPrintingState& operator=(const TPrintingState&) = delete;

private:
  TControl* fButton;
};

}  // namespace

// ---- Form ----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoPrintDlg,
  .Method("MonthEditChange", &TXFotoPrintDlg::MonthEditChange)
  .Method("FontBtnClick", &TXFotoPrintDlg::FontBtnClick)
  .Method("ColorsBtnClick", &TXFotoPrintDlg::ColorsBtnClick)
  .Method("PrintBtnClick", &TXFotoPrintDlg::PrintBtnClick)
  .Method("PreviewPanelResize", &TXFotoPrintDlg::PreviewPanelResize)
  .Method("CalColorsDlgColorChanged", &TXFotoPrintDlg::CalColorsDlgColorChanged))

XMorel::VCL::DateTime::TXMonthComboBox* TXFotoPrintDlg::MonthEdit() const {
  return dynamic_cast<XMorel::VCL::DateTime::TXMonthComboBox*>(FindComponent(QStringLiteral("MonthEdit")));
}
TUpDown* TXFotoPrintDlg::YearUpDown() const { return dynamic_cast<TUpDown*>(FindComponent(QStringLiteral("YearUpDown"))); }
XMorel::VCL::Bars::TXTrackBar* TXFotoPrintDlg::TransparencyTrack() const {
  return dynamic_cast<XMorel::VCL::Bars::TXTrackBar*>(FindComponent(QStringLiteral("TransparencyTrack")));
}
TControl* TXFotoPrintDlg::Control(const QString& Name) const { return dynamic_cast<TControl*>(FindComponent(Name)); }
XIThnPanels::TXITemplatePanelsBox* TXFotoPrintDlg::TemplateBox() const {
  return dynamic_cast<XIThnPanels::TXITemplatePanelsBox*>(FindComponent(QStringLiteral("TemplateBox")));
}
XDesignCtrls::TXPagePreview* TXFotoPrintDlg::Preview() const {
  return dynamic_cast<XDesignCtrls::TXPagePreview*>(FindComponent(QStringLiteral("Preview")));
}
XDesignFiler::TXStoredPage* TXFotoPrintDlg::iPage() const {
  return dynamic_cast<XDesignFiler::TXStoredPage*>(FindComponent(QStringLiteral("iPage")));
}
TPrintDialog* TXFotoPrintDlg::PrintDlg() const { return dynamic_cast<TPrintDialog*>(FindComponent(QStringLiteral("PrintDlg"))); }
TFontDialog* TXFotoPrintDlg::FontDlg() const { return dynamic_cast<TFontDialog*>(FindComponent(QStringLiteral("FontDlg"))); }
XCalColorFrD::TXCalendarColorsDialog* TXFotoPrintDlg::CalColorsDlg() const {
  return dynamic_cast<XCalColorFrD::TXCalendarColorsDialog*>(FindComponent(QStringLiteral("CalColorsDlg")));
}

void TXFotoPrintDlg::Destroy() {
  inherited::Destroy();
  ReleaseLargeImageReserve();
}

int TXFotoPrintDlg::Month() const { return std::clamp(MonthEdit()->ItemIndex() + 1, 1, 12); }
int TXFotoPrintDlg::Year() const {
  TUpDown* upDown = YearUpDown();
  const QString typed = upDown->Associate() ? upDown->Associate()->Text().trimmed() : QString();
  bool number = false;
  const int year = typed.toInt(&number);
  if (!number || typed.size() > 2 || year < 0) return upDown->Position();
  const int window = fDialog ? fDialog->FormatSettings.TwoDigitYearCenturyWindow : 0;
  return std::clamp(XCore::DateTime::ExpandTwoDigitYear(year, window, QDate::currentDate().year()), upDown->Min(),
                    upDown->Max());
}

void TXFotoPrintDlg::ShowYear(TObject*) {
  const int year = Year();
  if (YearUpDown()->Associate()->Text().trimmed() != QString::number(year)) YearUpDown()->SetPosition(year);
}

void TXFotoPrintDlg::InitForm() {
  inherited::InitForm();
  XMorel::VCL::Bars::TXTrackBar* track = TransparencyTrack();
  track->SetMax(LastPosition);
  track->SetMaxPosition(LastPosition);
  track->OnChange = TNotifyEvent(this, &TXFotoPrintDlg::TransparencyTrackChange);
  XIThnPanels::TXIThnPanels* groups = TemplateBox()->Groups();
  groups->SetTitleType(XIThnPanels::tiID);
  groups->SetTitlePosition(XIThnPanels::tpBottom);
  groups->SetThumbSize(TemplateThnWidth, TemplateThnHeight, TemplateThnBorder);
  groups->OnItemSelected = TNotifyEvent(this, &TXFotoPrintDlg::TemplateSelected);
  const QDate today = QDate::currentDate();
  YearUpDown()->SetPosition(today.year());
  // The box is corrected once the typing is done: when it is left, before an arrow steps it.
  YearUpDown()->Associate()->OnExit = TNotifyEvent(this, &TXFotoPrintDlg::ShowYear);
  YearUpDown()->OnChanging = TNotifyEvent(this, &TXFotoPrintDlg::ShowYear);
  MonthEdit()->SetItemIndex(today.month() - 1);
  UpdateLanguage();
}

void TXFotoPrintDlg::UpdateLanguage() {
  inherited::UpdateLanguage();
  const std::pair<const char*, uint32_t> captions[] = {{"Label1", TextTransparency}, {"FontBtn", TextFont},
                                                       {"ColorsBtn", TextColors},    {"PrintBtn", TextPrint},
                                                       {"CloseBtn", TextClose}};
  for (const auto& [name, id] : captions) Control(QString::fromLatin1(name))->SetCaption(LgText(id));
}

void TXFotoPrintDlg::SetupPrintForm(TXFotoPrintDialog* Dialog) {
  fDialog = nullptr;  // the controls are set, not edited
  Preview()->Page()->SetResampleQuality(1);  // the photo previewed and printed with the shared kernel
  XCalColorFrD::TXCalendarColorsDialog* colors = CalColorsDlg();
  colors->optDefaultColors = true;
  colors->UseDefaultColors = true;
  colors->SetCalendarColors(Dialog->MonthColors()->CalendarColors());
  if (auto* packColors = dynamic_cast<XDesignDef::TXDDefaultMonthColor*>(
          Dialog->DesignDefaults()->FindByName(QStringLiteral("MonthColors"))))
    colors->SetDefaultColors(packColors->CalendarColors());
  TransparencyTrack()->SetPosition(XFotoLEDesignFrD::AlphaPosition(Dialog->Alpha()->BgAlpha));
  fDialog = Dialog;
  FillTemplates();
}

void TXFotoPrintDlg::FillTemplates() {
  XIThnPanels::TXIThnPanels* groups = TemplateBox()->Groups();
  groups->Clear();
  XMedia::Graphics::Containers::TXTemplatesBox* templates = fDialog ? fDialog->Templates() : nullptr;
  if (!templates) return;
  XIPanels::TXIPanelList* list = groups->AddGroup();
  list->GroupPanel()->SetShowCheckBox(false);
  for (int i = 0; i < templates->Items()->Count(); ++i) list->AddItem(templates->Items()->GetItem(i));
  if (fDialog->TemplateIndex >= 0 && fDialog->TemplateIndex < list->Count())
    list->GetItem(fDialog->TemplateIndex)->SetSelected(true);
}

void TXFotoPrintDlg::TemplateSelected(TObject* Sender) {
  auto* panel = dynamic_cast<XIPanels::TXIPanel*>(Sender);
  auto* item = panel ? dynamic_cast<XMedia::Graphics::Containers::TXTemplateItem*>(panel->Data()) : nullptr;
  if (!fDialog || !item || !panel->Selected()) return;
  XDesignFiler::TXStoredPage* stored = iPage();
  stored->Page()->Clear();
  TMemoryStream* data = item->TemplateData()->DataStream();
  data->SetPosition(0);
  stored->LoadFromStream(data);
  stored->Page()->RebuildGroups();
  stored->Page()->ApplyDefaults(fDialog->DesignDefaults());
  TXPageObject* page = Preview()->Page();
  page->Assign(stored->Page());
  XDesignDef::TXDDefaultList* defaults = page->DefaultList();
  defaults->SetDate(1, uint16_t(Month()), uint16_t(Year()));
  defaults->SetFormat(fDialog->FormatSettings);
  if (fDialog->CalendarEngine) defaults->SetCalendarEngine(fDialog->CalendarEngine);
  LayoutPreview();
  ApplyStyles(CalColorsDlg()->UseDefaultColors);
}

void TXFotoPrintDlg::MonthEditChange(TObject*) {
  if (!fDialog) return;
  Preview()->Page()->DefaultList()->SetDate(1, uint16_t(Month()), uint16_t(Year()));
  LayoutPreview();
}

void TXFotoPrintDlg::ApplyStyles(bool UseDefaultColors) {
  if (!fDialog) return;
  TXPageObject* page = Preview()->Page();
  page->ApplyDefaults(fDialog->DesignDefaults());
  const int monthText = page->ItemList()->IndexOfName(QStringLiteral("MonthText"));
  if (auto* text = monthText >= 0 ? dynamic_cast<XDesign::TextItems::TXDTextItem*>(page->ItemList()->Item(monthText)) : nullptr)
    text->SetBlendContrast(MonthTextContrast);
  if (!UseDefaultColors) page->ApplyDefault(fDialog->MonthColors());
  page->ApplyDefault(fDialog->MonthStyle());
  page->ApplyDefault(fDialog->Alpha());
  page->ApplyDefault(fDialog->FontStyle());
  LayoutPreview();
}

void TXFotoPrintDlg::Activate() {
  inherited::Activate();
  CalendarChanged();
}

void TXFotoPrintDlg::CalendarChanged() {
  if (fDialog) LayoutPreview();
}

void TXFotoPrintDlg::LayoutPreview() {
  XDesignCtrls::TXPagePreview* preview = Preview();
  preview->Page()->DefaultList()->SetChanged(true);
  preview->Page()->SetLayoutDirty(true);
  preview->PageChanged();
  preview->Render();
}

void TXFotoPrintDlg::PreviewPanelResize(TObject*) {
  if (fDialog) LayoutPreview();
}

void TXFotoPrintDlg::FontBtnClick(TObject*) {
  if (!fDialog) return;
  TFontDialog* dialog = FontDlg();
  dialog->SetFont(fDialog->FontStyle()->Font());
  if (!dialog->Execute()) return;
  fDialog->FontStyle()->Font()->Assign(dialog->Font());
  ApplyStyles(CalColorsDlg()->UseDefaultColors);
}

// The colours are taken whatever the colours dialog's result: the user saw them applied.
void TXFotoPrintDlg::ColorsBtnClick(TObject*) {
  if (!fDialog) return;
  XCalColorFrD::TXCalendarColorsDialog* dialog = CalColorsDlg();
  dialog->Execute();
  fDialog->MonthColors()->CalendarColors()->Assign(dialog->CalendarColors());
  ApplyStyles(dialog->UseDefaultColors);
}

void TXFotoPrintDlg::CalColorsDlgColorChanged(TObject*, XMedia::Colors::Containers::TXCalendarColors* Colors,
                                              bool UseDefault) {
  if (!fDialog) return;
  if (!UseDefault) fDialog->MonthColors()->CalendarColors()->Assign(Colors);
  ApplyStyles(UseDefault);
}

void TXFotoPrintDlg::TransparencyTrackChange(TObject*) {
  if (!fDialog) return;
  fDialog->Alpha()->BgAlpha = XFotoLEDesignFrD::AlphaOfPosition(TransparencyTrack()->Position());
  ApplyStyles(CalColorsDlg()->UseDefaultColors);
}

// A page that could not be printed (a printer that refuses it, a document file that could
// not be written whole) is said, as the application itself shows no failure.
void TXFotoPrintDlg::PrintBtnClick(TObject*) {
  ShowYear(nullptr);
  if (fDialog) LayoutPreview();
  if (!PrintDlg()->Execute()) return;
  try {
    TPrintingState printing(Control(QStringLiteral("PrintBtn")));
    Preview()->Print(Application()->Title(), PrintDPI, nullptr, false);
  } catch (const std::exception&) {
    XForms::ShowWarning(Rtl::WithPrintFailure(XDesignDef::LgText(TextPrintFailed, "The page could not be printed.")));
  }
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoPrintDialog,
  .Property("Templates", &TXFotoPrintDialog::Templates, &TXFotoPrintDialog::SetTemplates))

void TXFotoPrintDialog::Construct() {
  fDesignDefaults = New<XDesignDef::TXDDefaultList>();
  fMonthStyle = New<XDesignDef::TXDDefaultMonthStyle>();
  fMonthColors = New<XDesignDef::TXDDefaultMonthColor>();
  fAlpha = New<XDesignDef::TXDDefaultAlpha>();
  fFontStyle = New<XDesignDef::TXDDefaultFontStyle>();
  inherited::Construct();
}

void TXFotoPrintDialog::Destroy() {
  inherited::Destroy();
  FreeAndNil(fFontStyle);
  FreeAndNil(fAlpha);
  FreeAndNil(fMonthColors);
  FreeAndNil(fMonthStyle);
  FreeAndNil(fDesignDefaults);
}

void TXFotoPrintDialog::InitDialog() {
  inherited::InitDialog();
  fFormClass = TXFotoPrintDlg::StaticClass();
}

void TXFotoPrintDialog::SetTemplates(XMedia::Graphics::Containers::TXTemplatesBox* Value) {
  if (fTemplates == Value) return;
  if (fTemplates) fTemplates->RemoveFreeNotification(this);
  fTemplates = Value;
  if (fTemplates) fTemplates->FreeNotification(this);
}

void TXFotoPrintDialog::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fTemplates) fTemplates = nullptr;
}

void TXFotoPrintDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  inherited::UpdateLanguage();
}

void TXFotoPrintDialog::CalendarChanged() {
  if (TXFotoPrintDlg* dlg = Dlg()) dlg->CalendarChanged();
}

void TXFotoPrintDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXFotoPrintDlg* dlg = Dlg()) dlg->SetupPrintForm(this);
}

int32_t TXFotoPrintDialog::ShowModalForm() {
  // The whole work area, its frame included: a window of that size beside its frame
  // would reach past the screen's edges.
  if (Form()) {
    Form()->SetBoundsRect(Screen()->WorkAreaRect());
    Form()->SetWindowState(wsMaximized);
  }
  return inherited::ShowModalForm();
}

void InitializeFotoPrintD() {
  RegisterClasses({TXFotoPrintDlg::StaticClass(), TXFotoPrintDialog::StaticClass()});
}

void FinalizeFotoPrintD() {
  UnRegisterClasses({TXFotoPrintDlg::StaticClass(), TXFotoPrintDialog::StaticClass()});
}

}  // namespace XFotoPrintD

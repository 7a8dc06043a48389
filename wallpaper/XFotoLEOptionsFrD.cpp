#include "XFotoLEOptionsFrD.h"

#include "Rtl.StdCtrls.h"
#include "XBrindlexCtrls.h"
#include "XBrindlexData.h"
#include "XCore.Locale.h"
#include "XExtCtrls.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.Dlgs.Locale.h"

using namespace Rtl;
using XBrindlexData::TXBrindlexIconIniObject;

namespace XFotoLEOptionsFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00512501, TextMonitor = 0x00512502, TextControls = 0x00512503,
                   TextTransparency = 0x00512504, TextSize = 0x00512505, TextOther = 0x00512506;
constexpr uint32_t SizeTexts[] = {0x00512507, 0x00512508, 0x00512509};

// The icon sizes of the size box's entries, and the track's range.
constexpr int32_t IconSizes[] = {48, 32, 24};
constexpr int32_t TrackMin = 5, TrackMax = 25;

int SizeIndex(int32_t IconSize) { return IconSize == 48 ? 0 : IconSize == 24 ? 2 : 1; }

}  // namespace

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoLEOptionsFre,
  .Method("MonitorsBoxChange", &TXFotoLEOptionsFre::MonitorsBoxChange)
  .Method("IconTransparencyTrackChange", &TXFotoLEOptionsFre::IconTransparencyTrackChange)
  .Method("IconSizeBoxChange", &TXFotoLEOptionsFre::IconSizeBoxChange)
  .Method("OtherBtnClick", &TXFotoLEOptionsFre::OtherBtnClick))

void TXFotoLEOptionsFre::Construct() {
  inherited::Construct();
  XMorel::VCL::Bars::TXTrackBar* track = IconTransparencyTrack();
  track->SetMax(TrackMax);
  track->SetMin(TrackMin);
  track->SetMinPosition(TrackMin);
  track->SetMaxPosition(TrackMax);
  track->OnChange = TNotifyEvent(this, &TXFotoLEOptionsFre::IconTransparencyTrackChange);
  HotView()->Groups()->OnItemCheckChanged = TNotifyEvent(this, &TXFotoLEOptionsFre::ItemCheckChanged);
  UpdateLanguage();
}

TCustomComboBox* TXFotoLEOptionsFre::MonitorsBox() const {
  return dynamic_cast<TCustomComboBox*>(FindComponent(QStringLiteral("MonitorsBox")));
}
TCustomComboBox* TXFotoLEOptionsFre::IconSizeBox() const {
  return dynamic_cast<TCustomComboBox*>(FindComponent(QStringLiteral("IconSizeBox")));
}
XMorel::VCL::Bars::TXTrackBar* TXFotoLEOptionsFre::IconTransparencyTrack() const {
  return dynamic_cast<XMorel::VCL::Bars::TXTrackBar*>(FindComponent(QStringLiteral("IconTransparencyTrack")));
}
XBrindlexCtrls::TXIDeskIconPanelsBox* TXFotoLEOptionsFre::HotView() const {
  return dynamic_cast<XBrindlexCtrls::TXIDeskIconPanelsBox*>(FindComponent(QStringLiteral("HotView")));
}

void TXFotoLEOptionsFre::UpdateLanguage() {
  const std::pair<const char*, uint32_t> captions[] = {{"Label1", TextMonitor},
                                                       {"GroupBox1", TextControls},
                                                       {"IconTransparencyGroup", TextTransparency},
                                                       {"IconSizeGroup", TextSize},
                                                       {"OtherBtn", TextOther}};
  for (const auto& [name, id] : captions) dynamic_cast<TControl*>(FindComponent(name))->SetCaption(LgText(id));
  const int index = IconSizeBox()->ItemIndex();
  IconSizeBox()->Items()->Clear();
  for (uint32_t id : SizeTexts) IconSizeBox()->Items()->Add(LgText(id));
  IconSizeBox()->SetItemIndex(index);
}

void TXFotoLEOptionsFre::SetupOptionsFrame(TXFotoLEOptionsDialog* Dialog) {
  fDialog = Dialog;
  HotView()->Groups()->SetImages(Dialog ? Dialog->ControlImages : nullptr);
  fShownMonitor = Monitor();
}

int32_t TXFotoLEOptionsFre::Monitor() const { return XExtCtrls::SafeItemIndex(MonitorsBox()); }

TXBrindlexIconIniObject* TXFotoLEOptionsFre::Icons(int32_t Monitor) const {
  XBrindlexData::TXBrindlexIniObject* desktop = fDialog ? fDialog->Desktop : nullptr;
  if (!desktop || Monitor < 0 || Monitor >= desktop->Monitors()->Count()) return nullptr;
  return desktop->Monitors()->GetItem(Monitor)->DeskIcons();
}

void TXFotoLEOptionsFre::RefreshOptionsFrame() {
  TXBrindlexIconIniObject* icons = Icons(Monitor());
  if (!icons) return;
  const bool updating = std::exchange(fUpdating, true);
  IconTransparencyTrack()->SetPosition(icons->IconAlpha / 10);
  IconSizeBox()->SetItemIndex(SizeIndex(icons->IconSize));
  XBrindlexCtrls::TXIDeskIconPanels* groups = HotView()->Groups();
  groups->BeginUpdate();
  groups->Clear();
  XIPanels::TXIPanelList* list = groups->AddGroup();
  list->GroupPanel()->SetShowCheckBox(false);
  for (int i = 0; i < icons->Controls()->Count(); ++i) list->AddItem(icons->Controls()->GetItem(i));
  groups->EndUpdate();
  list->Arrange(0);
  fUpdating = updating;
}

void TXFotoLEOptionsFre::WritePanels() {
  XBrindlexCtrls::TXIDeskIconPanels* groups = HotView()->Groups();
  for (int g = 0; g < groups->GroupList()->Count(); ++g) {
    XIPanels::TXIPanelList* list = groups->GroupList()->GetItem(g);
    for (int i = 0; i < list->Count(); ++i)
      if (auto* panel = dynamic_cast<XBrindlexCtrls::TXIDeskIconPanel*>(list->GetItem(i))) panel->WriteBack();
  }
}

void TXFotoLEOptionsFre::PostCommand(int32_t Monitor, const QString& Command) {
  if (fDialog) fDialog->PostEngineCommand(Monitor, Command);
}

void TXFotoLEOptionsFre::MonitorsBoxChange(TObject*) {
  if (fUpdating) return;
  // The panels still show the monitor left: they go back into its items.
  WritePanels();
  fShownMonitor = Monitor();
  RefreshOptionsFrame();
}

void TXFotoLEOptionsFre::IconTransparencyTrackChange(TObject*) {
  TXBrindlexIconIniObject* icons = Icons(Monitor());
  if (fUpdating || !icons) return;
  const int32_t position = IconTransparencyTrack()->Position();
  icons->IconAlpha = uint8_t(position >= TrackMax ? 255 : position * 10);
  PostCommand(Monitor(), QStringLiteral("image_style"));
}

void TXFotoLEOptionsFre::IconSizeBoxChange(TObject*) {
  TXBrindlexIconIniObject* icons = Icons(Monitor());
  const int index = IconSizeBox()->ItemIndex();
  if (fUpdating || !icons || index < 0) return;
  icons->IconSize = IconSizes[index];
  PostCommand(Monitor(), QStringLiteral("image_style"));
}

void TXFotoLEOptionsFre::ItemCheckChanged(TObject*) {
  if (!fUpdating) PostCommand(Monitor(), QStringLiteral("image_style"));
}

void TXFotoLEOptionsFre::OtherBtnClick(TObject*) {
  XCore::Locale::TXFormatSettingsObject* format = fDialog ? fDialog->CalendarFormat : nullptr;
  auto* dialog = dynamic_cast<XMorel::VCL::Dlgs::Locale::TXLocaleDialog*>(FindComponent(QStringLiteral("LocaleDlg")));
  if (!format || !dialog) return;
  *dialog->Data() = format->FormatSettings();
  if (!dialog->Execute()) return;
  format->SetFormatSettings(*dialog->Data());
  PostCommand(0, QStringLiteral("layout"));
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoLEOptionsDialog)

void TXFotoLEOptionsDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXFotoLEOptionsFre::StaticClass();
}

void TXFotoLEOptionsDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  if (TXFotoLEOptionsFre* frame = Frame()) frame->UpdateLanguage();
  inherited::UpdateLanguage();
}

void TXFotoLEOptionsDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXFotoLEOptionsFre* frame = Frame()) {
    frame->SetupOptionsFrame(this);
    frame->RefreshOptionsFrame();
  }
}

void TXFotoLEOptionsDialog::StorePage() {
  if (!PageChanged) return;
  PageChanged = false;
  if (TXFotoLEOptionsFre* frame = Frame()) frame->WritePanels();
}

void InitializeFotoLEOptionsFrD() {
  RegisterClasses({TXFotoLEOptionsFre::StaticClass(), TXFotoLEOptionsDialog::StaticClass()});
}

void FinalizeFotoLEOptionsFrD() {
  UnRegisterClasses({TXFotoLEOptionsFre::StaticClass(), TXFotoLEOptionsDialog::StaticClass()});
}

}  // namespace XFotoLEOptionsFrD

#include "XFotoLEDesignFrD.h"

#include "Rtl.StdCtrls.h"
#include "Rtl.ToolBars.h"
#include "XBrindlexData.h"
#include "XCalColorFrD.h"
#include "XDesignDef.h"
#include "XExtCtrls.h"
#include "XIThnPanels.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Bars.h"
#include "XMorel.VCL.Fonts.h"

using namespace Rtl;
using XBrindlexData::TXFotoDesignIniObject;

namespace XFotoLEDesignFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00512401, TextMonitor = 0x00512402, TextFont = 0x00512403,
                   TextLeading = 0x00512404, TextMonthName = 0x00512405, TextTransparency = 0x00512406,
                   TextNotes = 0x00512407, TextLayout = 0x00512408, TextColors = 0x00512409,
                   TextDefaultCharset = 0x0051240A, TextColorsCaption = 0x0051240B;
constexpr uint32_t SpaceTexts[] = {0x00512410, 0x00512411, 0x00512412, 0x00512413, 0x00512414};
// The character set that means the font's own.
constexpr uint8_t DefaultCharset = 1;
constexpr int32_t LastPosition = 25;

}  // namespace

int32_t ContrastPosition(uint8_t Contrast) { return Contrast > 250 ? LastPosition : Contrast / 10; }
uint8_t ContrastOfPosition(int32_t Position) { return Position >= LastPosition ? 255 : uint8_t(Position * 10); }
int32_t AlphaPosition(uint8_t Alpha) { return (255 - Alpha) / 10; }
uint8_t AlphaOfPosition(int32_t Position) { return Position >= LastPosition ? 0 : uint8_t(255 - 10 * Position); }

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoLEDesignFre,
  .Method("MonitorsBoxChange", &TXFotoLEDesignFre::MonitorsBoxChange)
  .Method("CalFontBoxChange", &TXFotoLEDesignFre::CalFontBoxChange)
  .Method("CalFontCharsetBoxChange", &TXFotoLEDesignFre::CalFontCharsetBoxChange)
  .Method("CalStyleBtnClick", &TXFotoLEDesignFre::CalStyleBtnClick)
  .Method("DaySpaceBoxChange", &TXFotoLEDesignFre::DaySpaceBoxChange)
  .Method("ColorsBtnClick", &TXFotoLEDesignFre::ColorsBtnClick))

void TXFotoLEDesignFre::Construct() {
  inherited::Construct();
  const std::pair<const char*, void (TXFotoLEDesignFre::*)(TObject*)> tracks[] = {
      {"MonthContrastTrack", &TXFotoLEDesignFre::MonthContrastTrackChange},
      {"TransparencyTrack", &TXFotoLEDesignFre::TransparencyTrackChange},
      {"NotesTransparencyTrack", &TXFotoLEDesignFre::NotesTransparencyTrackChange}};
  for (const auto& [name, handler] : tracks) {
    XMorel::VCL::Bars::TXTrackBar* track = Track(QString::fromLatin1(name));
    track->SetMax(LastPosition);
    track->SetMaxPosition(LastPosition);
    track->OnChange = TNotifyEvent(this, handler);
  }
  for (const auto& [name, caption] : {std::pair{"CalBoldBtn", "B"}, std::pair{"CalItalicBtn", "I"}}) {
    ToolButton(QString::fromLatin1(name))->SetStyle(tbsCheck);
    ToolButton(QString::fromLatin1(name))->SetCaption(QString::fromLatin1(caption));
  }
  CalFontCharsetBox()->SetAddDefaultCharset(true);
  LayoutView()->Groups()->OnItemSelected = TNotifyEvent(this, &TXFotoLEDesignFre::LayoutSelected);
  UpdateLanguage();
}

TCustomComboBox* TXFotoLEDesignFre::Box(const QString& Name) const { return dynamic_cast<TCustomComboBox*>(FindComponent(Name)); }
XMorel::VCL::Fonts::TXFontComboBox* TXFotoLEDesignFre::CalFontBox() const {
  return dynamic_cast<XMorel::VCL::Fonts::TXFontComboBox*>(FindComponent(QStringLiteral("CalFontBox")));
}
XMorel::VCL::Fonts::TXFontCharsetComboBox* TXFotoLEDesignFre::CalFontCharsetBox() const {
  return dynamic_cast<XMorel::VCL::Fonts::TXFontCharsetComboBox*>(FindComponent(QStringLiteral("CalFontCharsetBox")));
}
TToolButton* TXFotoLEDesignFre::ToolButton(const QString& Name) const { return dynamic_cast<TToolButton*>(FindComponent(Name)); }
XMorel::VCL::Bars::TXTrackBar* TXFotoLEDesignFre::Track(const QString& Name) const {
  return dynamic_cast<XMorel::VCL::Bars::TXTrackBar*>(FindComponent(Name));
}
XIThnPanels::TXITemplatePanelsBox* TXFotoLEDesignFre::LayoutView() const {
  return dynamic_cast<XIThnPanels::TXITemplatePanelsBox*>(FindComponent(QStringLiteral("LayoutView")));
}
XCalColorFrD::TXCalendarColorsDialog* TXFotoLEDesignFre::CalColorsDlg() const {
  return dynamic_cast<XCalColorFrD::TXCalendarColorsDialog*>(FindComponent(QStringLiteral("CalColorsDlg")));
}

void TXFotoLEDesignFre::UpdateLanguage() {
  const std::pair<const char*, uint32_t> captions[] = {
      {"Label1", TextMonitor},          {"CalendarFontGroup", TextFont},
      {"LeadingGroup", TextLeading},    {"MonthNameGroup", TextMonthName},
      {"CalendarTransparencyGroup", TextTransparency}, {"NotesTransparencyGroup", TextNotes},
      {"LayoutGroup", TextLayout},      {"ColorsBtn", TextColors}};
  for (const auto& [name, id] : captions) dynamic_cast<TControl*>(FindComponent(name))->SetCaption(LgText(id));
  CalFontCharsetBox()->SetDefaultCharsetCaption(LgText(TextDefaultCharset));
  const bool updating = std::exchange(fUpdating, true);
  TCustomComboBox* space = Box(QStringLiteral("DaySpaceBox"));
  const int index = space->ItemIndex();
  space->Items()->Clear();
  for (uint32_t id : SpaceTexts) space->Items()->Add(LgText(id));
  space->SetItemIndex(index);
  fUpdating = updating;
}

void TXFotoLEDesignFre::SetupDesignFrame(TXFotoLEDesignDialog* Dialog) {
  fDialog = Dialog;
  FillLayouts();
}

void TXFotoLEDesignFre::FillLayouts() {
  XIThnPanels::TXIThnPanels* groups = LayoutView()->Groups();
  groups->Clear();
  XMedia::Graphics::Containers::TXTemplatesBox* layouts = fDialog ? fDialog->Layouts : nullptr;
  if (!layouts) return;
  XIPanels::TXIPanelList* list = groups->AddGroup();
  list->GroupPanel()->SetShowCheckBox(false);
  for (int i = 0; i < layouts->Items()->Count(); ++i) list->AddItem(layouts->Items()->GetItem(i));
}

int32_t TXFotoLEDesignFre::Monitor() const { return XExtCtrls::SafeItemIndex(Box(QStringLiteral("MonitorsBox"))); }

TXFotoDesignIniObject* TXFotoLEDesignFre::Design() const {
  XBrindlexData::TXBrindlexIniObject* desktop = fDialog ? fDialog->Desktop : nullptr;
  if (!desktop || Monitor() >= desktop->Monitors()->Count()) return nullptr;
  return desktop->Monitors()->GetItem(Monitor())->Design();
}

void TXFotoLEDesignFre::RefreshDesignFrame() {
  TXFotoDesignIniObject* design = Design();
  if (!design) return;
  const XBrindlexData::TXMonthDefaults& month = design->Working();
  const bool updating = std::exchange(fUpdating, true);
  XIThnPanels::TXIThnPanels* groups = LayoutView()->Groups();
  if (groups->GroupList()->Count() > 0) {
    XIPanels::TXIPanelList* list = groups->GroupList()->GetItem(0);
    int chosen = 0;
    for (int i = 0; i < list->Count(); ++i)
      if (auto* item = dynamic_cast<TCollectionItem*>(list->GetItem(i)->Data()); item && item->GetDisplayName() == design->LayoutID)
        chosen = i;
    if (list->Count() > 0) list->GetItem(chosen)->SetSelected(true);
  }
  TFont* font = month.MonthFontStyle->Font();
  CalFontBox()->SetFontName(font->Name());
  CalFontCharsetBox()->SetFontName(CalFontBox()->FontName());
  CalFontCharsetBox()->SetCharset(font->Charset());
  ToolButton(QStringLiteral("CalBoldBtn"))->SetDown(font->Style().Contains(fsBold));
  ToolButton(QStringLiteral("CalItalicBtn"))->SetDown(font->Style().Contains(fsItalic));
  Box(QStringLiteral("DaySpaceBox"))->SetItemIndex(month.MonthStyle->DaySpace);
  Track(QStringLiteral("MonthContrastTrack"))->SetPosition(ContrastPosition(month.MonthContrast->BlendContrast));
  Track(QStringLiteral("TransparencyTrack"))->SetPosition(AlphaPosition(month.MonthAlpha->BgAlpha));
  Track(QStringLiteral("NotesTransparencyTrack"))->SetPosition(AlphaPosition(month.NotesAlpha->NotesAlpha));
  fUpdating = updating;
}

void TXFotoLEDesignFre::PostCommand(const QString& Command) {
  if (fDialog) fDialog->PostEngineCommand(Monitor(), Command);
}

void TXFotoLEDesignFre::MonitorsBoxChange(TObject*) {
  if (!fUpdating) RefreshDesignFrame();
}

void TXFotoLEDesignFre::CalFontBoxChange(TObject*) {
  TXFotoDesignIniObject* design = Design();
  if (fUpdating || !design) return;
  const QString name = CalFontBox()->FontName();
  for (TFont* font : {design->Working().MonthFontStyle->Font(), design->Working().MonthStyle->Font()}) {
    font->SetName(name);
    font->SetCharset(DefaultCharset);
  }
  const bool updating = std::exchange(fUpdating, true);
  CalFontCharsetBox()->SetFontName(name);
  CalFontCharsetBox()->SetCharset(DefaultCharset);
  fUpdating = updating;
  PostCommand(QStringLiteral("style"));
}

void TXFotoLEDesignFre::CalFontCharsetBoxChange(TObject*) {
  TXFotoDesignIniObject* design = Design();
  if (fUpdating || !design) return;
  const uint8_t charset = CalFontCharsetBox()->GetCharsets(CalFontCharsetBox()->ItemIndex());
  design->Working().MonthFontStyle->Font()->SetCharset(charset);
  design->Working().MonthStyle->Font()->SetCharset(charset);
  PostCommand(QStringLiteral("style"));
}

void TXFotoLEDesignFre::CalStyleBtnClick(TObject* Sender) {
  TXFotoDesignIniObject* design = Design();
  auto* button = dynamic_cast<TToolButton*>(Sender);
  if (fUpdating || !design || !button) return;
  TFont* font = design->Working().MonthFontStyle->Font();
  const TFontStyle style = button == ToolButton(QStringLiteral("CalBoldBtn")) ? fsBold : fsItalic;
  TFontStyles styles = font->Style();
  if (button->Down()) styles.Include(style);
  else styles.Exclude(style);
  font->SetStyle(styles);
  PostCommand(QStringLiteral("style"));
}

void TXFotoLEDesignFre::DaySpaceBoxChange(TObject*) {
  TXFotoDesignIniObject* design = Design();
  const int index = Box(QStringLiteral("DaySpaceBox"))->ItemIndex();
  if (fUpdating || !design || index < 0) return;
  design->Working().MonthStyle->DaySpace = index;
  PostCommand(QStringLiteral("style"));
}

void TXFotoLEDesignFre::MonthContrastTrackChange(TObject*) {
  TXFotoDesignIniObject* design = Design();
  if (fUpdating || !design) return;
  design->Working().MonthContrast->BlendContrast = ContrastOfPosition(Track(QStringLiteral("MonthContrastTrack"))->Position());
  PostCommand(QStringLiteral("style"));
}

void TXFotoLEDesignFre::TransparencyTrackChange(TObject*) {
  TXFotoDesignIniObject* design = Design();
  if (fUpdating || !design) return;
  design->Working().MonthAlpha->BgAlpha = AlphaOfPosition(Track(QStringLiteral("TransparencyTrack"))->Position());
  PostCommand(QStringLiteral("style"));
}

void TXFotoLEDesignFre::NotesTransparencyTrackChange(TObject*) {
  TXFotoDesignIniObject* design = Design();
  if (fUpdating || !design) return;
  design->Working().NotesAlpha->NotesAlpha = AlphaOfPosition(Track(QStringLiteral("NotesTransparencyTrack"))->Position());
  PostCommand(QStringLiteral("style"));
}

void TXFotoLEDesignFre::LayoutSelected(TObject* Sender) {
  TXFotoDesignIniObject* design = Design();
  auto* panel = dynamic_cast<XIPanels::TXIPanel*>(Sender);
  auto* item = panel ? dynamic_cast<TCollectionItem*>(panel->Data()) : nullptr;
  if (fUpdating || !design || !item) return;
  design->LayoutID = item->GetDisplayName();
  PostCommand(QStringLiteral("layout"));
}

void TXFotoLEDesignFre::ColorsBtnClick(TObject*) {
  TXFotoDesignIniObject* design = Design();
  XCalColorFrD::TXCalendarColorsDialog* dialog = CalColorsDlg();
  if (!design || !dialog) return;
  dialog->SetCaption(LgText(TextColorsCaption));
  dialog->UseDefaultColors = design->UseDefaultColors;
  dialog->SetCalendarColors(design->MonthColors()->CalendarColors());
  if (!dialog->Execute()) return;
  design->MonthColors()->CalendarColors()->Assign(dialog->CalendarColors());
  design->Working().MonthColors->CalendarColors()->Assign(dialog->CalendarColors());
  design->UseDefaultColors = dialog->UseDefaultColors;
  PostCommand(QStringLiteral("image_style"));
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoLEDesignDialog)

void TXFotoLEDesignDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXFotoLEDesignFre::StaticClass();
}

void TXFotoLEDesignDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  if (TXFotoLEDesignFre* frame = Frame()) frame->UpdateLanguage();
  inherited::UpdateLanguage();
}

void TXFotoLEDesignDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXFotoLEDesignFre* frame = Frame()) {
    frame->SetupDesignFrame(this);
    frame->RefreshDesignFrame();
  }
}

void InitializeFotoLEDesignFrD() {
  RegisterClasses({TXFotoLEDesignFre::StaticClass(), TXFotoLEDesignDialog::StaticClass()});
}

void FinalizeFotoLEDesignFrD() {
  UnRegisterClasses({TXFotoLEDesignFre::StaticClass(), TXFotoLEDesignDialog::StaticClass()});
}

}  // namespace XFotoLEDesignFrD

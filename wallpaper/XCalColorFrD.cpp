#include "XCalColorFrD.h"

#include "Rtl.Dialogs.h"
#include "Rtl.SafeSave.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Text.h"
#include "XCommandFr.h"
#include "XCore.Strings.h"
#include "XMedia.Colors.Containers.h"
#include "XGraphicCtrls.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Colors.h"
#include "XObjectFiler.h"
#include "XPlatform.System.h"

#include <QFile>

using namespace Rtl;
using XCore::Strings::xStr;
using XMorel::VCL::Colors::TXColorCell;

namespace XCalColorFrD {

namespace {

QString LgText(uint32_t ID) { return XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString(); }

constexpr uint32_t TextCaption = 0x00510801, TextUseDefault = 0x00510802, TextBackground = 0x00510803,
                   TextText = 0x00510804, TextOther = 0x00510805, TextWorkDays = 0x00510806,
                   TextSaturday = 0x00510807, TextSunday = 0x00510808, TextHoliday = 0x00510809,
                   TextToday = 0x0051080A, TextShadow = 0x0051080B, TextGrid = 0x0051080C,
                   TextFileKind = 0x0051080D;

// The command codes of the Open and Save buttons.
constexpr int32_t CommandOpen = -10, CommandSave = -13;
// The height of the default choice's row, at 96 pixels per inch.
constexpr int32_t DefaultRowHeight = 24;

// The entries in colour order: cell, radio button and the caption's text.
struct TEntry {
  const char* Cell;
  const char* Button;
  uint32_t Text;
};
constexpr std::array<TEntry, TXCalendarColors::ColorCount> Entries = {{
    {"BgColBox", "BgColBtn", TextWorkDays},
    {"SaturdayBgColBox", "SaturdayBgColBtn", TextSaturday},
    {"SundayBgColBox", "SundayBgColBtn", TextSunday},
    {"HolidayBgColBox", "HolidayBgColBtn", TextHoliday},
    {"DayColBox", "DayColBtn", TextWorkDays},
    {"SaturdayColBox", "SaturdayColBtn", TextSaturday},
    {"SundayColBox", "SundayColBtn", TextSunday},
    {"HolidayColBox", "HolidayColBtn", TextHoliday},
    {"TodayColBox", "TodayColBtn", TextToday},
    {"DayShadowColBox", "DayShadowColBtn", TextShadow},
    {"GridColBox", "GridColBtn", TextGrid},
}};

const QString ColorsClassName = QStringLiteral("TXCalendarColors");
const QString FileMask = QStringLiteral("*.dcl");

// The class a colour file names: the "ObjClassName =" line of object text, else the text
// of the first ObjClassName element of the XML form.
QString NamedClass(const QString& Text) {
  if (Text.startsWith(u'o')) {
    QString value;
    XObjectFiler::ObjectTextValue(Text, QStringLiteral("ObjClassName"), value);
    return xStr::Dequoted(value, u'\'');
  }
  return xStr::Between(QStringLiteral("<p name=\"ObjClassName\">"), QStringLiteral("</p>"), Text);
}

QString FileFilter() { return LgText(TextFileKind) + QStringLiteral(" (") + FileMask + QStringLiteral(")|") + FileMask; }

}  // namespace

// ---- Colour files --------------------------------------------------------------------

bool SaveColorsFile(const QString& FileName, TXCalendarColors* Colors) {
  try {
    QString text;
    if (!XObjectFiler::ObjectToText(Colors, text, false, false, nullptr)) return false;
    return SaveBytesSafely(FileName, TSaveKind::Document, ToAnsi(text));
  } catch (const std::exception&) {
    return false;
  }
}

bool ReadColorsText(const QString& Text, TXCalendarColors* Colors) {
  if (Text.isEmpty() || NamedClass(Text) != ColorsClassName) return false;
  try {
    // The file's values go into a set of our own; the file never chooses what is made.
    TOwned<TXCalendarColors> read = MakeOwned<TXCalendarColors>();
    TOwned<XObjectFiler::TXObjectComponent> reader = MakeOwned<XObjectFiler::TXObjectComponent>();
    reader->SetObj(read.get());
    reader->KeepObj = true;
    if (!reader->ReadObjectString(Text, false)) return false;
    Colors->Assign(read.get());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool LoadColorsFile(const QString& FileName, TXCalendarColors* Colors) {
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly) || file.size() > MaxColorFileSize) return false;
  const QByteArray bytes = file.read(MaxColorFileSize + 1);
  if (bytes.size() > MaxColorFileSize) return false;
  return ReadColorsText(FromAnsi(bytes), Colors);
}

// ---- Frame ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXCalendarColorsFre,
  .Property("OnCmdClick", &TXCalendarColorsFre::OnCmdClick)
  .Method("DefaultChkClick", &TXCalendarColorsFre::DefaultChkClick)
  .Method("ColorBtnClick", &TXCalendarColorsFre::ColorBtnClick)
  .Method("ColorBoxClick", &TXCalendarColorsFre::ColorBoxClick)
  .Method("PickerChange", &TXCalendarColorsFre::PickerChange))

void TXCalendarColorsFre::Construct() {
  fColors = New<TXCalendarColors>();
  inherited::Construct();
  fDefaultChk = dynamic_cast<TCheckBox*>(FindComponent(QStringLiteral("DefaultChk")));
  fPicker = dynamic_cast<XGraphicCtrls::TXColorPicker*>(FindComponent(QStringLiteral("ColorPicker")));
  for (size_t i = 0; i < Entries.size(); ++i) {
    fCells[i] = dynamic_cast<TXColorCell*>(FindComponent(QString::fromLatin1(Entries[i].Cell)));
    fButtons[i] = dynamic_cast<TRadioButton*>(FindComponent(QString::fromLatin1(Entries[i].Button)));
  }
  fButtons[0]->SetChecked(true);
  UpdateLanguage();
}

void TXCalendarColorsFre::Destroy() {
  inherited::Destroy();
  FreeAndNil(fColors);
}

void TXCalendarColorsFre::UpdateLanguage() {
  const std::pair<const char*, uint32_t> captions[] = {
      {"DefaultChk", TextUseDefault}, {"BgLabel", TextBackground}, {"TextLabel", TextText}, {"OtherLabel", TextOther}};
  for (const auto& [name, id] : captions)
    if (auto* control = dynamic_cast<TControl*>(FindComponent(QString::fromLatin1(name))))
      control->SetCaption(LgText(id));
  for (size_t i = 0; i < Entries.size(); ++i) fButtons[i]->SetCaption(LgText(Entries[i].Text));
}

void TXCalendarColorsFre::Dispatch(TMessage& Message) {
  if (Message.Msg != XCommandFr::XM_CMDCLICK) {
    inherited::Dispatch(Message);
    return;
  }
  const auto command = int32_t(intptr_t(Message.WParam));
  if (OnCmdClick) OnCmdClick(Message);
  if (command == CommandOpen || command == CommandSave) {
    Message.Result = -1;
    if (command == CommandOpen) OpenColors();
    else SaveColors();
  }
}

void TXCalendarColorsFre::ShowDefaultChoice(bool Show) {
  if (fDefaultChk->Visible() == Show) return;
  const int32_t shift = XPlatform::System::ScaleByDPI(DefaultRowHeight) * (Show ? 1 : -1);
  const int32_t rowTop = fDefaultChk->Top();
  TWinControl* box = fDefaultChk->Parent();
  fDefaultChk->SetVisible(Show);
  for (int i = 0; i < box->ControlCount(); ++i) {
    TControl* control = box->Controls(i);
    if (control != fDefaultChk && control->Top() > rowTop) control->SetTop(control->Top() + shift);
  }
}

void TXCalendarColorsFre::SetColors(TXCalendarColors* Colors, TXCalendarColors* Defaults,
                                    const TXCalendarColorsEvent& OnChanged, bool UseDefault, bool ShowDefault) {
  ShowDefaultChoice(ShowDefault);
  if (Colors) fColors->Assign(Colors);
  fDefaults = Defaults;
  fOnChanged = OnChanged;
  fUpdating = true;
  fDefaultChk->SetChecked(UseDefault);
  fUpdating = false;
  EnableEntries();
  Refresh();
}

bool TXCalendarColorsFre::GetColors(TXCalendarColors* Colors) const {
  if (Colors) Colors->Assign(fColors);
  return fDefaultChk->Checked();
}

int TXCalendarColorsFre::SelectedIndex() const {
  for (size_t i = 0; i < fButtons.size(); ++i)
    if (fButtons[i]->Checked()) return int(i);
  return 0;
}

void TXCalendarColorsFre::Refresh() {
  for (size_t i = 0; i < fCells.size(); ++i) fCells[i]->SetBgColor(fColors->Color(int(i)));
  ShowPickerColor();
}

void TXCalendarColorsFre::ShowPickerColor() {
  const bool updating = std::exchange(fUpdating, true);
  fPicker->SetColor(fColors->Color(SelectedIndex()));
  fUpdating = updating;
}

void TXCalendarColorsFre::EnableEntries() {
  const bool enabled = !fDefaultChk->Checked();
  for (size_t i = 0; i < fCells.size(); ++i) {
    fCells[i]->SetEnabled(enabled);
    fButtons[i]->SetEnabled(enabled);
  }
  fPicker->SetEnabled(enabled);
}

void TXCalendarColorsFre::Changed() {
  if (!fOnChanged) return;
  const bool useDefault = fDefaultChk->Checked();
  fOnChanged(this, useDefault && fDefaults ? fDefaults : fColors, useDefault);
}

void TXCalendarColorsFre::DefaultChkClick(TObject*) {
  if (fUpdating) return;
  EnableEntries();
  Changed();
}

void TXCalendarColorsFre::ColorBtnClick(TObject*) {
  if (!fUpdating) ShowPickerColor();
}

void TXCalendarColorsFre::ColorBoxClick(TObject* Sender) {
  for (size_t i = 0; i < fCells.size(); ++i) {
    if (fCells[i] != Sender) continue;
    fButtons[i]->SetChecked(true);
    if (fButtons[i]->CanFocus()) fButtons[i]->SetFocus();
    ShowPickerColor();
  }
}

void TXCalendarColorsFre::PickerChange(TObject*) {
  if (fUpdating) return;
  const int index = SelectedIndex();
  fColors->SetColor(index, fPicker->GetColor());
  fCells[size_t(index)]->SetBgColor(fColors->Color(index));
  Changed();
}

void TXCalendarColorsFre::OpenColors() {
  TOwned<TOpenDialog> dialog = MakeOwned<TOpenDialog>(this);
  dialog->Filter = FileFilter();
  dialog->DefaultExt = QStringLiteral("dcl");
  dialog->Options.Include(ofFileMustExist);
  if (dialog->Execute()) LoadColors(dialog->FileName);
}

void TXCalendarColorsFre::SaveColors() {
  TOwned<TSaveDialog> dialog = MakeOwned<TSaveDialog>(this);
  dialog->Filter = FileFilter();
  dialog->DefaultExt = QStringLiteral("dcl");
  dialog->Options.Include(ofOverwritePrompt);
  if (dialog->Execute()) SaveColorsTo(dialog->FileName);
}

void TXCalendarColorsFre::LoadColors(const QString& FileName) {
  if (LoadColorsFile(FileName, fColors)) Refresh();
}

void TXCalendarColorsFre::SaveColorsTo(const QString& FileName) {
  SaveColorsFile(FileName, fDefaultChk->Checked() && fDefaults ? fDefaults : fColors);
}

// ---- Dialog --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXCalendarColorsDialog,
  .Property("CalendarColors", &TXCalendarColorsDialog::CalendarColors, &TXCalendarColorsDialog::SetCalendarColors)
  .Property("DefaultColors", &TXCalendarColorsDialog::DefaultColors, &TXCalendarColorsDialog::SetDefaultColors)
  .Property("UseDefaultColors", &TXCalendarColorsDialog::UseDefaultColors).Default(false)
  .Property("optDefaultColors", &TXCalendarColorsDialog::optDefaultColors).Default(false)
  .Property("optAllowFiles", &TXCalendarColorsDialog::optAllowFiles).Default(false)
  .Property("OnColorChanged", &TXCalendarColorsDialog::OnColorChanged))

void TXCalendarColorsDialog::Construct() {
  fCalendarColors = New<TXCalendarColors>();
  fDefaultColors = New<TXCalendarColors>();
  inherited::Construct();
}

void TXCalendarColorsDialog::Destroy() {
  inherited::Destroy();
  FreeAndNil(fCalendarColors);
  FreeAndNil(fDefaultColors);
}

void TXCalendarColorsDialog::SetCalendarColors(TXCalendarColors* Value) { fCalendarColors->Assign(Value); }
void TXCalendarColorsDialog::SetDefaultColors(TXCalendarColors* Value) { fDefaultColors->Assign(Value); }

TXCalendarColorsFre* TXCalendarColorsDialog::Frame() const { return dynamic_cast<TXCalendarColorsFre*>(ContentFrame()); }

void TXCalendarColorsDialog::InitDialog() {
  inherited::InitDialog();
  fFrameClass = TXCalendarColorsFre::StaticClass();
}

void TXCalendarColorsDialog::CreateForm() {
  SetCommandFrameClass(optAllowFiles ? XCommandFr::TXCmdOpenSaveOKCancel::StaticClass()
                                     : XCommandFr::TXCmdOKCancel::StaticClass());
  inherited::CreateForm();
}

void TXCalendarColorsDialog::UpdateLanguage() {
  SetDefaultCaption(LgText(TextCaption));
  if (TXCalendarColorsFre* frame = Frame()) frame->UpdateLanguage();
  inherited::UpdateLanguage();
}

void TXCalendarColorsDialog::UpdateForm() {
  inherited::UpdateForm();
  if (TXCalendarColorsFre* frame = Frame())
    frame->SetColors(fCalendarColors, fDefaultColors, OnColorChanged, UseDefaultColors, optDefaultColors);
}

void TXCalendarColorsDialog::UpdateData() {
  inherited::UpdateData();
  TXCalendarColorsFre* frame = Frame();
  if (frame && ModalResult() == 1) UseDefaultColors = frame->GetColors(fCalendarColors);
}

void InitializeCalColorFrD() {
  RegisterClasses({TXCalendarColorsFre::StaticClass(), TXCalendarColorsDialog::StaticClass()});
}

void FinalizeCalColorFrD() {
  UnRegisterClasses({TXCalendarColorsFre::StaticClass(), TXCalendarColorsDialog::StaticClass()});
}

}  // namespace XCalColorFrD

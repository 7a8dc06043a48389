// The calendar colours dialog: eleven colours of a month grid chosen with a picker, the
// choice of the default colours, and colour files (".dcl") to keep a set of colours.
#pragma once

#include "Rtl.Forms.h"
#include "XDlg.h"

#include <array>

namespace XMedia::Colors::Containers {
class TXCalendarColors;
}
namespace XMorel::VCL::Colors {
class TXColorCell;
}
namespace XGraphicCtrls {
class TXColorPicker;
}
namespace Rtl {
class TCheckBox;
class TRadioButton;
}  // namespace Rtl

namespace XCalColorFrD {

using XMedia::Colors::Containers::TXCalendarColors;

// Fired on every change: the colours now in effect (the defaults while they are chosen)
// and whether the defaults are chosen.
using TXCalendarColorsEvent = Rtl::TEvent<void(Rtl::TObject* Sender, TXCalendarColors* Colors, bool UseDefault)>;

// ---- Colour files --------------------------------------------------------------------

// The largest colour file read; a set of eleven colours needs well under a kilobyte.
inline constexpr int64_t MaxColorFileSize = 64 * 1024;

// Writes Colors in the XML object form (unset colours left out) in the ANSI code page;
// false when the file could not be written.
bool SaveColorsFile(const QString& FileName, TXCalendarColors* Colors);
// Reads a colour file (object text or the XML form) into Colors. Only a file that names
// the calendar colours is read; any other file, a file too large or one that does not
// read changes nothing and answers false.
bool LoadColorsFile(const QString& FileName, TXCalendarColors* Colors);
// The same for the text of a colour file.
bool ReadColorsText(const QString& Text, TXCalendarColors* Colors);

// ---- Frame ---------------------------------------------------------------------------

class TXCalendarColorsFre : public Rtl::TFrame {
  RTL_CLASS(TXCalendarColorsFre, Rtl::TFrame)
public:
  using TFrame::TFrame;
  void Construct() override;
  void Destroy() override;
  void Dispatch(Rtl::TMessage& Message) override;

  // Shows the default choice or not (the rows below it follow), takes a copy of Colors,
  // keeps Defaults and OnChanged, ticks the choice as UseDefault says and refreshes.
  void SetColors(TXCalendarColors* Colors, TXCalendarColors* Defaults, const TXCalendarColorsEvent& OnChanged,
                 bool UseDefault, bool ShowDefault);
  // Copies the frame's colours out; answers whether the defaults are chosen.
  bool GetColors(TXCalendarColors* Colors) const;
  void UpdateLanguage();

  // Runs the open and save file dialogs, then reads or writes the colour file.
  void OpenColors();
  void SaveColors();
  void LoadColors(const QString& FileName);
  void SaveColorsTo(const QString& FileName);

  TXCalendarColors* Colors() const { return fColors; }
  Rtl::TCheckBox* DefaultChk() const { return fDefaultChk; }
  XGraphicCtrls::TXColorPicker* Picker() const { return fPicker; }
  XMorel::VCL::Colors::TXColorCell* Cell(int Index) const { return fCells[size_t(Index)]; }
  Rtl::TRadioButton* Button(int Index) const { return fButtons[size_t(Index)]; }
  // The entry whose radio button is checked.
  int SelectedIndex() const;

  XDlg::TXMessageEvent OnCmdClick;

  // Handlers bound by the frame's definition.
  void DefaultChkClick(Rtl::TObject* Sender);
  void ColorBtnClick(Rtl::TObject* Sender);
  void ColorBoxClick(Rtl::TObject* Sender);
  void PickerChange(Rtl::TObject* Sender);

private:
  void Refresh();
  void ShowPickerColor();
  void EnableEntries();
  void Changed();
  void ShowDefaultChoice(bool Show);

  TXCalendarColors* fColors = nullptr;
  TXCalendarColors* fDefaults = nullptr;
  TXCalendarColorsEvent fOnChanged;
  Rtl::TCheckBox* fDefaultChk = nullptr;
  XGraphicCtrls::TXColorPicker* fPicker = nullptr;
  std::array<XMorel::VCL::Colors::TXColorCell*, 11> fCells{};
  std::array<Rtl::TRadioButton*, 11> fButtons{};
  bool fUpdating = false;
};

// ---- Dialog --------------------------------------------------------------------------

class TXCalendarColorsDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXCalendarColorsDialog, XDlg::TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;
  void Construct() override;
  void Destroy() override;
  void UpdateLanguage() override;

  TXCalendarColors* CalendarColors() const { return fCalendarColors; }
  void SetCalendarColors(TXCalendarColors* Value);
  TXCalendarColors* DefaultColors() const { return fDefaultColors; }
  void SetDefaultColors(TXCalendarColors* Value);
  TXCalendarColorsFre* Frame() const;

  bool UseDefaultColors = false;
  bool optDefaultColors = false;
  bool optAllowFiles = false;
  TXCalendarColorsEvent OnColorChanged;

protected:
  void InitDialog() override;
  void CreateForm() override;
  void UpdateForm() override;
  void UpdateData() override;

private:
  TXCalendarColors* fCalendarColors = nullptr;
  TXCalendarColors* fDefaultColors = nullptr;
};

void InitializeCalColorFrD();
void FinalizeCalColorFrD();

}  // namespace XCalColorFrD

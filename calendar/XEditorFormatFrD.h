// The formatting toolbar of the rich-text editors: font name, script and size boxes, glyph
// buttons for the clipboard, printing, colour, pictures, the font styles, bullets and the
// alignment, the editing actions with their short cuts, the editor's pop-up menu, and
// loading and saving of the text as a file.
#pragma once

#include "XMorel.VCL.Frames.h"

#include <exception>
#include <map>
#include <set>

namespace Rtl {
class TOpenDialog;
class TSaveDialog;
class TPopupMenu;
}  // namespace Rtl
namespace XEngine {
class TXRichEditEventNotifier;
}
namespace XImageCtrls {
class TXGlyph;
class TXGlyphGroup;
}  // namespace XImageCtrls
namespace XMorel::VCL::Fonts {
class TXFontComboBox;
class TXFontCharsetComboBox;
class TXFontSizeComboBox;
}  // namespace XMorel::VCL::Fonts
namespace XMorel::VCL::RichEdit {
class TXRichEdit;
class TXRichEditAction;
}  // namespace XMorel::VCL::RichEdit

namespace XEditorFormatFrD {

// The integer commands the toolbar sends to the editor frame through the notifier.
inline constexpr int32_t cmdColor = -50;
inline constexpr int32_t cmdIcon = -52;
inline constexpr int32_t cmdPrint = -53;

class TXEditorFormatFre : public XMorel::VCL::Frames::TXCustomFrame {
  RTL_CLASS(TXEditorFormatFre, XMorel::VCL::Frames::TXCustomFrame)
public:
  using TXCustomFrame::TXCustomFrame;

  XEngine::TXRichEditEventNotifier* Notifier() const { return fNotifier; }
  // Leaves the previous notifier, hears of the new one's selection changes and gives its
  // editor the pop-up menu; the toolbar then shows the selection.
  void SetNotifier(XEngine::TXRichEditEventNotifier* Value);
  // The skin data of the three glyph groups, by name.
  void SetSkinData(const QString& Name);
  // Shows the selection's font, size, script, styles, bullets and alignment.
  void UpdateFromEditor(Rtl::TObject* Sender = nullptr);
  // The toolbar's short cuts serve its editor: they run there before the editor's own keys.
  bool ServesControl(const Rtl::TWinControl* Control) const override;

  XMorel::VCL::Fonts::TXFontComboBox* FontBox() const { return fFontBox; }
  XMorel::VCL::Fonts::TXFontCharsetComboBox* FontCharsetBox() const { return fFontCharsetBox; }
  XMorel::VCL::Fonts::TXFontSizeComboBox* FontSizeBox() const { return fFontSizeBox; }
  XImageCtrls::TXGlyph* Glyph(const QString& Name) const;
  Rtl::TOpenDialog* OpenDlg() const { return fOpenDlg; }
  Rtl::TSaveDialog* SaveDlg() const { return fSaveDlg; }
  Rtl::TPopupMenu* EditorMenu() const { return fEditorMenu; }

  // Event handlers of the form.
  void FontBoxChange(Rtl::TObject* Sender);
  void FontSizeBoxChange(Rtl::TObject* Sender);
  void FontSizeBoxTyped(Rtl::TObject* Sender);
  void FontSizeBoxKeyDown(Rtl::TObject* Sender, uint16_t& Key, Rtl::TShiftState Shift);
  void FontSizeBoxExit(Rtl::TObject* Sender);
  void FontCharsetBoxChange(Rtl::TObject* Sender);
  void FontListKeyDown(Rtl::TObject* Sender, uint16_t& Key, Rtl::TShiftState Shift);
  void FontBoxesKeyUp(Rtl::TObject* Sender, uint16_t& Key, Rtl::TShiftState Shift);
  void FontListExit(Rtl::TObject* Sender);
  void RichEditActionExecute(Rtl::TObject* Sender);
  void actColorExecute(Rtl::TObject* Sender);
  void actIconExecute(Rtl::TObject* Sender);
  void actPrintExecute(Rtl::TObject* Sender);
  void actLoadExecute(Rtl::TObject* Sender);
  void actSaveExecute(Rtl::TObject* Sender);
  // The font box is widened to end a fixed gap before the size box.
  void FontPanelResize(Rtl::TObject* Sender);

protected:
  void InitFrame() override;
  void UpdateLanguage() override;

private:
  XMorel::VCL::RichEdit::TXRichEdit* Editor() const;
  void FocusEditor();
  // The editor gets the focus after a choice in the face or script list, unless the choice
  // is made there with the keyboard.
  void FocusEditorAfterChoice();
  // Applies the size box's text to the selection; the editor then has the focus when asked.
  void ApplySize(bool FocusAfter);
  void ShowSize(const QString& Size);
  void SendCommand(int32_t Command);
  // Shows a failed load or save of FileName.
  // Says that FileName could not be read or written, and why (the exception's message).
  void ReportFileFailure(uint32_t TextID, const char* Fallback, const QString& FileName, const std::exception& Why);

  XEngine::TXRichEditEventNotifier* fNotifier = nullptr;
  XMorel::VCL::Fonts::TXFontComboBox* fFontBox = nullptr;
  XMorel::VCL::Fonts::TXFontCharsetComboBox* fFontCharsetBox = nullptr;
  XMorel::VCL::Fonts::TXFontSizeComboBox* fFontSizeBox = nullptr;
  Rtl::TOpenDialog* fOpenDlg = nullptr;
  Rtl::TSaveDialog* fSaveDlg = nullptr;
  Rtl::TPopupMenu* fEditorMenu = nullptr;
  // The rich-edit action that each of the frame's editing actions runs.
  std::map<Rtl::TObject*, XMorel::VCL::RichEdit::TXRichEditAction*> fEditActions;
  // The clipboard, undo and select-all actions: their keys act on the focused edit control.
  std::set<Rtl::TObject*> fFocusedEditActions;
  bool fUpdating = false;
  // A size was typed in the size box and is not applied yet.
  bool fSizeTyped = false;
  // A key is down in a box of the font: the entry it chooses is chosen with the keyboard.
  bool fKeyboardChoice = false;
};

void InitializeEditorFormatFr();
void FinalizeEditorFormatFr();

}  // namespace XEditorFormatFrD

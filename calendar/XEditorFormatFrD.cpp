#include "XEditorFormatFrD.h"

#include "Rtl.Actions.h"
#include "Rtl.Dialogs.h"
#include "Rtl.Fonts.h"
#include "Rtl.Menus.h"
#include "XCommandFr.h"
#include "XCore.Registry.h"
#include "XEngine.RichEdit.h"
#include "XForms.h"
#include "XImageCtrls.h"
#include "XMorel.VCL.Fonts.h"
#include "XMorel.VCL.RichEdit.h"
#include "XVDataD.h"

#include <array>

namespace XEditorFormatFrD {

using XMorel::Skin::Data::cstMix;
using XMorel::Skin::Data::cstOff;
using XMorel::Skin::Data::cstOn;
using XMorel::Skin::Data::TXButtonState;
using XMorel::VCL::RichEdit::TXRichEdit;
using XVDataD::LgText;
namespace RichEdit = XMorel::VCL::RichEdit;

namespace {

// The folders last used for loading and saving, for the run of the program.
QString gLoadFolder, gSaveFolder;

constexpr int32_t FontBoxGap = 4;

// An editing action of the frame, the rich-edit action it runs, and the glyph button and
// menu item that run it too (empty: none). The action of a focused-edit row, run by its key,
// acts on the focused edit control only (the editor, never from the frame's own boxes);
// formatting from the boxes reaches the editor.
struct TEditAction {
  const char* Action;
  const char* RichEditClass;
  const char* Glyph;
  const char* MenuItem;
  bool FocusedEdit;
};
constexpr std::array<TEditAction, 14> EditActions = {{
    {"actXRESelectAll", "TactXRESelectAll", "", "SelectAllItem", true},
    {"actXREBold", "TactXREBold", "BoldBtn", "BoldItem", false},
    {"actXREItalic", "TactXREItalic", "ItalicBtn", "ItalicItem", false},
    {"actXREUnderline", "TactXREUnderline", "UnderlineBtn", "UnderlineItem", false},
    {"actXREStrikeOut", "TactXREStrikeOut", "StrikeOutBtn", "StrikeOutItem", false},
    {"actXREUndo", "TactXREUndo", "", "UndoItem", true},
    {"actXRECut", "TactXRECut", "CutBtn", "CutItem", true},
    {"actXRECopy", "TactXRECopy", "CopyBtn", "CopyItem", true},
    {"actXREPaste", "TactXREPaste", "PasteBtn", "PasteItem", true},
    {"actXREPasteSpecial", "TactXREPasteSpecial", "", "PasteSpecialItem", true},
    {"actXREBullets", "TactXREBullets", "BulletsBtn", "", false},
    {"actXREAlignLeft", "TactXREAlignLeft", "AlignLeftBtn", "", false},
    {"actXREAlignCenter", "TactXREAlignCenter", "AlignCenterBtn", "", false},
    {"actXREAlignRight", "TactXREAlignRight", "AlignRightBtn", "", false},
}};

// The captions of the actions and of the menu items that show them.
struct TCaption {
  const char* Action;
  const char* MenuItem;
  uint32_t TextID;
  const char* Fallback;
};
constexpr std::array<TCaption, 19> Captions = {{
    {"actXRESelectAll", "SelectAllItem", 0x30070, "Select All"},
    {"actXREBold", "BoldItem", 0x30071, "Bold"},
    {"actXREItalic", "ItalicItem", 0x30072, "Italic"},
    {"actXREUnderline", "UnderlineItem", 0x30073, "Underline"},
    {"actXREStrikeOut", "StrikeOutItem", 0x30074, "Strike Out"},
    {"actXREUndo", "UndoItem", 0x30075, "Undo"},
    {"actXRECut", "CutItem", 0x30076, "Cut"},
    {"actXRECopy", "CopyItem", 0x30077, "Copy"},
    {"actXREPaste", "PasteItem", 0x30078, "Paste"},
    {"actXREPasteSpecial", "PasteSpecialItem", 0x30079, "Paste Special..."},
    {"actXREBullets", "", 0x3007A, "Bullets"},
    {"actXREAlignLeft", "", 0x3007B, "Align Left"},
    {"actXREAlignCenter", "", 0x3007C, "Center"},
    {"actXREAlignRight", "", 0x3007D, "Align Right"},
    {"actColor", "ColorItem", 0x3007E, "Text Color..."},
    {"actIcon", "IconItem", 0x3007F, "Insert Picture..."},
    {"actPrint", "", 0x30080, "Print..."},
    {"actSave", "SaveItem", 0x30081, "Save As..."},
    {"actLoad", "LoadItem", 0x30082, "Open..."},
}};

namespace TextID {
constexpr uint32_t OpenFilter = 0x30083;
constexpr uint32_t SaveFilter = 0x30084;
constexpr uint32_t LoadFailed = 0x30085;
constexpr uint32_t SaveFailed = 0x30086;
}  // namespace TextID

TXButtonState StateOf(bool Consistent, bool On) { return !Consistent ? cstMix : On ? cstOn : cstOff; }

}  // namespace

void TXEditorFormatFre::InitFrame() {
  inherited::InitFrame();
  fFontBox = dynamic_cast<XMorel::VCL::Fonts::TXFontComboBox*>(FindComponent(QStringLiteral("FontBox")));
  fFontCharsetBox = dynamic_cast<XMorel::VCL::Fonts::TXFontCharsetComboBox*>(FindComponent(QStringLiteral("FontCharsetBox")));
  fFontSizeBox = dynamic_cast<XMorel::VCL::Fonts::TXFontSizeComboBox*>(FindComponent(QStringLiteral("FontSizeBox")));
  fOpenDlg = dynamic_cast<Rtl::TOpenDialog*>(FindComponent(QStringLiteral("OpenDlg")));
  fSaveDlg = dynamic_cast<Rtl::TSaveDialog*>(FindComponent(QStringLiteral("SaveDlg")));
  fEditorMenu = dynamic_cast<Rtl::TPopupMenu*>(FindComponent(QStringLiteral("EditorMenu")));
  for (const TEditAction& row : EditActions) {
    auto* action = dynamic_cast<RichEdit::TXRichEditAction*>(
        Rtl::GetClass(QString::fromLatin1(row.RichEditClass))->NewComponent(this));
    for (const char* name : {row.Action, row.Glyph, row.MenuItem})
      if (Rtl::TComponent* runner = *name ? FindComponent(QString::fromLatin1(name)) : nullptr)
        fEditActions[runner] = action;
    if (row.FocusedEdit) fFocusedEditActions.insert(FindComponent(QString::fromLatin1(row.Action)));
  }
}

XImageCtrls::TXGlyph* TXEditorFormatFre::Glyph(const QString& Name) const {
  return dynamic_cast<XImageCtrls::TXGlyph*>(FindComponent(Name));
}

TXRichEdit* TXEditorFormatFre::Editor() const { return fNotifier ? fNotifier->RichEdit() : nullptr; }

bool TXEditorFormatFre::ServesControl(const Rtl::TWinControl* Control) const {
  return Control && Control == Editor();
}

void TXEditorFormatFre::SetNotifier(XEngine::TXRichEditEventNotifier* Value) {
  const Rtl::TNotifyEvent listener(this, &TXEditorFormatFre::UpdateFromEditor);
  if (fNotifier) fNotifier->RemoveEvent(listener);
  fNotifier = Value;
  if (!fNotifier) return;
  fNotifier->AddEvent(XEngine::TXRichEditEventNotifier::SelectionChangeKind, listener);
  if (TXRichEdit* editor = Editor()) editor->SetPopupMenu(fEditorMenu);
  UpdateFromEditor();
}

void TXEditorFormatFre::SetSkinData(const QString& Name) {
  for (const char* group : {"ActionGroup", "FontGroup", "AlignGroup"})
    if (auto* glyphs = dynamic_cast<XImageCtrls::TXGlyphGroup*>(FindComponent(QString::fromLatin1(group))))
      glyphs->SetSkinDataName(Name);
}

void TXEditorFormatFre::UpdateFromEditor(Rtl::TObject*) {
  TXRichEdit* editor = Editor();
  if (!editor || fUpdating) return;
  fUpdating = true;
  try {
    RichEdit::TXTextAttributes* text = editor->SelAttributes();
    const RichEdit::TXConsistentAttributes same = text->ConsistentAttributes();
    fFontBox->SetFontName(same.Contains(RichEdit::caFace) ? text->Name() : QString());
    ShowSize(same.Contains(RichEdit::caSize) ? QString::number(text->Size()) : QString());
    fFontCharsetBox->SetCharset(same.Contains(RichEdit::caCharset) ? text->Charset() : Rtl::DEFAULT_CHARSET);
    const Rtl::TFontStyles style = text->Style();
    const std::pair<const char*, std::pair<RichEdit::TXConsistentAttribute, Rtl::TFontStyle>> styles[] = {
        {"BoldBtn", {RichEdit::caBold, Rtl::fsBold}},
        {"ItalicBtn", {RichEdit::caItalic, Rtl::fsItalic}},
        {"UnderlineBtn", {RichEdit::caUnderline, Rtl::fsUnderline}},
        {"StrikeOutBtn", {RichEdit::caStrikeOut, Rtl::fsStrikeOut}}};
    for (const auto& [glyph, attribute] : styles)
      Glyph(QString::fromLatin1(glyph))->SetCheckState(StateOf(same.Contains(attribute.first), style.Contains(attribute.second)));
    RichEdit::TXParaAttributes* paragraph = editor->Paragraph();
    const RichEdit::TXParaConsistentAttributes para = paragraph->ConsistentAttributes();
    const bool aligned = para.Contains(RichEdit::pcaAlignment);
    const RichEdit::TXParaAlignment alignment = paragraph->Alignment();
    const bool center = alignment == RichEdit::paCenter, right = alignment == RichEdit::paRightJustify;
    Glyph(QStringLiteral("AlignLeftBtn"))->SetCheckState(StateOf(aligned, !center && !right));
    Glyph(QStringLiteral("AlignCenterBtn"))->SetCheckState(StateOf(aligned, center));
    Glyph(QStringLiteral("AlignRightBtn"))->SetCheckState(StateOf(aligned, right));
    Glyph(QStringLiteral("BulletsBtn"))
        ->SetCheckState(StateOf(para.Contains(RichEdit::pcaNumbering), paragraph->Numbering() == RichEdit::nsBullet));
  } catch (...) {
    fUpdating = false;
    throw;
  }
  fUpdating = false;
}

void TXEditorFormatFre::FocusEditor() {
  if (TXRichEdit* editor = Editor(); editor && editor->CanFocus()) editor->SetFocus();
}

void TXEditorFormatFre::FontBoxChange(Rtl::TObject*) {
  TXRichEdit* editor = Editor();
  if (!editor || fUpdating) return;
  const QString name = fFontBox->ItemIndex() >= 0 ? fFontBox->Items()->Strings(fFontBox->ItemIndex()) : QString();
  if (!name.isEmpty()) editor->SelAttributes()->SetName(name);
  UpdateFromEditor();
  FocusEditorAfterChoice();
}

// A size picked from the list is applied at once; one reached with the arrow keys leaves the
// box the focus, so that the next arrow key steps on.
void TXEditorFormatFre::FontSizeBoxChange(Rtl::TObject*) {
  if (!fUpdating) ApplySize(!fKeyboardChoice);
}

// A size being typed waits for Return or the box being left: applied at each key, it would
// give the editor the focus, and the next digit would replace the editor's selected text.
void TXEditorFormatFre::FontSizeBoxTyped(Rtl::TObject*) {
  if (!fUpdating) fSizeTyped = true;
}

void TXEditorFormatFre::FontSizeBoxKeyDown(Rtl::TObject*, uint16_t& Key, Rtl::TShiftState) {
  fKeyboardChoice = Key != Rtl::VK_RETURN;
  if (fKeyboardChoice) return;
  Key = 0;  // the box's own: it ends the size and presses no button of the window
  ApplySize(true);
}

void TXEditorFormatFre::FontSizeBoxExit(Rtl::TObject*) {
  fKeyboardChoice = false;
  if (fSizeTyped) ApplySize(false);
}

// The box's number becomes the selection's size; text that is no number gives the box the
// selection's size back.
void TXEditorFormatFre::ApplySize(bool FocusAfter) {
  fSizeTyped = false;
  TXRichEdit* editor = Editor();
  if (!editor) return;
  bool number = false;
  const int32_t size = fFontSizeBox->Text().trimmed().toInt(&number);
  if (number) editor->SelAttributes()->SetSize(size);
  UpdateFromEditor();
  if (FocusAfter) FocusEditor();
}

// The box shows Size, and its entry when the list has one.
void TXEditorFormatFre::ShowSize(const QString& Size) {
  fSizeTyped = false;
  fFontSizeBox->SetText(Size);
  fFontSizeBox->SetItemIndex(fFontSizeBox->Items()->IndexOf(Size));
}

void TXEditorFormatFre::FontCharsetBoxChange(Rtl::TObject*) {
  TXRichEdit* editor = Editor();
  if (!editor || fUpdating) return;
  editor->SelAttributes()->SetCharset(fFontCharsetBox->GetCharsets(fFontCharsetBox->ItemIndex()));
  FocusEditorAfterChoice();
}

// An entry chosen in the face or script list with the keyboard (arrow keys, or letters that
// look a name up) is applied at once, and the list keeps the focus, so that the next key
// goes on choosing: in the editor, an arrow key would drop the selection and a letter would
// replace the selected text. Return ends the choice: the editor gets the focus, and no
// button of the window is pressed.
void TXEditorFormatFre::FontListKeyDown(Rtl::TObject*, uint16_t& Key, Rtl::TShiftState) {
  fKeyboardChoice = Key != Rtl::VK_RETURN;
  if (fKeyboardChoice) return;
  Key = 0;
  FocusEditor();
}

// The key is up, or went with the focus elsewhere (Tab): what a box chooses next may be a
// pick with the mouse.
void TXEditorFormatFre::FontBoxesKeyUp(Rtl::TObject*, uint16_t&, Rtl::TShiftState) { fKeyboardChoice = false; }

void TXEditorFormatFre::FontListExit(Rtl::TObject*) { fKeyboardChoice = false; }

void TXEditorFormatFre::FocusEditorAfterChoice() {
  if (!fKeyboardChoice) FocusEditor();
}

void TXEditorFormatFre::RichEditActionExecute(Rtl::TObject* Sender) {
  const auto found = fEditActions.find(Sender);
  TXRichEdit* editor = Editor();
  if (found == fEditActions.end() || !editor) return;
  if (fFocusedEditActions.contains(Sender) && !editor->Focused()) return;
  found->second->SetControl(editor);
  found->second->Execute();
  UpdateFromEditor();
}

void TXEditorFormatFre::SendCommand(int32_t Command) {
  if (fNotifier) fNotifier->IntCommand(this, 0, XEngine::xhtNone, {}, Command, {});
}

void TXEditorFormatFre::actColorExecute(Rtl::TObject*) { SendCommand(cmdColor); }
void TXEditorFormatFre::actIconExecute(Rtl::TObject*) { SendCommand(cmdIcon); }
void TXEditorFormatFre::actPrintExecute(Rtl::TObject*) { SendCommand(cmdPrint); }

void TXEditorFormatFre::ReportFileFailure(uint32_t TextID, const char* Fallback, const QString& FileName,
                                          const std::exception& Why) {
  if (XForms::MessageDlgProc)
    XForms::MessageDlgProc(LgText(TextID, Fallback).arg(FileName) + u' ' + QString::fromUtf8(Why.what()), {},
                           XForms::TXMessageIcon(XForms::IconWarning), 1, XCommandFr::TXCmdOK::StaticClass());
}

void TXEditorFormatFre::actLoadExecute(Rtl::TObject*) {
  TXRichEdit* editor = Editor();
  if (!editor) return;
  fOpenDlg->InitialDir = gLoadFolder;
  if (!fOpenDlg->Execute()) return;
  try {
    editor->Lines()->LoadFromFile(fOpenDlg->FileName);
    gLoadFolder = XCore::Registry::ExtractFolder(fOpenDlg->FileName);
  } catch (const std::exception& E) {
    ReportFileFailure(TextID::LoadFailed, "The file \"%1\" could not be opened.", fOpenDlg->FileName, E);
  }
}

void TXEditorFormatFre::actSaveExecute(Rtl::TObject*) {
  TXRichEdit* editor = Editor();
  if (!editor) return;
  fSaveDlg->InitialDir = gSaveFolder;
  if (!fSaveDlg->Execute()) return;
  try {
    editor->Lines()->SaveToFile(fSaveDlg->FileName);
    gSaveFolder = XCore::Registry::ExtractFolder(fSaveDlg->FileName);
  } catch (const std::exception& E) {
    ReportFileFailure(TextID::SaveFailed, "The file \"%1\" could not be saved.", fSaveDlg->FileName, E);
  }
}

void TXEditorFormatFre::UpdateLanguage() {
  inherited::UpdateLanguage();
  for (const TCaption& row : Captions) {
    const QString caption = LgText(row.TextID, row.Fallback);
    if (auto* action = dynamic_cast<Rtl::TCustomAction*>(FindComponent(QString::fromLatin1(row.Action))))
      action->SetCaption(caption);
    if (auto* item = *row.MenuItem ? dynamic_cast<Rtl::TMenuItem*>(FindComponent(QString::fromLatin1(row.MenuItem))) : nullptr)
      item->SetCaption(caption);
  }
  fOpenDlg->Filter = XCore::Registry::FilterItemMulti(LgText(TextID::OpenFilter, "Text documents"),
                                                      {QStringLiteral("*.txt"), QStringLiteral("*.rtf")});
  fSaveDlg->Filter = XCore::Registry::FilterItem(LgText(TextID::SaveFilter, "Rich text documents"), QStringLiteral("*.rtf"));
}

void TXEditorFormatFre::FontPanelResize(Rtl::TObject*) {
  if (fFontBox && fFontSizeBox) fFontBox->SetWidth(fFontSizeBox->Left() - FontBoxGap - fFontBox->Left());
}

void InitializeEditorFormatFr() { Rtl::RegisterClasses({TXEditorFormatFre::StaticClass()}); }
void FinalizeEditorFormatFr() { Rtl::UnRegisterClasses({TXEditorFormatFre::StaticClass()}); }

RTL_CLASS_IMPL(TXEditorFormatFre,
  .Method("FontBoxChange", &TXEditorFormatFre::FontBoxChange)
  .Method("FontSizeBoxChange", &TXEditorFormatFre::FontSizeBoxChange)
  .Method("FontSizeBoxTyped", &TXEditorFormatFre::FontSizeBoxTyped)
  .Method("FontSizeBoxKeyDown", &TXEditorFormatFre::FontSizeBoxKeyDown)
  .Method("FontSizeBoxExit", &TXEditorFormatFre::FontSizeBoxExit)
  .Method("FontCharsetBoxChange", &TXEditorFormatFre::FontCharsetBoxChange)
  .Method("FontListKeyDown", &TXEditorFormatFre::FontListKeyDown)
  .Method("FontBoxesKeyUp", &TXEditorFormatFre::FontBoxesKeyUp)
  .Method("FontListExit", &TXEditorFormatFre::FontListExit)
  .Method("RichEditActionExecute", &TXEditorFormatFre::RichEditActionExecute)
  .Method("actColorExecute", &TXEditorFormatFre::actColorExecute)
  .Method("actIconExecute", &TXEditorFormatFre::actIconExecute)
  .Method("actPrintExecute", &TXEditorFormatFre::actPrintExecute)
  .Method("actLoadExecute", &TXEditorFormatFre::actLoadExecute)
  .Method("actSaveExecute", &TXEditorFormatFre::actSaveExecute)
  .Method("FontPanelResize", &TXEditorFormatFre::FontPanelResize))

}  // namespace XEditorFormatFrD

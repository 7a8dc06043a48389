// The calendar editor and its toolbar on the quick-note dialog, shown offscreen: the
// toolbar following the selection, the size box, short cuts, links, pictures, colours,
// the stored title and printing page after page.
#include "XVCustomEditorFr.h"

#include "../support/ComboChoices.h"
#include "../support/LauncherDouble.h"
#include "EditorTestSupport.h"
#include "Rtl.Actions.h"
#include "Rtl.Clipbrd.h"
#include "Rtl.Dialogs.h"
#include "Rtl.Printers.h"
#include "XCommandFr.h"
#include "XEditorFormatFrD.h"
#include "XEditorFrD.h"
#include "XImageCtrls.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.VCL.Fonts.h"
#include "XMorel.VCL.RichEdit.h"
#include "XPrint.h"
#include "XVQNoteEditorFrD.h"
#include "XvfbServer.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace CalendarTest;
using XMorel::VCL::RichEdit::TXRichEdit;

namespace {

using XMorel::Skin::Data::cstMix;
using XMorel::Skin::Data::cstOff;
using XMorel::Skin::Data::cstOn;

class Editor : public testing::Test {
protected:
  void SetUp() override {
    fDialog.reset(Rtl::New<XVQNoteEditorFrD::TXVQuickNoteDialog>(nullptr));
    fImages.reset(Rtl::New<TImageDialogDouble>(nullptr));
    fColors.reset(Rtl::New<TColorDialogDouble>(nullptr));
    fPrintSettings.reset(Rtl::New<XPrint::TXPrintIniObject>());
    fPrintSettings->PageWidth = 21000;
    fPrintSettings->PageHeight = 29700;
    fPrintSettings->Margins()->Left = fPrintSettings->Margins()->Top = 2500;
    fPrintSettings->Margins()->Right = fPrintSettings->Margins()->Bottom = 2500;
    XVDataD::TXVTreeGear* gear = fDialog->DataGear();
    gear->SetEngine(fHome.Engine());
    gear->SetImageDlg(fImages.get());
    gear->SetColorDlg(fColors.get());
    gear->SetPrintSettings(fPrintSettings.get());
    ASSERT_TRUE(fDialog->Show());
    fFrame = dynamic_cast<XVCustomEditorFr::TXVCustomEditorFre*>(fDialog->ContentFrame());
    ASSERT_NE(fFrame, nullptr);
  }
  void TearDown() override {
    Rtl::SetCommonDialogHook({});
    fDialog.reset();
  }
  TXRichEdit* Edit() const { return fFrame->EditorFrame()->Editor(); }
  XEditorFormatFrD::TXEditorFormatFre* Toolbar() const { return fFrame->FormatFrame(); }
  XMorel::Skin::Data::TXButtonState State(const char* Glyph) const {
    return Toolbar()->Glyph(QString::fromLatin1(Glyph))->CheckState();
  }
  void SetRichText(const char* Rtf) { Edit()->SetRTFText(QString::fromLatin1(Rtf)); }

  TCalendarHome fHome;
  Rtl::TOwned<XVQNoteEditorFrD::TXVQuickNoteDialog> fDialog;
  Rtl::TOwned<TImageDialogDouble> fImages;
  Rtl::TOwned<TColorDialogDouble> fColors;
  Rtl::TOwned<XPrint::TXPrintIniObject> fPrintSettings;
  XVCustomEditorFr::TXVCustomEditorFre* fFrame = nullptr;
};

TEST_F(Editor, TheStyleButtonsFollowTheSelection) {
  SetRichText("{\\rtf1 plain {\\b bold} {\\i slanted}\\par}");
  const struct {
    int Start, End;
    XMorel::Skin::Data::TXButtonState Bold, Italic;
  } cases[] = {{0, 5, cstOff, cstOff}, {6, 10, cstOn, cstOff}, {0, 10, cstMix, cstOff}, {11, 18, cstOff, cstOn},
               {6, 18, cstMix, cstMix}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Start * 100 + c.End);
    Edit()->SetSel(c.Start, c.End);
    EXPECT_EQ(State("BoldBtn"), c.Bold);
    EXPECT_EQ(State("ItalicBtn"), c.Italic);
  }
}

// A font the system lacks is named as the face it is drawn with; the size box shows the
// size, also with nothing selected in an empty note.
TEST_F(Editor, TheFontBoxesNameTheDrawnFaceAndItsSize) {
  const struct {
    const char* Name;
    const char* Rtf;
    int Start, End;
  } cases[] = {{"an empty note", "", 0, 0},
               {"text in a missing font", "{\\rtf1{\\fonttbl{\\f0 NoSuchFaceAnywhere;}}\\f0\\fs24 twelve\\par}", 0, 6},
               {"the cursor in it", "{\\rtf1{\\fonttbl{\\f0 NoSuchFaceAnywhere;}}\\f0\\fs24 twelve\\par}", 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    if (*c.Rtf) SetRichText(c.Rtf);
    Edit()->SetSel(c.Start, c.End);
    EXPECT_FALSE(Toolbar()->FontBox()->FontName().isEmpty());
    EXPECT_FALSE(Toolbar()->FontSizeBox()->Text().isEmpty());
    EXPECT_GT(Toolbar()->FontSizeBox()->Items()->Count(), 0);
  }
}

// Counts the actions it runs.
class TActionRecorder : public Rtl::TComponent {
  RTL_CLASS(TActionRecorder, Rtl::TComponent)
public:
  using Rtl::TComponent::TComponent;
  void Executed(Rtl::TObject* Sender) { Ran.push_back(Sender); }
  std::vector<Rtl::TObject*> Ran;
};

RTL_CLASS_IMPL(TActionRecorder)

// Keys pressed in the editor of the shown, active window reach the actions of its toolbar
// frame, which the dialog rather than the window owns.
class EditorKeys : public Editor {
protected:
  void SetUp() override {
    Editor::SetUp();
    QWidget* window = fDialog->Form()->Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Edit()->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), Edit()->Widget());
  }
  void Press(Rtl::TShortCut ShortCut) {
    uint16_t key = 0;
    Rtl::TShiftState shift;
    Rtl::ShortCutToKey(ShortCut, key, shift);
    ASSERT_TRUE(key >= 'A' && key <= 'Z') << std::hex << ShortCut;
    const Qt::KeyboardModifiers modifiers = (shift.Contains(Rtl::ssCtrl) ? Qt::ControlModifier : Qt::NoModifier) |
                                            (shift.Contains(Rtl::ssShift) ? Qt::ShiftModifier : Qt::NoModifier);
    QTest::keyClick(Edit()->Widget(), Qt::Key(key), modifiers);
  }
};

TEST_F(EditorKeys, EveryShortCutOfTheToolbarsActionsRunsItsAction) {
  auto* actions = dynamic_cast<Rtl::TCustomActionList*>(Toolbar()->FindComponent(QStringLiteral("ActionList")));
  ASSERT_NE(actions, nullptr);
  Rtl::TOwned<TActionRecorder> recorder = Rtl::MakeOwned<TActionRecorder>(nullptr);
  int withShortCut = 0;
  for (int i = 0; i < actions->ActionCount(); ++i) {
    Rtl::TCustomAction* action = actions->Actions(i);
    if (action->ShortCut() == 0) continue;
    ++withShortCut;
    SCOPED_TRACE(action->Name().toStdString());
    auto* own = dynamic_cast<Rtl::TAction*>(action);
    ASSERT_NE(own, nullptr);
    const Rtl::TNotifyEvent kept = own->OnExecute;
    own->OnExecute = Rtl::TNotifyEvent(recorder.get(), &TActionRecorder::Executed);
    recorder->Ran.clear();
    Press(action->ShortCut());
    own->OnExecute = kept;
    EXPECT_EQ(recorder->Ran, std::vector<Rtl::TObject*>{action});
  }
  EXPECT_GE(withShortCut, 8);
}

// A size is taken when it is picked from the list (mouse or arrow key) or when a typed one
// is ended with Return or by leaving the box; the editor then has the focus and its
// selection as it was. While a size is typed nothing is applied and the box keeps the focus,
// so every digit lands in the box; the arrow keys apply each size they reach and the box
// keeps the focus until Return, so the next arrow key steps on in the list. A typed text
// that is no number gives the selection's size back to the box.
TEST_F(EditorKeys, TheSizeBoxAppliesAPickedSizeOrATypedOneWhenItIsEnded) {
  enum TEnd { Picked, ArrowDown, Return, Leaving };
  const struct {
    const char* Name;
    const char* Typed;  // typed over the box's text before the end; empty: none
    TEnd End;
    int Size;  // the selection's size afterwards
    int Arrows = 0;  // the Down presses of ArrowDown
  } cases[] = {
      {"18 picked with the mouse", "", Picked, 18},
      {"the next size by arrow key", "", ArrowDown, 14, 1},
      {"two sizes on by arrow keys", "", ArrowDown, 16, 2},
      {"18 typed and Return", "18", Return, 18},
      {"a size beyond the list typed and Return", "13", Return, 13},
      {"20 typed and the box left", "20", Leaving, 20},
      {"no number typed and Return", "x", Return, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    SetRichText("{\\rtf1 {\\fs24 twelve points}\\par}");
    Edit()->SetSel(0, 6);
    XMorel::VCL::Fonts::TXFontSizeComboBox* sizeBox = Toolbar()->FontSizeBox();
    auto* box = static_cast<QComboBox*>(sizeBox->Widget());
    ASSERT_EQ(sizeBox->Text(), QStringLiteral("12"));
    sizeBox->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    if (*c.Typed) {
      box->lineEdit()->selectAll();
      for (const char letter : std::string(c.Typed)) {
        QTest::keyClicks(QApplication::focusWidget(), QString(QChar(letter)));
        EXPECT_EQ(Edit()->SelAttributes()->Size(), 12) << "nothing applied while typing";
        EXPECT_EQ(QApplication::focusWidget(), box) << "the box keeps the focus while typing";
      }
      EXPECT_EQ(sizeBox->Text(), QString::fromLatin1(c.Typed));
    }
    switch (c.End) {
      case Picked: ComboChoices::PickWithMouse(box, sizeBox->Items()->IndexOf(QStringLiteral("18"))); break;
      case ArrowDown:
        for (int press = 0; press < c.Arrows; ++press) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(Edit()->SelAttributes()->Size(), c.Size) << "each size reached is applied";
        EXPECT_EQ(QApplication::focusWidget(), box) << "the box keeps the focus while arrow keys choose";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
      case Return: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
      case Leaving: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); break;
    }
    EXPECT_EQ(Edit()->SelAttributes()->Size(), c.Size);
    EXPECT_EQ(sizeBox->Text(), QString::number(c.Size));
    EXPECT_EQ(sizeBox->ItemIndex(), sizeBox->Items()->IndexOf(QString::number(c.Size)));
    EXPECT_EQ(box->lineEdit()->text(), QString::number(c.Size));
    EXPECT_EQ(Edit()->SelStart(), 0);
    EXPECT_EQ(Edit()->SelLength(), 6);
    if (c.End != Leaving) EXPECT_EQ(QApplication::focusWidget(), Edit()->Widget());
    EXPECT_TRUE(fDialog->Form()->Visible()) << "Return stays in the box";
  }
}

// A face or a script chosen in its list, with the mouse, the arrow keys or its name typed,
// is the list's text and the selection's; the editor then has the focus, with its text and
// its selection as they were. While the keyboard chooses, the list keeps the focus, so that
// every key goes on choosing; Return gives the focus to the editor, Shift+Tab to the control
// before (and a pick with the mouse after it gives it to the editor again).
TEST_F(EditorKeys, AFaceOrScriptChosenInItsListIsTheSelectionsAndTheTextStays) {
  using namespace ComboChoices;
  SetRichText("{\\rtf1 {\\fs24 twelve points}\\par}");
  Edit()->SetSel(0, 6);
  XMorel::VCL::Fonts::TXFontComboBox* faces = Toolbar()->FontBox();
  XMorel::VCL::Fonts::TXFontCharsetComboBox* scripts = Toolbar()->FontCharsetBox();
  const int dejaVu = faces->Items()->IndexOf(QStringLiteral("DejaVu Sans"));
  ASSERT_GE(dejaVu, 0);
  const auto face = [&] { return faces->Items()->IndexOf(Edit()->SelAttributes()->Name()); };
  const auto script = [&]() -> int {
    for (int i = 0; i < scripts->Items()->Count(); ++i)
      if (scripts->GetCharsets(i) == Edit()->SelAttributes()->Charset()) return i;
    return -1;
  };
  const TChoice choices[] = {
      {faces, Mouse, dejaVu + 1, face},  {faces, ArrowKeys, 0, face},  {faces, Typing, dejaVu, face},
      {scripts, ArrowKeys, 1, script},   {scripts, Mouse, 0, script},  {scripts, Typing, 1, script},
  };
  for (const TChoice& choice : choices) {
    MakeAndCheck(choice);
    // The arrow keys' choice is ended with Shift+Tab, to the control before the list, the
    // typed one with Return; the key comes up where the focus went.
    if (choice.Way != Mouse) {
      EXPECT_EQ(QApplication::focusWidget(), choice.Box->Widget());
      const Qt::Key end = choice.Way == ArrowKeys ? Qt::Key_Backtab : Qt::Key_Return;
      const Qt::KeyboardModifiers shift = choice.Way == ArrowKeys ? Qt::ShiftModifier : Qt::NoModifier;
      QTest::keyPress(QApplication::focusWidget(), end, shift);
      QTest::keyRelease(QApplication::focusWidget(), end, shift);
      EXPECT_TRUE(fDialog->Form()->Visible()) << "Return stays in the list";
      if (choice.Way == ArrowKeys) EXPECT_NE(QApplication::focusWidget(), Edit()->Widget());
    }
    EXPECT_EQ(Edit()->Lines()->Text().trimmed(), QStringLiteral("twelve points"));
    EXPECT_EQ(Edit()->SelStart(), 0);
    EXPECT_EQ(Edit()->SelLength(), 6);
    if (choice.Way != ArrowKeys) EXPECT_EQ(QApplication::focusWidget(), Edit()->Widget());
  }
}

TEST_F(EditorKeys, CtrlBIAndUStyleTheSelectionAndCtrlASelectsAll) {
  const struct {
    Rtl::TShortCut Key;
    Rtl::TFontStyle Style;
    const char* Glyph;
  } styles[] = {
      {Rtl::TShortCut('B' | Rtl::scCtrl), Rtl::fsBold, "BoldBtn"},
      {Rtl::TShortCut('I' | Rtl::scCtrl), Rtl::fsItalic, "ItalicBtn"},
      {Rtl::TShortCut('U' | Rtl::scCtrl), Rtl::fsUnderline, "UnderlineBtn"},
  };
  for (const auto& style : styles) {
    SCOPED_TRACE(style.Glyph);
    SetRichText("{\\rtf1 words\\par}");
    Edit()->SetSel(0, 5);
    Press(style.Key);
    EXPECT_TRUE(Edit()->SelAttributes()->Style().Contains(style.Style));
    EXPECT_EQ(State(style.Glyph), cstOn);
  }
  Edit()->SetSel(0, 0);
  Press(Rtl::TShortCut('A' | Rtl::scCtrl));
  EXPECT_EQ(Edit()->SelLength(), Edit()->GetTextLength());
}

// A key goes where the focus is: in the editor the toolbar's keys act on the editor; in the
// size box (an edit) the box takes its editing keys; in the font box (a list) clipboard, undo
// and select-all have no text to act on, and the editor's text and selection stay; from
// any of the three boxes the frame's formatting keys (Ctrl+B, I, U) still format the
// editor's selection.
TEST_F(EditorKeys, ClipboardUndoAndSelectAllActOnTheFocusedEditAndFormattingOnTheEditor) {
  enum TFocus { InEditor, InSizeBox, InFontBox, InCharsetBox };
  const struct {
    TFocus Focus;
    char Key;
    const char* Text;  // the editor's text after the key
    int SelLength;     // the editor's selection after it (-1: all of it)
    const char* Clipboard;  // "<box>": the size box's text before the key
    bool Styled;            // the key's style (bold, italic, underline) is on the editor's selection
  } cases[] = {
      {InEditor, 'A', "typed words here", -1, "pasted", false},
      {InEditor, 'X', "typed  here", 0, "words", false},
      {InEditor, 'C', "typed words here", 5, "words", false},
      {InEditor, 'V', "typed pasted here", 0, "pasted", false},
      {InEditor, 'B', "typed words here", 5, "pasted", true},
      {InSizeBox, 'A', "typed words here", 5, "pasted", false},
      {InSizeBox, 'X', "typed words here", 5, "<box>", false},
      {InSizeBox, 'C', "typed words here", 5, "<box>", false},
      {InSizeBox, 'V', "typed words here", 5, "pasted", false},
      {InSizeBox, 'Z', "typed words here", 5, "pasted", false},
      {InSizeBox, 'B', "typed words here", 5, "pasted", true},
      {InSizeBox, 'I', "typed words here", 5, "pasted", true},
      {InSizeBox, 'U', "typed words here", 5, "pasted", true},
      {InFontBox, 'A', "typed words here", 5, "pasted", false},
      {InFontBox, 'X', "typed words here", 5, "pasted", false},
      {InFontBox, 'C', "typed words here", 5, "pasted", false},
      {InFontBox, 'V', "typed words here", 5, "pasted", false},
      {InFontBox, 'Z', "typed words here", 5, "pasted", false},
      {InFontBox, 'B', "typed words here", 5, "pasted", true},
      {InFontBox, 'U', "typed words here", 5, "pasted", true},
      {InCharsetBox, 'U', "typed words here", 5, "pasted", true},
  };
  for (const auto& c : cases) {
    const char* focusName[] = {"editor", "size box", "font box", "charset box"};
    SCOPED_TRACE(std::string(focusName[c.Focus]) + " Ctrl+" + c.Key);
    SetRichText("{\\rtf1 words here\\par}");
    Edit()->SetFocus();
    Edit()->SetSel(0, 0);
    QTest::keyClicks(Edit()->Widget(), QStringLiteral("typed "));  // something to undo
    Edit()->SetSel(6, 11);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    auto* sizeBox = static_cast<QComboBox*>(Toolbar()->FontSizeBox()->Widget());
    const QString boxText = sizeBox->currentText();
    if (c.Focus == InSizeBox) {
      Toolbar()->FontSizeBox()->SetFocus();
      sizeBox->lineEdit()->selectAll();
    }
    if (c.Focus == InFontBox) Toolbar()->FontBox()->SetFocus();
    if (c.Focus == InCharsetBox) Toolbar()->FontCharsetBox()->SetFocus();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key(c.Key), Qt::ControlModifier);
    EXPECT_EQ(Edit()->Text().trimmed(), QString::fromLatin1(c.Text));
    EXPECT_EQ(Edit()->SelLength(), c.SelLength < 0 ? Edit()->GetTextLength() : c.SelLength);
    const QString clipboard = QString::fromLatin1(c.Clipboard);
    EXPECT_EQ(QApplication::clipboard()->text(), clipboard == QStringLiteral("<box>") ? boxText : clipboard);
    Edit()->SetSel(6, 11);
    const Rtl::TFontStyle style = c.Key == 'I' ? Rtl::fsItalic : c.Key == 'U' ? Rtl::fsUnderline : Rtl::fsBold;
    EXPECT_EQ(Edit()->SelAttributes()->Style().Contains(style), c.Styled);
  }
}

// The same keys under the toolkit's X11 key bindings, where an edit claims Ctrl+U as its
// delete-line key: this program runs the key tests again on an X display of its own.
TEST(EditorKeysOnX11, TheToolbarsKeysActAsUnderTheOtherBindings) {
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  Driver::TXvfbServer xvfb;
  ASSERT_FALSE(xvfb.Display().isEmpty());
  QString output;
  EXPECT_TRUE(xvfb.RunOwnTests(QStringLiteral("EditorKeys.*"), {}, output)) << output.toStdString();
  EXPECT_FALSE(output.contains(QStringLiteral("FAILED"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ]"))) << output.toStdString();
}

TEST_F(Editor, OnlyLeftClicksOnWebAndMailLinksOpenThem) {
  const struct {
    const char* Link;
    Rtl::TMouseButton Button;
    const char* Opened;  // nullptr: nothing
  } cases[] = {
      {"https://example.org/a", Rtl::mbLeft, "https://example.org/a"},
      {"mailto:someone@example.org", Rtl::mbLeft, "mailto:someone@example.org"},
      {"https://example.org/a", Rtl::mbRight, nullptr},
      {"file:///etc/passwd", Rtl::mbLeft, nullptr},
      {"notes mailto:x@example.org", Rtl::mbLeft, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Link);
    TLauncherDouble launcher;
    TMessageBoxDouble box(1);
    fFrame->EditorFrame()->EditorURLClick(nullptr, QString::fromLatin1(c.Link), c.Button);
    if (c.Opened) {
      ASSERT_EQ(launcher.Requests.size(), 1u);
      EXPECT_EQ(launcher.Requests[0].at(1), QString::fromLatin1(c.Opened));
    } else {
      EXPECT_TRUE(launcher.Requests.empty());
    }
  }
}

TEST_F(Editor, TheTextIsSavedAndLoadedAgainInTheFoldersLastUsed) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("note.rtf"));
  SetRichText("{\\rtf1 {\\b saved} text\\par}");
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, file); });
  Toolbar()->actSaveExecute(nullptr);
  ASSERT_TRUE(FileBytes(file).startsWith("{\\rtf"));
  fFrame->EditorFrame()->SetText({});
  Toolbar()->actLoadExecute(nullptr);
  EXPECT_TRUE(Edit()->Text().contains(QStringLiteral("saved text")));
  Rtl::SetCommonDialogHook([](QDialog& Dialog) { Rtl::CancelCommonDialog(Dialog); });
  Toolbar()->actLoadExecute(nullptr);
  EXPECT_EQ(QDir(Toolbar()->OpenDlg()->InitialDir), QDir(folder.path()));
  Toolbar()->actSaveExecute(nullptr);
  EXPECT_EQ(QDir(Toolbar()->SaveDlg()->InitialDir), QDir(folder.path()));
}

// A text file that cannot be written or read is said, naming the file and the reason.
TEST_F(Editor, AFileThatCannotBeSavedOrOpenedIsNamedWithTheReason) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("missing/note.rtf"));
  SetRichText("{\\rtf1 kept\\par}");
  Rtl::SetCommonDialogHook([&](QDialog& Dialog) { Rtl::AnswerFileDialog(Dialog, file); });
  const QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
  for (bool saving : {true, false}) {
    SCOPED_TRACE(saving ? "save" : "open");
    TMessageBoxDouble box(1);
    saving ? Toolbar()->actSaveExecute(nullptr) : Toolbar()->actLoadExecute(nullptr);
    ASSERT_EQ(box.Asked().size(), 1u);
    EXPECT_TRUE(box.Asked()[0].Text.contains(file) && box.Asked()[0].Text.contains(reason)) << box.Asked()[0].Text.toStdString();
  }
  Rtl::SetCommonDialogHook({});
  EXPECT_TRUE(Edit()->Text().contains(QStringLiteral("kept")));
}

TEST_F(Editor, InsertingAPictureLeavesA32By32CopyOnTheClipboard) {
  Rtl::TOwned<Rtl::TBitmap> picture = Rtl::MakeOwned<Rtl::TBitmap>();
  picture->SetPixelFormat(Rtl::pf24bit);
  picture->SetSize(80, 50);
  ASSERT_TRUE(fImages->Image()->LoadFromObject(picture.get()));
  const int32_t before = Edit()->GetTextLength();

  fFrame->EditorCommand(XEditorFormatFrD::cmdIcon);
  Rtl::TOwned<Rtl::TBitmap> copied = Rtl::MakeOwned<Rtl::TBitmap>();
  ASSERT_TRUE(Rtl::Clipboard()->AssignTo(copied.get()));
  EXPECT_EQ(copied->Width(), 32);
  EXPECT_EQ(copied->Height(), 32);
  EXPECT_GT(Edit()->GetTextLength(), before) << "the picture is pasted";

  fImages->Confirm = false;
  const int32_t after = Edit()->GetTextLength();
  fFrame->EditorCommand(XEditorFormatFrD::cmdIcon);
  EXPECT_EQ(Edit()->GetTextLength(), after);
}

TEST_F(Editor, TheColourDialogStartsWithTheSelectionsColourAndColoursIt) {
  SetRichText("{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 blue\\par}");
  Edit()->SetSel(0, 4);
  fColors->Answer = 0x00FF00;
  fFrame->EditorCommand(XEditorFormatFrD::cmdColor);
  EXPECT_EQ(fColors->Shown, 0xFF0000);
  EXPECT_EQ(Edit()->SelAttributes()->Color(), 0x00FF00);
  fColors->Confirm = false;
  fColors->Answer = 0x0000FF;
  fFrame->EditorCommand(XEditorFormatFrD::cmdColor);
  EXPECT_EQ(Edit()->SelAttributes()->Color(), 0x00FF00);
}

TEST_F(Editor, StoringTakesTheFirstLineAsTitleOnlyWhenSomethingChanged) {
  XVDataD::TXVTreeGear* gear = fDialog->DataGear();
  TXVQuickNoteObject* note = gear->CurrentNote();
  fFrame->EditorFrame()->SetText(QStringLiteral("Title line\nbody"));
  gear->IntCommand(nullptr, 0, XEngine::xhtNone, {}, XVDataD::cmdDataClean, {});
  fFrame->StoreData();
  EXPECT_TRUE(note->DescriptionTitle.isEmpty());
  gear->IntCommand(nullptr, 0, XEngine::xhtNone, {}, XVDataD::cmdDataChanged, {});
  fFrame->StoreData();
  EXPECT_EQ(note->DescriptionTitle, QStringLiteral("Title line"));
  EXPECT_TRUE(Bytes(note->Description()).startsWith("{\\rtf"));
}

TEST_F(Editor, ChangingThePictureGivesTheEntryTheChosenOne) {
  Rtl::TOwned<Rtl::TBitmap> picture = Rtl::MakeOwned<Rtl::TBitmap>();
  picture->SetPixelFormat(Rtl::pf24bit);
  picture->SetSize(7, 9);
  ASSERT_TRUE(fImages->Image()->LoadFromObject(picture.get()));
  fFrame->ChangeIconEvent(nullptr);
  TXVQuickNoteObject* note = fDialog->DataGear()->CurrentNote();
  EXPECT_EQ(note->Image()->Width(), 7);
  EXPECT_EQ(note->Image()->Height(), 9);
  EXPECT_TRUE(fDialog->DataGear()->Dirty());
}

// Prints on a PDF file in a temporary folder; the pages are counted in the file.
class Printing : public Editor {
protected:
  void SetUp() override {
    Editor::SetUp();
    QPrinter* device = Rtl::Printer()->Device();
    fSavedFormat = device->outputFormat();
    device->setOutputFormat(QPrinter::PdfFormat);
    Rtl::SetCommonDialogHook([](QDialog& Dialog) { Dialog.accept(); });
  }
  void TearDown() override {
    Rtl::Printer()->Device()->setOutputFileName({});
    Rtl::Printer()->Device()->setOutputFormat(fSavedFormat);
    Editor::TearDown();
  }
  static int PageCount(const QString& Pdf) {
    return int(QString::fromLatin1(FileBytes(Pdf)).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
  }
  // Twenty lines of 72 points: eight fit on a page within the margins.
  void SetLongText() {
    QByteArray rtf = "{\\rtf1\\fs144 ";
    for (int i = 1; i <= 20; ++i) rtf += "line " + QByteArray::number(i) + "\\par ";
    SetRichText((rtf + "}").constData());
  }

  QTemporaryDir fOut;
  QPrinter::OutputFormat fSavedFormat = QPrinter::NativeFormat;
};

TEST_F(Printing, TheTextIsPrintedPageAfterPage) {
  SetLongText();
  const QString pdf = fOut.filePath(QStringLiteral("text.pdf"));
  Rtl::Printer()->Device()->setOutputFileName(pdf);
  TMessageBoxDouble box(1);
  fFrame->EditorCommand(XEditorFormatFrD::cmdPrint);
  EXPECT_TRUE(box.Asked().empty());
  EXPECT_FALSE(Rtl::Printer()->Printing());
  EXPECT_EQ(PageCount(pdf), 3);
  EXPECT_EQ(fPrintSettings->Margins()->Left, 2500) << "the accepted settings are kept";
}

// A printer that refuses the text (a file in a missing folder, a full disk) is said naming
// the file and the system's reason.
TEST_F(Printing, AFailingPrinterIsReportedAndLeavesNoJobOpen) {
  SetLongText();
  const struct {
    QString File;
    int Reason;
  } cases[] = {{fOut.filePath(QStringLiteral("missing/folder/text.pdf")), ENOENT}, {QStringLiteral("/dev/full"), ENOSPC}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File.toStdString());
    Rtl::Printer()->Device()->setOutputFileName(c.File);
    TMessageBoxDouble box(1);
    fFrame->EditorCommand(XEditorFormatFrD::cmdPrint);
    ASSERT_EQ(box.Asked().size(), 1u);
    EXPECT_TRUE(box.Asked()[0].Text.endsWith(QStringLiteral("\r\n%1: %2").arg(c.File, QString::fromLocal8Bit(std::strerror(c.Reason)))))
        << box.Asked()[0].Text.toStdString();
    EXPECT_EQ(box.Asked()[0].Icon, XForms::IconWarning);
    EXPECT_EQ(box.Asked()[0].Frame, XCommandFr::TXCmdOK::StaticClass());
    EXPECT_FALSE(Rtl::Printer()->Printing());
  }
  // The editor's layout is whole again: the text still prints once the printer works.
  const QString pdf = fOut.filePath(QStringLiteral("again.pdf"));
  Rtl::Printer()->Device()->setOutputFileName(pdf);
  fFrame->PrintText();
  EXPECT_EQ(PageCount(pdf), 3);
}

TEST_F(Printing, ACancelledPageSetupPrintsNothing) {
  SetLongText();
  const QString pdf = fOut.filePath(QStringLiteral("none.pdf"));
  Rtl::Printer()->Device()->setOutputFileName(pdf);
  Rtl::SetCommonDialogHook([](QDialog& Dialog) { Dialog.reject(); });
  fFrame->EditorCommand(XEditorFormatFrD::cmdPrint);
  EXPECT_FALSE(QFileInfo::exists(pdf));
}

}  // namespace

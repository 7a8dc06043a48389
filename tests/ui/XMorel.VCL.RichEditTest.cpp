// The rich text control: loading and saving its lines in every encoding and mode, damaged
// RTF from outside, rendering into bitmaps and metafiles, printing, the clipboard and edit
// notifications, links, protected text, style toggling, paragraph attributes, undo levels
// and keeping the content when the window is made anew.
#include "XMorel.VCL.RichEdit.h"

#include "Rtl.Metafiles.h"
#include "Rtl.Printers.h"
#include "Rtl.Streams.h"
#include "XCore.Engine.Notifications.h"
#include "XEngine.RichEdit.h"
#include "XPrint.h"
#include "Rtl.RichTextObject.h"

#include "../support/RichTextDamage.h"
#include "StyleFixtures.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QListWidget>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <optional>
#include <gtest/gtest.h>

using namespace Rtl;
using namespace XMorel::VCL::RichEdit;
using XCore::Engine::IXNotification;
using XCore::Engine::TXNotificationMethod;

namespace {

// A shown control with its window.
TOwned<TXRichEdit> NewEdit(bool PlainText = false) {
  TOwned<TXRichEdit> edit(New<TXRichEdit>(nullptr));
  edit->SetBounds(0, 0, 300, 200);
  edit->SetPlainText(PlainText);
  edit->HandleNeeded();
  edit->Show();
  return edit;
}

QStringList LinesOf(TXRichEdit* Edit) {
  QStringList lines;
  for (int i = 0; i < Edit->Lines()->Count(); ++i) lines << Edit->Lines()->Strings(i);
  return lines;
}

void Load(TXRichEdit* Edit, const QByteArray& Bytes) {
  TOwned<TBytesStream> stream(New<TBytesStream>(Bytes));
  Edit->Lines()->LoadFromStream(stream.get());
}

QByteArray Utf16(const QString& Text, bool BigEndian) {
  QByteArray bytes = TextPreamble(BigEndian ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE);
  return bytes + EncodeText(Text, BigEndian ? TTextEncoding::Utf16BE : TTextEncoding::Utf16LE);
}

// A stream whose reads of content fail (a look at its first bytes finds no mark).
class TBrokenStream : public TStream {
public:
  int32_t Read(void* Buffer, int32_t Count) override {
    if (Count > 3) throw EReadError(QStringLiteral("broken"));
    std::memset(Buffer, 'x', size_t(Count));
    return Count;
  }
  int32_t Write(const void*, int32_t Count) override { return Count; }
  int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
};

// Records the class names of the notifications a control's skin sends.
class TRecorder : public XCore::Classes::TXObject {
public:
  void Handle(IXNotification<>* Notification) { Seen.push_back(Notification->GetAspect()->ClassName()); }
  void Listen(XCore::Engine::IXObservable* Observable) {
    Observable->Subscribe(XCore::Engine::Aspects::TXCustomAspect::StaticClass(),
                          TXNotificationMethod::Create<&TRecorder::Handle>(this));
    fObservable = Observable;
  }
  void Destroy() override {
    if (fObservable) fObservable->UnsubscribeObject(this);
    inherited::Destroy();
  }
  std::vector<QString> Seen;

private:
  XCore::Engine::IXObservable* fObservable = nullptr;
};

QTextEdit* EditorOf(TXRichEdit* Edit) { return static_cast<QTextEdit*>(Edit->Widget()); }

// The centre of the character at Position, in the viewport's co-ordinates.
QPoint PointOf(TXRichEdit* Edit, int Position) {
  QTextEdit* editor = EditorOf(Edit);
  QTextCursor cursor(editor->document());
  cursor.setPosition(Position);
  QRect left = editor->cursorRect(cursor);
  cursor.setPosition(Position + 1);
  QRect right = editor->cursorRect(cursor);
  return QPoint((left.left() + right.left()) / 2, left.center().y());
}

}  // namespace

// ---- Loading and saving ----------------------------------------------------------------

TEST(RichEditLoading, EncodingsAndLineBreaksOfPlainText) {
  struct Case {
    const char* Name;
    QByteArray Bytes;
    QStringList Lines;
  };
  const QString text = QString::fromUtf8("h\u00e9llo \u20ac\r\nz");
  const Case cases[] = {
      {"UTF-8 mark stripped", "\xEF\xBB\xBF" + text.toUtf8(), {QString::fromUtf8("h\u00e9llo \u20ac"), "z"}},
      {"no mark is ANSI", "caf\xE9\r\n\x80", {QString::fromUtf8("caf\u00e9"), QString::fromUtf8("\u20ac")}},
      {"UTF-16 LE", Utf16(text, false), {QString::fromUtf8("h\u00e9llo \u20ac"), "z"}},
      {"UTF-16 BE", Utf16(text, true), {QString::fromUtf8("h\u00e9llo \u20ac"), "z"}},
      {"LF, CR and CR LF each end a line", QByteArray("a\nb\rc\r\nd"), {"a", "b", "c", "d"}},
  };
  for (bool plain : {true, false}) {
    TOwned<TXRichEdit> edit = NewEdit(plain);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.Name << (plain ? " (plain text)" : " (rich text, read again as text)"));
      Load(edit.get(), c.Bytes);
      EXPECT_EQ(LinesOf(edit.get()), c.Lines);
    }
  }
}

TEST(RichEditLoading, SequencesAcrossReadBoundariesArriveWhole) {
  // Multi-byte characters, a surrogate pair and CR LF repeated in a pattern whose length
  // (in bytes for UTF-8, in UTF-16 units otherwise) is odd, so that the power-of-two read
  // and write boundaries fall at every place of the pattern somewhere in the text.
  struct Case {
    TTextEncoding Encoding;
    const char* Pattern;
  };
  const Case cases[] = {
      {TTextEncoding::Utf8, "\u00e9\u20ac\U0001D11Eabcd\r\n"},      // 15 bytes
      {TTextEncoding::Utf16LE, "\u00e9\u20ac\U0001D11Eabc\r\n"},    // 9 units
      {TTextEncoding::Utf16BE, "\u00e9\u20ac\U0001D11Eabc\r\n"},
  };
  TOwned<TXRichEdit> edit = NewEdit(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.Encoding));
    QString text;
    while (text.size() < 40000) text += QString::fromUtf8(c.Pattern);
    QString expected = text;
    expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Load(edit.get(), TextPreamble(c.Encoding) + EncodeText(text, c.Encoding));
    QString loaded = edit->Document()->toPlainText();
    auto mismatch = std::mismatch(loaded.begin(), loaded.end(), expected.begin(), expected.end());
    EXPECT_EQ(loaded.size(), expected.size());
    EXPECT_EQ(mismatch.first - loaded.begin(), loaded.size());
    // Saving hands the text over in pieces too: a surrogate pair across two stays whole.
    TOwned<TBytesStream> saved(New<TBytesStream>());
    edit->Lines()->SaveToStreamEncoded(saved.get(), c.Encoding);
    EXPECT_TRUE(saved->Bytes() == TextPreamble(c.Encoding) + EncodeText(text, c.Encoding));
  }
}

TEST(RichEditLoading, TextThatIsNotRtfKeepsEveryCharacter) {
  TOwned<TXRichEdit> edit = NewEdit();
  const QString text = QString::fromUtf8("漢字 é 𝄞");
  edit->SetRTFText(text);
  EXPECT_EQ(edit->Text(), text);
}

TEST(RichEditLoading, FailedRichTextIsReadAgainAsTextAndTwoFailuresRaise) {
  TOwned<TXRichEdit> edit = NewEdit();
  TOwned<TBytesStream> stream(New<TBytesStream>(QByteArray("skip{\\rt not rich")));
  stream->SetPosition(4);
  edit->Lines()->LoadFromStream(stream.get());
  EXPECT_EQ(LinesOf(edit.get()), QStringList{"{\\rt not rich"});

  TOwned<TBrokenStream> broken(New<TBrokenStream>());
  try {
    edit->Lines()->LoadFromStream(broken.get());
    FAIL() << "no error";
  } catch (const EOutOfResources& e) {
    EXPECT_EQ(e.Message(), "Failed to Load Stream");
  }
}

TEST(RichEditLoading, RichTextLoadsItsFormatsAndRoundTrips) {
  TOwned<TXRichEdit> edit = NewEdit();
  Load(edit.get(), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 plain {\\b bold}\\par second}");
  EXPECT_EQ(LinesOf(edit.get()), (QStringList{"plain bold", "second"}));
  edit->SetSel(6, 10);
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
  EXPECT_EQ(edit->SelAttributes()->Size(), 12);

  QString rtf = edit->GetRTFText();
  TOwned<TXRichEdit> copy = NewEdit();
  copy->SetRTFText(rtf);
  EXPECT_EQ(LinesOf(copy.get()), LinesOf(edit.get()));
  copy->SetSel(6, 10);
  EXPECT_TRUE(copy->SelAttributes()->Style().Contains(fsBold));
}

TEST(RichEditSaving, PlainTextInEveryEncodingLoadsBack) {
  TOwned<TXRichEdit> edit = NewEdit(true);
  const QString text = QString::fromUtf8("caf\u00e9 \U0001D11E\r\nline");
  edit->Lines()->SetText(text);
  QTemporaryDir folder;
  for (TTextEncoding encoding : {TTextEncoding::Utf8, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
    SCOPED_TRACE(int(encoding));
    QString name = folder.filePath("note.txt");
    edit->Lines()->SaveToFileEncoded(name, encoding);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), TextPreamble(encoding) + EncodeText(QString::fromUtf8("caf\u00e9 \U0001D11E\r\nline"), encoding));
    TOwned<TXRichEdit> loaded = NewEdit(true);
    loaded->Lines()->LoadFromFile(name);
    EXPECT_EQ(LinesOf(loaded.get()), LinesOf(edit.get()));
  }
}

TEST(RichEditLoading, DamagedRichTextGivesADocumentOrTheTextNeverACrash) {
  QFile sample(QStringLiteral(BREVANE_FIXTURES "/rtf/sample.rtf"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  const QByteArray fixture = sample.readAll();
  TOwned<TXRichEdit> edit = NewEdit();
  Load(edit.get(), fixture);
  const QByteArray fixtures[] = {fixture, edit->GetRTFText().toLatin1()};
  std::mt19937 random(28);
  for (int i = 0; i < 400; ++i) {
    QByteArray rtf = fixtures[i % 2];
    RichTextDamage::DamageSome(rtf, random);
    ASSERT_NO_THROW(Load(edit.get(), rtf)) << i;
    ASSERT_NO_THROW(edit->GetRTFText()) << i;
  }
  // Deep nesting ends as a document, not a crash.
  Load(edit.get(), "{\\rtf1 " + QByteArray(100000, '{') + "x");
  EXPECT_EQ(LinesOf(edit.get()), QStringList{"x"});
}

// ---- Lines -------------------------------------------------------------------------------

TEST(RichEditLines, InsertPutDeleteAndTheEmptyLastLine) {
  TOwned<TXRichEdit> edit = NewEdit(true);
  TXRichEditStrings* lines = edit->Lines();
  lines->Add("one");
  lines->Add("three");
  lines->Insert(1, "two");
  lines->Put(0, "ONE");
  EXPECT_EQ(LinesOf(edit.get()), (QStringList{"ONE", "two", "three"}));
  lines->Delete(1);
  EXPECT_EQ(LinesOf(edit.get()), (QStringList{"ONE", "three"}));
  lines->Delete(1);
  EXPECT_EQ(LinesOf(edit.get()), QStringList{"ONE"});
  // Past an empty last line nothing is inserted.
  edit->SetText("a\r\n");
  lines->Insert(2, "x");
  EXPECT_EQ(edit->Document()->toPlainText(), "a\n");
}

TEST(RichEditSelection, CaretPositionAndSelectedTextIntoABuffer) {
  TOwned<TXRichEdit> edit = NewEdit(true);
  edit->SetText("first\r\nsecond line");
  edit->SetCaretPos(Point(3, 1));
  EXPECT_EQ(edit->CaretPos(), Point(3, 1));
  EXPECT_EQ(edit->SelStart(), 6 + 3) << "the second line starts after the first and its line break";
  EXPECT_EQ(edit->SelLength(), 0);
  edit->SetSelStart(9);
  edit->SetSelLength(6);
  EXPECT_EQ(edit->CaretPos(), Point(9, 1)) << "the caret is at the selection's end";
  const struct {
    int32_t Size;
    const char* Copied;
  } cases[] = {{0, ""}, {1, ""}, {4, "ond"}, {7, "ond li"}, {20, "ond li"}};
  for (const auto& c : cases) {
    QChar buffer[20];
    std::fill(std::begin(buffer), std::end(buffer), QChar(u'#'));
    const int32_t count = edit->GetSelTextBuf(buffer, c.Size);
    EXPECT_EQ(QString(buffer, count), c.Copied) << c.Size;
    if (c.Size > 0) EXPECT_TRUE(buffer[count].isNull()) << c.Size;
    else EXPECT_EQ(buffer[0], QChar(u'#'));
  }
}

// ---- Rendering ---------------------------------------------------------------------------

TEST(RichEditRendering, BitmapHeightsAndResults) {
  TOwned<TXRichEdit> edit = NewEdit();
  TOwned<TBitmap> bitmap(New<TBitmap>());

  edit->SetRTFText(QString());
  EXPECT_TRUE(edit->RenderToBitmap(bitmap.get(), 200, 100, 0, 0, 0, 0));
  EXPECT_EQ(bitmap->Height(), 0);

  edit->SetRTFText(QStringLiteral("{\\rtf1 one line}"));
  EXPECT_TRUE(edit->RenderToBitmap(bitmap.get(), 0, 0, 0, 0, 0, 0));
  EXPECT_EQ(bitmap->Width(), edit->ClientWidth());
  int lineHeight = bitmap->Height();
  EXPECT_GT(lineHeight, 5);
  EXPECT_LT(lineHeight, 40);

  EXPECT_TRUE(edit->RenderToBitmap(bitmap.get(), 200, 100, 10, 6, 10, 6));
  EXPECT_EQ(bitmap->Height(), lineHeight + 6);  // the top margin above the text

  QString tall = QStringLiteral("{\\rtf1 ");
  for (int i = 0; i < 40; ++i) tall += QStringLiteral("line %1\\par ").arg(i);
  edit->SetRTFText(tall + u'}');
  EXPECT_FALSE(edit->RenderToBitmap(bitmap.get(), 200, 100, 0, 0, 0, 0));
  EXPECT_GT(bitmap->Height(), 0);
  EXPECT_LE(bitmap->Height(), 100);
  EXPECT_GE(bitmap->Height(), 100 - lineHeight);
}

TEST(RichEditRendering, TheGlobalRenderersUseAHiddenControl) {
  TOwned<TXRichEdit> owner = NewEdit();
  TOwned<TBitmap> bitmap(New<TBitmap>());
  EXPECT_TRUE(RenderRichTextToBitmap(owner.get(), QStringLiteral("{\\rtf1 text}"), bitmap.get(), 150, 600, 0, 0, 0, 0));
  EXPECT_EQ(bitmap->Width(), 150);
  int height = bitmap->Height();
  EXPECT_GT(height, 0);
  TOwned<TBytesStream> stream(New<TBytesStream>(QByteArray("{\\rtf1 text}")));
  stream->SetPosition(5);  // the stream is read from its start
  EXPECT_TRUE(RenderRichStreamToBitmap(owner.get(), stream.get(), bitmap.get(), 150, 600, 10, 6, 10, 6));
  EXPECT_EQ(bitmap->Height(), height + 6);
  EXPECT_EQ(owner->ControlCount(), 0);
}

TEST(RichEditRendering, MetafileKeepsTheBackgroundTransparent) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetColor(clWhite);
  edit->SetRTFText(QStringLiteral("{\\rtf1 x}"));
  TOwned<TMetafile> metafile(New<TMetafile>());
  int32_t height = 100;
  EXPECT_TRUE(edit->RenderToMetafile(metafile.get(), 200, height, 0, 0, 0, 0));
  EXPECT_GT(height, 0);
  EXPECT_EQ(metafile->Height(), height);
  TOwned<TBitmap> target(New<TBitmap>());
  target->SetSize(200, height);
  target->Canvas()->Brush()->SetColor(clRed);
  target->Canvas()->FillRect(Rect(0, 0, 200, height));
  target->Canvas()->Draw(0, 0, metafile.get());
  EXPECT_EQ(target->Canvas()->Pixel(150, height / 2), clRed);
}

TEST(RichEditPrinting, ThreePagesOfTextPrintThreePages) {
  TOwned<TXRichEdit> edit = NewEdit();
  QString text = QStringLiteral("{\\rtf1 ");
  for (int i = 0; i < 50; ++i) text += QStringLiteral("line %1\\par ").arg(i);
  edit->SetRTFText(text + u'}');
  // A page that holds 20 lines: 20, 20 and 10.
  TOwned<TBitmap> line(New<TBitmap>());
  TOwned<TXRichEdit> one = NewEdit();
  one->SetRTFText(QStringLiteral("{\\rtf1 line 1}"));
  one->RenderToBitmap(line.get(), 300, 100, 0, 0, 0, 0);
  QTemporaryDir folder;
  QPrinter* device = Printer()->Device();
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setOutputFileName(folder.filePath("print.pdf"));
  int32_t lineHeight = line->Height() * device->logicalDpiY() / 96;
  edit->PageRect = Rect(0, 0, device->width(), lineHeight * 41 / 2);
  edit->Print(QStringLiteral("Notes"));
  edit->PageRect = {};
  QFile pdf(folder.filePath("print.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  QByteArray bytes = pdf.readAll();
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 3);
}

// ---- The control -------------------------------------------------------------------------

TEST(RichEditControl, ClipboardKeysAreWrappedByTheirAspectsAndOtherKeysAreNot) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetText("some text");
  TOwned<TRecorder> recorder(New<TRecorder>());
  recorder->Listen(edit->GetObservable());
  struct Case {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    std::vector<QString> Seen;
  };
  const Case cases[] = {
      {Qt::Key_C, Qt::ControlModifier, {"TXBeforeClipboardCopyAspect", "TXAfterClipboardCopyAspect"}},
      {Qt::Key_X, Qt::ControlModifier, {"TXBeforeClipboardCutAspect", "TXAfterClipboardCutAspect"}},
      {Qt::Key_V, Qt::ControlModifier, {"TXBeforeClipboardPasteAspect", "TXAfterClipboardPasteAspect"}},
      {Qt::Key_A, Qt::ControlModifier, {}},
      {Qt::Key_C, Qt::NoModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    edit->SetSel(0, 4);
    recorder->Seen.clear();
    QTest::keyClick(edit->Widget(), c.Key, c.Modifiers);
    std::erase_if(recorder->Seen, [](const QString& Name) { return !Name.contains("Clipboard"); });
    EXPECT_EQ(recorder->Seen, c.Seen);
  }
  // The copy really copied, with its rich text.
  edit->SetText("copied");
  edit->SetSel(0, 6);
  edit->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(), "copied");
  EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(RichTextMimeType));
}

TEST(RichEditControl, ALinkClickNeedsPressAndReleaseOnTheSameLink) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetText("http://a.example one www.b.example");
  std::vector<QString> clicked;
  struct THandler : TObject {
    std::vector<QString>* Clicked;
    void Click(TObject*, const QString& Url, TMouseButton) { Clicked->push_back(Url); }
  };
  TOwned<THandler> handler(New<THandler>());
  handler->Clicked = &clicked;
  edit->OnURLClick = TXRichEditURLClickEvent(handler.get(), &THandler::Click);
  QWidget* viewport = EditorOf(edit.get())->viewport();
  QPoint first = PointOf(edit.get(), 3), second = PointOf(edit.get(), 25), plain = PointOf(edit.get(), 18);

  QTest::mousePress(viewport, Qt::LeftButton, {}, first);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, second);
  QTest::mousePress(viewport, Qt::LeftButton, {}, second);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, plain);
  QTest::mousePress(viewport, Qt::LeftButton, {}, plain);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, second);  // the release off the link ended that press
  EXPECT_TRUE(clicked.empty());

  QTest::mousePress(viewport, Qt::LeftButton, {}, second);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, second);
  EXPECT_EQ(clicked, std::vector<QString>{"www.b.example"});
}

TEST(RichEditControl, ProtectedTextRefusesChangesUnlessAHandlerAllows) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetText("keep this");
  edit->SetSel(0, 4);
  TCharFormat protect;
  protect.Mask = CFM_PROTECTED;
  protect.Effects = CFE_PROTECTED;
  edit->SetCharFormat(SCF_SELECTION, protect);
  edit->SetSel(2, 2);
  QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
  QTest::keyClick(edit->Widget(), Qt::Key_Z);
  EXPECT_EQ(edit->Text(), "keep this");

  struct THandler : TObject {
    int Calls = 0;
    void Allow(TObject*, int32_t, int32_t, bool& AllowChange) {
      ++Calls;
      AllowChange = true;
    }
  };
  TOwned<THandler> handler(New<THandler>());
  edit->OnProtectChange = TRichEditProtectChange(handler.get(), &THandler::Allow);
  QTest::keyClick(edit->Widget(), Qt::Key_Backspace);
  EXPECT_EQ(edit->Text(), "kep this");
  EXPECT_EQ(handler->Calls, 1);
}

TEST(RichEditControl, ToggleFontStyleOverHalfBoldTextKeepsItalic) {
  // "bold" bold, "ital" italic, "plain": the selection starts bold or starts plain.
  struct Case {
    int Start, End;
    bool Bold;
  };
  const Case cases[] = {{0, 8, false}, {4, 13, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Start);
    TOwned<TXRichEdit> edit = NewEdit();
    edit->SetRTFText(QStringLiteral("{\\rtf1 {\\b bold}{\\i ital}plain}"));
    edit->SetSel(c.Start, c.End);
    edit->ToggleFontStyle(fsBold);
    EXPECT_EQ(edit->SelStart(), c.Start);
    EXPECT_EQ(edit->SelLength(), c.End - c.Start);
    EXPECT_TRUE(edit->SelAttributes()->ConsistentAttributes().Contains(caBold));
    EXPECT_EQ(edit->SelAttributes()->Style().Contains(fsBold), c.Bold);
    edit->SetSel(4, 8);
    EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsItalic));
  }
}

TEST(RichEditControl, ParagraphBulletsIndentsAndTabs) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetText("item");
  TXParaAttributes* para = edit->Paragraph();
  para->SetLeftIndent(4);
  EXPECT_EQ(para->LeftIndent(), 4);
  para->SetNumbering(nsBullet);
  EXPECT_EQ(para->Numbering(), nsBullet);
  EXPECT_EQ(para->LeftIndent(), 10);
  para->SetNumbering(nsNone);
  EXPECT_EQ(para->Numbering(), nsNone);
  EXPECT_EQ(para->LeftIndent(), 0);

  para->SetTab(31, 72);
  EXPECT_EQ(para->GetTab(31), 72);
  para->SetTab(32, 10);
  EXPECT_EQ(para->GetTab(32), 0);
  EXPECT_EQ(para->GetTab(31), 72);

  para->SetAlignment(paCenter);
  EXPECT_EQ(para->Alignment(), paCenter);
  EXPECT_TRUE(para->ConsistentAttributes().Contains(pcaAlignment));
}

TEST(RichEditControl, TextAttributesReadAndWrite) {
  TOwned<TXRichEdit> edit = NewEdit();
  TOwned<TXRichEdit> windowless(New<TXRichEdit>(nullptr));
  EXPECT_EQ(windowless->SelAttributes()->Size(), 0);
  EXPECT_TRUE(windowless->SelAttributes()->ConsistentAttributes().IsEmpty());

  edit->SetText("colour");
  edit->SetSel(0, 6);
  TXTextAttributes* sel = edit->SelAttributes();
  EXPECT_EQ(sel->Color(), clWindowText);
  sel->SetColor(clRed);
  sel->SetName("DejaVu Serif");
  sel->SetSize(14);
  EXPECT_EQ(sel->Color(), clRed);
  EXPECT_EQ(sel->Name(), "DejaVu Serif");
  EXPECT_EQ(sel->Size(), 14);
  sel->SetColor(clDefault);
  EXPECT_EQ(sel->Color(), clWindowText);
  EXPECT_TRUE(edit->DefAttributes()->ConsistentAttributes().IsEmpty());
}

TEST(RichEditControl, UndoLimitOneKeepsOneLevel) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetUndoLimit(1);
  EXPECT_EQ(edit->UndoLimit(), 1);
  edit->SetText("");
  edit->SetSelText("a");
  EXPECT_FALSE(edit->CanUndo());  // replacements pass without the can-undo flag
  edit->SetSel(1, 1);
  QTest::keyClicks(edit->Widget(), "b");
  edit->SetSel(0, 0);
  QTest::keyClicks(edit->Widget(), "c");
  EXPECT_EQ(edit->Text(), "cab");
  edit->Undo();
  EXPECT_EQ(edit->Text(), "ab");
  EXPECT_FALSE(edit->CanUndo());

  TOwned<TXRichEdit> many = NewEdit();
  QTest::keyClicks(many->Widget(), "b");
  many->SetSel(0, 0);
  QTest::keyClicks(many->Widget(), "c");
  many->Undo();
  many->Undo();
  EXPECT_EQ(many->Text(), "");
}

TEST(RichEditControl, TogglingTheSelectionBarKeepsTextSelectionAndModified) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetRTFText(QStringLiteral("{\\rtf1 first {\\b bold}\\par second}"));
  edit->SetSel(3, 9);
  edit->SetModified(true);
  QPointer<QWidget> before = edit->Widget();
  edit->SetSelectionBar(false);
  EXPECT_TRUE(before.isNull());  // the window was made anew
  EXPECT_EQ(LinesOf(edit.get()), (QStringList{"first bold", "second"}));
  EXPECT_EQ(edit->SelStart(), 3);
  EXPECT_EQ(edit->SelLength(), 6);
  EXPECT_TRUE(edit->Modified());
  edit->SetSel(6, 10);
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
  edit->SetModified(false);
  edit->SetSelectionBar(true);
  EXPECT_FALSE(edit->Modified());
}

namespace {

QByteArray Png() {
  QImage picture(2, 2, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

// The clipboard as a copy of this control's object leaves it: rich text holding a picture and
// the object, the object's own group, text and a bitmap.
void PutObjectOnTheClipboard(const QByteArray& Object, const char* ObjectMimeType) {
  auto* data = new QMimeData;
  data->setText("plain words");
  data->setData(RichTextMimeType, "{\\rtf1 {\\b rich}{\\pict\\pngblip " + Png().toHex() + "}" + Object + " words}");
  data->setData(ObjectMimeType, Object);
  QImage bitmap(3, 2, QImage::Format_RGB32);
  bitmap.fill(Qt::red);
  data->setImageData(bitmap);
  QApplication::clipboard()->setMimeData(data);
}

// Chooses the entry in the paste-special dialog once it shows; records which entries it offers.
void ChoosePasteSpecialEntry(int Entry, std::vector<bool>& Offered) {
  QTimer::singleShot(0, [Entry, &Offered] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(top);
      if (!dialog || !dialog->isVisible()) continue;
      auto* list = dialog->findChild<QListWidget*>();
      for (int i = 0; i < list->count(); ++i) Offered.push_back(list->item(i)->flags() & Qt::ItemIsEnabled);
      list->setCurrentRow(Entry);
      dialog->accept();
    }
  });
}

}  // namespace

TEST(RichEditControl, PasteSpecialEntriesPasteTheirPartOfTheClipboard) {
  const QByteArray embedded = "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw300\\objh300{\\*\\objdata 0105}}";
  const QByteArray linked = "{\\object\\objautlink{\\*\\objclass Excel.Sheet.8}{\\*\\objdata 0105}}";
  struct TCase {
    const char* Name;
    const QByteArray* Object;
    const char* MimeType;
    bool AllowObjects;
    int Entry;
    std::vector<bool> Offered;
    QString Text;   // plain text pasted, objects and pictures as U+FFFC
    int Objects;    // object groups in the control's rich text
    bool Selected;  // the pasted object is selected
  } const cases[] = {
      {"embedded object", &embedded, EmbeddedObjectMimeType, true, 0, {true, false, true, true, true, true},
       "\uFFFC", 1, true},
      {"link source", &linked, LinkSourceMimeType, true, 1, {false, true, true, true, true, true}, "\uFFFC", 1, true},
      {"rich text", &embedded, EmbeddedObjectMimeType, true, 2, {true, false, true, true, true, true},
       "rich\uFFFC\uFFFC words", 1, false},
      {"rich text without objects", &embedded, EmbeddedObjectMimeType, true, 3, {true, false, true, true, true, true},
       "rich words", 0, false},
      {"unformatted text", &embedded, EmbeddedObjectMimeType, true, 4, {true, false, true, true, true, true},
       "plain words", 0, false},
      {"bitmap", &embedded, EmbeddedObjectMimeType, true, 5, {true, false, true, true, true, true}, "\uFFFC", 0, false},
      {"rich text where objects are not allowed", &embedded, EmbeddedObjectMimeType, false, 2,
       {false, false, true, true, true, true}, "rich\uFFFC words", 0, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOwned<TXRichEdit> edit = NewEdit();
    edit->SetAllowObjects(c.AllowObjects);
    PutObjectOnTheClipboard(*c.Object, c.MimeType);
    std::vector<bool> offered;
    ChoosePasteSpecialEntry(c.Entry, offered);

    EXPECT_TRUE(edit->PasteSpecialDialog());

    EXPECT_EQ(offered, c.Offered);
    EXPECT_EQ(edit->Text(), c.Text);
    EXPECT_EQ(edit->GetRTFText().count("{\\object"), c.Objects);
    if (c.Objects > 0) EXPECT_TRUE(edit->GetRTFText().contains(QString::fromLatin1(*c.Object)));
    EXPECT_EQ(edit->SelectedObject() == *c.Object, c.Selected);
  }
}

TEST(RichEditControl, PastingRichTextKeepsItsFormats) {
  TOwned<TXRichEdit> edit = NewEdit();
  auto* data = new QMimeData;
  data->setText("plain words");
  data->setData(RichTextMimeType, "{\\rtf1 {\\b rich} words}");
  QApplication::clipboard()->setMimeData(data);

  edit->PasteRichText();

  EXPECT_EQ(edit->Text(), "rich words");
  edit->SetSel(0, 4);
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
}

TEST(RichEditNotifier, FansChangesAndSelectionChangesOutUntilTheControlGoes) {
  TOwned<TXRichEdit> edit = NewEdit();
  TOwned<XEngine::TXRichEditEventNotifier> notifier(New<XEngine::TXRichEditEventNotifier>(nullptr));
  struct TListener : TObject {
    int Changes = 0, Selections = 0;
    void Changed(TObject*) { ++Changes; }
    void Selected(TObject*) { ++Selections; }
  };
  TOwned<TListener> listener(New<TListener>());
  notifier->AddEvent(0, TNotifyEvent(listener.get(), &TListener::Changed));
  notifier->AddEvent(1, TNotifyEvent(listener.get(), &TListener::Selected));
  notifier->SetRichEdit(edit.get());
  QTest::keyClicks(edit->Widget(), "ab");
  EXPECT_EQ(listener->Changes, 2);
  EXPECT_GE(listener->Selections, 2);
  edit.reset();
  EXPECT_EQ(notifier->RichEdit(), nullptr);
}

TEST(RichEditPrinting, APrintJobsRangeLaysTheTextOutWithinItsMargins) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetRTFText(QStringLiteral("{\\rtf1 a note}"));
  QTemporaryDir folder;
  QPrinter* device = Printer()->Device();
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setOutputFileName(folder.filePath("job.pdf"));
  XPrint::TXFormatRange range;
  XPrint::BeginPrintJob(QStringLiteral("Notes"), 1, 2500, 2500, 2500, 2500, false, range);
  const TRect text = range.Rc;
  range.Chrg = {0, -1};
  EXPECT_EQ(edit->FormatRange(&range, true), edit->GetTextLength());
  edit->FormatRange(nullptr, false);
  Printer()->EndDoc();
  EXPECT_EQ(range.Rc.Top, text.Top);
  EXPECT_GT(range.Rc.Bottom, text.Top);
  EXPECT_LT(range.Rc.Bottom, text.Top + 1440);  // one line, well below an inch
  EXPECT_GT(QFileInfo(folder.filePath("job.pdf")).size(), 0);
}

TEST(RichEditActions, EnableByTheirTargetsStateAndActOnIt) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetText("words");
  TOwned<TactXRECopy> copy(New<TactXRECopy>(nullptr));
  TOwned<TactXREBold> bold(New<TactXREBold>(nullptr));
  TOwned<TactXREBullets> bullets(New<TactXREBullets>(nullptr));
  for (TXRichEditAction* action : std::initializer_list<TXRichEditAction*>{copy.get(), bold.get(), bullets.get()})
    action->SetControl(edit.get());

  edit->SetSel(0, 0);
  copy->Update();
  EXPECT_FALSE(copy->Enabled());
  edit->SetSel(0, 5);
  copy->Update();
  EXPECT_TRUE(copy->Enabled());

  EXPECT_TRUE(bold->Execute());
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));
  EXPECT_TRUE(bullets->Execute());
  EXPECT_EQ(edit->Paragraph()->Numbering(), nsBullet);

  edit->SetReadOnly(true);
  bold->Update();
  EXPECT_FALSE(bold->Enabled());
  EXPECT_FALSE(bold->Execute());
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(fsBold));

  edit.reset();
  EXPECT_EQ(bold->Control(), nullptr);
}

TEST(RichEditLoading, PlainTextStopsAtTheLengthLimitWithoutReadingTheRest) {
  TOwned<TXRichEdit> edit = NewEdit(true);
  edit->SetMaxLength(1000);
  TOwned<TBytesStream> stream(New<TBytesStream>(QByteArray(1 << 20, 'x')));
  edit->Lines()->LoadFromStream(stream.get());
  EXPECT_EQ(edit->GetTextLength(), 1000);
  EXPECT_LT(stream->Position(), 20000);
}

// ---- Window options, colours and reading order -------------------------------------------

TEST(RichEditControl, HideScrollBarsOffKeepsTheScrollBarsShownWithNothingToScroll) {
  for (bool hide : {true, false}) {
    TOwned<TXRichEdit> edit = NewEdit();
    edit->SetHideScrollBars(hide);
    edit->SetText("short");
    QApplication::processEvents();
    QTextEdit* editor = EditorOf(edit.get());
    EXPECT_EQ(editor->verticalScrollBar()->isVisible(), !hide) << hide;
    EXPECT_FALSE(editor->horizontalScrollBar()->isVisible()) << "word wrap leaves nothing to scroll sideways";
  }
}

TEST(RichEditControl, RightToLeftReadingSwapsTheAlignmentAndMovesTheScrollBar) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetText("abc");
  edit->SetSel(1, 1);
  QTextEdit* editor = EditorOf(edit.get());
  const auto alignment = [&] {
    return editor->document()->begin().blockFormat().alignment() & (Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute);
  };

  edit->SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(editor->layoutDirection(), Qt::RightToLeft);
  EXPECT_EQ(editor->document()->defaultTextOption().textDirection(), Qt::RightToLeft);
  EXPECT_EQ(alignment(), Qt::AlignRight);

  edit->SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(editor->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(editor->document()->defaultTextOption().textDirection(), Qt::LeftToRight);
  EXPECT_EQ(alignment(), Qt::AlignLeft);
}

TEST(RichEditControl, AFontsCharacterSetTravelsIntoTheAttributesAndBack) {
  TOwned<TXRichEdit> edit = NewEdit();
  TOwned<TFont> font(New<TFont>());
  font->SetName("DejaVu Sans");
  font->SetCharset(204);
  edit->DefAttributes()->Assign(font.get());
  EXPECT_EQ(edit->DefAttributes()->Charset(), 204);

  TOwned<TFont> back(New<TFont>());
  back->Assign(edit->DefAttributes());
  EXPECT_EQ(back->Charset(), 204);
  EXPECT_EQ(back->Name(), "DejaVu Sans");
}

namespace {

// Answers EN_SAVECLIPBOARD and notes what it was told.
struct TClipboardKeeper : TObject {
  bool Keep = true;
  int Calls = 0, Objects = -1, Chars = -1;
  void Save(TObject*, int32_t NumObjects, int32_t NumChars, bool& SaveClipboard) {
    ++Calls;
    Objects = NumObjects;
    Chars = NumChars;
    SaveClipboard = Keep;
  }
};

}  // namespace

// A control that goes while the clipboard holds what it copied asks whether to keep it.
TEST(RichEditControl, AControlThatGoesAsksWhetherTheClipboardItFilledIsKept) {
  for (bool keep : {true, false}) {
    TOwned<TClipboardKeeper> owned(New<TClipboardKeeper>());
    TClipboardKeeper& keeper = *owned;
    keeper.Keep = keep;
    TOwned<TXRichEdit> edit = NewEdit();
    TOwned<TXRichEdit> other = NewEdit();
    other->OnSaveClipboard = TRichEditSaveClipboard(&keeper, &TClipboardKeeper::Save);
    edit->OnSaveClipboard = TRichEditSaveClipboard(&keeper, &TClipboardKeeper::Save);
    edit->SetText("hello world");
    edit->SetSel(0, 5);
    QTest::keyClick(edit->Widget(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(QApplication::clipboard()->text(), "hello");

    other.reset();
    EXPECT_EQ(keeper.Calls, 0) << "the other control put nothing there";
    edit.reset();
    EXPECT_EQ(keeper.Calls, 1);
    EXPECT_EQ(keeper.Chars, 5);
    EXPECT_EQ(keeper.Objects, 0);
    EXPECT_EQ(QApplication::clipboard()->text(), keep ? "hello" : "");
  }
}

// The Paste action pastes rich text only: a picture alone on the clipboard pastes nothing.
TEST(RichEditControl, PastingWithOnlyAPictureOnTheClipboardPastesNothing) {
  TOwned<TXRichEdit> edit = NewEdit();
  auto* data = new QMimeData;
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(Qt::red);
  data->setImageData(picture);
  QApplication::clipboard()->setMimeData(data);
  TOwned<TactXREPaste> paste(New<TactXREPaste>(nullptr));
  paste->SetControl(edit.get());
  paste->Update();
  ASSERT_TRUE(paste->Enabled());

  paste->Execute();

  EXPECT_EQ(edit->Text(), "");
  EXPECT_FALSE(edit->GetRTFText().contains("\\pict"));
}

namespace {

class StyledRichEdit : public StyleFixtures::TestStyleSkin {
protected:
  TOwned<TXRichEdit> NewStyledEdit(bool PlainText) {
    TStyleManager::Style(QStringLiteral("Test Style"))->SetStyleFontColor(sfEditBoxTextNormal, StyleFixtures::StyleText);
    TOwned<TXRichEdit> edit(New<TXRichEdit>(nullptr));
    edit->Skin()->SetSkinName(QStringLiteral("Test"));
    edit->SetBounds(0, 0, 300, 200);
    edit->SetPlainText(PlainText);
    edit->HandleNeeded();
    edit->Show();
    return edit;
  }
};

}  // namespace

TEST_F(StyledRichEdit, AChangeOfColourKeepsTheStylesGround) {
  TOwned<TXRichEdit> edit = NewStyledEdit(false);
  edit->SetColor(clRed);
  EXPECT_EQ(EditorOf(edit.get())->palette().color(QPalette::Base), StyleFixtures::ToQColor(StyleFixtures::StyleEdit));
}

TEST_F(StyledRichEdit, PlainTextTakesTheStylesTextAndBackColours) {
  TOwned<TXRichEdit> edit = NewStyledEdit(true);
  TCharFormat format;
  edit->GetCharFormat(SCF_DEFAULT, format);
  EXPECT_FALSE(format.Effects & CFE_AUTOBACKCOLOR);
  EXPECT_EQ(QColor::fromRgb(format.BackColor & 0xFF, (format.BackColor >> 8) & 0xFF, (format.BackColor >> 16) & 0xFF),
            StyleFixtures::ToQColor(StyleFixtures::StyleEdit));
  Load(edit.get(), "words on the ground");
  QTextCursor probe(EditorOf(edit.get())->document());
  probe.setPosition(3);
  EXPECT_EQ(probe.charFormat().background().color(), StyleFixtures::ToQColor(StyleFixtures::StyleEdit));
  EXPECT_EQ(QColor::fromRgb(format.TextColor & 0xFF, (format.TextColor >> 8) & 0xFF, (format.TextColor >> 16) & 0xFF),
            StyleFixtures::ToQColor(StyleFixtures::StyleText));
}

TEST(RichEditControl, ANewDefaultBackColourRecoloursOnlyTextTheEarlierDefaultColoured) {
  TOwned<TXRichEdit> edit = NewEdit(true);
  auto setDefault = [&](std::optional<uint32_t> Color) {
    TCharFormat format;
    format.Mask = CFM_BACKCOLOR;
    format.Effects = Color ? 0 : CFE_AUTOBACKCOLOR;
    format.BackColor = Color.value_or(0);
    edit->SetCharFormat(SCF_DEFAULT, format);
  };
  auto backAt = [&](int Position) {
    QTextCursor probe(EditorOf(edit.get())->document());
    probe.setPosition(Position + 1);
    return probe.charFormat().hasProperty(QTextFormat::BackgroundBrush) ? probe.charFormat().background().color() : QColor();
  };
  setDefault(0x0000FF);  // red
  edit->SetText("plain own");
  edit->SetSel(6, 9);
  TCharFormat own;
  own.Mask = CFM_BACKCOLOR;
  own.BackColor = 0xFF0000;  // blue
  edit->SetCharFormat(SCF_SELECTION, own);

  setDefault(0x00FF00);
  EXPECT_EQ(backAt(1), QColor(Qt::green));
  EXPECT_EQ(backAt(7), QColor(Qt::blue)) << "a colour of the text's own stays";
  edit->SetSel(9, 9);
  QTest::keyClicks(edit->Widget(), "!");
  EXPECT_EQ(backAt(9), QColor(Qt::blue));
  edit->SetSel(0, 0);
  QTest::keyClicks(edit->Widget(), "x");
  EXPECT_EQ(backAt(0), QColor(Qt::green)) << "typed text takes the default";

  setDefault(std::nullopt);
  EXPECT_FALSE(backAt(2).isValid()) << "no default: the earlier default's colour goes";
  EXPECT_EQ(backAt(8), QColor(Qt::blue));
}

// ---- The object dialogs ---------------------------------------------------------------------

namespace {

const QByteArray LinkedSheet = "{\\object\\objautlink{\\*\\objclass Excel.Sheet.8}\\objw600\\objh300{\\*\\objdata 0105}}";

template <class T>
T* FindByText(QWidget* Parent, const QString& Text) {
  for (T* widget : Parent->findChildren<T*>())
    if (widget->text() == Text) return widget;
  return nullptr;
}

// Once the properties dialog shows: notes which choices it shows ticked, clicks the named
// ones and OK.
void AnswerPropertiesDialog(QStringList Clicks, QStringList& Ticked) {
  QTimer::singleShot(0, [Clicks, &Ticked] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(top);
      if (!dialog || !dialog->isVisible()) continue;
      for (QRadioButton* choice : dialog->findChildren<QRadioButton*>())
        if (choice->isChecked()) Ticked << choice->text();
      for (const QString& click : Clicks) FindByText<QRadioButton>(dialog, click)->click();
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
  });
}

int ShownWidth(TXRichEdit* Edit, int Position) {
  QTextCursor probe(EditorOf(Edit)->document());
  probe.setPosition(Position + 1);
  return int(probe.charFormat().toImageFormat().width());
}

}  // namespace

// The view and the link update chosen in the properties dialog are written into the object.
TEST(RichEditObjects, ThePropertiesDialogChangesTheViewAndTheLinkUpdateOfTheObject) {
  TOwned<TXRichEdit> edit = NewEdit();
  edit->SetRTFText("{\\rtf1 a" + QString::fromLatin1(LinkedSheet) + " b}");
  edit->SetSel(1, 2);
  ASSERT_EQ(edit->SelectedObject(), LinkedSheet);
  const int contentWidth = ShownWidth(edit.get(), 1);

  QStringList ticked;
  AnswerPropertiesDialog({"Manual", "Display as icon"}, ticked);
  EXPECT_TRUE(edit->ObjectPropertiesDialog());
  EXPECT_EQ(ticked, (QStringList{"Display as content", "Automatic"}));
  const QByteArray changed = edit->SelectedObject();
  EXPECT_TRUE(changed.contains("\\objlink") && !changed.contains("\\objautlink")) << changed.constData();
  EXPECT_TRUE(changed.contains("{\\*\\objaspect4}"));
  EXPECT_TRUE(edit->GetRTFText().contains(QString::fromLatin1(changed)));
  EXPECT_TRUE(edit->Modified());
  EXPECT_EQ(ShownWidth(edit.get(), 1), ObjectIcon(RichTextObjectInfo(changed)).width());
  EXPECT_EQ(edit->Text(), "a\uFFFC b");

  ticked.clear();
  AnswerPropertiesDialog({"Automatic", "Display as content"}, ticked);
  EXPECT_TRUE(edit->ObjectPropertiesDialog());
  EXPECT_EQ(ticked, (QStringList{"Display as icon", "Manual"}));
  EXPECT_EQ(edit->SelectedObject(), LinkedSheet);
  EXPECT_EQ(ShownWidth(edit.get(), 1), contentWidth);
}

// Paste special describes what each entry gives and pastes an object as an icon when asked.
TEST(RichEditObjects, PasteSpecialDescribesEachResultAndPastesAnObjectAsAnIcon) {
  const QByteArray embedded = "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw300\\objh300{\\*\\objdata 0105}}";
  TOwned<TXRichEdit> edit = NewEdit();
  PutObjectOnTheClipboard(embedded, EmbeddedObjectMimeType);
  QStringList results;
  bool iconOfText = true;
  QTimer::singleShot(0, [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(top);
      if (!dialog || !dialog->isVisible()) continue;
      auto* list = dialog->findChild<QListWidget*>();
      auto* icon = dialog->findChild<QCheckBox*>();
      QLabel* result = nullptr;
      for (QLabel* label : dialog->findChildren<QLabel*>())
        if (label->wordWrap()) result = label;
      for (int row : {0, 2, 3, 4, 5}) {
        list->setCurrentRow(row);
        results << result->text();
      }
      iconOfText = icon->isEnabled();
      list->setCurrentRow(0);
      icon->click();
      results << result->text();
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    }
  });

  EXPECT_TRUE(edit->PasteSpecialDialog());

  const QString into = "Inserts the contents of the clipboard into your document as ";
  EXPECT_EQ(results, (QStringList{into + "Paint.Picture Object, kept whole.", into + "Rich Text Format.",
                                  into + "Rich Text Format Without Objects.", into + "text without any formatting.",
                                  into + "bitmap image.",
                                  into + "Paint.Picture Object, kept whole. It is shown as an icon."}))
      << results.join(" | ").toStdString();
  EXPECT_FALSE(iconOfText) << "text cannot be shown as an icon";
  const QByteArray pasted = edit->SelectedObject();
  EXPECT_EQ(pasted, WithIconView(embedded, true));
  EXPECT_EQ(ShownWidth(edit.get(), 0), ObjectIcon(RichTextObjectInfo(embedded)).width());
}

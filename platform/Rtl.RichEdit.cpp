#include "Rtl.RichEdit.h"

#include "Rtl.Menus.h"
#include "Rtl.RichText.h"
#include "Rtl.RichTextReader.h"
#include "Rtl.RichTextWriter.h"
#include "Rtl.Streams.h"
#include "Rtl.Text.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QFormLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace Rtl {

namespace {

constexpr double TwipsPerPixel = 1440.0 / ScreenPixelsPerInch;
constexpr int SelectionBarWidth = 8;
// The property that tells the window's own copies on the clipboard apart.
constexpr char ClipboardCopyProperty[] = "richEditCopy";
constexpr int32_t StreamChunk = 4096;
// The most bytes of rich text one load reads.
constexpr qsizetype RichTextByteBudget = qsizetype(256) << 20;
// The effects and fields whose sameness GetCharFormat reports.
constexpr uint32_t KnownCharMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_PROTECTED | CFM_LINK |
                                   CFM_HIDDEN | CFM_WEIGHT | CFM_BACKCOLOR | CFM_CHARSET | CFM_OFFSET | CFM_FACE |
                                   CFM_COLOR | CFM_SIZE | CFM_SUPERSCRIPT | 0x2000 | 0x8000;
constexpr uint32_t KnownParaMask =
    PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING;

QString FromWindowText(QString Text) {
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  Text.replace(u'\r', u'\n');
  return Text;
}

uint32_t RgbOf(const QColor& Color) { return uint32_t(Color.red()) | uint32_t(Color.green()) << 8 | uint32_t(Color.blue()) << 16; }
QColor ColorOfRgb(uint32_t Rgb) { return QColor(int(Rgb & 0xFF), int((Rgb >> 8) & 0xFF), int((Rgb >> 16) & 0xFF)); }

// A character format of the document as the window reports it; unset fields take the
// document's defaults.
TCharFormat CharFormatOf(const QTextCharFormat& F, const QFont& Default) {
  TCharFormat r;
  r.Mask = KnownCharMask;
  int weight = F.hasProperty(QTextFormat::FontWeight) ? F.fontWeight() : Default.weight();
  bool italic = F.hasProperty(QTextFormat::FontItalic) ? F.fontItalic() : Default.italic();
  bool underline = F.hasProperty(QTextFormat::TextUnderlineStyle) || F.hasProperty(QTextFormat::FontUnderline)
                       ? F.fontUnderline()
                       : Default.underline();
  bool strike = F.hasProperty(QTextFormat::FontStrikeOut) ? F.fontStrikeOut() : Default.strikeOut();
  if (weight >= QFont::DemiBold) r.Effects |= CFE_BOLD;
  if (italic) r.Effects |= CFE_ITALIC;
  if (underline) r.Effects |= CFE_UNDERLINE;
  if (strike) r.Effects |= CFE_STRIKEOUT;
  if (F.boolProperty(RichTextProtected)) r.Effects |= CFE_PROTECTED;
  if (F.isAnchor()) r.Effects |= CFE_LINK;
  if (F.boolProperty(RichTextHidden)) r.Effects |= CFM_HIDDEN;
  if (F.hasProperty(QTextFormat::ForegroundBrush)) r.TextColor = RgbOf(F.foreground().color());
  else r.Effects |= CFE_AUTOCOLOR;
  if (F.hasProperty(QTextFormat::BackgroundBrush)) r.BackColor = RgbOf(F.background().color());
  else r.Effects |= CFE_AUTOBACKCOLOR;
  double points = F.hasProperty(QTextFormat::FontPointSize) ? F.fontPointSize() : Default.pointSizeF();
  r.Height = int32_t(std::lround(points * 20));
  QStringList families = F.fontFamilies().toStringList();
  r.FaceName = families.isEmpty() ? Default.family() : families.first();
  r.Charset = uint8_t(F.intProperty(RichTextCharset));
  r.Weight = uint16_t(weight);
  auto vertical = F.verticalAlignment();
  if (vertical == QTextCharFormat::AlignSuperScript) r.Effects |= 0x20000;
  if (vertical == QTextCharFormat::AlignSubScript) r.Effects |= 0x10000;
  return r;
}

// The mask of the fields in which two formats agree.
uint32_t SameFields(const TCharFormat& A, const TCharFormat& B) {
  uint32_t mask = KnownCharMask;
  uint32_t effects = A.Effects ^ B.Effects;
  for (uint32_t bit : {CFM_BOLD, CFM_ITALIC, CFM_UNDERLINE, CFM_STRIKEOUT, CFM_PROTECTED, CFM_LINK, CFM_HIDDEN})
    if (effects & bit) mask &= ~bit;
  if (effects & CFM_SUPERSCRIPT) mask &= ~CFM_SUPERSCRIPT;
  if ((effects & CFE_AUTOCOLOR) || A.TextColor != B.TextColor) mask &= ~CFM_COLOR;
  if ((effects & CFE_AUTOBACKCOLOR) || A.BackColor != B.BackColor) mask &= ~CFM_BACKCOLOR;
  if (A.Height != B.Height) mask &= ~CFM_SIZE;
  if (A.FaceName != B.FaceName) mask &= ~CFM_FACE;
  if (A.Charset != B.Charset) mask &= ~CFM_CHARSET;
  if (A.Weight != B.Weight) mask &= ~CFM_WEIGHT;
  return mask;
}

// Marks a run whose background is the editor's default back colour, not a colour of its own,
// so that a later default recolours it.
constexpr int DefaultBackColorMark = QTextFormat::UserProperty + 0x200;

// Writes the masked fields of Format into F.
void ApplyCharFormat(const TCharFormat& Format, QTextCharFormat& F) {
  auto effect = [&](uint32_t Bit) { return (Format.Effects & Bit) != 0; };
  if (Format.Mask & CFM_BOLD) F.setFontWeight(effect(CFE_BOLD) ? QFont::Bold : QFont::Normal);
  if (Format.Mask & CFM_ITALIC) F.setFontItalic(effect(CFE_ITALIC));
  if (Format.Mask & CFM_UNDERLINE) F.setFontUnderline(effect(CFE_UNDERLINE));
  if (Format.Mask & CFM_STRIKEOUT) F.setFontStrikeOut(effect(CFE_STRIKEOUT));
  if (Format.Mask & CFM_PROTECTED) F.setProperty(RichTextProtected, effect(CFE_PROTECTED));
  if (Format.Mask & CFM_HIDDEN) F.setProperty(RichTextHidden, effect(CFM_HIDDEN));
  if (Format.Mask & CFM_FACE) F.setFontFamilies(QStringList{Format.FaceName});
  if (Format.Mask & CFM_SIZE && Format.Height > 0) F.setFontPointSize(Format.Height / 20.0);
  if (Format.Mask & CFM_CHARSET) F.setProperty(RichTextCharset, int(Format.Charset));
  if (Format.Mask & CFM_WEIGHT && Format.Weight > 0) F.setFontWeight(std::clamp(int(Format.Weight), 1, 1000));
  if (Format.Mask & CFM_COLOR) {
    if (effect(CFE_AUTOCOLOR)) F.clearForeground();
    else F.setForeground(ColorOfRgb(Format.TextColor));
  }
  if (Format.Mask & CFM_BACKCOLOR) {
    if (effect(CFE_AUTOBACKCOLOR)) F.clearBackground();
    else F.setBackground(ColorOfRgb(Format.BackColor));
    F.clearProperty(DefaultBackColorMark);
  }
}

QFont ApplyToFont(const TCharFormat& Format, QFont Font) {
  QTextCharFormat f;
  f.setFont(Font, QTextCharFormat::FontPropertiesAll);
  ApplyCharFormat(Format, f);
  return f.font();
}

uint16_t AlignmentOf(Qt::Alignment A) {
  if (A & Qt::AlignJustify) return PFA_JUSTIFY;
  if (A & Qt::AlignHCenter) return PFA_CENTER;
  if (A & Qt::AlignRight) return PFA_RIGHT;
  return PFA_LEFT;
}

Qt::Alignment QtAlignmentOf(uint16_t A) {
  switch (A) {
    case PFA_RIGHT: return Qt::AlignRight | Qt::AlignAbsolute;
    case PFA_CENTER: return Qt::AlignHCenter;
    case PFA_JUSTIFY: return Qt::AlignJustify;
    default: return Qt::AlignLeft | Qt::AlignAbsolute;
  }
}

int32_t ToTwips(qreal Pixels) { return int32_t(std::lround(Pixels * TwipsPerPixel)); }
qreal ToPixels(int32_t Twips) { return Twips / TwipsPerPixel; }

TParaFormat ParaFormatOf(const QTextBlock& Block) {
  QTextBlockFormat f = Block.blockFormat();
  TParaFormat r;
  r.Mask = KnownParaMask;
  r.Alignment = AlignmentOf(f.alignment());
  r.StartIndent = ToTwips(f.leftMargin() + f.textIndent());
  r.Offset = ToTwips(-f.textIndent());
  r.RightIndent = ToTwips(f.rightMargin());
  QTextList* list = Block.textList();
  r.Numbering = !list ? 0 : list->format().style() >= QTextListFormat::ListSquare ? PFN_BULLET : 2;
  const QList<QTextOption::Tab> tabs = f.tabPositions();
  r.TabCount = int16_t(std::min<qsizetype>(tabs.size(), MaxTabStops));
  for (int i = 0; i < r.TabCount; ++i) r.Tabs[size_t(i)] = ToTwips(tabs[i].position) & 0xFFFFFF;
  return r;
}

// The blocks that the cursor's selection touches.
template <class Visit>
void ForEachBlock(const QTextCursor& Cursor, Visit Run) {
  QTextDocument* doc = Cursor.document();
  QTextBlock first = doc->findBlock(Cursor.selectionStart()), last = doc->findBlock(Cursor.selectionEnd());
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    Run(b);
    if (b == last) break;
  }
}

// The runs of one format within [Start, End).
template <class Visit>
void ForEachRun(QTextDocument* Doc, int Start, int End, Visit Run) {
  for (QTextBlock b = Doc->findBlock(Start); b.isValid() && b.position() < End; b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      QTextFragment fragment = it.fragment();
      int from = std::max(Start, fragment.position()), to = std::min(End, fragment.position() + fragment.length());
      if (from < to) Run(from, to, fragment.charFormat());
    }
  }
}

TRichEditNotify NotificationOf(UINT Code, UINT Msg, WPARAM WParam, LPARAM LParam, TCharRange Range) {
  TRichEditNotify n;
  n.Code = Code;
  n.Msg = Msg;
  n.WParam = WParam;
  n.LParam = LParam;
  n.Range = Range;
  return n;
}

const QRegularExpression& UrlPattern() {
  static const QRegularExpression pattern(
      QStringLiteral(R"((?:https?|ftp|file)://[^\s<>"]+|mailto:[^\s<>"]+|www\.[^\s<>"]+)"),
      QRegularExpression::CaseInsensitiveOption);
  return pattern;
}

}  // namespace

// ---- TConversion ---------------------------------------------------------------------

RTL_CLASS_IMPL(TConversion)

int32_t TConversion::ConvertReadStream(TStream* Stream, uint8_t* Buffer, int32_t Count) {
  return Stream->Read(Buffer, Count);
}

int32_t TConversion::ConvertWriteStream(TStream* Stream, const uint8_t* Buffer, int32_t Count) {
  return Stream->Write(Buffer, Count);
}

// ---- The window's widget -------------------------------------------------------------

class TRichEditWidget : public QTextEdit {
public:
  TRichEditWidget(TCustomRichMemo* Owner, QWidget* Parent) : QTextEdit(Parent), fOwner(Owner) {
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] { fOwner->ApplyUndoFloor(); });
    connect(this, &QTextEdit::textChanged, this, [this] {
      if (fOwner->fEventMask & ENM_CHANGE && !fOwner->fChanging) fOwner->Change();
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEditWidget::SelectionMoved);
    connect(this, &QTextEdit::selectionChanged, this, &TRichEditWidget::SelectionMoved);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& Size) {
              if (!(fOwner->fEventMask & ENM_REQUESTRESIZE)) return;
              TRichEditNotify n = NotificationOf(EN_REQUESTRESIZE, 0, 0, 0, {});
              n.Rect = Rect(0, 0, int32_t(std::ceil(Size.width())), int32_t(std::ceil(Size.height())));
              fOwner->Notify(n);
            });
  }

  void Insert(const QMimeData* Source) { insertFromMimeData(Source); }
  void SetSelectionBar(bool Shown) { setViewportMargins(Shown ? SelectionBarWidth : 0, 0, 0, 0); }
  // The character under a point of the viewport, or -1.
  int CharAt(const QPoint& Point) const {
    QPointF p(Point.x() + horizontalScrollBar()->value(), Point.y() + verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(p, Qt::ExactHit);
  }

protected:
  void keyPressEvent(QKeyEvent* Event) override {
    if (Event->matches(QKeySequence::Undo)) return fOwner->Undo();
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && !fOwner->fWantReturns) return Event->ignore();
    if (Event->key() == Qt::Key_Tab && !fOwner->fWantTabs) return Event->ignore();
    if (!isReadOnly() && !EditAllowed(Event)) return;
    QTextEdit::keyPressEvent(Event);
  }

  void mousePressEvent(QMouseEvent* Event) override {
    if (Event->button() == Qt::LeftButton) fOwner->HandleLinkMouse(WM_LBUTTONDOWN, Point(Event));
    QTextEdit::mousePressEvent(Event);
  }

  void mouseReleaseEvent(QMouseEvent* Event) override {
    if (Event->button() == Qt::LeftButton) fOwner->HandleLinkMouse(WM_LBUTTONUP, Point(Event));
    QTextEdit::mouseReleaseEvent(Event);
    LPARAM point = PointToLParam(Event->position().x(), Event->position().y());
    if (Event->button() == Qt::LeftButton) fOwner->Perform(WM_LBUTTONUP, 0, point);
    if (Event->button() == Qt::RightButton) fOwner->Perform(WM_RBUTTONUP, 0, point);
  }

  bool canInsertFromMimeData(const QMimeData* Source) const override {
    return Source->hasFormat(RichTextMimeType) || Source->hasImage() || Source->hasText();
  }

  // Rich text is read by our reader (which never embeds anything); pictures and plain text
  // as they are; HTML is never taken.
  void insertFromMimeData(const QMimeData* Source) override {
    QTextCursor cursor = textCursor();
    if (!fOwner->ChangeAllowed(WM_PASTE, 0, {cursor.selectionStart(), cursor.selectionEnd()})) return;
    cursor.beginEditBlock();
    if (Source->hasFormat(RichTextMimeType) && fOwner->fTextMode & TM_RICHTEXT)
      ReadRichText(Source->data(RichTextMimeType), cursor,
                   fOwner->fObjectsAccepted ? TRichTextObjects::Included : TRichTextObjects::Omitted);
    else if (Source->hasImage() && fOwner->fTextMode & TM_RICHTEXT)
      cursor.insertImage(qvariant_cast<QImage>(Source->imageData()));
    else if (Source->hasText())
      cursor.insertText(FromWindowText(Source->text()).left(std::max(0, fOwner->fLimit - fOwner->GetTextLength())));
    cursor.endEditBlock();
    setTextCursor(cursor);
  }

  QMimeData* createMimeDataFromSelection() const override {
    auto* data = new QMimeData;
    QTextCursor cursor = textCursor();
    data->setText(cursor.selection().toPlainText());
    data->setData(RichTextMimeType, WriteRichTextSelection(cursor));
    QByteArray object = fOwner->SelectedObject();
    if (!object.isEmpty())
      data->setData(RichTextObjectInfo(object).Kind == TRichTextObjectKind::Linked ? LinkSourceMimeType
                                                                                    : EmbeddedObjectMimeType,
                    object);
    static quint64 copies = 0;
    fOwner->fClipboardCopy = ++copies;
    data->setProperty(ClipboardCopyProperty, fOwner->fClipboardCopy);
    fOwner->fClipboardObjects = 0;
    ForEachRun(document(), cursor.selectionStart(), cursor.selectionEnd(), [this](int From, int To, const QTextCharFormat& F) {
      if (F.isImageFormat()) fOwner->fClipboardObjects += To - From;
    });
    fOwner->fClipboardChars = cursor.selectionEnd() - cursor.selectionStart();
    return data;
  }

private:
  static TPoint Point(QMouseEvent* Event) { return {int32_t(Event->position().x()), int32_t(Event->position().y())}; }

  // Keys that change protected text ask the control first; text beyond the limit is refused.
  bool EditAllowed(QKeyEvent* Event) {
    QTextCursor cursor = textCursor();
    int start = cursor.selectionStart(), end = cursor.selectionEnd();
    bool erases = Event->key() == Qt::Key_Backspace || Event->key() == Qt::Key_Delete;
    bool types = !Event->text().isEmpty() && Event->text().at(0).isPrint();
    if (Event->matches(QKeySequence::Cut) || Event->matches(QKeySequence::Paste)) erases = true;
    if (!erases && !types) return true;
    if (start == end && Event->key() == Qt::Key_Backspace) start = std::max(0, start - 1);
    if (start == end && Event->key() == Qt::Key_Delete) end = std::min(fOwner->GetTextLength(), end + 1);
    if (types && fOwner->GetTextLength() - (end - start) >= fOwner->fLimit) return false;
    return fOwner->ChangeAllowed(WM_KEYDOWN, WPARAM(VirtualKeyOfQtKey(Event->key())), {start, end});
  }

  void SelectionMoved() {
    QTextCursor cursor = textCursor();
    TCharRange now{cursor.selectionStart(), cursor.selectionEnd()};
    if (now == fLastSelection) return;
    fLastSelection = now;
    if (fOwner->fEventMask & ENM_SELCHANGE) {
      TRichEditNotify n = NotificationOf(EN_SELCHANGE, 0, 0, 0, now);
      fOwner->Notify(n);
    }
  }

  TCustomRichMemo* fOwner;
  TCharRange fLastSelection;
};

// ---- TCustomRichMemo -----------------------------------------------------------------

RTL_CLASS_IMPL(TCustomRichMemo)

void TCustomRichMemo::Construct() {
  inherited::Construct();
  SetColor(clWindow);
}

TRichEditWidget* TCustomRichMemo::Editor() { return static_cast<TRichEditWidget*>(Widget()); }

QTextDocument* TCustomRichMemo::Document() const {
  auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated());
  return editor ? editor->document() : nullptr;
}

QWidget* TCustomRichMemo::CreateWidget(QWidget* ParentWidget) { return new TRichEditWidget(this, ParentWidget); }

void TCustomRichMemo::CreateWnd() {
  inherited::CreateWnd();
  TRichEditWidget* editor = Editor();
  fChanging = true;
  editor->document()->setDocumentMargin(1);
  editor->setPlainText(fLinesText);
  editor->setReadOnly(fReadOnly);
  editor->setLineWrapMode(fWordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  editor->setAcceptRichText(fTextMode & TM_RICHTEXT);
  editor->SetSelectionBar(fSelectionBar);
  SetScrollBars(fScrollBars);
  SetHideSelection(fHideSelection);
  ApplyBiDiMode();
  editor->document()->setModified(fModified);
  fUndoFloor = 0;
  fChanging = false;
}

void TCustomRichMemo::DestroyWnd() {
  OfferClipboardOnDestroy();
  if (QTextDocument* doc = Document()) {
    fModified = doc->isModified();
    fLinesText = doc->toPlainText();
  }
  inherited::DestroyWnd();
}

void TCustomRichMemo::SetReadOnly(bool Value) {
  fReadOnly = Value;
  if (auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated())) editor->setReadOnly(Value);
}

void TCustomRichMemo::SetMaxLength(int32_t Value) {
  fMaxLength = Value;
  DoSetMaxLength(Value);
}

void TCustomRichMemo::SetWordWrap(bool Value) {
  fWordWrap = Value;
  if (auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated()))
    editor->setLineWrapMode(Value ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
  SetScrollBars(fScrollBars);
}

void TCustomRichMemo::SetScrollBars(TScrollStyle Value) {
  fScrollBars = Value;
  auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated());
  if (!editor) return;
  // Wrapped lines leave nothing to scroll sideways.
  bool vertical = Value == ssVertical || Value == ssBoth;
  bool horizontal = (Value == ssHorizontal || Value == ssBoth) && !fWordWrap;
  const Qt::ScrollBarPolicy shown = fDisableNoScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  editor->setVerticalScrollBarPolicy(vertical ? shown : Qt::ScrollBarAlwaysOff);
  editor->setHorizontalScrollBarPolicy(horizontal ? shown : Qt::ScrollBarAlwaysOff);
}

void TCustomRichMemo::SetDisableNoScroll(bool Value) {
  fDisableNoScroll = Value;
  SetScrollBars(fScrollBars);
}

void TCustomRichMemo::ApplyBiDiMode() {
  auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated());
  if (!editor) return;
  const TBiDiMode mode = BiDiMode();
  const bool scrollBarLeft = mode == bdRightToLeft || mode == bdRightToLeftNoAlign;
  editor->setLayoutDirection(scrollBarLeft ? Qt::RightToLeft : Qt::LeftToRight);
  QTextOption option = editor->document()->defaultTextOption();
  option.setTextDirection(UseRightToLeftReading() ? Qt::RightToLeft : Qt::LeftToRight);
  editor->document()->setDefaultTextOption(option);
}

void TCustomRichMemo::OfferClipboardOnDestroy() {
  const quint64 copy = std::exchange(fClipboardCopy, 0);
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard->mimeData();
  if (copy == 0 || !data || data->property(ClipboardCopyProperty).toULongLong() != copy) return;
  TRichEditNotify n = NotificationOf(EN_SAVECLIPBOARD, 0, 0, 0, {});
  n.ObjectCount = fClipboardObjects;
  n.CharCount = fClipboardChars;
  if (Notify(n) != 0) clipboard->clear();
}

bool TCustomRichMemo::Modified() const {
  QTextDocument* doc = Document();
  return doc ? doc->isModified() : fModified;
}

void TCustomRichMemo::SetModified(bool Value) {
  fModified = Value;
  if (QTextDocument* doc = Document()) doc->setModified(Value);
}

void TCustomRichMemo::SelectAll() { SetSel(0, -1); }

void TCustomRichMemo::Clear() {
  fLinesText.clear();
  if (auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated())) editor->clear();
}

QString TCustomRichMemo::GetText() const {
  QTextDocument* doc = Document();
  QString text = doc ? doc->toPlainText() : fLinesText;
  return text.replace(u'\n', QStringLiteral("\r\n"));
}

void TCustomRichMemo::SetText(const QString& Value) {
  if (auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated())) {
    editor->setPlainText(FromWindowText(Value));
    ApplyDefaultBackColor();
    editor->document()->clearUndoRedoStacks();
  } else {
    fLinesText = FromWindowText(Value);
  }
  Perform(CM_TEXTCHANGED);
}

void TCustomRichMemo::Change() {
  if (OnChange) OnChange(this);
}

int32_t TCustomRichMemo::GetSelStart() {
  int32_t start, end;
  GetSel(start, end);
  return start;
}

int32_t TCustomRichMemo::GetSelLength() {
  int32_t start, end;
  GetSel(start, end);
  return end - start;
}

QString TCustomRichMemo::GetSelText() {
  QString text = Editor()->textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, u'\r');
  return text;
}

void TCustomRichMemo::DoSetSelStart(int32_t Value) { SetSel(Value, Value); }

void TCustomRichMemo::DoSetSelLength(int32_t Value) {
  int32_t start = GetSelStart();
  SetSel(start, start + Value);
  ScrollCaret();
}

void TCustomRichMemo::GetSel(int32_t& Start, int32_t& End) {
  QTextCursor cursor = Editor()->textCursor();
  Start = cursor.selectionStart();
  End = cursor.selectionEnd();
}

void TCustomRichMemo::SetSel(int32_t Start, int32_t End) {
  TRichEditWidget* editor = Editor();
  int32_t length = GetTextLength();
  QTextCursor cursor = editor->textCursor();
  if (Start < 0) {
    cursor.clearSelection();
  } else {
    if (End < 0 || End > length) End = length;
    cursor.setPosition(std::clamp(Start, 0, length));
    cursor.setPosition(End, QTextCursor::KeepAnchor);
  }
  editor->setTextCursor(cursor);
}

int32_t TCustomRichMemo::GetTextLength() { return Editor()->document()->characterCount() - 1; }

QString TCustomRichMemo::GetTextRange(int32_t Start, int32_t End) {
  QTextCursor cursor(Editor()->document());
  int32_t length = GetTextLength();
  cursor.setPosition(std::clamp(Start, 0, length));
  cursor.setPosition(std::clamp(End < 0 ? length : End, 0, length), QTextCursor::KeepAnchor);
  return cursor.selectedText().replace(QChar::ParagraphSeparator, u'\r');
}

int32_t TCustomRichMemo::LineFromChar(int32_t Position) {
  QTextDocument* doc = Editor()->document();
  return doc->findBlock(std::clamp(Position, 0, GetTextLength())).blockNumber();
}

int32_t TCustomRichMemo::LineIndex(int32_t Line) {
  QTextBlock block = Editor()->document()->findBlockByNumber(Line);
  return block.isValid() ? block.position() : -1;
}

int32_t TCustomRichMemo::LineLength(int32_t Position) {
  QTextBlock block = Editor()->document()->findBlock(std::clamp(Position, 0, GetTextLength()));
  return block.length() - 1;
}

int32_t TCustomRichMemo::GetLineCount() { return Editor()->document()->blockCount(); }

QString TCustomRichMemo::GetLine(int32_t Line) {
  QTextBlock block = Editor()->document()->findBlockByNumber(Line);
  if (!block.isValid()) return {};
  return block.next().isValid() ? block.text() + u'\r' : block.text();
}

void TCustomRichMemo::ReplaceSel(const QString& Text, bool CanUndo) {
  TRichEditWidget* editor = Editor();
  QTextCursor cursor = editor->textCursor();
  cursor.insertText(FromWindowText(Text));
  editor->setTextCursor(cursor);
  if (!CanUndo) fUndoFloor = editor->document()->availableUndoSteps();
}

void TCustomRichMemo::ScrollCaret() { Editor()->ensureCursorVisible(); }

uint32_t TCustomRichMemo::SelectionType() {
  if (!HandleAllocated()) return 0;
  QTextCursor cursor = Editor()->textCursor();
  int length = cursor.selectionEnd() - cursor.selectionStart();
  if (length == 0) return 0;
  int objects = 0;
  ForEachRun(Editor()->document(), cursor.selectionStart(), cursor.selectionEnd(),
             [&](int From, int To, const QTextCharFormat& F) { if (F.isImageFormat()) objects += To - From; });
  uint32_t type = 0;
  if (objects < length) type |= SEL_TEXT | (length - objects > 1 ? SEL_MULTICHAR : 0);
  if (objects > 0) type |= SEL_OBJECT | (objects > 1 ? SEL_MULTIOBJECT : 0);
  return type;
}

// The selection, or with SCF_WORD the word it lies in when it is empty.
QTextCursor TCustomRichMemo::CursorOfScope(uint32_t Scope) {
  QTextCursor cursor = Editor()->textCursor();
  if (Scope & SCF_WORD && !cursor.hasSelection()) cursor.select(QTextCursor::WordUnderCursor);
  return cursor;
}

uint32_t TCustomRichMemo::GetCharFormat(uint32_t Scope, TCharFormat& Format) {
  TRichEditWidget* editor = Editor();
  QTextDocument* doc = editor->document();
  QFont defaults = doc->defaultFont();
  if (Scope == SCF_DEFAULT) {
    QTextCharFormat f;
    if (fDefaultColor.isValid()) f.setForeground(fDefaultColor);
    if (fDefaultBackColor.isValid()) f.setBackground(fDefaultBackColor);
    f.setProperty(RichTextCharset, int(fDefaultCharset));
    Format = CharFormatOf(f, defaults);
    return Format.Mask;
  }
  QTextCursor cursor = CursorOfScope(Scope);
  if (!cursor.hasSelection()) {
    Format = CharFormatOf(editor->currentCharFormat(), defaults);
    return Format.Mask;
  }
  bool first = true;
  uint32_t mask = KnownCharMask;
  ForEachRun(doc, cursor.selectionStart(), cursor.selectionEnd(), [&](int, int, const QTextCharFormat& F) {
    TCharFormat run = CharFormatOf(F, defaults);
    if (first) Format = run;
    else mask &= SameFields(Format, run);
    first = false;
  });
  Format.Mask = mask;
  return mask;
}

void TCustomRichMemo::SetCharFormat(uint32_t Scope, const TCharFormat& Format) {
  TRichEditWidget* editor = Editor();
  QTextDocument* doc = editor->document();
  if (Scope == SCF_DEFAULT) {
    doc->setDefaultFont(ApplyToFont(Format, doc->defaultFont()));
    if (Format.Mask & CFM_CHARSET) fDefaultCharset = Format.Charset;
    if (Format.Mask & CFM_COLOR) {
      fDefaultColor = Format.Effects & CFE_AUTOCOLOR ? QColor() : ColorOfRgb(Format.TextColor);
      QPalette palette = editor->palette();
      palette.setColor(QPalette::Text, fDefaultColor.isValid() ? fDefaultColor : QApplication::palette().color(QPalette::Text));
      editor->setPalette(palette);
    }
    if (Format.Mask & CFM_BACKCOLOR) {
      fDefaultBackColor = Format.Effects & CFE_AUTOBACKCOLOR ? QColor() : ColorOfRgb(Format.BackColor);
      ApplyDefaultBackColor();
    }
    return;
  }
  QTextCursor cursor = CursorOfScope(Scope);
  if (!cursor.hasSelection()) {
    QTextCharFormat f = editor->currentCharFormat();
    ApplyCharFormat(Format, f);
    editor->setCurrentCharFormat(f);
    return;
  }
  // Run by run, so that fields can also be cleared.
  std::vector<std::pair<TCharRange, QTextCharFormat>> runs;
  ForEachRun(doc, cursor.selectionStart(), cursor.selectionEnd(), [&](int From, int To, const QTextCharFormat& F) {
    QTextCharFormat f = F;
    ApplyCharFormat(Format, f);
    runs.push_back({{From, To}, f});
  });
  QTextCursor edit(doc);
  edit.beginEditBlock();
  for (const auto& [range, f] : runs) {
    edit.setPosition(range.Min);
    edit.setPosition(range.Max, QTextCursor::KeepAnchor);
    edit.setCharFormat(f);
  }
  edit.endEditBlock();
}

uint32_t TCustomRichMemo::GetParaFormat(TParaFormat& Format) {
  QTextCursor cursor = Editor()->textCursor();
  bool first = true;
  uint32_t mask = KnownParaMask;
  ForEachBlock(cursor, [&](const QTextBlock& Block) {
    TParaFormat para = ParaFormatOf(Block);
    if (first) Format = para;
    if (para.Alignment != Format.Alignment) mask &= ~PFM_ALIGNMENT;
    if (para.Numbering != Format.Numbering) mask &= ~PFM_NUMBERING;
    first = false;
  });
  Format.Mask = mask;
  return mask;
}

void TCustomRichMemo::SetParaFormat(const TParaFormat& Format) {
  QTextCursor cursor = Editor()->textCursor();
  QTextCursor edit(Editor()->document());
  edit.beginEditBlock();
  QTextList* bullets = nullptr;
  ForEachBlock(cursor, [&](const QTextBlock& Block) {
    TParaFormat now = ParaFormatOf(Block);
    QTextBlockFormat f = Block.blockFormat();
    int32_t start = Format.Mask & PFM_STARTINDENT ? Format.StartIndent : now.StartIndent;
    int32_t offset = Format.Mask & PFM_OFFSET ? Format.Offset : now.Offset;
    f.setLeftMargin(ToPixels(start + offset));
    f.setTextIndent(ToPixels(-offset));
    if (Format.Mask & PFM_RIGHTINDENT) f.setRightMargin(ToPixels(Format.RightIndent));
    if (Format.Mask & PFM_ALIGNMENT) f.setAlignment(QtAlignmentOf(Format.Alignment));
    if (Format.Mask & PFM_TABSTOPS) {
      QList<QTextOption::Tab> tabs;
      for (int i = 0; i < std::clamp<int>(Format.TabCount, 0, MaxTabStops); ++i)
        tabs.append(QTextOption::Tab(ToPixels(Format.Tabs[size_t(i)] & 0xFFFFFF), QTextOption::LeftTab));
      f.setTabPositions(tabs);
    }
    edit.setPosition(Block.position());
    edit.setBlockFormat(f);
    if (!(Format.Mask & PFM_NUMBERING)) return;
    if (QTextList* list = Block.textList(); list && Format.Numbering == 0) list->remove(Block);
    if (Format.Numbering == 0 || Block.textList()) return;
    if (bullets) {
      bullets->add(Block);
    } else {
      QTextListFormat listFormat;
      listFormat.setStyle(Format.Numbering == PFN_BULLET ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
      listFormat.setIndent(0);
      bullets = edit.createList(listFormat);
    }
  });
  edit.endEditBlock();
}

bool TCustomRichMemo::StreamIn(uint32_t Format, const TEditStreamCallback& Read) {
  bool rich = (Format & 0xF) == SF_RTF || (Format & 0xF) == SF_RTFNOOBJS;
  // Text beyond the limit is not taken; rich text is read up to its own budget.
  qsizetype budget = rich ? RichTextByteBudget : qsizetype(fLimit) * (Format & SF_UNICODE ? 2 : 1);
  QByteArray bytes;
  uint8_t buffer[StreamChunk];
  while (bytes.size() < budget) {
    int32_t done = 0;
    if (Read(buffer, StreamChunk, done) != 0) return true;
    if (done <= 0) break;
    bytes.append(reinterpret_cast<const char*>(buffer), std::min(done, StreamChunk));
  }
  bytes.truncate(budget);
  TRichEditWidget* editor = Editor();
  QTextDocument* doc = editor->document();
  bool selection = Format & SFF_SELECTION;
  if (rich && !IsRichText(bytes)) return true;
  fChanging = true;
  QTextCursor cursor = editor->textCursor();
  if (!selection) {
    doc->clear();
    cursor = QTextCursor(doc);
  }
  cursor.beginEditBlock();
  if (rich) {
    ReadRichText(bytes, cursor);
  } else {
    QString text = Format & SF_UNICODE ? QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2)
                                       : FromAnsi(bytes);
    cursor.insertText(FromWindowText(text.left(text.indexOf(QChar(0)) < 0 ? text.size() : text.indexOf(QChar(0)))));
  }
  cursor.endEditBlock();
  ApplyDefaultBackColor();
  if (!selection) {
    doc->clearUndoRedoStacks();
    fUndoFloor = 0;
    doc->setModified(false);
    editor->setTextCursor(QTextCursor(doc));
  }
  fChanging = false;
  if (fEventMask & ENM_CHANGE) Change();
  return false;
}

bool TCustomRichMemo::StreamOut(uint32_t Format, const TEditStreamCallback& Write) {
  TRichEditWidget* editor = Editor();
  QTextCursor cursor = editor->textCursor();
  bool selection = Format & SFF_SELECTION;
  QByteArray bytes;
  if ((Format & 0xF) == SF_RTF || (Format & 0xF) == SF_RTFNOOBJS) {
    TRichTextObjects objects = (Format & 0xF) == SF_RTFNOOBJS ? TRichTextObjects::Omitted : TRichTextObjects::Included;
    bytes = selection ? WriteRichTextSelection(cursor, objects) : WriteRichText(*editor->document(), objects);
  } else {
    QString text = selection ? GetSelText() : editor->document()->toPlainText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(u'\n', QStringLiteral("\r\n"));
    bytes = Format & SF_UNICODE ? QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)
                                : ToAnsi(text);
  }
  for (qsizetype at = 0; at < bytes.size();) {
    int32_t count = int32_t(std::min<qsizetype>(StreamChunk, bytes.size() - at)), done = 0;
    if (Write(reinterpret_cast<uint8_t*>(bytes.data() + at), count, done) != 0 || done <= 0) return true;
    at += std::min(done, count);
  }
  return false;
}

int32_t TCustomRichMemo::FormatRange(TFormatRange* Range, bool Render) {
  if (!Range) return 0;
  QTextDocument* doc = Editor()->document();
  int32_t length = GetTextLength();
  int32_t first = std::clamp(Range->Chrg.Min, 0, length);
  int32_t last = Range->Chrg.Max < 0 ? length : std::clamp(Range->Chrg.Max, first, length);
  if (first >= last) {
    Range->Rc.Bottom = Range->Rc.Top;
    return first;
  }
  // A copy of the range's text laid out at the rectangle's width.
  std::unique_ptr<QTextDocument> page(doc->clone());
  page->setDocumentMargin(0);
  QTextCursor cut(page.get());
  cut.setPosition(last);
  cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cut.removeSelectedText();
  cut.setPosition(0);
  cut.setPosition(first, QTextCursor::KeepAnchor);
  cut.removeSelectedText();
  page->setTextWidth(ToPixels(Range->Rc.Right - Range->Rc.Left));
  qreal available = ToPixels(Range->Rc.Bottom - Range->Rc.Top);

  // The lines that fit; the first one always counts, so that every page moves on.
  qreal bottom = 0;
  int32_t next = last;
  bool any = false;
  for (QTextBlock block = page->begin(); block.isValid() && next == last; block = block.next()) {
    QRectF box = page->documentLayout()->blockBoundingRect(block);
    QTextLayout* layout = block.layout();
    for (int i = 0; i < layout->lineCount(); ++i) {
      QTextLine line = layout->lineAt(i);
      qreal lineBottom = box.top() + line.rect().bottom();
      if (any && lineBottom > available + 0.5) {
        next = first + block.position() + line.textStart();
        break;
      }
      bottom = lineBottom;
      any = true;
    }
  }
  Range->Rc.Bottom = Range->Rc.Top + ToTwips(bottom);
  if (Render && Range->Hdc) {
    QPainter* painter = Range->Hdc;
    QPaintDevice* device = painter->device();
    qreal dpiX = device ? device->logicalDpiX() : ScreenPixelsPerInch;
    qreal dpiY = device ? device->logicalDpiY() : ScreenPixelsPerInch;
    painter->save();
    painter->translate(Range->Rc.Left * dpiX / 1440.0, Range->Rc.Top * dpiY / 1440.0);
    painter->scale(dpiX / ScreenPixelsPerInch, dpiY / ScreenPixelsPerInch);
    QRectF clip(0, 0, page->textWidth(), bottom);
    painter->setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, fDefaultColor.isValid() ? fDefaultColor : QColor(Qt::black));
    page->documentLayout()->draw(painter, context);
    painter->restore();
  }
  return next;
}

void TCustomRichMemo::ApplyUndoFloor() {
  QTextDocument* doc = Document();
  if (!doc) return;
  int limit = fTextMode & TM_SINGLELEVELUNDO ? 1 : int(fUndoLimit);
  fUndoFloor = std::max(fUndoFloor, doc->availableUndoSteps() - limit);
}

uint32_t TCustomRichMemo::SetUndoLimit(uint32_t Limit) {
  fUndoLimit = Limit;
  Editor()->document()->setUndoRedoEnabled(Limit > 0);
  ApplyUndoFloor();
  return Limit;
}

bool TCustomRichMemo::CanUndo() {
  QTextDocument* doc = Editor()->document();
  return doc->isUndoRedoEnabled() && doc->availableUndoSteps() > fUndoFloor;
}

void TCustomRichMemo::Undo() {
  if (!CanUndo() || fReadOnly) return;
  QTextCursor cursor = Editor()->textCursor();
  Editor()->document()->undo(&cursor);
  Editor()->setTextCursor(cursor);
}

void TCustomRichMemo::SetTextMode(uint32_t Mode) {
  fTextMode = Mode;
  Editor()->setAcceptRichText(Mode & TM_RICHTEXT);
  ApplyUndoFloor();
}

bool TCustomRichMemo::CanPaste(uint32_t Format) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (!data) return false;
  switch (Format) {
    case CF_RTF:
    case CF_RTFNOOBJS: return data->hasFormat(RichTextMimeType);
    case CF_TEXT: return data->hasText();
    case CF_BITMAP: return data->hasImage();
    case CF_EMBEDDEDOBJECT: return fObjectsAccepted && data->hasFormat(EmbeddedObjectMimeType);
    case CF_LINKSOURCE: return fObjectsAccepted && data->hasFormat(LinkSourceMimeType);
    default: return data->hasFormat(RichTextMimeType) || data->hasText() || data->hasImage();
  }
}

void TCustomRichMemo::PasteSpecial(uint32_t Format, bool AsIcon) {
  if (fReadOnly || !CanPaste(Format)) return;
  PasteMime(Format, AsIcon);
}

namespace {

// Rich text as the writer's without-objects form writes it: no pictures, no objects.
QByteArray WithoutObjects(const QByteArray& Rtf) {
  QTextDocument document;
  if (!ReadRichText(Rtf, document, TRichTextObjects::Omitted)) return {};
  return WriteRichText(document, TRichTextObjects::Omitted);
}

}  // namespace

// Pastes only the part of the clipboard's data that the format names.
void TCustomRichMemo::PasteMime(uint32_t Format, bool AsIcon) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  auto chosen = std::make_unique<QMimeData>();
  switch (Format) {
    case CF_RTF: chosen->setData(RichTextMimeType, data->data(RichTextMimeType)); break;
    case CF_RTFNOOBJS: chosen->setData(RichTextMimeType, WithoutObjects(data->data(RichTextMimeType))); break;
    case CF_TEXT: chosen->setText(data->text()); break;
    case CF_BITMAP: chosen->setImageData(data->imageData()); break;
    case CF_EMBEDDEDOBJECT: return InsertObject(WithIconView(data->data(EmbeddedObjectMimeType), AsIcon));
    case CF_LINKSOURCE: return InsertObject(WithIconView(data->data(LinkSourceMimeType), AsIcon));
    default: return Editor()->paste();
  }
  Editor()->Insert(chosen.get());
}

void TCustomRichMemo::InsertObject(const QByteArray& Group) {
  auto chosen = std::make_unique<QMimeData>();
  chosen->setData(RichTextMimeType, "{\\rtf1 " + Group + "}");
  Editor()->Insert(chosen.get());
  QTextCursor cursor = Editor()->textCursor();
  cursor.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
  Editor()->setTextCursor(cursor);
}

void TCustomRichMemo::ReplaceSelectedObject(const QByteArray& Group) {
  if (SelectedObject().isEmpty() || !IsRichTextObjectGroup(Group)) return;
  QTextCursor cursor = Editor()->textCursor();
  if (!ChangeAllowed(EM_REPLACESEL, 0, {cursor.selectionStart(), cursor.selectionEnd()})) return;
  cursor.removeSelectedText();
  Editor()->setTextCursor(cursor);
  InsertObject(Group);
}

QByteArray TCustomRichMemo::SelectedObject() {
  if (!HandleAllocated()) return {};
  QTextCursor cursor = Editor()->textCursor();
  if (cursor.selectionEnd() - cursor.selectionStart() != 1) return {};
  QTextCursor probe(Editor()->document());
  probe.setPosition(cursor.selectionEnd());
  return probe.charFormat().property(RichTextObject).toByteArray();
}

void TCustomRichMemo::SetBackgroundColor(TColor Color) {
  TRichEditWidget* editor = Editor();
  QPalette palette = editor->palette();
  palette.setColor(QPalette::Base, QColor(ColorToQRgb(Color)));
  editor->setPalette(palette);
}

void TCustomRichMemo::SetHideSelection(bool Hide) {
  fHideSelection = Hide;
  auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated());
  if (!editor) return;
  QPalette palette = editor->palette();
  for (auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    QColor active = palette.color(QPalette::Active, role);
    palette.setColor(QPalette::Inactive, role, Hide ? QColor(role == QPalette::Highlight ? Qt::transparent : palette.color(QPalette::Text)) : active);
  }
  editor->setPalette(palette);
}

void TCustomRichMemo::ExLimitText(int32_t Limit) { fLimit = Limit > 0 ? Limit : 0xFFFFFF; }

void TCustomRichMemo::SetSelectionBarShown(bool Value) {
  fSelectionBar = Value;
  if (auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated())) editor->SetSelectionBar(Value);
}

void TCustomRichMemo::ColorChanged() {
  inherited::ColorChanged();
  if (HandleAllocated()) Perform(EM_SETBKGNDCOLOR, 0, LPARAM(Color()));
}

// Gives every run without a back colour of its own the default one, or takes the earlier
// default away when there is none now.
void TCustomRichMemo::ApplyDefaultBackColor() {
  auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated());
  if (!editor) return;
  auto withDefault = [this](QTextCharFormat F) {
    if (F.hasProperty(QTextFormat::BackgroundBrush) && !F.boolProperty(DefaultBackColorMark)) return F;
    if (fDefaultBackColor.isValid()) {
      F.setBackground(fDefaultBackColor);
      F.setProperty(DefaultBackColorMark, true);
    } else {
      F.clearBackground();
      F.clearProperty(DefaultBackColorMark);
    }
    return F;
  };
  QTextDocument* doc = editor->document();
  std::vector<std::pair<TCharRange, QTextCharFormat>> runs;
  ForEachRun(doc, 0, GetTextLength(), [&](int From, int To, const QTextCharFormat& F) {
    QTextCharFormat f = withDefault(F);
    if (f != F) runs.push_back({{From, To}, f});
  });
  const bool changing = std::exchange(fChanging, true);
  const bool modified = doc->isModified();
  QTextCursor edit(doc);
  for (const auto& [range, f] : runs) {
    edit.setPosition(range.Min);
    edit.setPosition(range.Max, QTextCursor::KeepAnchor);
    edit.setCharFormat(f);
  }
  editor->setCurrentCharFormat(withDefault(editor->currentCharFormat()));
  doc->setModified(modified);
  fChanging = changing;
}

void TCustomRichMemo::FontChanged() {
  inherited::FontChanged();
  if (auto* editor = static_cast<TRichEditWidget*>(WidgetIfAllocated())) editor->document()->setDefaultFont(Font()->ToQFont());
}

LRESULT TCustomRichMemo::Notify(TRichEditNotify& Notification) {
  return Perform(CN_NOTIFY, 0, LPARAM(&Notification));
}

bool TCustomRichMemo::ChangeAllowed(UINT Msg, WPARAM WParam, const TCharRange& Range) {
  if (!(fEventMask & ENM_PROTECTED)) return true;
  QTextDocument* doc = Editor()->document();
  bool touches = false;
  auto isProtected = [&](int Position) {
    QTextCursor probe(doc);
    probe.setPosition(std::clamp(Position, 0, GetTextLength()));
    probe.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    return probe.hasSelection() && probe.charFormat().boolProperty(RichTextProtected);
  };
  if (Range.Min == Range.Max) {
    touches = Range.Min > 0 && isProtected(Range.Min - 1) && isProtected(Range.Min);
  } else {
    ForEachRun(doc, Range.Min, Range.Max, [&](int, int, const QTextCharFormat& F) {
      touches = touches || F.boolProperty(RichTextProtected);
    });
  }
  if (!touches) return true;
  TRichEditNotify n = NotificationOf(EN_PROTECTED, Msg, WParam, 0, Range);
  return Notify(n) == 0;
}

// The link around a character: a run of the same link target, or a web or mail address
// when automatic detection is on; (-1, -1) when there is none.
TCharRange TCustomRichMemo::LinkAt(int32_t Position) {
  QTextDocument* doc = Editor()->document();
  if (Position < 0 || Position >= GetTextLength()) return {-1, -1};
  QTextBlock block = doc->findBlock(Position);
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    QTextFragment fragment = it.fragment();
    if (!fragment.contains(Position) || !fragment.charFormat().isAnchor()) continue;
    QString target = fragment.charFormat().anchorHref();
    int from = fragment.position(), to = fragment.position() + fragment.length();
    ForEachRun(doc, block.position(), block.position() + block.length() - 1, [&](int F, int T, const QTextCharFormat& C) {
      if (C.isAnchor() && C.anchorHref() == target && (T == from || F == to)) {
        from = std::min(from, F);
        to = std::max(to, T);
      }
    });
    return {from, to};
  }
  if (!fAutoURLDetect) return {-1, -1};
  auto matches = UrlPattern().globalMatch(block.text());
  while (matches.hasNext()) {
    auto match = matches.next();
    int from = block.position() + int(match.capturedStart()), to = block.position() + int(match.capturedEnd());
    if (Position >= from && Position < to) return {from, to};
  }
  return {-1, -1};
}

void TCustomRichMemo::HandleLinkMouse(UINT Msg, const TPoint& Point) {
  if (!(fEventMask & ENM_LINK)) return;
  TCharRange link = LinkAt(Editor()->CharAt(QPoint(Point.X, Point.Y)));
  if (link.Min < 0) return;
  TRichEditNotify n = NotificationOf(EN_LINK, Msg, 0, PointToLParam(Point.X, Point.Y), link);
  Notify(n);
}

void TCustomRichMemo::DoContextPopup(const TPoint& MousePos, bool& Handled) {}

void TCustomRichMemo::Dispatch(TMessage& Message) {
  if (Message.Msg == CM_BIDIMODECHANGED) ApplyBiDiMode();
  if (Message.Msg != WM_CONTEXTMENU) return inherited::Dispatch(Message);
  TPoint screen = LParamToPoint(Message.LParam);
  bool handled = false;
  DoContextPopup(ScreenToClient(screen), handled);
  if (auto* menu = dynamic_cast<TPopupMenu*>(GetPopupMenu()); menu && !handled) menu->Popup(screen.X, screen.Y);
}

void TCustomRichMemo::DefaultHandler(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CUT: {
      QTextCursor cursor = Editor()->textCursor();
      if (!fReadOnly && ChangeAllowed(WM_CUT, 0, {cursor.selectionStart(), cursor.selectionEnd()})) Editor()->cut();
      return;
    }
    case WM_COPY: return Editor()->copy();
    case WM_PASTE:
      if (!fReadOnly) Editor()->paste();
      return;
    case WM_UNDO: return Undo();
    case EM_SETBKGNDCOLOR: return SetBackgroundColor(TColor(Message.LParam));
    case EM_SETCHARFORMAT:
      return SetCharFormat(uint32_t(Message.WParam), *reinterpret_cast<const TCharFormat*>(Message.LParam));
    case EM_REPLACESEL: return ReplaceSel(*reinterpret_cast<const QString*>(Message.LParam), Message.WParam != 0);
    default: inherited::DefaultHandler(Message);
  }
}

// ---- The paste-special dialog --------------------------------------------------------

int RunPasteSpecialDialog(TWinControl* Owner, const std::vector<TPasteSpecialEntry>& Entries, bool& AsIcon) {
  QDialog dialog(Owner ? Owner->Widget()->window() : nullptr);
  dialog.setWindowTitle(QStringLiteral("Paste Special"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  for (const TPasteSpecialEntry& entry : Entries) {
    auto* item = new QListWidgetItem(entry.Name, list);
    if (!entry.Available) item->setFlags(Qt::NoItemFlags);
    else if (list->currentRow() < 0) list->setCurrentItem(item);
  }
  auto* icon = new QCheckBox(QStringLiteral("Display as icon"), &dialog);
  auto* result = new QLabel(&dialog);
  result->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  // The result of the entry in hand, and the icon box only where the entry can be an icon.
  const auto describe = [&] {
    const int row = list->currentRow();
    const bool allowed = row >= 0 && Entries[size_t(row)].IconAllowed;
    icon->setEnabled(allowed);
    if (!allowed) icon->setChecked(false);
    QString text = row >= 0 ? Entries[size_t(row)].Result : QString();
    if (icon->isChecked()) text += u' ' + QString::fromLatin1(PasteSpecialIconResult);
    result->setText(text);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(row >= 0);
  };
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, describe);
  QObject::connect(icon, &QCheckBox::toggled, &dialog, describe);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
  layout->addWidget(list);
  layout->addWidget(icon);
  layout->addWidget(new QLabel(QStringLiteral("Result:"), &dialog));
  layout->addWidget(result);
  layout->addWidget(buttons);
  describe();
  if (dialog.exec() != QDialog::Accepted) return -1;
  AsIcon = icon->isChecked();
  return list->currentRow();
}

// ---- The object-properties dialog ----------------------------------------------------

namespace {

// Two exclusive choices in a titled box; answers the button of the first.
QRadioButton* AddChoice(QDialog& Dialog, QFormLayout* Layout, const QString& Title, const QString& First,
                        const QString& Second, bool FirstChosen) {
  auto* box = new QGroupBox(Title, &Dialog);
  auto* column = new QVBoxLayout(box);
  auto* first = new QRadioButton(First, box);
  auto* second = new QRadioButton(Second, box);
  column->addWidget(first);
  column->addWidget(second);
  (FirstChosen ? first : second)->setChecked(true);
  Layout->addRow(box);
  return first;
}

}  // namespace

bool RunObjectPropertiesDialog(TWinControl* Owner, const QString& Caption, TObjectProperties& Properties) {
  QDialog dialog(Owner ? Owner->Widget()->window() : nullptr);
  dialog.setWindowTitle(Caption);
  auto* layout = new QFormLayout(&dialog);
  for (const auto& [label, value] : Properties.Rows) {
    auto* shown = new QLabel(value, &dialog);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addRow(label, shown);
  }
  QRadioButton* content = AddChoice(dialog, layout, QStringLiteral("View"), QStringLiteral("Display as content"),
                                    QStringLiteral("Display as icon"), !Properties.Iconic);
  QRadioButton* automatic = Properties.IsLink ? AddChoice(dialog, layout, QStringLiteral("Update"),
                                                          QStringLiteral("Automatic"), QStringLiteral("Manual"),
                                                          Properties.AutomaticUpdate)
                                              : nullptr;
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted) return false;
  Properties.Iconic = !content->isChecked();
  if (automatic) Properties.AutomaticUpdate = automatic->isChecked();
  return true;
}

}  // namespace Rtl

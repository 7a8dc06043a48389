// The rich edit window: a memo on a QTextEdit that answers what callers ask of the system's
// rich edit window (selection by character position, character and paragraph formats with
// consistency masks, streaming in and out as RTF or UTF-16 text through a callback, limited
// undo, automatic links, protected text, RTF on the clipboard, formatting ranges of text
// onto pages), laid out at 96 pixels per inch. Positions count one character per paragraph
// break, as the system's window does. Rich text from outside never embeds or runs anything:
// only the picture that stands for an object is shown, and HTML is not taken from the
// clipboard.
#pragma once

#include "Rtl.Clipbrd.h"
#include "Rtl.Controls.h"
#include "Rtl.Exceptions.h"

#include <QColor>
#include <array>
#include <functional>

class QPaintDevice;
class QTextCursor;
class QTextDocument;

namespace Rtl {

// ---- Messages and notifications ------------------------------------------------------

inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT EM_REPLACESEL = 0x00C2;
// The window messages that set the background colour (LParam a TColor) and a character
// format (WParam the scope, LParam a TCharFormat*); a style hook sees them first.
inline constexpr UINT EM_SETBKGNDCOLOR = 0x0443;
inline constexpr UINT EM_SETCHARFORMAT = 0x0444;
// Notifications of the window reflected to its control: LParam points at a TRichEditNotify.
inline constexpr UINT CN_NOTIFY = 0xBC00 + WM_NOTIFY;

inline constexpr UINT EN_REQUESTRESIZE = 0x0701;
inline constexpr UINT EN_SELCHANGE = 0x0702;
inline constexpr UINT EN_PROTECTED = 0x0704;
inline constexpr UINT EN_SAVECLIPBOARD = 0x0708;
inline constexpr UINT EN_LINK = 0x070B;

inline constexpr uint32_t ENM_CHANGE = 0x1;
inline constexpr uint32_t ENM_REQUESTRESIZE = 0x40000;
inline constexpr uint32_t ENM_SELCHANGE = 0x80000;
inline constexpr uint32_t ENM_PROTECTED = 0x200000;
inline constexpr uint32_t ENM_LINK = 0x4000000;

struct TCharRange {
  int32_t Min = 0;
  int32_t Max = 0;
  bool operator==(const TCharRange&) const = default;
};

// A notification of the window. Msg, WParam and LParam are the message that caused it
// (EN_PROTECTED, EN_LINK); Range the characters concerned; Rect the size asked for
// (EN_REQUESTRESIZE); the counts those of EN_SAVECLIPBOARD. A non-zero Result refuses.
struct TRichEditNotify {
  UINT Code = 0;
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  TCharRange Range;
  TRect Rect;
  int32_t ObjectCount = 0;
  int32_t CharCount = 0;
};

// ---- Formats -------------------------------------------------------------------------

inline constexpr uint32_t CFM_BOLD = 0x1;
inline constexpr uint32_t CFM_ITALIC = 0x2;
inline constexpr uint32_t CFM_UNDERLINE = 0x4;
inline constexpr uint32_t CFM_STRIKEOUT = 0x8;
inline constexpr uint32_t CFM_PROTECTED = 0x10;
inline constexpr uint32_t CFM_LINK = 0x20;
inline constexpr uint32_t CFM_HIDDEN = 0x100;
inline constexpr uint32_t CFM_WEIGHT = 0x400000;
inline constexpr uint32_t CFM_BACKCOLOR = 0x4000000;
inline constexpr uint32_t CFM_CHARSET = 0x8000000;
inline constexpr uint32_t CFM_OFFSET = 0x10000000;
inline constexpr uint32_t CFM_FACE = 0x20000000;
inline constexpr uint32_t CFM_COLOR = 0x40000000;
inline constexpr uint32_t CFM_SIZE = 0x80000000;
inline constexpr uint32_t CFM_SUPERSCRIPT = 0x30000;
inline constexpr uint32_t CFE_BOLD = CFM_BOLD;
inline constexpr uint32_t CFE_ITALIC = CFM_ITALIC;
inline constexpr uint32_t CFE_UNDERLINE = CFM_UNDERLINE;
inline constexpr uint32_t CFE_STRIKEOUT = CFM_STRIKEOUT;
inline constexpr uint32_t CFE_PROTECTED = CFM_PROTECTED;
inline constexpr uint32_t CFE_LINK = CFM_LINK;
inline constexpr uint32_t CFE_AUTOCOLOR = CFM_COLOR;
inline constexpr uint32_t CFE_AUTOBACKCOLOR = CFM_BACKCOLOR;

// Scopes of a character format.
inline constexpr uint32_t SCF_DEFAULT = 0;
inline constexpr uint32_t SCF_SELECTION = 1;
inline constexpr uint32_t SCF_WORD = 2;

// A character format; Mask names the fields set (writing) or the fields that are the same
// over the scope (reading). Height in twips, TextColor and BackColor as red, green, blue.
struct TCharFormat {
  uint32_t Mask = 0;
  uint32_t Effects = 0;
  int32_t Height = 0;
  int32_t Offset = 0;
  uint32_t TextColor = 0;
  uint32_t BackColor = 0;
  uint8_t Charset = 0;
  uint8_t PitchAndFamily = 0;
  QString FaceName;
  uint16_t Weight = 0;
};

inline constexpr uint32_t PFM_STARTINDENT = 0x1;
inline constexpr uint32_t PFM_RIGHTINDENT = 0x2;
inline constexpr uint32_t PFM_OFFSET = 0x4;
inline constexpr uint32_t PFM_ALIGNMENT = 0x8;
inline constexpr uint32_t PFM_TABSTOPS = 0x10;
inline constexpr uint32_t PFM_NUMBERING = 0x20;
inline constexpr uint16_t PFA_LEFT = 1;
inline constexpr uint16_t PFA_RIGHT = 2;
inline constexpr uint16_t PFA_CENTER = 3;
inline constexpr uint16_t PFA_JUSTIFY = 4;
inline constexpr uint16_t PFN_BULLET = 1;
inline constexpr int MaxTabStops = 32;

// A paragraph format; indents in twips (StartIndent the first line's, Offset the other
// lines' relative to it); a tab keeps its position in the low 24 bits.
struct TParaFormat {
  uint32_t Mask = 0;
  uint16_t Numbering = 0;
  int32_t StartIndent = 0;
  int32_t RightIndent = 0;
  int32_t Offset = 0;
  uint16_t Alignment = 0;
  int16_t TabCount = 0;
  std::array<int32_t, MaxTabStops> Tabs{};
};

// ---- Streaming, modes, options -------------------------------------------------------

inline constexpr uint32_t SF_TEXT = 0x1;
inline constexpr uint32_t SF_RTF = 0x2;
inline constexpr uint32_t SF_RTFNOOBJS = 0x3;
inline constexpr uint32_t SF_UNICODE = 0x10;
inline constexpr uint32_t SFF_PLAINRTF = 0x4000;
inline constexpr uint32_t SFF_SELECTION = 0x8000;

// Moves up to Count bytes between Buffer and the caller; Done receives the number moved.
// A non-zero answer is an error that ends the streaming. Reading ends when Done is 0.
using TEditStreamCallback = std::function<uint32_t(uint8_t* Buffer, int32_t Count, int32_t& Done)>;

inline constexpr uint32_t TM_PLAINTEXT = 1;
inline constexpr uint32_t TM_RICHTEXT = 2;
inline constexpr uint32_t TM_SINGLELEVELUNDO = 4;
inline constexpr uint32_t TM_MULTILEVELUNDO = 8;

inline constexpr uint32_t ECO_AUTOWORDSELECTION = 0x1;

inline constexpr uint32_t SEL_TEXT = 0x1;
inline constexpr uint32_t SEL_OBJECT = 0x2;
inline constexpr uint32_t SEL_MULTICHAR = 0x4;
inline constexpr uint32_t SEL_MULTIOBJECT = 0x8;

// Clipboard formats the window pastes: text, bitmap, rich text with and without pictures and
// objects, and one object kept whole (embedded, or a link to its source).
inline constexpr uint32_t CF_TEXT = 1;
inline constexpr uint32_t CF_RTF = 0xC0A0;
inline constexpr uint32_t CF_RTFNOOBJS = 0xC0A1;
inline constexpr uint32_t CF_EMBEDDEDOBJECT = 0xC0A2;
inline constexpr uint32_t CF_LINKSOURCE = 0xC0A3;
// The clipboard's names of rich text and of one object's RTF group.
inline constexpr char RichTextMimeType[] = "text/rtf";
inline constexpr char EmbeddedObjectMimeType[] = "application/x-embedded-object";
inline constexpr char LinkSourceMimeType[] = "application/x-link-source";

// Where FormatRange lays text out: the painter that draws (nil: measure only), the device it
// measures for, the text rectangle and the page in twips, the characters (Max -1: to the end).
struct TFormatRange {
  QPainter* Hdc = nullptr;
  QPaintDevice* HdcTarget = nullptr;
  TRect Rc;
  TRect RcPage;
  TCharRange Chrg;
};

RTL_ENUM(TScrollStyle, ssNone, ssHorizontal, ssVertical, ssBoth)

class TStream;

// Raised when the window cannot take or give its content.
RTL_EXCEPTION(EOutOfResources, Exception)

// The plain conversion between a stream and the window's streaming: the bytes as they are.
class TConversion : public TObject {
  RTL_CLASS(TConversion, TObject)
public:
  TConversion() = default;
  // Reads up to Count bytes; answers how many were read.
  virtual int32_t ConvertReadStream(TStream* Stream, uint8_t* Buffer, int32_t Count);
  // Writes Count bytes; answers how many were written.
  virtual int32_t ConvertWriteStream(TStream* Stream, const uint8_t* Buffer, int32_t Count);
};

class TRichEditWidget;

// ---- The memo on the rich edit window ------------------------------------------------

class TCustomRichMemo : public TWinControl {
  RTL_CLASS(TCustomRichMemo, TWinControl)
public:
  explicit TCustomRichMemo(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  // The memo's properties.
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool Value);
  int32_t MaxLength() const { return fMaxLength; }
  void SetMaxLength(int32_t Value);
  bool WantTabs() const { return fWantTabs; }
  void SetWantTabs(bool Value) { fWantTabs = Value; }
  bool WantReturns() const { return fWantReturns; }
  void SetWantReturns(bool Value) { fWantReturns = Value; }
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool Value);
  TScrollStyle ScrollBars() const { return fScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment Value) { fAlignment = Value; }
  bool Modified() const;
  void SetModified(bool Value);

  int32_t SelStart() { return GetSelStart(); }
  void SetSelStart(int32_t Value) { DoSetSelStart(Value); }
  int32_t SelLength() { return GetSelLength(); }
  void SetSelLength(int32_t Value) { DoSetSelLength(Value); }
  QString SelText() { return GetSelText(); }
  void SetSelText(const QString& Value) { Perform(EM_REPLACESEL, 0, LPARAM(&Value)); }
  void SelectAll();
  virtual void Clear();
  // Through WM_CUT, WM_COPY and WM_PASTE, so that handlers of those messages see them.
  void CutToClipboard() { Perform(WM_CUT); }
  void CopyToClipboard() { Perform(WM_COPY); }
  void PasteFromClipboard() { Perform(WM_PASTE); }
  QString GetText() const override;
  void SetText(const QString& Value) override;

  TNotifyEvent OnChange;

  // ---- The window's operations (they make the window when it is missing) ----

  void GetSel(int32_t& Start, int32_t& End);
  // End -1 selects to the end; Start -1 removes the selection.
  void SetSel(int32_t Start, int32_t End);
  int32_t GetTextLength();
  QString GetTextRange(int32_t Start, int32_t End);
  int32_t LineFromChar(int32_t Position);
  // The first character of the line; -1 past the last line.
  int32_t LineIndex(int32_t Line);
  int32_t LineLength(int32_t Position);
  int32_t GetLineCount();
  // The line's text with the CR that ends it (none on the last line).
  QString GetLine(int32_t Line);
  // Replaces the selection; without CanUndo the replacement (and all before it) is not undone.
  void ReplaceSel(const QString& Text, bool CanUndo);
  void ScrollCaret();
  uint32_t SelectionType();

  // Reads the format of the scope into Format and answers the mask of the fields that are
  // the same over all of it.
  uint32_t GetCharFormat(uint32_t Scope, TCharFormat& Format);
  void SetCharFormat(uint32_t Scope, const TCharFormat& Format);
  uint32_t GetParaFormat(TParaFormat& Format);
  void SetParaFormat(const TParaFormat& Format);

  // Format is SF_TEXT | SF_UNICODE (UTF-16 text) or SF_RTF / SF_RTFNOOBJS, with
  // SFF_SELECTION to replace or write only the selection. Answer true on an error: the
  // callback failed, or rich text that is not RTF (in) and nothing was changed.
  bool StreamIn(uint32_t Format, const TEditStreamCallback& Read);
  bool StreamOut(uint32_t Format, const TEditStreamCallback& Write);

  // Lays out the range's characters in its rectangle and, with Render, draws them; answers
  // the first character that did not fit and sets Range.Rc.Bottom to the bottom of the text
  // laid out. A nil range frees the layout cache.
  int32_t FormatRange(TFormatRange* Range, bool Render);

  uint32_t SetUndoLimit(uint32_t Limit);
  bool CanUndo();
  void Undo();
  void SetTextMode(uint32_t Mode);
  bool CanPaste(uint32_t Format);
  // Pastes the clipboard's data in the format (0: the best one there); an object pasted whole
  // is selected, shown as an icon with AsIcon.
  void PasteSpecial(uint32_t Format, bool AsIcon = false);
  // Whether pastes may bring objects; without, rich text is pasted without its objects.
  void SetObjectsAccepted(bool Value) { fObjectsAccepted = Value; }
  // The RTF group of the object that is the whole selection; empty when it is none.
  QByteArray SelectedObject();
  // Puts Group in place of the object that is the whole selection, shown as Group says, and
  // selects it; nothing when the selection is no object.
  void ReplaceSelectedObject(const QByteArray& Group);
  void SetEventMask(uint32_t Mask) { fEventMask = Mask; }
  uint32_t EventMask() const { return fEventMask; }
  void SetBackgroundColor(TColor Color);
  void SetAutoURLDetect(bool Value) { fAutoURLDetect = Value; }
  bool GetAutoURLDetect() const { return fAutoURLDetect; }
  void SetOptions(uint32_t Options) { fOptions = Options; }
  uint32_t GetOptions() const { return fOptions; }
  void SetLangOptions(uint32_t Options) { fLangOptions = Options; }
  uint32_t GetLangOptions() const { return fLangOptions; }
  void SetHideSelection(bool Hide);
  // The scroll bars of ScrollBars stay shown, disabled while there is nothing to scroll.
  void SetDisableNoScroll(bool Value);
  void ExLimitText(int32_t Limit);
  // A margin at the left where a click selects the line.
  void SetSelectionBarShown(bool Value);
  bool SelectionBarShown() const { return fSelectionBar; }
  // Whether an edit of the lines object is under way (replacements are selected afterwards
  // only outside one).
  int32_t LinesOperation = 0;

  // The document of the window, for drawing and tests; nil without a window.
  QTextDocument* Document() const;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  // Through EM_SETBKGNDCOLOR, so that a style hook sees the new colour.
  void ColorChanged() override;
  void FontChanged() override;
  virtual void Change();
  virtual int32_t GetSelStart();
  virtual int32_t GetSelLength();
  virtual QString GetSelText();
  virtual void DoSetSelStart(int32_t Value);
  virtual void DoSetSelLength(int32_t Value);
  virtual void DoSetMaxLength(int32_t Value) { ExLimitText(Value); }
  // A right click asks for the context menu at that screen point; the default shows
  // PopupMenu there when DoContextPopup leaves it unhandled.
  virtual void DoContextPopup(const TPoint& MousePos, bool& Handled);
  virtual TComponent* GetPopupMenu() { return PopupMenu(); }
  // Sends a notification to the control; answers its Result.
  LRESULT Notify(TRichEditNotify& Notification);

private:
  friend class TRichEditWidget;
  TRichEditWidget* Editor();
  void ApplyUndoFloor();
  bool ChangeAllowed(UINT Msg, WPARAM WParam, const TCharRange& Range);
  TCharRange LinkAt(int32_t Position);
  void HandleLinkMouse(UINT Msg, const TPoint& Point);
  void PasteMime(uint32_t Format, bool AsIcon);
  // Inserts one object group at the selection and selects it.
  void InsertObject(const QByteArray& Group);
  QTextCursor CursorOfScope(uint32_t Scope);
  // Right-to-left reading and the scroll bar on the left, as BiDiMode asks.
  void ApplyBiDiMode();
  // A window going while the clipboard still holds what it put there asks the control
  // (EN_SAVECLIPBOARD) whether to keep it; a refusal empties the clipboard.
  void OfferClipboardOnDestroy();
  // Gives the default back colour to the text that has none of its own.
  void ApplyDefaultBackColor();

  bool fReadOnly = false;
  bool fObjectsAccepted = true;
  int32_t fMaxLength = 0;
  bool fWantTabs = false;
  bool fWantReturns = true;
  bool fWordWrap = true;
  TScrollStyle fScrollBars = ssNone;
  TAlignment fAlignment = taLeftJustify;
  bool fModified = false;
  QString fLinesText;  // the text while there is no window
  uint32_t fEventMask = 0;
  bool fAutoURLDetect = false;
  uint32_t fOptions = ECO_AUTOWORDSELECTION;
  uint32_t fLangOptions = 0;
  bool fHideSelection = true;
  bool fDisableNoScroll = false;
  bool fSelectionBar = false;
  int32_t fLimit = 0xFFFFFF;
  uint32_t fUndoLimit = 100;
  int fUndoFloor = 0;  // undo steps below this one are out of reach
  uint32_t fTextMode = TM_RICHTEXT | TM_MULTILEVELUNDO;
  bool fChanging = false;
  QColor fDefaultColor;      // the default text colour; invalid: the system's
  QColor fDefaultBackColor;  // the default back colour of the text; invalid: none
  uint8_t fDefaultCharset = 1;
  // The number of the window's last copy to the clipboard (0: none), with its counts of
  // objects and characters.
  quint64 fClipboardCopy = 0;
  int32_t fClipboardObjects = 0;
  int32_t fClipboardChars = 0;
};

// One choice of the paste-special dialog: its name in the list, the sentence that describes
// what pasting it gives, whether the clipboard offers it and whether it can be shown as an
// icon.
struct TPasteSpecialEntry {
  QString Name;
  QString Result;
  bool Available = false;
  bool IconAllowed = false;
};
// The sentence the result gets when "Display as icon" is ticked.
inline constexpr char PasteSpecialIconResult[] = "It is shown as an icon.";
// The paste-special choices; answers the chosen entry's index, or -1 when the user cancelled,
// and in AsIcon whether "Display as icon" was ticked (it can be only for an entry that allows
// it). The dialog is modal over Owner and describes the result of the entry in hand.
int RunPasteSpecialDialog(TWinControl* Owner, const std::vector<TPasteSpecialEntry>& Entries, bool& AsIcon);

// The object-properties dialog: rows of a label and its value, then the view and, for a link,
// the update, both changeable; on OK (true) Iconic and AutomaticUpdate hold the choices.
struct TObjectProperties {
  QList<std::pair<QString, QString>> Rows;
  bool IsLink = false;
  bool Iconic = false;
  bool AutomaticUpdate = false;
};
bool RunObjectPropertiesDialog(TWinControl* Owner, const QString& Caption, TObjectProperties& Properties);

}  // namespace Rtl

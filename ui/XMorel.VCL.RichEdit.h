// The framework's rich text control: TXCustomRichEdit and the form-placeable TXRichEdit on
// the rich edit window, with the character and paragraph attributes of its scopes, its
// lines with loading and saving as rich text or plain text in a chosen encoding, the
// notifications of edits, clipboard operations, painting and context menus through its
// control skin, printing, rendering into bitmaps and metafiles, and paste special.
#pragma once

#include "Rtl.Actions.h"
#include "Rtl.RichEdit.h"
#include "Rtl.StringList.h"
#include "XCore.Engine.Aspects.h"
#include "Rtl.Themes.h"
#include "XMorel.VCL.h"

#include <optional>

namespace Rtl {
class TBitmap;
class TMetafile;
class TMemoryStream;
class TPopupMenu;
}  // namespace Rtl

namespace XMorel::VCL::RichEdit {

class TXCustomRichEdit;
class TXRichEdit;

// ---- Aspects -------------------------------------------------------------------------

class TXRichEditAspect : public XCore::Engine::Aspects::TXCustomAspect {
  RTL_CLASS(TXRichEditAspect, XCore::Engine::Aspects::TXCustomAspect)
public:
  explicit TXRichEditAspect(TXCustomRichEdit* Edit = nullptr) : Edit(Edit) {}
  TXCustomRichEdit* Edit;
};

#define XRICHEDIT_ASPECT(Name)                   \
  class Name : public TXRichEditAspect {         \
    RTL_CLASS(Name, TXRichEditAspect)            \
  public:                                        \
    using TXRichEditAspect::TXRichEditAspect;    \
  };
XRICHEDIT_ASPECT(TXRichEditChangedAspect)
XRICHEDIT_ASPECT(TXBeforeClipboardCopyAspect)
XRICHEDIT_ASPECT(TXAfterClipboardCopyAspect)
XRICHEDIT_ASPECT(TXBeforeClipboardCutAspect)
XRICHEDIT_ASPECT(TXAfterClipboardCutAspect)
XRICHEDIT_ASPECT(TXBeforeClipboardPasteAspect)
XRICHEDIT_ASPECT(TXAfterClipboardPasteAspect)
XRICHEDIT_ASPECT(TXPaintAspect)
#undef XRICHEDIT_ASPECT

class TXContextPopUpAspect : public TXRichEditAspect {
  RTL_CLASS(TXContextPopUpAspect, TXRichEditAspect)
public:
  TXContextPopUpAspect(TXCustomRichEdit* Edit, const Rtl::TPoint& MousePos) : TXRichEditAspect(Edit), MousePos(MousePos) {}
  Rtl::TPoint MousePos;
};

// ---- Attributes ----------------------------------------------------------------------

RTL_ENUM(TXAttributeType, atDefaultText, atSelected, atWord)
RTL_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
RTL_ENUM(TXConsistentAttribute, caBold, caColor, caFace, caItalic, caSize, caStrikeOut, caUnderline, caProtected,
         caOffset, caHidden, caCharset, caLink, caBackColor, caDisabled, caWeight, caSubscript, caRevAuthor)
using TXConsistentAttributes = Rtl::TSet<TXConsistentAttribute>;

// The character format of one scope of the control (its default, the selection, or the
// word at the selection); reads without a window give zero, writes without one are dropped.
class TXTextAttributes : public Rtl::TPersistent {
  RTL_CLASS(TXTextAttributes, Rtl::TPersistent)
public:
  TXTextAttributes(TXCustomRichEdit* RichEdit, TXAttributeType Kind) : fRichEdit(RichEdit), fKind(Kind) {}
  void Assign(Rtl::TPersistent* Source) override;

  uint8_t Charset() const;
  void SetCharset(uint8_t Value);
  Rtl::TColor Color() const;
  void SetColor(Rtl::TColor Value);
  QString Name() const;
  void SetName(const QString& Value);
  TFontPitch Pitch() const;
  int32_t Size() const;
  void SetSize(int32_t Value);
  Rtl::TFontStyles Style() const;
  void SetStyle(Rtl::TFontStyles Value);
  TXConsistentAttributes ConsistentAttributes() const;

protected:
  void AssignTo(Rtl::TPersistent* Dest) override;

private:
  uint32_t Scope() const;
  // The scope's format and the mask of the fields the same all over it.
  Rtl::TCharFormat Read(uint32_t* Mask = nullptr) const;
  void SetAttributes(const Rtl::TCharFormat& Format);

  TXCustomRichEdit* fRichEdit;
  TXAttributeType fKind;
};

RTL_ENUM(TXParaAlignment, paLeftJustify, paRightJustify, paCenter, paJustify)
RTL_ENUM(TNumberingStyle, nsNone, nsBullet)
RTL_ENUM(TXParaConsistentAttribute, pcaAlignment, pcaNumbering)
using TXParaConsistentAttributes = Rtl::TSet<TXParaConsistentAttribute>;

// The paragraph format of the selection; indents in points.
class TXParaAttributes : public Rtl::TPersistent {
  RTL_CLASS(TXParaAttributes, Rtl::TPersistent)
public:
  explicit TXParaAttributes(TXCustomRichEdit* RichEdit) : fRichEdit(RichEdit) {}
  void Assign(Rtl::TPersistent* Source) override;

  TXParaAlignment Alignment() const;
  void SetAlignment(TXParaAlignment Value);
  int32_t FirstIndent() const;
  void SetFirstIndent(int32_t Value);
  int32_t LeftIndent() const;
  void SetLeftIndent(int32_t Value);
  int32_t RightIndent() const;
  void SetRightIndent(int32_t Value);
  TNumberingStyle Numbering() const;
  void SetNumbering(TNumberingStyle Value);
  int32_t GetTab(int Index) const;
  // Indexes above 31 are ignored.
  void SetTab(int Index, int32_t Value);
  TXParaConsistentAttributes ConsistentAttributes() const;

private:
  Rtl::TParaFormat Read(uint32_t* Mask = nullptr) const;
  void SetAttributes(Rtl::TParaFormat Format);

  TXCustomRichEdit* fRichEdit;
};

// ---- Lines ---------------------------------------------------------------------------

RTL_ENUM(TXRichStreamModes, smSelection, smPlainRtf, smNoObjects, smUnicode)
using TXRichStreamMode = Rtl::TSet<TXRichStreamModes>;
using TXEncoding = std::optional<Rtl::TTextEncoding>;

// The control's text as lines, and loading and saving of all of it as rich text, or as
// plain text in an encoding.
class TXRichEditStrings : public Rtl::TStrings {
  RTL_CLASS(TXRichEditStrings, Rtl::TStrings)
public:
  explicit TXRichEditStrings(TXCustomRichEdit* RichEdit) : fRichEdit(RichEdit) {}
  void Destroy() override;

  void Clear() override;
  void Delete(int Index) override;
  void Insert(int Index, const QString& S) override;
  void Put(int Index, const QString& S) override;
  void AddStrings(Rtl::TStrings* Strings) override;

  // Without an encoding it is taken from the byte-order mark, else the ANSI code page.
  void LoadFromStream(Rtl::TStream* Stream) override { LoadFromStreamEncoded(Stream, std::nullopt); }
  void LoadFromStreamEncoded(Rtl::TStream* Stream, TXEncoding Encoding);
  void SaveToStream(Rtl::TStream* Stream, bool Utf8 = false) override;
  void SaveToStreamEncoded(Rtl::TStream* Stream, TXEncoding Encoding);
  void LoadFromFile(const QString& FileName) override { LoadFromFileEncoded(FileName, std::nullopt); }
  void LoadFromFileEncoded(const QString& FileName, TXEncoding Encoding);
  void SaveToFile(const QString& FileName, bool Utf8 = false) override;
  void SaveToFileEncoded(const QString& FileName, TXEncoding Encoding);
  // True when the stream, from its position, starts with exactly these bytes; the position
  // stays.
  static bool ContainsPreamble(Rtl::TStream* Stream, const QByteArray& Bytes);

  bool PlainText() const { return fPlainText; }
  void SetPlainText(bool Value) { fPlainText = Value; }
  TXRichStreamMode StreamMode() const { return fStreamMode; }
  void SetStreamMode(TXRichStreamMode Value) { fStreamMode = Value; }
  Rtl::TConversion* Converter() const { return fConverter; }

protected:
  QString Get(int Index) const override;
  int GetCount() const override;
  void SetUpdateState(bool Updating) override;
  void SetTextStr(const QString& Value) override;

private:
  // Runs Body with the control's lines-operation flag set.
  template <class F>
  void InLinesOperation(F Body);
  void ReplaceRange(int Start, int End, const QString& Text);
  // Runs Body with the converter of the file's extension kept for later operations.
  template <class F>
  void WithFileConverter(const QString& FileName, F Body);

  TXCustomRichEdit* fRichEdit;
  bool fPlainText = false;
  TXRichStreamMode fStreamMode;
  Rtl::TConversion* fConverter = nullptr;
};

// The conversion class for a file extension (without its dot, any case); unknown ones get
// the "txt" entry.
Rtl::TClass ConversionClassOf(const QString& Extension);

// ---- The control ---------------------------------------------------------------------

RTL_ENUM(TXRichEditLangOption, rlAutoKeyboard, rlAutoFont, rlImeCancelComplete, rlImeAlwaysSendNotify)
using TXRichEditLangOptions = Rtl::TSet<TXRichEditLangOption>;
RTL_ENUM(TXSelectionTypeItem, stText, stObject, stMultiChar, stMultiObject)
using TXSelectionType = Rtl::TSet<TXSelectionTypeItem>;

using TXRichEditURLClickEvent = Rtl::TEvent<void(Rtl::TObject* Sender, const QString& URLText, Rtl::TMouseButton Button)>;
using TXRichEditProtectChangeEx = Rtl::TEvent<void(Rtl::TObject* Sender, const Rtl::TMessage& Msg, int32_t StartPos,
                                                   int32_t EndPos, bool& AllowChange)>;
using TRichEditProtectChange =
    Rtl::TEvent<void(Rtl::TObject* Sender, int32_t StartPos, int32_t EndPos, bool& AllowChange)>;
using TRichEditResizeEvent = Rtl::TEvent<void(Rtl::TObject* Sender, const Rtl::TRect& Rect)>;
using TRichEditSaveClipboard =
    Rtl::TEvent<void(Rtl::TObject* Sender, int32_t NumObjects, int32_t NumChars, bool& SaveClipboard)>;
using TXRichEditFindErrorEvent = Rtl::TEvent<void(Rtl::TObject* Sender, const QString& FindText)>;
using TXRichEditFindCloseEvent = Rtl::TEvent<void(Rtl::TObject* Sender, Rtl::TObject* Dialog)>;

class TXCustomRichEdit : public TXSkinnedControl<Rtl::TCustomRichMemo> {
  RTL_CLASS(TXCustomRichEdit, TXSkinnedControl<Rtl::TCustomRichMemo>)
public:
  explicit TXCustomRichEdit(Rtl::TComponent* AOwner) : TXSkinnedControl(AOwner) {}
  void Construct() override;
  void Destroy() override;

  TXTextAttributes* DefAttributes() const { return fDefAttributes; }
  TXTextAttributes* SelAttributes() const { return fSelAttributes; }
  TXTextAttributes* WordAttributes() const { return fWordAttributes; }
  TXParaAttributes* Paragraph() const { return fParagraph; }
  TXRichEditStrings* Lines() const { return fLines; }
  void SetLines(Rtl::TStrings* Value) { fLines->Assign(Value); }
  // The printed area in printer pixels; empty: the whole printable page.
  Rtl::TRect PageRect;
  Rtl::TClass DefaultConverter = Rtl::TConversion::StaticClass();

  void Clear() override;
  bool CanUndo() { return TCustomRichMemo::CanUndo(); }
  bool CanPaste() { return TCustomRichMemo::CanPaste(0); }
  bool CanPasteRTF() { return TCustomRichMemo::CanPaste(Rtl::CF_RTF); }
  bool CanPasteText() { return TCustomRichMemo::CanPaste(Rtl::CF_TEXT); }
  void Undo() { Perform(Rtl::WM_UNDO); }
  void PasteRichText();
  TXSelectionType SelectionType();
  void ToggleFontStyle(Rtl::TFontStyle Style);
  // The caret's column in its line (X) and its line (Y); setting it selects nothing there.
  Rtl::TPoint CaretPos();
  void SetCaretPos(const Rtl::TPoint& Value);
  // Copies at most BufSize - 1 characters of the selected text and a closing null into
  // Buffer; answers the number of characters copied.
  int32_t GetSelTextBuf(QChar* Buffer, int32_t BufSize);
  QString GetTextRange(int32_t Start, int32_t End) { return TCustomRichMemo::GetTextRange(Start, End); }

  virtual void RequestSize(const Rtl::TRect& Rect);
  virtual void TextNotFound(Rtl::TObject* Dialog, const QString& FindText);
  virtual void CloseFindDialog(Rtl::TObject* Dialog);
  virtual void Print(const QString& Title);
  virtual void SetRTFText(const QString& Text);
  virtual QString GetRTFText();

  // Sends the changed notification to the skin's observers.
  void NotifyChanged();

  // Paste special: an object kept whole (embedded, or a link; either shown as an icon), rich
  // text, rich text without objects, unformatted text or a bitmap, as the user chooses, each
  // with what it gives described; false when nothing was pasted.
  bool PasteSpecialDialog();
  // Shows the class, kind, size, location and link source of the selected object and lets its
  // view and its link update be changed, written back into the object; true on OK, false
  // without one.
  bool ObjectPropertiesDialog();
  // The menu a right click shows: with AutoVerbMenu and one object selected, the popup menu
  // with "<type> Properties" added (or a menu of that item alone without a popup menu).
  Rtl::TComponent* GetPopupMenu() override;

  bool AllowInPlace() const { return fAllowInPlace; }
  void SetAllowInPlace(bool Value) { fAllowInPlace = Value; }
  bool AllowObjects() const { return fAllowObjects; }
  void SetAllowObjects(bool Value);
  bool AutoURLDetect() const;
  void SetAutoURLDetect(bool Value);
  bool AutoVerbMenu() const { return fAutoVerbMenu; }
  void SetAutoVerbMenu(bool Value) { fAutoVerbMenu = Value; }
  bool HideScrollBars() const { return fHideScrollBars; }
  void SetHideScrollBars(bool Value);
  bool HideSelection() const { return fHideSelection; }
  void SetHideSelection(bool Value);
  TXRichEditLangOptions LangOptions() const;
  void SetLangOptions(TXRichEditLangOptions Value);
  bool PlainText() const { return fLines->PlainText(); }
  void SetPlainText(bool Value);
  bool SelectionBar() const { return fSelectionBar; }
  void SetSelectionBar(bool Value);
  TXRichStreamMode StreamMode() const { return fLines->StreamMode(); }
  void SetStreamMode(TXRichStreamMode Value) { fLines->SetStreamMode(Value); }
  QString Title() const { return fTitle; }
  void SetTitle(const QString& Value) { fTitle = Value; }
  int32_t UndoLimit() const { return fUndoLimit; }
  void SetUndoLimit(int32_t Value);
  bool WordSelection() const;
  void SetWordSelection(bool Value);

  TXRichEditURLClickEvent OnURLClick;
  TXRichEditProtectChangeEx OnProtectChangeEx;
  TRichEditProtectChange OnProtectChange;
  TRichEditResizeEvent OnResizeRequest;
  TRichEditSaveClipboard OnSaveClipboard;
  Rtl::TNotifyEvent OnSelectionChange;
  TXRichEditFindErrorEvent OnTextNotFound;
  TXRichEditFindCloseEvent OnCloseFindDialog;

protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void Dispatch(Rtl::TMessage& Message) override;
  void Change() override;
  void DoContextPopup(const Rtl::TPoint& MousePos, bool& Handled) override;
  void DoSetMaxLength(int32_t Value) override;
  void FontChanged() override;
  virtual void SelectionChange();
  virtual bool ProtectChange(const Rtl::TMessage& Message, int32_t StartPos, int32_t EndPos);
  virtual bool SaveClipboard(int32_t NumObjects, int32_t NumChars);
  virtual void URLClick(const QString& URLText, Rtl::TMouseButton Button);
  // Sends a notification of aspect A with the control as sender to the skin's observers.
  template <class A, class... Args>
  void NotifyAspect(Args... Arguments);

private:
  void CNNotify(Rtl::TMessage& Message);
  void WrapClipboard(Rtl::TMessage& Message, Rtl::UINT Kind);
  void ReplaceSelection(Rtl::TMessage& Message);
  void ApplyWindowOptions();
  void ObjectPropertiesClick(Rtl::TObject* Sender) { ObjectPropertiesDialog(); }

  TXTextAttributes* fDefAttributes = nullptr;
  TXTextAttributes* fSelAttributes = nullptr;
  TXTextAttributes* fWordAttributes = nullptr;
  TXParaAttributes* fParagraph = nullptr;
  TXRichEditStrings* fLines = nullptr;
  Rtl::TMemoryStream* fSavedStream = nullptr;
  int32_t fSavedSelStart = 0;
  int32_t fSavedSelLength = 0;
  Rtl::TCharRange fLink{-1, -1};
  bool fAllowInPlace = true;
  bool fAllowObjects = true;
  bool fAutoURLDetect = true;
  bool fAutoVerbMenu = true;
  bool fHideScrollBars = true;
  bool fHideSelection = true;
  TXRichEditLangOptions fLangOptions{rlAutoFont};
  Rtl::TPopupMenu* fObjectMenu = nullptr;  // rebuilt at each right click

  bool fSelectionBar = true;
  QString fTitle;
  int32_t fUndoLimit = 100;
  bool fWordSelection = true;
};

class TXRichEdit : public TXCustomRichEdit {
  RTL_CLASS(TXRichEdit, TXCustomRichEdit)
public:
  using TXCustomRichEdit::TXCustomRichEdit;
  // Renders the text into the bitmap, W wide (0 or less: the client width) and at most H
  // high (0 or less: the client height), within the margins in pixels; the bitmap takes the
  // height used. False when the text did not fit (what fitted is drawn).
  virtual bool RenderToBitmap(Rtl::TBitmap* Bitmap, int32_t W, int32_t H, int32_t Left, int32_t Top, int32_t Right,
                              int32_t Bottom);
  // The same into a metafile with a transparent background; H receives the height used.
  virtual bool RenderToMetafile(Rtl::TMetafile* Metafile, int32_t W, int32_t& H, int32_t Left, int32_t Top,
                                int32_t Right, int32_t Bottom);

private:
  // Records the text into the metafile; answers the last character rendered and the bottom
  // of the rendered text in pixels.
  int32_t RenderInto(Rtl::TMetafile* Metafile, int32_t W, int32_t H, int32_t Left, int32_t Top, int32_t Right,
                     int32_t Bottom, bool Transparent, int32_t& UsedHeight);
};

// ---- Actions -------------------------------------------------------------------------

// An action on a rich text control: Control when set, else the focused control of the
// active form when it is a TXRichEdit; a target must be visible. Update sets Enabled from
// the target; Execute runs the action on it when enabled.
class TXRichEditAction : public Rtl::TBasicAction {
  RTL_CLASS(TXRichEditAction, Rtl::TBasicAction)
public:
  using TBasicAction::TBasicAction;
  void Destroy() override;
  bool Execute() override;
  bool Update() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TXRichEdit* Control() const { return fControl; }
  void SetControl(TXRichEdit* Value);
  bool Enabled() const { return fEnabled; }
  TXRichEdit* Target() const;

protected:
  virtual bool EnabledFor(TXRichEdit* Edit) { return true; }
  virtual void ExecuteTarget(TXRichEdit* Edit) {}

private:
  TXRichEdit* fControl = nullptr;
  bool fEnabled = true;
};

#define XRICHEDIT_ACTION(Name, Base)                              \
  class Name : public Base {                                      \
    RTL_CLASS(Name, Base)                                         \
  public:                                                         \
    using Base::Base;                                             \
                                                                  \
  protected:                                                      \
    bool EnabledFor(TXRichEdit* Edit) override;                   \
    void ExecuteTarget(TXRichEdit* Edit) override;                \
  };
// The formatting actions: enabled while the target is not read-only.
#define XRICHEDIT_EDIT_ACTION(Name)                               \
  class Name : public TactXRECanEdit {                            \
    RTL_CLASS(Name, TactXRECanEdit)                               \
  public:                                                         \
    using TactXRECanEdit::TactXRECanEdit;                         \
                                                                  \
  protected:                                                      \
    void ExecuteTarget(TXRichEdit* Edit) override;                \
  };
XRICHEDIT_ACTION(TactXRECanEdit, TXRichEditAction)
XRICHEDIT_ACTION(TactXRESelectAll, TXRichEditAction)
XRICHEDIT_EDIT_ACTION(TactXREBold)
XRICHEDIT_EDIT_ACTION(TactXREItalic)
XRICHEDIT_EDIT_ACTION(TactXREUnderline)
XRICHEDIT_EDIT_ACTION(TactXREStrikeOut)
XRICHEDIT_EDIT_ACTION(TactXREAlignLeft)
XRICHEDIT_EDIT_ACTION(TactXREAlignCenter)
XRICHEDIT_EDIT_ACTION(TactXREAlignRight)
XRICHEDIT_EDIT_ACTION(TactXREBullets)
XRICHEDIT_ACTION(TactXREUndo, TXRichEditAction)
XRICHEDIT_ACTION(TactXRECopy, TXRichEditAction)
XRICHEDIT_ACTION(TactXRECut, TXRichEditAction)
XRICHEDIT_ACTION(TactXREPaste, TXRichEditAction)
XRICHEDIT_ACTION(TactXREPasteSpecial, TXRichEditAction)
#undef XRICHEDIT_ACTION
#undef XRICHEDIT_EDIT_ACTION

// Rich text (RTF, or plain text) rendered into a bitmap of the given width through a
// hidden control owned by and placed on Owner; false when the text did not fit or on any
// failure.
bool RenderRichTextToBitmap(Rtl::TWinControl* Owner, const QString& RichText, Rtl::TBitmap* Bitmap, int32_t Width,
                            int32_t Height, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);
bool RenderRichStreamToBitmap(Rtl::TWinControl* Owner, Rtl::TStream* Stream, Rtl::TBitmap* Bitmap, int32_t Width,
                              int32_t Height, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

// The rich edit's hook, with the colours of its skin's style: the background becomes the
// style's edit colour (when the client is styled), and in plain-text mode a format that sets
// the text colour takes the style's edit text colour and edit colour as its text and back
// colours (when font and client are styled).
class TXRichEditStyleHook : public Rtl::TScrollingStyleHook {
  RTL_CLASS(TXRichEditStyleHook, Rtl::TScrollingStyleHook)
public:
  explicit TXRichEditStyleHook(Rtl::TWinControl* Control);
  TXControlSkin* ControlSkin() const { return fSkin; }
  bool HandleMessage(Rtl::TMessage& Message) override;

private:
  TXControlSkin* fSkin;
};

// Unit start-up: the conversion formats, the classes registered by name and the style hook;
// shut-down removes them.
void InitializeRichEdit();
void FinalizeRichEdit();

}  // namespace XMorel::VCL::RichEdit

// The standard controls: the label (painted by its parent), the push button with its
// command-link and split-button styles, the check box, the combo box, and the panel.
#pragma once

#include "Rtl.Controls.h"
#include "Rtl.Forms.h"

namespace Rtl {

inline constexpr UINT BM_GETCHECK = 0x00F0;

RTL_ENUM(TTextLayout, tlTop, tlCenter, tlBottom)
RTL_ENUM(TEllipsisPosition, epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis)

// ---- Label ---------------------------------------------------------------------------

class TCustomLabel : public TGraphicControl {
  RTL_CLASS(TCustomLabel, TGraphicControl)
public:
  explicit TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}
  void Construct() override;

  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool Value);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return fLayout; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool Value);
  bool Transparent() const { return fTransparent; }
  void SetTransparent(bool Value);
  bool ShowAccelChar() const { return fShowAccelChar; }
  void SetShowAccelChar(bool Value);
  TEllipsisPosition EllipsisPosition() const { return fEllipsisPosition; }
  void SetEllipsisPosition(TEllipsisPosition Value);
  int32_t GlowSize() const { return fGlowSize; }
  void SetGlowSize(int32_t Value) { fGlowSize = Value; }
  TWinControl* FocusControl() const { return fFocusControl; }
  void SetFocusControl(TWinControl* Value);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  void Paint() override;
  // Draws (or with DT_CALCRECT measures) the caption in Rect with the DrawText flags.
  virtual void DoDrawText(TRect& Rect, uint32_t Flags);
  // With AutoSize on, takes the size of the caption (keeping the right edge where the text
  // is right-aligned).
  virtual void AdjustBounds();
  // The DrawText flags of the label's alignment, wrapping and ellipsis.
  uint32_t TextFlags() const;
  void TextChanged() override;
  void FontChanged() override;

private:
  bool fAutoSize = true;
  TAlignment fAlignment = taLeftJustify;
  TTextLayout fLayout = tlTop;
  bool fWordWrap = false;
  bool fTransparent = false;
  bool fShowAccelChar = true;
  TEllipsisPosition fEllipsisPosition = epNone;
  int32_t fGlowSize = 0;
  TWinControl* fFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
  RTL_CLASS(TLabel, TCustomLabel)
public:
  using TCustomLabel::TCustomLabel;
};

// ---- Buttons -------------------------------------------------------------------------

RTL_ENUM(TButtonStyle, bsPushButton, bsCommandLink, bsSplitButton)

class TCustomButton : public TWinControl {
  RTL_CLASS(TCustomButton, TWinControl)
public:
  explicit TCustomButton(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  // The width of the drop-down part of a split button.
  static constexpr int32_t DropDownWidth = 15;

  bool Cancel() const { return fCancel; }
  void SetCancel(bool Value) { fCancel = Value; }
  bool Default() const { return fDefault; }
  void SetDefault(bool Value);
  int32_t ModalResult() const { return fModalResult; }
  void SetModalResult(int32_t Value) { fModalResult = Value; }
  TButtonStyle Style() const { return fStyle; }
  void SetStyle(TButtonStyle Value);
  QString CommandLinkHint() const { return fCommandLinkHint; }
  void SetCommandLinkHint(const QString& Value);
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool Value) { fWordWrap = Value; }
  bool ElevationRequired() const { return fElevationRequired; }
  void SetElevationRequired(bool Value) { fElevationRequired = Value; }
  // The pop-up menu a split button opens below itself from its drop-down part.
  TComponent* DropDownMenu() const { return fDropDownMenu; }
  void SetDropDownMenu(TComponent* Value);
  // Whether a split button's drop-down part shows pressed: while its menu is open.
  bool DroppedDown() const { return fDroppedDown; }

  // The click of the button: sets the parent form's ModalResult, then OnClick.
  void Click() override;
  void Dispatch(TMessage& Message) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TNotifyEvent OnDropDownClick;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void TextChanged() override;
  // OnDropDownClick, then the drop-down menu opens below the button.
  virtual void DropDownClick();

private:
  bool fCancel = false;
  bool fDefault = false;
  int32_t fModalResult = 0;
  TButtonStyle fStyle = bsPushButton;
  QString fCommandLinkHint;
  bool fWordWrap = false;
  bool fElevationRequired = false;
  TComponent* fDropDownMenu = nullptr;
  bool fDroppedDown = false;
};

class TButton : public TCustomButton {
  RTL_CLASS(TButton, TCustomButton)
public:
  using TCustomButton::TCustomButton;
};

// ---- Check box -----------------------------------------------------------------------

RTL_ENUM(TCheckBoxState, cbUnchecked, cbChecked, cbGrayed)

class TCustomCheckBox : public TWinControl {
  RTL_CLASS(TCustomCheckBox, TWinControl)
public:
  explicit TCustomCheckBox(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  TCheckBoxState State() const { return fState; }
  // A new state (by code or by the user) runs OnClick, except while the box is read.
  void SetState(TCheckBoxState Value);
  bool Checked() const { return fState == cbChecked; }
  void SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return fAllowGrayed; }
  void SetAllowGrayed(bool Value);
  // taRightJustify puts the caption right of the box (the usual), taLeftJustify left of it.
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment Value);
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool Value) { fWordWrap = Value; }

  void Dispatch(TMessage& Message) override;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void TextChanged() override;

private:
  void StateChangedBy(int QtState);

  TCheckBoxState fState = cbUnchecked;
  bool fAllowGrayed = false;
  TAlignment fAlignment = taRightJustify;
  bool fWordWrap = false;
};

class TCheckBox : public TCustomCheckBox {
  RTL_CLASS(TCheckBox, TCustomCheckBox)
public:
  using TCustomCheckBox::TCustomCheckBox;
};

// ---- Combo box -----------------------------------------------------------------------

RTL_ENUM(TComboBoxStyle, csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable)
RTL_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase)
RTL_ENUM(TOwnerDrawStateItem, odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight,
         odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit)
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

// Draws entry Index into Rect of the control's Canvas.
using TDrawItemEvent = TEvent<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
// Answers the height of entry Index (Height comes in as the item height).
using TMeasureItemEvent = TEvent<void(TWinControl* Control, int Index, int& Height)>;

class TStrings;

class TCustomComboBox : public TWinControl {
  RTL_CLASS(TCustomComboBox, TWinControl)
public:
  explicit TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  void Destroy() override;
  void Loaded() override;

  TStrings* Items() const { return fItems; }
  void SetItems(TStrings* Value);
  // -1 when no entry is selected; an index outside the entries selects none.
  int ItemIndex() const { return fItemIndex; }
  void SetItemIndex(int Value);
  // The drop-down list styles keep the text to the entries; the others let it be edited.
  TComboBoxStyle Style() const { return fStyle; }
  void SetStyle(TComboBoxStyle Value);
  // Typing looks the entries up: the letters typed within AutoCompleteDelay milliseconds of
  // each other make one prefix (off: each letter on its own); an editable box completes
  // the text inline.
  bool AutoComplete() const { return fAutoComplete; }
  void SetAutoComplete(bool Value);
  uint32_t AutoCompleteDelay() const { return fAutoCompleteDelay; }
  void SetAutoCompleteDelay(uint32_t Value) { fAutoCompleteDelay = Value; }
  // Typing drops the list down.
  bool AutoDropDown() const { return fAutoDropDown; }
  void SetAutoDropDown(bool Value) { fAutoDropDown = Value; }
  // An entry selected by typing closes the dropped-down list.
  bool AutoCloseUp() const { return fAutoCloseUp; }
  void SetAutoCloseUp(bool Value) { fAutoCloseUp = Value; }
  // Upper or lower case turns the edited text (and all that is typed) to that case.
  TEditCharCase CharCase() const { return fCharCase; }
  void SetCharCase(TEditCharCase Value);
  // The number of entries the dropped-down list shows without scrolling.
  int DropDownCount() const { return fDropDownCount; }
  void SetDropDownCount(int Value);
  // The most characters the edit field takes; 0 for no limit.
  int MaxLength() const { return fMaxLength; }
  void SetMaxLength(int Value);
  // The entries are kept in alphabetical order.
  bool Sorted() const;
  void SetSorted(bool Value);
  // Shown greyed while there is no text.
  QString TextHint() const { return fTextHint; }
  void SetTextHint(const QString& Value);
  // The height of the owner-drawn entries (the item height of the other styles).
  void SetItemHeight(int32_t Value);
  // The canvas OnDrawItem draws on.
  TCanvas* Canvas() const;

  // Raised when the user selects another entry or types in an editable box (not when the
  // program sets ItemIndex or Text).
  TNotifyEvent OnChange;
  // Raised instead of OnChange when the user picks an entry.
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  // Draws the entries of the owner-drawn styles.
  TDrawItemEvent OnDrawItem;
  // The height of each entry of csOwnerDrawVariable.
  TMeasureItemEvent OnMeasureItem;

  // The height of the entries in the list: ItemHeight for the owner-drawn styles, else 0,
  // which leaves it to the widget.
  virtual int32_t GetItemHeight() const;

  // Called by the widget: the list drops down, closes up, a letter is typed.
  void DropDown();
  void CloseUp();
  void KeyTyped(const QString& Text);
  // The height of entry Index and its drawing, for the owner-drawn styles.
  int MeasureItem(int Index);
  void DrawItem(QPainter& Painter, int Index, const QRect& Rect, TOwnerDrawState State);

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  // An editable box shows Text in its edit field.
  void TextChanged() override;
  virtual void Change();
  virtual void Select();

private:
  void ItemsChanged(TObject* Sender);
  void FillWidget();
  void UpdateWidget();
  void SelectedBy(int Index);
  bool IsOwnerDrawn() const { return fStyle == csOwnerDrawFixed || fStyle == csOwnerDrawVariable; }

  TStrings* fItems = nullptr;
  int fItemIndex = -1;
  TComboBoxStyle fStyle = csDropDown;
  bool fAutoComplete = true;
  uint32_t fAutoCompleteDelay = 500;
  bool fAutoDropDown = false;
  bool fAutoCloseUp = false;
  TEditCharCase fCharCase = ecNormal;
  int fDropDownCount = 8;
  int fMaxLength = 0;
  QString fTextHint;
  int32_t fItemHeight = 16;
  QString fTypedPrefix;
  int64_t fLastTypedAt = 0;
  mutable TControlCanvas* fCanvas = nullptr;
};

class TComboBox : public TCustomComboBox {
  RTL_CLASS(TComboBox, TCustomComboBox)
public:
  using TCustomComboBox::TCustomComboBox;
};

// ---- Panel ---------------------------------------------------------------------------

RTL_ENUM(TBevelCut, bvNone, bvLowered, bvRaised, bvSpace)

// A container that paints its background, bevels and a centred caption.
RTL_ENUM(TVerticalAlignment, taAlignTop, taAlignBottom, taVerticalCenter)

class TCustomPanel : public TCustomControl {
  RTL_CLASS(TCustomPanel, TCustomControl)
public:
  explicit TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {}
  void Construct() override;

  TBevelCut BevelInner() const { return fBevelInner; }
  void SetBevelInner(TBevelCut Value);
  TBevelCut BevelOuter() const { return fBevelOuter; }
  void SetBevelOuter(TBevelCut Value);
  int32_t BevelWidth() const { return fBevelWidth; }
  void SetBevelWidth(int32_t Value);
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment Value);
  bool ShowCaption() const { return fShowCaption; }
  void SetShowCaption(bool Value);
  bool ParentBackground() const { return ControlStyle().Contains(csParentBackground); }
  void SetParentBackground(bool Value);
  TVerticalAlignment VerticalAlignment() const { return fVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment Value);
  // The caption's text-drawing flags of Alignment and VerticalAlignment.
  uint32_t CaptionAlignmentFlags() const;
  // Published and streamed only: the widgets repaint whole and panels take part in docking
  // nowhere.
  bool FullRepaint() const { return fFullRepaint; }
  void SetFullRepaint(bool Value) { fFullRepaint = Value; }
  bool Locked() const { return fLocked; }
  void SetLocked(bool Value) { fLocked = Value; }

protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }

private:
  TBevelCut fBevelInner = bvNone;
  TBevelCut fBevelOuter = bvRaised;
  int32_t fBevelWidth = 1;
  TAlignment fAlignment = taCenter;
  bool fShowCaption = true;
  TVerticalAlignment fVerticalAlignment = taVerticalCenter;
  bool fFullRepaint = true;
  bool fLocked = false;
};

class TPanel : public TCustomPanel {
  RTL_CLASS(TPanel, TCustomPanel)
public:
  using TCustomPanel::TCustomPanel;
};

// Draws a three-dimensional frame of Width lines inside Rect and shrinks Rect by it.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int32_t Width);

// ---- Scroll bar ----------------------------------------------------------------------

RTL_ENUM(TScrollBarKind, sbHorizontal, sbVertical)
RTL_ENUM(TScrollCode, scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll)
using TScrollEvent = TEvent<void(TObject* Sender, TScrollCode ScrollCode, int32_t& ScrollPos)>;

class TScrollBar : public TWinControl {
  RTL_CLASS(TScrollBar, TWinControl)
public:
  explicit TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  TScrollBarKind Kind() const { return fKind; }
  void SetKind(TScrollBarKind Value);
  int32_t Min() const { return fMin; }
  void SetMin(int32_t Value);
  int32_t Max() const { return fMax; }
  void SetMax(int32_t Value);
  // Kept inside Min..Max; a change runs OnChange.
  int32_t Position() const { return fPosition; }
  void SetPosition(int32_t Value);
  int32_t SmallChange() const { return fSmallChange; }
  void SetSmallChange(int32_t Value) { fSmallChange = Value; }
  int32_t LargeChange() const { return fLargeChange; }
  void SetLargeChange(int32_t Value) { fLargeChange = Value; }

  TScrollEvent OnScroll;
  TNotifyEvent OnChange;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  // OnScroll, which may change the position the scroll ends at.
  virtual void Scroll(TScrollCode ScrollCode, int32_t& ScrollPos);
  virtual void Change();

private:
  void UpdateWidget();
  void MovedBy(int Value);

  TScrollBarKind fKind = sbHorizontal;
  int32_t fMin = 0, fMax = 100, fPosition = 0;
  int32_t fSmallChange = 1, fLargeChange = 1;
};

// ---- Radio button --------------------------------------------------------------------

class TRadioButton : public TWinControl {
  RTL_CLASS(TRadioButton, TWinControl)
public:
  explicit TRadioButton(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  bool Checked() const { return fChecked; }
  // Checking unchecks the other radio buttons of the parent and runs OnClick.
  void SetChecked(bool Value);
  // Where the caption starts, right of the button's circle, in the control's co-ordinates.
  int32_t CaptionLeft();

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void TextChanged() override;

private:
  bool fChecked = false;
};

// ---- Edit ----------------------------------------------------------------------------

// The border of a control: bsNone or bsSingle.
using TBorderStyle = TEnumRange<TFormBorderStyle, bsNone, bsSingle>;

class TCustomEdit : public TWinControl {
  RTL_CLASS(TCustomEdit, TWinControl)
public:
  explicit TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  int32_t MaxLength() const { return fMaxLength; }
  void SetMaxLength(int32_t Value);
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool Value);
  QChar PasswordChar() const { return fPasswordChar; }
  void SetPasswordChar(QChar Value);
  QString TextHint() const { return fTextHint; }
  void SetTextHint(const QString& Value);
  // Whether focus from the keyboard selects the whole text.
  bool AutoSelect() const { return fAutoSelect; }
  void SetAutoSelect(bool Value) { fAutoSelect = Value; }
  // Whether only the digits 0 to 9 can be typed.
  bool NumbersOnly() const { return fNumbersOnly; }
  void SetNumbersOnly(bool Value);
  // Upper or lower case turns the text (and all that is typed) to that case.
  TEditCharCase CharCase() const { return fCharCase; }
  void SetCharCase(TEditCharCase Value);
  // Where the text sits in the field.
  TAlignment Alignment() const { return fAlignment; }
  void SetAlignment(TAlignment Value);
  // The height follows the font (and the border).
  bool AutoSize() const { return fAutoSize; }
  void SetAutoSize(bool Value);
  // bsSingle draws the field's frame, bsNone none.
  TBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // The selection shows only while the edit has the focus.
  bool HideSelection() const { return fHideSelection; }
  void SetHideSelection(bool Value);

  // Raised when the text changes, by the user or the program.
  TNotifyEvent OnChange;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void TextChanged() override;
  void FontChanged() override;
  virtual void Change();
  // With AutoSize, the height the font and the border ask for.
  void AdjustHeight();

private:
  void UpdateWidget();

  int32_t fMaxLength = 0;
  bool fReadOnly = false;
  QChar fPasswordChar;
  QString fTextHint;
  bool fAutoSelect = true;
  bool fNumbersOnly = false;
  TEditCharCase fCharCase = ecNormal;
  TAlignment fAlignment = taLeftJustify;
  bool fAutoSize = true;
  TBorderStyle fBorderStyle = bsSingle;
  bool fHideSelection = true;
};

class TEdit : public TCustomEdit {
  RTL_CLASS(TEdit, TCustomEdit)
public:
  using TCustomEdit::TCustomEdit;
};

// Unit start-up and shut-down: the classes registered by name.
void InitializeStdCtrls();
void FinalizeStdCtrls();

}  // namespace Rtl

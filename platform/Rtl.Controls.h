// Controls: components that show on the screen. A control keeps its own state (bounds,
// text, colours, font, visibility); a windowed control (TWinControl) also owns a QWidget as
// its window, made when first needed and made anew by RecreateWnd from that state. Qt's
// events reach the control as window messages through its WindowProc, are dispatched by
// number to its message handlers (Dispatch) and end in DefaultHandler, which lets the widget
// do its own handling of the event. A graphic control (TGraphicControl) has no widget: its
// parent paints it and passes it the mouse messages over it.
#pragma once

#include "Rtl.Gestures.h"
#include "Rtl.Graphics.h"
#include "Rtl.Messages.h"

#include <functional>
#include <vector>

class QObject;
class QWidget;
class QEvent;
class QPainter;

namespace Rtl {

// ---- Messages ------------------------------------------------------------------------

inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_MOVING = 0x0216;
// The edge WM_SIZING names in WParam: the window system does not tell, so the bottom-right.
inline constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// The class library's own control messages.
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
// A key typed with Alt, offered to the controls of the active form: WParam is the virtual
// key; a control whose mnemonic it is answers 1.
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 4;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 9;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 10;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
// A windowed control's window was shown or hidden.
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 24;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr UINT CM_ENTER = CM_BASE + 28;
inline constexpr UINT CM_EXIT = CM_BASE + 29;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 51;
// The control's BiDiMode changed.
inline constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
// A child control was inserted (LParam 1); WParam is the control.
inline constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
inline constexpr UINT CM_STYLECHANGED = CM_BASE + 57;
inline constexpr UINT CM_CUSTOMSTYLECHANGED = CM_BASE + 89;
// The window system changed a top-level window's state (minimised, maximised, normal) by
// itself; WParam holds the new TWindowState.
inline constexpr UINT CM_WINDOWSTATECHANGED = CM_BASE + 200;

// Hit-test codes of WM_NCHITTEST.
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTMAXBUTTON = 9;
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;
inline constexpr LRESULT HTCLOSE = 20;
inline constexpr LRESULT HTHELP = 21;

// System commands (WParam of WM_SYSCOMMAND, low four bits masked off).
inline constexpr WPARAM SC_SIZE = 0xF000;
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_RESTORE = 0xF120;
inline constexpr WPARAM SC_CONTEXTHELP = 0xF180;

inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_ESCAPE = 0x1B;

// Key states in the WParam of mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// Two signed 16-bit co-ordinates in one LParam, as mouse and hit-test messages carry them.
inline LPARAM PointToLParam(int32_t X, int32_t Y) {
  return LPARAM(uint32_t(uint16_t(int16_t(X))) | (uint32_t(uint16_t(int16_t(Y))) << 16));
}
inline TPoint LParamToPoint(LPARAM Value) { return {int16_t(Value & 0xFFFF), int16_t((Value >> 16) & 0xFFFF)}; }

// ---- Types ---------------------------------------------------------------------------

RTL_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
RTL_ENUM(TAnchorKind, akLeft, akTop, akRight, akBottom)
using TAnchors = TSet<TAnchorKind>;
RTL_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
RTL_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateItem>;
RTL_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
RTL_ENUM(TStyleElement, seFont, seClient, seBorder)
using TStyleElements = TSet<TStyleElement>;

// The control states (what a control is going through) and styles (what it is), in the
// class library's order, so that their bits keep its values.
RTL_ENUM(TControlStateItem, csLButtonDown, csClicked, csPalette, csReadingState, csFocusing, csCreating,
         csPaintCopy, csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning, csRecreating,
         csAligning, csGlassPaint, csPrintClient)
using TControlState = TSet<TControlStateItem>;
RTL_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed,
         csSetCaption, csOpaque, csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable,
         csNoStdEvents, csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint,
         csParentBackground, csPannable, csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass,
         csOverrideStylePaint)
using TControlStyle = TSet<TControlStyleItem>;

// Screen cursors; negative ones are the standard shapes.
using TCursor = int16_t;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TKeyEvent = TEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = TEvent<void(TObject* Sender, QChar& Key)>;

// Dragging and docking: kept and streamed as the class library publishes them; no drag or
// dock is ever started.
RTL_ENUM(TDragMode, dmManual, dmAutomatic)
RTL_ENUM(TDragKind, dkDrag, dkDock)
RTL_ENUM(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
RTL_ENUM(TMouseActivate, maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat)
inline constexpr TCursor crDrag = -12;
using TContextPopupEvent = TEvent<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TDragDropEvent = TEvent<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y)>;
using TDragOverEvent =
    TEvent<void(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept)>;
using TEndDragEvent = TEvent<void(TObject* Sender, TObject* Target, int32_t X, int32_t Y)>;
using TStartDragEvent = TEvent<void(TObject* Sender, TObject*& DragObject)>;
using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent = TEvent<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
// Window settings that are kept and streamed only: bevels are drawn by the controls that
// have them, the input method is the desktop's, the 3-D look is the widgets' own and
// nothing docks.
RTL_ENUM(TBevelEdge, beLeft, beTop, beRight, beBottom)
using TBevelEdges = TSet<TBevelEdge>;
RTL_ENUM(TBevelKind, bkNone, bkTile, bkSoft, bkFlat)
RTL_ENUM(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese,
         imSHanguel, imHanguel)
using TMouseActivateEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y,
                                        int32_t HitTest, TMouseActivate& MouseActivate)>;

class TWinControl;
class TControlCanvas;
struct TCreateParams;
class TBasicAction;
class TControl;

// The least and largest size of a control; 0 leaves a side free.
class TSizeConstraints : public TPersistent {
  RTL_CLASS(TSizeConstraints, TPersistent)
public:
  explicit TSizeConstraints(TControl* Control = nullptr) : fControl(Control) {}
  void Assign(TPersistent* Source) override;
  int32_t MinWidth() const { return fValues[0]; }
  int32_t MinHeight() const { return fValues[1]; }
  int32_t MaxWidth() const { return fValues[2]; }
  int32_t MaxHeight() const { return fValues[3]; }
  void SetMinWidth(int32_t Value) { SetValue(0, Value); }
  void SetMinHeight(int32_t Value) { SetValue(1, Value); }
  void SetMaxWidth(int32_t Value) { SetValue(2, Value); }
  void SetMaxHeight(int32_t Value) { SetValue(3, Value); }
  // Width and Height brought inside the constraints (a minimum wins over a smaller maximum).
  void Apply(int32_t& Width, int32_t& Height) const;
  bool IsEmpty() const { return fValues[0] == 0 && fValues[1] == 0 && fValues[2] == 0 && fValues[3] == 0; }

private:
  // A new value sizes the control again.
  void SetValue(int Index, int32_t Value);

  TControl* fControl;
  int32_t fValues[4] = {0, 0, 0, 0};
};

// Four distances around a control (3 each by default).
class TMargins : public TPersistent {
  RTL_CLASS(TMargins, TPersistent)
public:
  TMargins() = default;
  explicit TMargins(int32_t All) : fLeft(All), fTop(All), fRight(All), fBottom(All) {}
  void Assign(TPersistent* Source) override;
  int32_t Left() const { return fLeft; }
  void SetLeft(int32_t Value) { fLeft = Value; }
  int32_t Top() const { return fTop; }
  void SetTop(int32_t Value) { fTop = Value; }
  int32_t Right() const { return fRight; }
  void SetRight(int32_t Value) { fRight = Value; }
  int32_t Bottom() const { return fBottom; }
  void SetBottom(int32_t Value) { fBottom = Value; }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom);
  // Whether all four distances are Value.
  bool IsAll(int32_t Value) const;

private:
  int32_t fLeft = 3, fTop = 3, fRight = 3, fBottom = 3;
};

// The room a container keeps free inside its client area (0 each by default).
class TPadding : public TMargins {
  RTL_CLASS(TPadding, TMargins)
public:
  TPadding() : TMargins(0) {}
};

// ---- TControl ------------------------------------------------------------------------

class TControl : public TComponent {
  RTL_CLASS(TControl, TComponent)
public:
  explicit TControl(TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  // Bounds in the parent's client co-ordinates.
  int32_t Left() const { return fLeft; }
  int32_t Top() const { return fTop; }
  int32_t Width() const { return fWidth; }
  int32_t Height() const { return fHeight; }
  void SetLeft(int32_t Value) { SetBounds(Value, fTop, fWidth, fHeight); }
  void SetTop(int32_t Value) { SetBounds(fLeft, Value, fWidth, fHeight); }
  void SetWidth(int32_t Value) { SetBounds(fLeft, fTop, Value, fHeight); }
  void SetHeight(int32_t Value) { SetBounds(fLeft, fTop, fWidth, Value); }
  TRect BoundsRect() const { return Bounds(fLeft, fTop, fWidth, fHeight); }
  void SetBoundsRect(const TRect& Value) { SetBounds(Value.Left, Value.Top, Value.Width(), Value.Height()); }
  // Moves and sizes the control inside its constraints; the window follows, the parent
  // re-aligns its children.
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TSizeConstraints* Constraints() const { return fConstraints; }
  void SetConstraints(TSizeConstraints* Value) { fConstraints->Assign(Value); }

  virtual TRect ClientRect() const { return Rect(0, 0, fWidth, fHeight); }
  int32_t ClientWidth() const { return ClientRect().Width(); }
  int32_t ClientHeight() const { return ClientRect().Height(); }
  virtual void SetClientSize(int32_t AWidth, int32_t AHeight);
  void SetClientWidth(int32_t Value) { SetClientSize(Value, ClientHeight()); }
  void SetClientHeight(int32_t Value) { SetClientSize(ClientWidth(), Value); }
  TPoint ClientOrigin() const;  // the client area's top-left corner on the screen
  TPoint ClientToScreen(const TPoint& P) const;
  TPoint ScreenToClient(const TPoint& P) const;

  TAlign Align() const { return fAlign; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return fAnchors; }
  void SetAnchors(TAnchors Value);

  TWinControl* Parent() const { return fParent; }
  virtual void SetParent(TWinControl* AParent);
  bool HasParent() const { return fParent != nullptr; }

  bool Visible() const { return fVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible here and in every parent up to a shown top-level window.
  bool Showing() const;
  bool Enabled() const { return fEnabled; }
  virtual void SetEnabled(bool Value);

  // The caption of a control and the text of an edit are one property of the window text.
  QString Caption() const { return GetText(); }
  void SetCaption(const QString& Value) { SetText(Value); }
  QString Text() const { return GetText(); }
  virtual QString GetText() const { return fText; }
  virtual void SetText(const QString& Value);

  QString Hint() const { return fHint; }
  void SetHint(const QString& Value) { fHint = Value; }
  bool ShowHint() const { return fShowHint; }
  void SetShowHint(bool Value) { fShowHint = Value; }

  TFont* Font() const { return fFont; }
  void SetFont(TFont* Value);
  bool ParentFont() const { return fParentFont; }
  void SetParentFont(bool Value);
  TColor Color() const { return fColor; }
  void SetColor(TColor Value);
  bool ParentColor() const { return fParentColor; }
  void SetParentColor(bool Value);
  TCursor Cursor() const { return fCursor; }
  virtual void SetCursor(TCursor Value);
  TComponent* PopupMenu() const { return fPopupMenu; }
  void SetPopupMenu(TComponent* Value);
  TBiDiMode BiDiMode() const { return fBiDiMode; }
  // A change is told to the control (CM_BIDIMODECHANGED).
  void SetBiDiMode(TBiDiMode Value);
  bool UseRightToLeftReading() const { return fBiDiMode != bdLeftToRight; }
  TStyleElements StyleElements() const { return fStyleElements; }
  void SetStyleElements(TStyleElements Value) { fStyleElements = Value; }
  // The room kept around the control by containers that lay out with margins.
  TMargins* Margins() const { return fMargins; }
  void SetMargins(TMargins* Value);
  bool IsMarginsStored() const;

  TControlState ControlState() const { return fControlState; }
  void SetControlState(TControlState Value) { fControlState = Value; }
  TControlStyle ControlStyle() const { return fControlStyle; }
  void SetControlStyle(TControlStyle Value) { fControlStyle = Value; }

  // Runs a message through the control's window procedure at once and answers its result.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // The window procedure; WindowProc may be replaced to subclass a control (the default
  // runs WndProc).
  TWndMethod WindowProc;
  virtual void WndProc(TMessage& Message);
  // Hands the message to the handler of its number; messages without one go to DefaultHandler.
  virtual void Dispatch(TMessage& Message);
  virtual void DefaultHandler(TMessage& Message) {}

  // Asks for a repaint of the control's area; Repaint paints at once.
  virtual void Invalidate();
  // Asks for a repaint of Rect (client co-ordinates) only.
  virtual void InvalidateRect(const TRect& Rect);
  void Repaint();
  void Update();

  // Scales bounds and font by M / D (a form scaled from its designed pixels per inch).
  void ScaleBy(int32_t M, int32_t D) { ChangeScale(M, D); }
  virtual void ChangeScale(int32_t M, int32_t D);

  // Component streaming: a control read from a form is placed in the control it was nested in.
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool IsFontStored() const { return !fParentFont; }
  bool IsColorStored() const { return !fParentColor; }
  bool IsConstraintsStored() const { return !fConstraints->IsEmpty(); }

  // The action the control shows: it takes the action's caption, hint, enabled state and
  // visibility and follows their changes; a click executes the action (unless OnClick is
  // set). Freeing the action leaves the control without one.
  TBasicAction* Action() const { return fAction; }
  void SetAction(TBasicAction* Value);

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;

  // Published and streamed only (see TDragMode).
  TCursor DragCursor() const { return fDragCursor; }
  void SetDragCursor(TCursor Value) { fDragCursor = Value; }
  TDragKind DragKind() const { return fDragKind; }
  void SetDragKind(TDragKind Value) { fDragKind = Value; }
  TDragMode DragMode() const { return fDragMode; }
  void SetDragMode(TDragMode Value) { fDragMode = Value; }
  bool ParentBiDiMode() const { return fParentBiDiMode; }
  void SetParentBiDiMode(bool Value) { fParentBiDiMode = Value; }
  bool ParentShowHint() const { return fParentShowHint; }
  void SetParentShowHint(bool Value) { fParentShowHint = Value; }
  TContextPopupEvent OnContextPopup;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDock;
  TEndDragEvent OnEndDrag;
  TMouseActivateEvent OnMouseActivate;
  TStartDragEvent OnStartDock;
  TStartDragEvent OnStartDrag;
  // Published and streamed only: no gesture is recognised.
  TTouchManager* Touch() const { return fTouch; }
  void SetTouch(TTouchManager* Value) { fTouch->Assign(Value); }
  bool IsTouchStored() const { return !fTouch->IsDefault(); }
  TGestureEvent OnGesture;
  // A turn of the mouse wheel over the control: OnMouseWheel, then (unless handled) the
  // event of the direction.
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;

  // The window widget of this control, or of its nearest windowed parent; nil when none is made.
  QWidget* ParentWidget() const;

protected:
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  // True when a wheel event handled the turn (WheelDelta 120 per notch away from the user).
  virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos);
  virtual void Resize();
  // The change notifications of the class library, sent to the control itself.
  virtual void TextChanged() {}
  virtual void FontChanged();
  virtual void ColorChanged() { Invalidate(); }
  virtual void VisibleChanged();
  // Runs before a change of Visible takes effect.
  virtual void VisibleChanging() {}
  virtual void EnabledChanged() { Invalidate(); }
  virtual void MouseEnter();
  virtual void MouseLeave();
  // The action changed (or was just assigned): the control takes its state.
  virtual void ActionChange(TBasicAction* Sender);
  // What the control does when its parent's font or colour changed.
  void ParentFontChanged();
  void ParentColorChanged();
  // Whether the control is being read from a stream (its bounds are not final).
  bool IsLoading() const { return ComponentState().Contains(csLoading); }

  TControlCanvas* fCanvas = nullptr;  // graphic and custom controls paint on it

private:
  friend class TWinControl;
  friend class TBasicAction;
  void WMMouse(TMessage& Message, UINT Msg);
  void FontChangedBy(TObject* Sender);

  TWinControl* fParent = nullptr;
  int32_t fLeft = 0, fTop = 0, fWidth = 0, fHeight = 0;
  TAlign fAlign = alNone;
  TAnchors fAnchors{akLeft, akTop};
  // Distances kept to the parent's right and bottom edges for right and bottom anchors.
  int32_t fAnchorRight = 0, fAnchorBottom = 0;
  bool fVisible = true;
  bool fEnabled = true;
  QString fText;
  QString fHint;
  bool fShowHint = false;
  TFont* fFont;
  TMargins* fMargins;
  TSizeConstraints* fConstraints = New<TSizeConstraints>(this);
  TTouchManager* fTouch = New<TTouchManager>();
  TBasicAction* fAction = nullptr;
  bool fParentFont = true;
  TColor fColor = clBtnFace;
  bool fParentColor = false;
  TCursor fCursor = crDefault;
  TComponent* fPopupMenu = nullptr;
  TBiDiMode fBiDiMode = bdLeftToRight;
  TStyleElements fStyleElements{seFont, seClient, seBorder};
  TControlState fControlState;
  TControlStyle fControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TCursor fDragCursor = crDrag;
  TDragKind fDragKind = dkDrag;
  TDragMode fDragMode = dmManual;
  bool fParentBiDiMode = true;
  bool fParentShowHint = true;
};

// ---- TWinControl ---------------------------------------------------------------------

class TWinControl : public TControl {
  RTL_CLASS(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* AOwner) : TControl(AOwner) {}
  void Destroy() override;

  // Where the client area starts in the control's window: the non-client margins of a
  // frameless skinned window; none for other controls.
  virtual TPoint ClientOffset() const { return {}; }

  // The window: the control's widget and the message handle that reaches the control
  // through PostMessage and SendMessage. Both are made when first asked for.
  HWND Handle();
  bool HandleAllocated() const { return fHandle != 0; }
  QWidget* Widget();
  QWidget* WidgetIfAllocated() const { return fWidget; }
  void HandleNeeded() { Handle(); }
  // Makes the window anew; the control's state (text, bounds, colours, children) stays.
  void RecreateWnd();

  // Child controls in z-order (the last one on top).
  int ControlCount() const { return int(fControls.size()); }
  TControl* Controls(int Index) const { return fControls.at(size_t(Index)); }
  void InsertControl(TControl* AControl);
  void RemoveControl(TControl* AControl);
  // The visible, enabled child control at a client point (graphic ones too), or nil.
  TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled = false) const;
  bool ContainsControl(const TControl* AControl) const;

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetText(const QString& Value) override;
  // The window is named after the control, also after a rename.
  void SetName(const QString& NewName) override;
  void SetCursor(TCursor Value) override;
  void Invalidate() override;
  void ChangeScale(int32_t M, int32_t D) override;
  // Lays the aligned and anchored children out in the client area.
  void Realign();
  void DisableAlign() { ++fAlignLevel; }
  void EnableAlign();

  // Aligned children are laid out inside the client area less the padding.
  TPadding* Padding() const { return fPadding; }
  void SetPadding(TPadding* Value);
  bool IsPaddingStored() const;

  int TabOrder() const { return fTabOrder; }
  void SetTabOrder(int Value) { fTabOrder = Value; }
  bool TabStop() const { return fTabStop; }
  void SetTabStop(bool Value) { fTabStop = Value; }
  bool Focused() const;
  virtual bool CanFocus() const;
  virtual void SetFocus();

  void Dispatch(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  void Loaded() override;

  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;

  // Published and streamed only: the window paints as it does either way.
  bool DoubleBuffered() const { return fDoubleBuffered; }
  void SetDoubleBuffered(bool Value) { fDoubleBuffered = Value; }
  bool ParentDoubleBuffered() const { return fParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool Value) { fParentDoubleBuffered = Value; }
  // Published and streamed only (see TBevelKind).
  TBevelEdges BevelEdges() const { return fBevelEdges; }
  void SetBevelEdges(TBevelEdges Value) { fBevelEdges = Value; }
  TBevelKind BevelKind() const { return fBevelKind; }
  void SetBevelKind(TBevelKind Value) { fBevelKind = Value; }
  bool Ctl3D() const { return fCtl3D; }
  void SetCtl3D(bool Value) { fCtl3D = Value; }
  bool ParentCtl3D() const { return fParentCtl3D; }
  void SetParentCtl3D(bool Value) { fParentCtl3D = Value; }
  bool DockSite() const { return fDockSite; }
  void SetDockSite(bool Value) { fDockSite = Value; }
  TImeMode ImeMode() const { return fImeMode; }
  void SetImeMode(TImeMode Value) { fImeMode = Value; }
  QString ImeName() const { return fImeName; }
  void SetImeName(const QString& Value) { fImeName = Value; }

  void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) override;

protected:
  // Makes the widget of the window (a top-level one when ParentWidget is nil); a control
  // that wraps a standard widget returns it. The default is a plain widget that paints
  // nothing of its own.
  virtual QWidget* CreateWidget(QWidget* ParentWidget);
  // The window styles the widget is made with (see Rtl.CreateParams.h); none here.
  virtual void CreateParams(TCreateParams& Params) {}
  // Gives a new widget the control's state; subclasses add their own after the inherited.
  virtual void CreateWnd();
  // Takes the state the user may have changed from the widget before it goes.
  virtual void DestroyWnd();
  void CreateHandle();
  void DestroyHandle();
  // Paints the graphic children on the painter of this control's paint message.
  void PaintControls(QPainter& Painter);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(QChar& Key);
  void VisibleChanged() override;
  void EnabledChanged() override;
  void FontChanged() override;
  void ColorChanged() override;
  // The part of the client area the aligned children share; all of it here.
  virtual void AdjustClientRect(TRect& Rect) {}
  // Lays the aligned children out in Client, taking their room off it.
  virtual void AlignControls(TRect& Client);
  // A container that places every child itself (not only aligned ones) lays them out
  // again whenever one is added, removed, moved or sized.
  virtual bool ArrangesControls() const { return false; }
  // Top-level windows place themselves on the screen; children in their parent.
  virtual void UpdateWidgetBounds();
  void UpdateWidgetVisible();
  // Whether the control may show as a window of its own while it has no parent: every
  // control but a frame (a pop-up frame excepted), which shows only inside its parent.
  virtual bool IsOwnWindow() const { return fOwnWindow; }

private:
  friend class TControl;
  friend class TWidgetDispatcher;
  void MainWndProc(TMessage& Message);
  void WMPaint(TMessage& Message);
  void AlignControl(TControl* AControl, TRect& Client);
  void AnchorControl(TControl* AControl);
  void NotifyChildren(void (TControl::*Change)());
  // The graphic child under the mouse and the one that took the button press.
  void RouteMouse(TMessage& Message);
  void SetMouseControl(TControl* AControl);

  HWND fHandle = 0;
  QWidget* fWidget = nullptr;
  bool fOwnWindow = true;
  class TWidgetDispatcher* fDispatcher = nullptr;
  std::vector<TControl*> fControls;
  TPadding* fPadding = New<TPadding>();
  int fAlignLevel = 0;
  int fTabOrder = -1;
  bool fTabStop = false;
  TControl* fMouseControl = nullptr;    // graphic child under the mouse
  TControl* fCaptureControl = nullptr;  // graphic child that holds the mouse
  bool fDoubleBuffered = false;
  bool fParentDoubleBuffered = true;
  TBevelEdges fBevelEdges{beLeft, beTop, beRight, beBottom};
  TBevelKind fBevelKind = bkNone;
  bool fCtl3D = true;
  bool fParentCtl3D = true;
  bool fDockSite = false;
  TImeMode fImeMode = imDontCare;
  QString fImeName;
};

// Whether the virtual key VK is the mnemonic of Caption (the character after a single "&",
// in any case).
bool IsAccel(uint16_t VK, const QString& Caption);

// The control whose window Widget is; nil for any other widget.
TWinControl* FindControl(const QObject* Widget);
// The virtual key of a Qt key (0 for keys without one).
uint16_t VirtualKeyOfQtKey(int Key);

// ---- Painting ------------------------------------------------------------------------

// The canvas of a control: draws on the painter of the paint message being handled (and
// draws nothing outside one).
class TControlCanvas : public TCanvas {
  RTL_CLASS(TControlCanvas, TCanvas)
public:
  explicit TControlCanvas(TControl* Control) : fControl(Control) {}
  TControl* Control() const { return fControl; }
  void Paint(const QRect& Bounds, const std::function<void(QPainter&)>& Draw) override;
  // Draws with Painter while Body runs (nested paints keep the outer painter).
  void PaintWith(QPainter& Painter, const std::function<void()>& Body);
  QPainter* Painter() const { return fPainter; }

private:
  TControl* fControl;
  QPainter* fPainter = nullptr;
};

// A window-less control painted by its parent: Paint draws on Canvas.
class TGraphicControl : public TControl {
  RTL_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
  void Construct() override;
  TCanvas* Canvas() const;
  void Dispatch(TMessage& Message) override;

protected:
  virtual void Paint() {}
};

// A windowed control that paints itself on Canvas in Paint.
class TCustomControl : public TWinControl {
  RTL_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  TCanvas* Canvas() const;
  void Dispatch(TMessage& Message) override;

protected:
  virtual void Paint() {}
};

// The form that holds a control (the first form up its parent chain), or nil.
class TCustomForm;
TCustomForm* GetParentForm(TControl* Control);

// The first shown, enabled tab stop inside Parent, in child order (depth first), or nil.
TWinControl* FindFirstTabStop(TWinControl* Parent);

}  // namespace Rtl

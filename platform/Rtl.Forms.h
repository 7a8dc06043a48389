// Forms, frames and data modules, read from their object text when they are made; the
// application object and the screen.
//
// A form, frame or data module class finds its definition in the Qt resource
// ":/forms/<class name>.form" (object text); reading it creates the nested components by
// their registered class names, owned by the root, and binds their events to the root's
// published methods by name. A class without a definition starts empty.
#pragma once

#include "Rtl.Controls.h"

#include <QByteArray>
#include <QCursor>
#include <map>
#include <QList>
#include <QStringList>

class QEventLoop;
class QScrollBar;
class QObject;

namespace Rtl {

class TBasicAction;
class TCustomButton;
class TIcon;
struct TMonitor;

// Results of modal forms and of the buttons that close them.
using TModalResult = int32_t;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;

RTL_ENUM(TFormBorderStyle, bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin)
RTL_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
         poMainFormCenter, poOwnerFormCenter)
RTL_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
RTL_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = TSet<TBorderIcon>;
RTL_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
RTL_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
RTL_ENUM(TDefaultMonitor, dmDesktop, dmPrimary, dmMainForm, dmActiveForm)

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;

// The object text that defines a class (its form resource); empty when there is none.
QByteArray FindFormResource(const QString& ClassName);
// Reads the definition of Instance's class (or of its nearest ancestor below RootAncestor
// that has one) into Instance; false when no class in between has one.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);
// Reads object text into an existing root.
void ReadComponentText(const QByteArray& Text, TComponent* Root);
// True while InitInheritedComponent reads a definition the program carries: what is made
// then is the program's own.
bool ReadingOwnDefinition();

// ---- Forms ---------------------------------------------------------------------------

class TCustomForm : public TWinControl {
  RTL_CLASS(TCustomForm, TWinControl)
public:
  explicit TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;
  void Destroy() override;

  // Shows the form and runs a nested message loop until ModalResult is set (and the form
  // agrees to close); answers ModalResult.
  virtual TModalResult ShowModal();
  TModalResult ModalResult() const { return fModalResult; }
  void SetModalResult(TModalResult Value);
  bool IsModal() const { return fModalLoop != nullptr; }
  // Asks OnCloseQuery, then OnClose decides: hide (the default), free, minimise or stay.
  // A modal form ends its loop with mrCancel; the main form ends the application.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the messages queued before have run.
  void Release();
  void BringToFront();
  // Puts the window above the others without activating it.
  void RaiseWindow();

  TFormBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  // The caption buttons a frame drawn by the program shows (system menu, minimise, maximise,
  // help).
  TBorderIcons BorderIcons() const { return fBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  TPosition Position() const { return fPosition; }
  void SetPosition(TPosition Value) { fPosition = Value; }
  // The monitor a form is placed on; kept for the caller.
  TDefaultMonitor DefaultMonitor() const { return fDefaultMonitor; }
  void SetDefaultMonitor(TDefaultMonitor Value) { fDefaultMonitor = Value; }
  TFormStyle FormStyle() const { return fFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TWindowState WindowState() const { return fWindowState; }
  void SetWindowState(TWindowState Value);
  TIcon* Icon() const { return fIcon; }
  void SetIcon(TIcon* Value);
  int32_t PixelsPerInch() const { return fPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value) { fPixelsPerInch = Value; }
  int32_t TextHeight() const { return fTextHeight; }
  void SetTextHeight(int32_t Value) { fTextHeight = Value; }
  bool Scaled() const { return fScaled; }
  void SetScaled(bool Value) { fScaled = Value; }
  bool Active() const { return fActive; }
  TWinControl* ActiveControl() const;

  void Loaded() override;
  void Dispatch(TMessage& Message) override;

  // Translucency of the whole window: with AlphaBlend on, AlphaBlendValue 0 (clear) to 255.
  bool AlphaBlend() const { return fAlphaBlend; }
  void SetAlphaBlend(bool Value);
  uint8_t AlphaBlendValue() const { return fAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t Value);

  // A frameless window may keep margins of its own as its non-client area: the form asks
  // WM_NCCALCSIZE (LParam a TRect*, the window rectangle in, the client rectangle out)
  // whenever its frame changed, paints them on WM_NCPAINT (WParam the window's QPainter*)
  // and tells presses in them apart by WM_NCHITTEST.
  void FrameChanged();
  TRect ClientRect() const override;
  TPoint ClientOffset() const override { return {fNonClient.Left, fNonClient.Top}; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void TextChanged() override;
  void VisibleChanged() override;
  void UpdateWidgetBounds() override;
  void KeepFixedSize(QWidget* Widget);
  bool IsOwnWindow() const override { return true; }
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  virtual void Activate();
  virtual void Deactivate();
  // Places the form on the screen as Position asks, when it is first shown.
  void ApplyPosition();
  // A window that never takes the focus nor activates when shown.
  virtual bool NoActivateWindow() const { return false; }

private:
  TModalResult RunModalLoop();
  static bool OfferAction(TWinControl* Parent, TMessage& Message);
  void CloseModal();
  void WMActivate(TMessage& Message);
  void WMSysCommand(TMessage& Message);
  void WMWindowStateChanged(TMessage& Message);
  void DialogKey(TMessage& Message);
  TCustomButton* ReturnButton();
  void WMPaint(TMessage& Message);
  void ApplyOpacity();

  TModalResult fModalResult = mrNone;
  QEventLoop* fModalLoop = nullptr;
  TFormBorderStyle fBorderStyle = bsSizeable;
  TBorderIcons fBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition fPosition = poDefaultPosOnly;
  TFormStyle fFormStyle = fsNormal;
  TDefaultMonitor fDefaultMonitor = dmActiveForm;
  TWindowState fWindowState = wsNormal;
  TIcon* fIcon = nullptr;
  int32_t fPixelsPerInch = ScreenPixelsPerInch;
  int32_t fTextHeight = 0;
  bool fScaled = true;
  bool fActive = false;
  bool fPositioned = false;
  bool fAlphaBlend = false;
  uint8_t fAlphaBlendValue = 255;
  TRect fNonClient;  // the margins around the client area
};

class TForm : public TCustomForm {
  RTL_CLASS(TForm, TCustomForm)
public:
  using TCustomForm::TCustomForm;
};

// A reusable panel of controls with its own definition, placed in a form.
class TCustomFrame : public TWinControl {
  RTL_CLASS(TCustomFrame, TWinControl)
public:
  explicit TCustomFrame(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  // Whether the frame's actions serve Control, a control outside the frame whose short cuts
  // they take before it does (a toolbar and its editor); none by default. Otherwise a
  // frame's short cuts run only while the focus is inside it.
  virtual bool ServesControl(const TWinControl* Control) const { return false; }
};

class TFrame : public TCustomFrame {
  RTL_CLASS(TFrame, TCustomFrame)
public:
  using TCustomFrame::TCustomFrame;
};

// A container of non-visual components with its own definition.
class TDataModule : public TComponent {
  RTL_CLASS(TDataModule, TComponent)
public:
  explicit TDataModule(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void AfterConstruction() override;
  void BeforeDestruction() override;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
};

// ---- Application and screen ------------------------------------------------------------

// A hook on the application window's messages: a method answering True when it handled
// the message. Two are equal when object and method are.
struct TWindowHook {
  using TCode = bool (*)(void* Data, TMessage& Message);

  TCode Code = nullptr;
  void* Data = nullptr;

  template <auto Method, class C>
  static TWindowHook Create(C* Object) {
    return {[](void* Data, TMessage& Message) { return (static_cast<C*>(Data)->*Method)(Message); }, Object};
  }
  bool operator()(TMessage& Message) const { return Code(Data, Message); }
  bool operator==(const TWindowHook&) const = default;
};

// A key press as the short-cut check sees it, before the control with the focus.
struct TWMKey {
  UINT Msg = 0;
  uint16_t CharCode = 0;  // the virtual key
  int32_t KeyData = 0;  // AltMask when Alt is held
  LRESULT Result = 0;
  TShiftState Shift;  // the modifier keys held
};
inline constexpr int32_t AltMask = 0x20000000;

// Where and what a control's hint is about to show.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint CursorPos;  // in HintControl
  TPoint HintPos;  // on the screen
  int32_t HintMaxWidth = 0;
  QString HintStr;
};

using TActionEvent = TEvent<void(TBasicAction* Action, bool& Handled)>;
using THelpEvent = TEvent<bool(uint16_t Command, intptr_t Data, bool& CallHelp)>;
using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TShortCutEvent = TEvent<void(TWMKey& Msg, bool& Handled)>;
using TShowHintEvent = TEvent<void(QString& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TSettingChangeEvent = TEvent<void(TObject* Sender, int32_t Flag, const QString& Section, int32_t& Result)>;

// What a setting change reports: the font change as the non-client metrics, the locale as
// "intl", the colours as "Colors".
inline constexpr int32_t SPI_SETNONCLIENTMETRICS = 0x002A;

// The part of a hint before "|" (the whole hint without one), and the part after it.
QString GetShortHint(const QString& Hint);
QString GetLongHint(const QString& Hint);

class TApplication : public TComponent {
  RTL_CLASS(TApplication, TComponent)
public:
  explicit TApplication(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  QString Title() const { return fTitle; }
  void SetTitle(const QString& Value) { fTitle = Value; }
  // The reading direction that forms made from now on take.
  TBiDiMode BiDiMode() const { return fBiDiMode; }
  void SetBiDiMode(TBiDiMode Value) { fBiDiMode = Value; }
  TIcon* Icon() const { return fIcon; }
  void SetIcon(TIcon* Value);
  // The hidden application window; hooks see its messages first.
  HWND Handle() const { return fHandle; }
  void HookMainWindow(const TWindowHook& Hook);
  void UnhookMainWindow(const TWindowHook& Hook);

  TCustomForm* MainForm() const { return fMainForm; }
  bool ShowMainForm() const { return fShowMainForm; }
  void SetShowMainForm(bool Value) { fShowMainForm = Value; }
  // Makes a form owned by the application; the first one becomes the main form.
  template <class T>
  T* CreateForm() {
    T* form = New<T>(this);
    if (!fMainForm) fMainForm = form;
    return form;
  }
  // The same for a form class known at run time.
  TCustomForm* CreateForm(TClass FormClass);
  // Shows the main form (when asked to) and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return fTerminated; }
  void ProcessMessages();

  // OnActionExecute (OnActionUpdate) decides; False when it is not set or left the action.
  bool ExecuteAction(TBasicAction* Action);
  bool UpdateAction(TBasicAction* Action);
  // Asks OnHelp; no help viewer is called.
  bool HelpCommand(uint16_t Command, intptr_t Data);
  // The long hint of the control under the mouse; a change goes to OnHint, else to the
  // controls as a hint action.
  QString Hint() const { return fHint; }
  void SetHint(const QString& Value);
  // Takes down the hint window, so that the next hint shows anew.
  void CancelHint();
  // The program's windows minimised (shown normally again); OnMinimize (OnRestore) follows.
  void Minimize();
  void Restore();
  // Whether the key is a short cut, before any control sees it: OnShortCut decides first;
  // then the frames that serve the focused control run their actions; then, unless the
  // focused control takes the key as its own (FocusTakesKey: an edit's Ctrl+C, Delete or a
  // letter), the frames that hold the focus, innermost first, the active form and the main
  // form; a key with Alt is then offered to the active form's controls as a mnemonic.
  bool IsShortCut(TWMKey& Message, bool FocusTakesKey = false);
  // A modal window opens (closes): OnModalBegin on the first level, OnModalEnd on the last.
  void ModalStarted();
  void ModalFinished();
  // How many modal windows run, one inside another.
  int ModalLevel() const { return fModalLevel; }

  void Notification(TComponent* AComponent, TOperation Operation) override;

  TActionEvent OnActionExecute;
  TActionEvent OnActionUpdate;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  THelpEvent OnHelp;
  TNotifyEvent OnHint;
  // Raised when the main loop has run every queued event; Done False asks to be raised
  // again before the loop waits.
  TIdleEvent OnIdle;
  TNotifyEvent OnMinimize;
  TNotifyEvent OnRestore;
  TShowHintEvent OnShowHint;
  TShortCutEvent OnShortCut;
  TSettingChangeEvent OnSettingChange;
  TNotifyEvent OnModalBegin;
  TNotifyEvent OnModalEnd;

private:
  friend class TApplicationEvents;
  void WndProc(TMessage& Message);
  void Idle();
  void UpdateFormActions();
  void ActiveChanged(bool Active);
  void WindowStateChanged(bool Raise);
  void SettingChanged(int32_t Flag, const QString& Section);
  void ControlEntered(QObject* Widget, bool Leaving);
  bool ShowControlHint(QObject* Widget, const QPoint& GlobalPos);
  void DispatchToForms(TMessage& Message);

  QString fTitle;
  TBiDiMode fBiDiMode = bdLeftToRight;
  TIcon* fIcon = nullptr;
  HWND fHandle = 0;
  std::vector<TWindowHook> fHooks;
  TCustomForm* fMainForm = nullptr;
  bool fShowMainForm = true;
  bool fTerminated = false;
  QObject* fEvents = nullptr;
  QString fHint;
  int fModalLevel = 0;
  bool fActive = false;
  bool fMinimized = false;
  bool fInIdle = false;
};

class TScreen : public TComponent {
  RTL_CLASS(TScreen, TComponent)
public:
  explicit TScreen(TComponent* AOwner) : TComponent(AOwner) {}

  int FormCount() const { return int(fForms.size()); }
  TCustomForm* Forms(int Index) const { return fForms.at(size_t(Index)); }
  TCustomForm* ActiveForm() const { return fActiveForm; }

  int32_t PixelsPerInch() const;
  int MonitorCount() const;
  TMonitor Monitors(int Index) const;
  // The primary monitor's work area and the whole desktop.
  TRect WorkAreaRect() const;
  TRect DesktopRect() const;
  int32_t Width() const;
  int32_t Height() const;

  // The font families installed.
  QStringList Fonts() const;
  // The desktop's user-interface font and its window-caption font.
  void GetMessageFont(TFont* Font) const;
  void GetCaptionFont(TFont* Font) const;

  // The cursor shown over every window of the program (crDefault: each control's own).
  TCursor Cursor() const { return fCursor; }
  void SetCursor(TCursor Value);
  // Cursors beyond the standard shapes, registered by number.
  void SetCursors(TCursor Index, const QCursor& Cursor);
  // The shape of a cursor number: a registered one, else the standard shape (the arrow for
  // unknown numbers).
  QCursor CursorOf(TCursor Index) const;

private:
  friend class TCustomForm;
  std::vector<TCustomForm*> fForms;
  TCustomForm* fActiveForm = nullptr;
  TCursor fCursor = crDefault;
  std::map<TCursor, QCursor> fCursors;
};

// A container whose children scroll: moving a scroll bar's position moves them by the
// difference, then runs Scrolled.
class TScrollBox;
class TControlScrollBar : public TPersistent {
  RTL_CLASS(TControlScrollBar, TPersistent)
public:
  TControlScrollBar(TScrollBox* Control, bool Horizontal) : fControl(Control), fHorizontal(Horizontal) {}
  bool Smooth() const { return fSmooth; }
  void SetSmooth(bool Value) { fSmooth = Value; }
  bool Tracking() const { return fTracking; }
  void SetTracking(bool Value) { fTracking = Value; }
  int32_t Range() const { return fRange; }
  void SetRange(int32_t Value);
  int32_t Position() const { return fPosition; }
  void SetPosition(int32_t Value);

private:
  TScrollBox* fControl;
  bool fHorizontal;
  bool fSmooth = false;
  bool fTracking = false;
  friend class TScrollBox;  // an automatic range is the box's to set
  int32_t fRange = 0;
  int32_t fPosition = 0;
};

// With AutoScroll (on) the ranges follow the children's extent (aligned children count
// along their side only, client-aligned ones not at all); a bar shows while its range is
// larger than the room it has, takes that room from the client area, and moves the
// position when the user scrolls; the wheel scrolls 24 pixels per notch.
class TScrollBox : public TWinControl {
  RTL_CLASS(TScrollBox, TWinControl)
public:
  explicit TScrollBox(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  void Destroy() override;
  TControlScrollBar* HorzScrollBar() const { return fHorzScrollBar; }
  TControlScrollBar* VertScrollBar() const { return fVertScrollBar; }
  bool AutoScroll() const { return fAutoScroll; }
  void SetAutoScroll(bool Value);
  // Moves every child by DeltaX, DeltaY.
  void ScrollBy(int32_t DeltaX, int32_t DeltaY);
  TRect ClientRect() const override;
  // Whether the window shows the bar now.
  bool ScrollBarShown(bool Horizontal) const { return fShown[Horizontal ? 0 : 1]; }
  void Dispatch(TMessage& Message) override;

protected:
  friend class TControlScrollBar;
  virtual void Scrolled() {}
  void CreateWnd() override;
  // The scrolled area: the children are laid out as if the box were as large as its ranges.
  void AdjustClientRect(TRect& Rect) override;
  void AlignControls(TRect& Client) override;
  bool ArrangesControls() const override { return fAutoScroll; }

private:
  // Ranges, bars and their room; True when a bar came or went.
  bool UpdateScrollBars();
  void UpdateBarWidgets();

  TControlScrollBar* fHorzScrollBar = nullptr;
  TControlScrollBar* fVertScrollBar = nullptr;
  bool fAutoScroll = true;
  bool fShown[2] = {false, false};
  QScrollBar* fBars[2] = {nullptr, nullptr};
};

TApplication* Application();
TScreen* Screen();

// Unit start-up and shut-down: the control classes registered by name, the screen and the
// application object.
void InitializeForms();
void FinalizeForms();

}  // namespace Rtl

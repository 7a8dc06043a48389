// The older forms, the message box's procedure variables and the openers of web and mail links with their
// warning on failure.
#pragma once

#include "Rtl.Forms.h"
#include "Rtl.Objects.h"
#include "XCore.Classes.h"
#include "XSkin.h"

#include <QString>
#include <cstdint>

namespace Rtl {
struct TMonitor;
}

namespace XEngine {
class TXGear;
}
namespace XControls {
class TXBorders;
}
namespace XSkinData {
class TXActiveColorData;
class TXFormColorData;
}
namespace XCommandFr {
class TXCommandFrame;
}
namespace Rtl {
class TTimer;
}

namespace XForms {

// The icon of a message box: a standard icon number (0 none, $7F00 the application,
// $7F01 error, $7F02 question, $7F03 warning, $7F04 information) or the name of an image
// of the skin's "ImagesBox".
struct TXMessageIcon {
  TXMessageIcon(uint16_t ANumber = 0) : Number(ANumber) {}
  TXMessageIcon(const QString& AName) : Name(AName) {}
  uint16_t Number = 0;
  QString Name;
};

inline constexpr uint16_t IconWarning = 0x7F03;

// Shows a message box (Caption empty: the application title) with the buttons of the
// command frame class and DefaultTag's button as the default; answers the pressed
// button's tag.
using TXMessageDlgProc = int32_t (*)(const QString& Text, const QString& Caption, const TXMessageIcon& Icon,
                                     int32_t DefaultTag, Rtl::TClass CommandFrameClass);
// How every part of the system shows its messages; nil until the message box is there.
extern TXMessageDlgProc MessageDlgProc;
// The same box with a check box under the text (CheckCaption empty: the language's text);
// the button tagged CheckTag (-1 none) is enabled only while it is checked; Checked gives
// the start state and receives the end state.
using TXMessageDlgCheckProc = int32_t (*)(const QString& Text, const QString& Caption, const QString& CheckCaption,
                                          const TXMessageIcon& Icon, int32_t DefaultTag, int32_t CheckTag,
                                          Rtl::TClass CommandFrameClass, bool& Checked);
extern TXMessageDlgCheckProc MessageDlgCheckProc;

// Shows Text in a warning box with one OK button (Caption empty: the application title);
// nothing while the message box is not there.
void ShowWarning(const QString& Text, const QString& Caption = {});

// Opens a web address: with Browser that program gets it as its one parameter; otherwise
// the desktop's opener gets it, and when that fails the program registered for "http".
// Only http and https addresses are opened (one without a scheme is taken as http).
// With Warn a failure is shown in a warning box. True when a start succeeded.
bool OpenURL(const QString& URL, const QString& Browser = {}, bool Warn = true);
// Opens a mail link: "mailto:" is put in front unless the text holds it; only a text that
// then begins with "mailto:" is opened. Otherwise as OpenURL, with the mail program and
// the program registered for "mailto".
bool OpenMailTo(const QString& Address, const QString& Mailer = {}, bool Warn = true);


// ---- The older forms ------------------------------------------------------------------

using TXSysCommandEvent = Rtl::TEvent<void(Rtl::TObject* Sender, bool& Handled)>;

// A form with the framework's hooks: the stock default font (a stored font never applies),
// a language hook, creation, show, hide and resize hooks, the system commands as events,
// the dialog component that owns it, which the close box asks to close with result 2, and
// a press on a caption bar's caption as a window move.
class TXWinForm : public Rtl::TForm {
  RTL_CLASS(TXWinForm, Rtl::TForm)
public:
  using TForm::TForm;
  void AfterConstruction() override;
  void Loaded() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  // The first free name among Name, Name1, Name2 ...
  void SetName(const QString& NewName) override;
  void Dispatch(Rtl::TMessage& Message) override;

  // While the form is visible with this set it is in the application object's list of
  // task-bar windows.
  bool ShowInTaskBar() const { return fShowInTaskBar; }
  void SetShowInTaskBar(bool Value);
  // A screen point (0, 0: none) that a form placed as designed is shown against: a form
  // anchored right ends at its X, one anchored at the bottom at its Y.
  Rtl::TPoint AnchorPoint() const { return fAnchorPoint; }
  void SetAnchorPoint(const Rtl::TPoint& Value) { fAnchorPoint = Value; }
  // The dialog component that owns the form (a gear taking integer commands); watched.
  XEngine::TXGear* Dialog() const { return fDialog; }
  void SetDialog(XEngine::TXGear* Value);

  TXSysCommandEvent OnSysClose;
  TXSysCommandEvent OnSysMinimize;
  TXSysCommandEvent OnSysMaximize;

protected:
  virtual void UpdateLanguage() {}
  virtual void InitForm() {}
  virtual void DoneForm() {}
  virtual void ShowForm() {}
  virtual void HideForm() {}
  virtual void ResizeForm() {}
  void DoCreate() override;
  void DoDestroy() override;
  void DoShow() override;
  void DoHide() override;
  void Resize() override;
  void VisibleChanged() override;

private:
  XEngine::TXGear* fDialog = nullptr;
  bool fShowInTaskBar = true;
  Rtl::TPoint fAnchorPoint;
};

// A form's stored placement: the screen's density and desktop size when stored, the window
// state, the client size and the position.
class TXWindowScreenState : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXWindowScreenState, XCore::Classes::TXPersistent)
public:
  // Stores the placement of the form that holds Control (a maximised form: only the state).
  virtual void SaveForm(Rtl::TControl* Control);
  // Restores the stored size and position when the screen's density is unchanged and the
  // desktop still as large; otherwise centres the form (CenterOnChange). A stored
  // maximised state maximises it in both cases; the form then fits its work area. True
  // when the placement was restorable.
  virtual bool RestoreForm(Rtl::TControl* Control);

  int32_t Scaling() const { return fScaling; }
  void SetScaling(int32_t Value) { fScaling = Value; }
  int32_t DesktopWidth() const { return fDesktopWidth; }
  void SetDesktopWidth(int32_t Value) { fDesktopWidth = Value; }
  int32_t DesktopHeight() const { return fDesktopHeight; }
  void SetDesktopHeight(int32_t Value) { fDesktopHeight = Value; }
  Rtl::TWindowState WindowState() const { return fWindowState; }
  void SetWindowState(Rtl::TWindowState Value) { fWindowState = Value; }
  int32_t Width() const { return fWidth; }
  void SetWidth(int32_t Value) { fWidth = Value; }
  int32_t Height() const { return fHeight; }
  void SetHeight(int32_t Value) { fHeight = Value; }
  int32_t Left() const { return fLeft; }
  void SetLeft(int32_t Value) { fLeft = Value; }
  int32_t Top() const { return fTop; }
  void SetTop(int32_t Value) { fTop = Value; }

  bool RestoreSize = true;
  bool RestorePosition = true;
  bool CenterOnChange = true;

private:
  int32_t fScaling = 0, fDesktopWidth = 0, fDesktopHeight = 0;
  Rtl::TWindowState fWindowState = Rtl::wsNormal;
  int32_t fWidth = 0, fHeight = 0, fLeft = 0, fTop = 0;
};

// Moves the form (one bounds change) so that it lies inside the monitor's work area; where
// it cannot, its left and top edges stay visible.
void FitFormToWorkArea(Rtl::TCustomForm* Form, const Rtl::TMonitor& Monitor);
// The same on the form's own monitor; nothing without monitors.
void FitFormToWorkArea(Rtl::TCustomForm* Form);

// ---- Skinned forms --------------------------------------------------------------------

class TXForm;
class TXAlphaForm;

// How a skinned form looks: its frame of Border on each side filled with the form colour,
// the caption frame class it makes, its colours when active and inactive, and with
// AlphaStyle a window shaped by its controls over a translucent backdrop.
class TXCustomFormSkinData : public XSkin::TXSkinData {
  RTL_CLASS(TXCustomFormSkinData, XSkin::TXSkinData)
public:
  explicit TXCustomFormSkinData(Rtl::TComponent* AOwner);
  void Destroy() override;
  // The border was designed at 96 pixels per inch.
  void Loaded() override;

  const QString& CaptionClassName() const { return fCaptionClassName; }
  void SetCaptionClassName(const QString& Value) { fCaptionClassName = Value; }
  bool AlphaStyle() const { return fAlphaStyle; }
  void SetAlphaStyle(bool Value) { fAlphaStyle = Value; }
  XSkinData::TXFormColorData* AlphaColor() const { return fAlphaColor; }
  void SetAlphaColor(XSkinData::TXFormColorData* Value);
  XSkinData::TXFormColorData* Color() const { return fColor; }
  void SetColor(XSkinData::TXFormColorData* Value);
  XSkinData::TXActiveColorData* CaptionColor() const { return fCaptionColor; }
  void SetCaptionColor(XSkinData::TXActiveColorData* Value);
  XControls::TXBorders* Border() const { return fBorder; }
  void SetBorder(XControls::TXBorders* Value);

  // The client rectangle is the window's less Border on each side.
  void NCCalcSize(Rtl::TCustomForm* Form, Rtl::TRect& Rect) override;
  // Fills the frame with the form colour of the form's active state.
  void NCPaint(Rtl::TCustomForm* Form, Rtl::TCanvas* Canvas) override;
  // Corners and edges within the window system's sizing frame size a sizeable form, the
  // band above Border.Top moves it; everything else (and all of a form that is not
  // sizeable) is client.
  Rtl::LRESULT NCHitTest(Rtl::TCustomForm* Form, const Rtl::TPoint& Point) override;

private:
  QString fCaptionClassName;
  bool fAlphaStyle = false;
  XSkinData::TXFormColorData* fAlphaColor;
  XSkinData::TXFormColorData* fColor;
  XSkinData::TXActiveColorData* fCaptionColor;
  XControls::TXBorders* fBorder;
};

class TXFormSkinData : public TXCustomFormSkinData {
  RTL_CLASS(TXFormSkinData, TXCustomFormSkinData)
public:
  using TXCustomFormSkinData::TXCustomFormSkinData;
};

// A component that makes skinned forms and keeps their style (a dialog component): the
// style's changes reach the form it has made.
class IXFormStyleHolder {
public:
  virtual ~IXFormStyleHolder() = default;
  // The form made so far; nil when there is none.
  virtual TXForm* StyledForm() const = 0;
};

// The window settings that a skinned form or a dialog component carries and hands on. A
// change reaches the owner's form at once.
class TXFormStyle : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFormStyle, XCore::Classes::TXPersistent)
public:
  // Owner: the form, or the dialog component (an IXFormStyleHolder), that made the style.
  explicit TXFormStyle(Rtl::TComponent* AOwner) : fOwner(AOwner) {}
  void SetDefaults() override;
  // From another style, through the setters.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Only to an older form: its border style, position, default monitor and task-bar flag.
  void AssignTo(Rtl::TPersistent* Dest) override;

  Rtl::TComponent* Owner() const { return fOwner; }
  XSkin::TXSkin* Skin() const { return fSkin; }
  void SetSkin(XSkin::TXSkin* Value) { fSkin = Value; }
  Rtl::TClass CaptionFrameClass() const { return fCaptionFrameClass; }
  void SetCaptionFrameClass(Rtl::TClass Value) { fCaptionFrameClass = Value; }

  TXCustomFormSkinData* SkinData() const { return fSkinData; }
  void SetSkinData(TXCustomFormSkinData* Value);
  const QString& SkinDataName() const { return fSkinDataName; }
  void SetSkinDataName(const QString& Value);
  const QString& SkinStyle() const { return fSkinStyle; }
  void SetSkinStyle(const QString& Value);
  Rtl::TFormBorderStyle BorderStyle() const { return fBorderStyle; }
  void SetBorderStyle(Rtl::TFormBorderStyle Value);
  Rtl::TPosition Position() const { return fPosition; }
  void SetPosition(Rtl::TPosition Value);
  Rtl::TDefaultMonitor DefaultMonitor() const { return fDefaultMonitor; }
  void SetDefaultMonitor(Rtl::TDefaultMonitor Value);
  bool optShowTaskBar() const { return fShowTaskBar; }
  void SetoptShowTaskBar(bool Value);

private:
  friend class TXForm;
  friend class TXPopForm;
  // The form the settings apply to: the owner form, or the form of the owning dialog.
  TXForm* TargetForm() const;
  // The style of the owning dialog's form, which takes the change itself; nil otherwise.
  TXFormStyle* ForwardStyle() const;
  // The skin data the form holds no more (freed).
  void ForgetSkinData();

  Rtl::TComponent* fOwner;
  XSkin::TXSkin* fSkin = nullptr;
  Rtl::TClass fCaptionFrameClass = nullptr;
  TXCustomFormSkinData* fSkinData = nullptr;
  QString fSkinDataName;
  QString fSkinStyle;
  Rtl::TFormBorderStyle fBorderStyle = Rtl::bsSizeable;
  Rtl::TPosition fPosition = Rtl::poDesigned;
  Rtl::TDefaultMonitor fDefaultMonitor = Rtl::dmActiveForm;
  bool fShowTaskBar = true;
};

// An older form whose frame, colours, caption bar and shape come from a form skin data:
// skinned, it is a frameless window whose Border margins are its frame, with the skin
// data's caption frame on top and, with AlphaStyle, shaped by its controls over a
// translucent backdrop that follows it. Without skin data it is a plain window. The client
// area keeps its size across the switch.
class TXForm : public TXWinForm {
  RTL_CLASS(TXForm, TXWinForm)
public:
  using TXWinForm::TXWinForm;
  void Construct() override;
  void Destroy() override;
  void Loaded() override;
  void Dispatch(Rtl::TMessage& Message) override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  // Moves and sizes the form; the backdrop follows, a move raises OnMoved.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  TXFormStyle* Style() const { return fStyle; }
  // The skin data of the style; nil for a plain form.
  TXCustomFormSkinData* SkinData() const { return fStyle ? fStyle->SkinData() : nullptr; }
  // The non-client active state.
  bool Active() const { return fActive; }
  bool NoActivate() const { return fNoActivate; }
  // A form that never activates has no backdrop; its window is made anew.
  void SetNoActivate(bool Value);
  // The window the form belongs to (0: none); with the desktop window the form stays on the
  // desktop, below the other windows. Its window is made anew.
  Rtl::HWND ParentWindows() const { return fParentWindow; }
  void SetParentWindows(Rtl::HWND Window);
  bool AutoEnable() const { return fAutoEnable; }
  void SetAutoEnable(bool Value) { fAutoEnable = Value; }
  XCommandFr::TXCommandFrame* CaptionFrame() const { return fCaptionFrame; }
  TXAlphaForm* AlphaForm() const { return fAlphaForm; }

  Rtl::TNotifyEvent OnMoved;

  // The skin of the style's SkinStyle; its form skin data named SkinDataName (if any)
  // becomes the style's.
  virtual void UpdateSkinData();
  // Switches between skinned and plain as the style's skin data says.
  virtual void ApplySkin();

protected:
  virtual void ActivateForm() {}
  virtual void DeactivateForm() {}
  virtual void Moved();
  // The window's shape with AlphaStyle: the frame's strips and the controls' region.
  virtual void UpdateRegion();
  // Makes, colours and places the backdrop with AlphaStyle.
  virtual void UpdateAlphaForm();
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void ResizeForm() override;
  void Activate() override;
  void Deactivate() override;
  void DoShow() override;
  void DoHide() override;
  void TextChanged() override;
  bool NoActivateWindow() const override { return fNoActivate; }

private:
  friend class TXFormStyle;
  void SkinDataChanged();
  void CreateCaptionFrame();
  void ShowAlphaForm();
  void FreeAlphaForm();
  void BringToFrontQuietly(Rtl::TObject* Sender);
  void ControlInserted(Rtl::TControl* Control);
  // Sends Msg to every child control.
  void TellControls(Rtl::UINT Msg, Rtl::WPARAM WParam);
  void WMActivate(Rtl::TMessage& Message);
  void WMNCActivate(Rtl::TMessage& Message);
  void WMCancelMode(Rtl::TMessage& Message);
  void ReEnable(Rtl::TObject* Sender);

  TXFormStyle* fStyle = nullptr;
  bool fActive = false;
  bool fNoActivate = false;
  Rtl::HWND fParentWindow = 0;
  bool fAutoEnable = false;
  XCommandFr::TXCommandFrame* fCaptionFrame = nullptr;
  TXAlphaForm* fAlphaForm = nullptr;
  Rtl::TTimer* fEnableTimer = nullptr;
};

// The translucent backdrop behind a skinned form: frameless, black at half opacity, never
// activated, not in the task bar.
class TXAlphaForm : public TXWinForm {
  RTL_CLASS(TXAlphaForm, TXWinForm)
public:
  using TXWinForm::TXWinForm;
  void Dispatch(Rtl::TMessage& Message) override;
  // Raised after the mouse left the backdrop.
  Rtl::TNotifyEvent OnMouseLeft;

protected:
  void InitForm() override;
  bool NoActivateWindow() const override { return true; }
};

// A frameless pop-up that hides itself once the mouse has left it (not onto a child).
class TXPopForm : public TXForm {
  RTL_CLASS(TXPopForm, TXForm)
public:
  using TXForm::TXForm;
  void Construct() override;
  // Hides the form when the mouse cursor is outside its bounds.
  void HideWhenLeft(Rtl::TObject* Sender);

protected:
  void UpdateAlphaForm() override;
  void MouseLeave() override;
};

// The caption frame's height; 0 without one.
int32_t GetCaptionHeight(TXForm* Form);

// A skinned dialog form owned by the application, centred on the screen, captioned Caption
// (or the application title), of the given client size, with the command frame's buttons
// at the bottom (DefaultTag the default one) widening it when they need more room. The
// caller owns it.
TXForm* CreateDialogForm(int32_t ClientWidth, int32_t ClientHeight, const QString& Caption, int32_t DefaultTag,
                         Rtl::TClass CommandFrameClass);

void InitializeForms();
void FinalizeForms();

}  // namespace XForms

// The older forms, the message box's procedure variables and the openers of web and mail links with their
// warning on failure.
#pragma once

#include "Rtl.Forms.h"
#include "Rtl.Objects.h"
#include "XCore.Classes.h"

#include <QString>
#include <cstdint>

namespace Rtl {
struct TMonitor;
}

namespace XEngine {
class TXGear;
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

  bool ShowInTaskBar() const { return fShowInTaskBar; }
  void SetShowInTaskBar(bool Value) { fShowInTaskBar = Value; }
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

private:
  XEngine::TXGear* fDialog = nullptr;
  bool fShowInTaskBar = true;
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

}  // namespace XForms

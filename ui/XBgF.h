// Background forms: borderless windows without a task bar button that take the focus only
// while they have an Escape action and stay behind the other windows (a page preview on the
// desktop, for instance), and their dialog component, which keeps the form's bounds and the
// controls kept in front of it.
#pragma once

#include "XControls.h"
#include "XDlg.h"
#include "XForms.h"

#include <QObject>
#include <memory>

namespace Rtl {
class TBasicAction;
}

namespace XBgF {

class TXCustomBgForm;

class TXBgFrm : public XForms::TXForm {
  RTL_CLASS(TXBgFrm, XForms::TXForm)
public:
  using TXForm::TXForm;
  // The form follows its bounds.
  void ResizeForm() override { inherited::ResizeForm(); }
  // The dialog component that made the form, when it is a background form's.
  TXCustomBgForm* BgDialog() const;

protected:
  void InitForm() override;
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  // A window that never takes the focus stays with the desktop's own windows.
  void CreateWnd() override;
  void ActivateForm() override;
  void KeyDown(uint16_t& Key, Rtl::TShiftState Shift) override;
};

class TXCustomBgForm : public XDlg::TXCustomWinDialog {
  RTL_CLASS(TXCustomBgForm, XDlg::TXCustomWinDialog)
public:
  using TXCustomWinDialog::TXCustomWinDialog;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  Rtl::TComponent* PopupMenu() const { return fPopupMenu; }
  void SetPopupMenu(Rtl::TComponent* Value);
  // Run by the Escape key on the form, which takes the focus while it has one (shown, it
  // takes it at once).
  Rtl::TBasicAction* EscAction() const { return fEscAction; }
  void SetEscAction(Rtl::TBasicAction* Value);
  // The controls brought to the front whenever the form activates (not owned).
  XControls::TXControlList* FrontControls() const { return fFrontControls; }
  const Rtl::TRect& FormBounds() const { return fRects[0]; }
  void SetFormBounds(const Rtl::TRect& Value) { SetRect(0, Value); }
  const Rtl::TRect& WorkArea() const { return fRects[1]; }
  void SetWorkArea(const Rtl::TRect& Value) { SetRect(1, Value); }

protected:
  void InitDialog() override;
  // The form takes the stored bounds and lays itself out.
  void UpdateForm() override;
  // The form takes PopupMenu.
  virtual void UpdatePopupMenu();

private:
  void SetRect(int Index, const Rtl::TRect& Value);
  void UpdateActivation(TXBgFrm* Form);

  Rtl::TComponent* fPopupMenu = nullptr;
  Rtl::TBasicAction* fEscAction = nullptr;
  XControls::TXControlList* fFrontControls = nullptr;
  Rtl::TRect fRects[2];
  // What waits for the end of the event being handled goes with this object.
  std::unique_ptr<QObject> fAfterEvent = std::make_unique<QObject>();
};

}  // namespace XBgF

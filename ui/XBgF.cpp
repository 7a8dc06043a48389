#include "XBgF.h"

#include "Rtl.Actions.h"
#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"

#include <QTimer>
#include <QWidget>

namespace XBgF {

// ---- TXBgFrm -----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXBgFrm)

TXCustomBgForm* TXBgFrm::BgDialog() const { return dynamic_cast<TXCustomBgForm*>(Dialog()); }

void TXBgFrm::InitForm() {
  inherited::InitForm();
  SetControlStyle(ControlStyle().Include(Rtl::csOpaque));
  SetFormStyle(Rtl::fsNormal);
  SetCaption(QString());
  SetShowInTaskBar(false);
  SetBorderStyle(Rtl::bsNone);
  SetPosition(Rtl::poDesigned);
  SetDefaultMonitor(Rtl::dmDesktop);
  SetNoActivate(true);
}

// A tool window has no task bar button; a background window stays below the others. It is
// never the active window, so its controls show their hints without being active.
QWidget* TXBgFrm::CreateWidget(QWidget* ParentWidget) {
  QWidget* widget = inherited::CreateWidget(ParentWidget);
  if (ParentWidget) return widget;
  widget->setWindowFlags(widget->windowFlags() | Qt::Tool | Qt::WindowStaysOnBottomHint);
  widget->setAttribute(Qt::WA_AlwaysShowToolTips);
  return widget;
}

void TXBgFrm::CreateWnd() {
  inherited::CreateWnd();
  if (QWidget* window = WidgetIfAllocated(); window->isWindow() && NoActivate()) Rtl::KeepWithTheDesktop(window);
}

void TXBgFrm::ActivateForm() {
  inherited::ActivateForm();
  TXCustomBgForm* dialog = BgDialog();
  if (!dialog) return;
  XControls::TXControlList* controls = dialog->FrontControls();
  for (int i = controls->Count() - 1; i >= 0; --i) {
    Rtl::TControl* control = controls->GetItems(i);
    if (!control || !control->Visible()) continue;
    try {
      if (auto* form = dynamic_cast<Rtl::TCustomForm*>(control)) form->BringToFront();
      else if (auto* window = dynamic_cast<Rtl::TWinControl*>(control); window && window->WidgetIfAllocated())
        window->WidgetIfAllocated()->raise();
    } catch (const std::exception&) {
      // A control that cannot come to the front stays where it is.
    }
  }
}

void TXBgFrm::KeyDown(uint16_t& Key, Rtl::TShiftState Shift) {
  if (Key == Rtl::VK_ESCAPE)
    if (TXCustomBgForm* dialog = BgDialog(); dialog && dialog->EscAction()) dialog->EscAction()->Execute();
  inherited::KeyDown(Key, Shift);
}

// ---- TXCustomBgForm ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomBgForm,
  .Property("PopupMenu", &TXCustomBgForm::PopupMenu, &TXCustomBgForm::SetPopupMenu)
  .Property("EscAction", &TXCustomBgForm::EscAction, &TXCustomBgForm::SetEscAction))

void TXCustomBgForm::InitDialog() {
  inherited::InitDialog();
  fFrontControls = Rtl::New<XControls::TXControlList>();
  XStyle()->SetBorderStyle(Rtl::bsNone);
  XStyle()->SetoptShowTaskBar(false);
  XStyle()->SetPosition(Rtl::poDesigned);
  XStyle()->SetDefaultMonitor(Rtl::dmDesktop);
  fFormClass = TXBgFrm::StaticClass();
}

void TXCustomBgForm::Destroy() {
  Rtl::FreeAndNil(fFrontControls);
  inherited::Destroy();
}

void TXCustomBgForm::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fPopupMenu) SetPopupMenu(nullptr);
  if (AComponent == fEscAction) fEscAction = nullptr;
}

void TXCustomBgForm::SetPopupMenu(Rtl::TComponent* Value) {
  if (fPopupMenu) fPopupMenu->RemoveFreeNotification(this);
  fPopupMenu = Value;
  if (fPopupMenu) fPopupMenu->FreeNotification(this);
  UpdatePopupMenu();
}

void TXCustomBgForm::UpdatePopupMenu() {
  if (Form()) Form()->SetPopupMenu(fPopupMenu);
}

void TXCustomBgForm::SetEscAction(Rtl::TBasicAction* Value) {
  if (fEscAction) fEscAction->RemoveFreeNotification(this);
  fEscAction = Value;
  if (fEscAction) fEscAction->FreeNotification(this);
  auto* form = dynamic_cast<TXBgFrm*>(Form());
  if (!form) return;
  if (fEscAction) {
    UpdateActivation(form);
    if (form->Visible()) form->BringToFront();
  } else {
    // Giving up the keyboard makes the window anew: not within the click on it that ended
    // the action, which the old window would still be answering.
    QTimer::singleShot(0, fAfterEvent.get(), [this] {
      if (auto* shown = dynamic_cast<TXBgFrm*>(Form())) UpdateActivation(shown);
    });
  }
}

// A form with an Escape action takes the keyboard, so that Escape reaches it; others never
// take the focus.
void TXCustomBgForm::UpdateActivation(TXBgFrm* Form) { Form->SetNoActivate(!fEscAction); }

void TXCustomBgForm::SetRect(int Index, const Rtl::TRect& Value) {
  fRects[Index] = Value;
  if (Form()) UpdateForm();
}

void TXCustomBgForm::UpdateForm() {
  inherited::UpdateForm();
  auto* form = dynamic_cast<TXBgFrm*>(Form());
  if (!form) return;
  form->SetBoundsRect(fRects[0]);
  UpdateActivation(form);
  UpdatePopupMenu();
  form->ResizeForm();
}

}  // namespace XBgF

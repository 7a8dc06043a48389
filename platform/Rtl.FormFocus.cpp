#include "Rtl.FormFocus.h"

#include "Rtl.Forms.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <vector>

namespace Rtl {

struct TFormFocus::TPlace {
  QPointer<QWidget> Window;
  bool HadFocus = false;
  QPointer<QWidget> Focus;
  std::vector<QPointer<QWidget>> After;  // the window's widgets after Focus in tab order
};

TFormFocus::TFormFocus(TCustomForm* Form) : fPlace(std::make_unique<TPlace>()) {
  QWidget* window = Form ? Form->WidgetIfAllocated() : nullptr;
  QWidget* focus = window ? window->focusWidget() : nullptr;
  if (!focus) return;
  fPlace->Window = window;
  fPlace->HadFocus = true;
  fPlace->Focus = focus;
  for (QWidget* next = focus->nextInFocusChain(); next && next != focus; next = next->nextInFocusChain())
    if (next->window() == window) fPlace->After.emplace_back(next);
}

TFormFocus::~TFormFocus() = default;

namespace {

bool TakesFocus(const QWidget* Widget, const QWidget* Window) {
  return Widget && Widget->isEnabled() && Widget->isVisibleTo(Window) && (Widget->focusPolicy() & Qt::TabFocus);
}

// The window's first shown, enabled default button; null when none.
QPushButton* DefaultButton(QWidget* Window) {
  for (QPushButton* button : Window->findChildren<QPushButton*>())
    if (button->isDefault() && TakesFocus(button, Window)) return button;
  return nullptr;
}

}  // namespace

void TFormFocus::Restore() {
  QWidget* window = fPlace->Window;
  if (!window || !fPlace->HadFocus || TakesFocus(fPlace->Focus, window)) return;
  if (QPushButton* button = DefaultButton(window)) return button->setFocus(Qt::OtherFocusReason);
  for (const QPointer<QWidget>& next : fPlace->After)
    if (TakesFocus(next, window)) return next->setFocus(Qt::TabFocusReason);
}

}  // namespace Rtl

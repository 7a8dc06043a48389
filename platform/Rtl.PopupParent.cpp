#include "Rtl.PopupParent.h"

#include "Rtl.Forms.h"

#include <QWidget>
#include <QWindow>

namespace Rtl {

void SetPopupParent(TCustomForm* Form, TCustomForm* Parent) {
  if (!Form || Form == Parent || Form->Parent()) return;
  QWidget* widget = Form->Widget();
  QWidget* parent = Parent ? Parent->Widget() : nullptr;
  widget->winId();
  if (parent) parent->winId();
  if (QWindow* window = widget->windowHandle()) window->setTransientParent(parent ? parent->windowHandle() : nullptr);
}

}  // namespace Rtl

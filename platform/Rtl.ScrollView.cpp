#include "Rtl.ScrollView.h"

#include "Rtl.Forms.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace Rtl {

namespace {

// The position that shows the span [Start, Start + Size) of a content in a view of Page
// pixels now scrolled to Position, the span's start first.
int32_t PositionShowing(int32_t Position, int32_t Start, int32_t Size, int32_t Page) {
  if (Start + Size > Position + Page) Position = Start + Size - Page;
  return std::min(Position, Start);
}

}  // namespace

void ScrollInView(TScrollBox* Box, TControl* Control) {
  if (!Control) return;
  const TPoint at = Control->ClientToScreen({0, 0}), origin = Box->ClientToScreen({0, 0});
  TControlScrollBar* across = Box->HorzScrollBar();
  TControlScrollBar* down = Box->VertScrollBar();
  // Where the control stands in the whole scrolled area.
  const int32_t left = at.X - origin.X + across->Position(), top = at.Y - origin.Y + down->Position();
  across->SetPosition(PositionShowing(across->Position(), left, Control->Width(), Box->ClientWidth()));
  down->SetPosition(PositionShowing(down->Position(), top, Control->Height(), Box->ClientHeight()));
}

void FollowFocusInView(TScrollBox* Box) {
  QWidget* window = Box->WidgetIfAllocated();
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!window || !app) return;
  QObject::connect(app, &QApplication::focusChanged, window, [Box, window](QWidget*, QWidget* Now) {
    if (!Box->AutoScroll() || !Now || !window->isAncestorOf(Now)) return;
    // The control of the focused widget, or of the nearest widget around it that has one.
    TWinControl* control = nullptr;
    for (QWidget* widget = Now; widget != window && !control; widget = widget->parentWidget()) control = FindControl(widget);
    try {
      ScrollInView(Box, control);
    } catch (...) {
      HandleException(std::current_exception());
    }
  });
}

}  // namespace Rtl

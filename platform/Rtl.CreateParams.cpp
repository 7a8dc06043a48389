#include "Rtl.CreateParams.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>

namespace Rtl {

namespace {

// Passes the mouse input of one child window to what lies below it. A press goes to the
// control below the point, and the moves and the release of that press follow it there.
class TClickThrough : public QObject {
public:
  explicit TClickThrough(QWidget* Window) : QObject(Window), fWindow(Window) {}

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != fWindow) return false;
    switch (Event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        fPressTarget = Below(static_cast<QMouseEvent*>(Event)->position().toPoint());
        return Forward(fPressTarget, static_cast<QMouseEvent*>(Event));
      case QEvent::MouseMove:
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        QWidget* target = fPressTarget ? fPressTarget.data() : Below(mouse->position().toPoint());
        if (Event->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton) fPressTarget = nullptr;
        return Forward(target, mouse);
      }
      case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(Event);
        QWidget* target = Below(wheel->position().toPoint());
        if (!target) return false;
        QWheelEvent forwarded(target->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                              wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                              wheel->phase(), wheel->inverted());
        QApplication::sendEvent(target, &forwarded);
        return true;
      }
      default: return false;
    }
  }

private:
  // The deepest widget under Point (in the window's co-ordinates) once the window and the
  // controls inside it are left out; the parent when nothing else is there.
  QWidget* Below(const QPoint& Point) const {
    QWidget* parent = fWindow->parentWidget();
    if (!parent || fWindow->isWindow()) return nullptr;
    fWindow->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* below = parent->childAt(fWindow->mapToParent(Point));
    fWindow->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return below ? below : parent;
  }

  static bool Forward(QWidget* Target, QMouseEvent* Event) {
    if (!Target) return false;
    QMouseEvent forwarded(Event->type(), Target->mapFromGlobal(Event->globalPosition()), Event->scenePosition(),
                          Event->globalPosition(), Event->button(), Event->buttons(), Event->modifiers());
    QApplication::sendEvent(Target, &forwarded);
    return true;
  }

  QWidget* fWindow;
  QPointer<QWidget> fPressTarget;
};

}  // namespace

void ApplyCreateParams(QWidget* Widget, const TCreateParams& Params) {
  if (Params.Style & WS_POPUP) {
    Qt::WindowFlags flags = Widget->windowFlags() | Qt::FramelessWindowHint;
    if (!Widget->isWindow())
      flags = (flags & ~Qt::WindowFlags(Qt::WindowType_Mask)) | (Params.ExStyle & WS_EX_TOOLWINDOW ? Qt::Tool : Qt::Window);
    flags.setFlag(Qt::NoDropShadowWindowHint, !(Params.WindowClass.style & CS_DROPSHADOW));
    Widget->setWindowFlags(flags);
  }
  if ((Params.ExStyle & WS_EX_TRANSPARENT) && !Widget->isWindow()) Widget->installEventFilter(new TClickThrough(Widget));
}

}  // namespace Rtl

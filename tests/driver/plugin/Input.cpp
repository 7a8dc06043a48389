#include "Input.h"

#include <QGuiApplication>
#include <QKeySequence>
#include <QPointer>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace Driver {

namespace {

// Event times advance by more than a double click's interval between clicks, so separate
// clicks never join into a double click.
ulong NextTimestamp(bool JoinPrevious) {
  static ulong timestamp = 1;
  timestamp += JoinPrevious ? 1 : ulong(QGuiApplication::styleHints()->mouseDoubleClickInterval()) + 1;
  return timestamp;
}

void MouseEvent(QWindow* Window, QPointF Local, QEvent::Type Type, Qt::MouseButtons State, Qt::MouseButton Button,
                bool JoinPrevious) {
  qt_handleMouseEvent(Window, Local, Window->mapToGlobal(Local), State, Button, Type, Qt::NoModifier,
                      int(NextTimestamp(JoinPrevious)));
}

}  // namespace

void ClickAt(QWidget* Widget, QPoint Point, Qt::MouseButton Button, bool Double) {
  QWidget* top = Widget->window();
  const QPointer<QWindow> window = top->windowHandle();
  if (!window) return;
  const QPointF local = Widget->mapTo(top, Point);
  MouseEvent(window, local, QEvent::MouseMove, Qt::NoButton, Qt::NoButton, false);
  for (int click = 0; click < (Double ? 2 : 1); ++click) {
    if (!window) return;  // the first click may have closed it
    MouseEvent(window, local, QEvent::MouseButtonPress, Button, Button, click > 0);
    if (!window) return;
    MouseEvent(window, local, QEvent::MouseButtonRelease, Qt::NoButton, Button, true);
  }
}

std::optional<QKeyCombination> ParseKey(const QString& Keys) {
  const QKeySequence sequence = QKeySequence::fromString(Keys, QKeySequence::PortableText);
  if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return std::nullopt;
  return sequence[0];
}

void PressKey(QWidget* Widget, QKeyCombination Key) { QTest::keyClick(Widget, Key.key(), Key.keyboardModifiers()); }

void TypeText(QWidget* Widget, const QString& Text) {
  for (QChar c : Text) {
    const auto key = c.unicode() < 0x100 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, Widget, key, QString(c), Qt::NoModifier);
  }
}

}  // namespace Driver

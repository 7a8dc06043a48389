// Counts the widgets placed in a parent while it lives (a widget made inside a parent, or
// moved into another one), measured without a clock.
#pragma once

#include <QChildEvent>
#include <QCoreApplication>
#include <QObject>

namespace TestWidgets {

class TWidgetCounter : public QObject {
public:
  TWidgetCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~TWidgetCounter() override { QCoreApplication::instance()->removeEventFilter(this); }

  int64_t Placed = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(Event)->child()->isWidgetType()) ++Placed;
    return false;
  }
};

}  // namespace TestWidgets

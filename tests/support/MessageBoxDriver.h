// Answers a message box from within the test: the box that shows modally, its command
// frame, and a click on one of its buttons once it shows.
#pragma once

#include "Rtl.Forms.h"
#include "Rtl.Screen.h"
#include "Rtl.StdCtrls.h"
#include "XCommandFr.h"

#include "Rtl.Messages.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace MessageBoxDriver {

// The form that shows modally, or null.
inline Rtl::TCustomForm* ModalBox() {
  for (int i = 0; i < Rtl::Screen()->FormCount(); ++i)
    if (Rtl::Screen()->Forms(i)->IsModal()) return Rtl::Screen()->Forms(i);
  return nullptr;
}

// The box's frame of command buttons, or null.
inline XCommandFr::TXCommandFrame* FrameOf(Rtl::TCustomForm* Box) {
  for (int i = 0; i < Box->ComponentCount(); ++i)
    if (auto* frame = dynamic_cast<XCommandFr::TXCommandFrame*>(Box->Components(i))) return frame;
  return nullptr;
}

// Once the box shows, Inspect looks at it, then the button at ClickIndex is clicked.
inline void WhenShown(const std::function<void(Rtl::TCustomForm*)>& Inspect, int ClickIndex) {
  QTimer::singleShot(0, [=] {
    Rtl::TCustomForm* box = ModalBox();
    ASSERT_NE(box, nullptr);
    Inspect(box);
    XCommandFr::TXCommandFrame* frame = FrameOf(box);
    ASSERT_NE(frame, nullptr);
    dynamic_cast<Rtl::TCustomButton*>(frame->Controls(ClickIndex))->Click();
  });
}

// The answer of a box that a key press left open.
inline constexpr int32_t LeftOpen = 99;

// Once the box shows with its window active (the keyboard's), the key is pressed on its
// focused control; a box still open a second later is ended with LeftOpen.
inline void PressWhenShown(Qt::Key Key) {
  QTimer::singleShot(0, [=] {
    Rtl::TCustomForm* box = ModalBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(Rtl::ProcessMessagesUntil([&] { return QApplication::activeWindow() == box->Widget(); }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Key);
    const QPointer<QWidget> window = box->Widget();
    QTimer::singleShot(1000, [=] {
      Rtl::TCustomForm* open = ModalBox();
      if (window && open && open->Widget() == window) open->SetModalResult(LeftOpen);
    });
  });
}

}  // namespace MessageBoxDriver

// Windowed controls: the window carries the control's name, also after a rename; keys typed
// into it reach the widget, also those without a virtual-key code, unless a key handler
// stops the key; a turn of the mouse wheel raises the wheel events; a panel's caption sits
// where its vertical alignment puts it.
#include "Rtl.Forms.h"
#include "Rtl.Images.h"
#include "Rtl.StdCtrls.h"

#include <QImage>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

class TKeyStopper : public TComponent {
  RTL_CLASS(TKeyStopper, TComponent)
public:
  using TComponent::TComponent;
  void KeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == 'X') Key = 0;
  }
};

RTL_CLASS_IMPL(TKeyStopper)

// Records the wheel events it hears; OnMouseWheel handles the turn when HandleWheel is set.
class TWheelListener : public TComponent {
  RTL_CLASS(TWheelListener, TComponent)
public:
  using TComponent::TComponent;
  void Wheel(TObject*, TShiftState, int32_t WheelDelta, TPoint MousePos, bool& Handled) {
    Heard.push_back(QStringLiteral("wheel %1 at %2,%3").arg(WheelDelta).arg(MousePos.X).arg(MousePos.Y));
    Handled = HandleWheel;
  }
  void Down(TObject*, TShiftState, TPoint, bool& Handled) {
    Heard.push_back(QStringLiteral("down"));
    Handled = true;
  }
  void Up(TObject*, TShiftState, TPoint, bool&) { Heard.push_back(QStringLiteral("up")); }
  QStringList Heard;
  bool HandleWheel = false;
};

RTL_CLASS_IMPL(TWheelListener)

// Makes the window of Form anew when its picture is clicked, as a form does that changes
// its style in its own click.
class TRemaker : public TComponent {
  RTL_CLASS(TRemaker, TComponent)
public:
  using TComponent::TComponent;
  void Click(TObject*) {
    Form->RecreateWnd();
    ++Clicks;
  }
  TForm* Form = nullptr;
  int Clicks = 0;
};

RTL_CLASS_IMPL(TRemaker)

}  // namespace

TEST(ControlKeys, PunctuationAndAccentedLettersAreTypedAndAStoppedKeyIsNot) {
  TOwned<TForm> form(New<TForm>(nullptr));
  auto* stopper = New<TKeyStopper>(form.get());
  auto* edit = New<TEdit>(form.get());
  edit->SetParent(form.get());
  edit->OnKeyDown = TKeyEvent(stopper, &TKeyStopper::KeyDown);
  form->Show();
  const QString typed = QStringLiteral("50% off! Xé, (x) & #1?");
  for (QChar c : typed)
    QTest::sendKeyEvent(QTest::Click, edit->Widget(), c.unicode() < 0x100 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown,
                        QString(c), Qt::NoModifier);
  EXPECT_EQ(edit->Text(), QStringLiteral("50% off! é, () & #1?")) << "the X key (both cases) is stopped";
}

TEST(ControlWindows, AreNamedAfterTheirControlAlsoAfterARename) {
  TOwned<TForm> form(New<TForm>(nullptr));
  auto* edit = New<TEdit>(form.get());
  edit->SetName(QStringLiteral("FirstName"));
  edit->SetParent(form.get());
  EXPECT_EQ(edit->Widget()->objectName(), QStringLiteral("FirstName"));
  edit->SetName(QStringLiteral("LastName"));
  EXPECT_EQ(edit->Widget()->objectName(), QStringLiteral("LastName"));
}

// The window clicked is still there while Qt ends the click; it goes once the click is over.
TEST(ControlWindows, AWindowMadeAnewInsideItsOwnClickOutlivesTheClick) {
  TOwned<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 200, 100);
  auto* remaker = New<TRemaker>(form.get());
  remaker->Form = form.get();
  auto* picture = New<TImage>(form.get());
  picture->SetAlign(alClient);
  picture->SetParent(form.get());
  picture->OnClick = TNotifyEvent(remaker, &TRemaker::Click);
  form->Show();
  const QPointer<QWidget> clicked = form->Widget();
  QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  ASSERT_EQ(remaker->Clicks, 1);
  EXPECT_TRUE(clicked) << "the window was freed inside its own click";
  EXPECT_NE(form->Widget(), clicked.data());
  EXPECT_TRUE(form->Widget()->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(clicked) << "the old window stays after the click";
}

TEST(ControlWheel, RaisesTheWheelEventThenTheOneOfItsDirectionUnlessHandled) {
  struct Case {
    int16_t Delta;
    bool HandleWheel;
    QStringList Heard;
    LRESULT Result;
  };
  const Case cases[] = {{120, false, {"wheel 120 at 30,40", "up"}, 0},
                        {-240, false, {"wheel -240 at 30,40", "down"}, 1},
                        {-120, true, {"wheel -120 at 30,40"}, 1}};
  for (const Case& c : cases) {
    TOwned<TWheelListener> listener = MakeOwned<TWheelListener>(nullptr);
    listener->HandleWheel = c.HandleWheel;
    TOwned<TPanel> panel = MakeOwned<TPanel>(nullptr);
    panel->OnMouseWheel = TMouseWheelEvent(listener.get(), &TWheelListener::Wheel);
    panel->OnMouseWheelDown = TMouseWheelUpDownEvent(listener.get(), &TWheelListener::Down);
    panel->OnMouseWheelUp = TMouseWheelUpDownEvent(listener.get(), &TWheelListener::Up);
    const LRESULT result = panel->Perform(WM_MOUSEWHEEL, WPARAM(uint32_t(uint16_t(c.Delta)) << 16), PointToLParam(30, 40));
    EXPECT_EQ(listener->Heard, c.Heard) << c.Delta;
    EXPECT_EQ(result, c.Result) << c.Delta;
  }
}

TEST(ControlPanels, CaptionSitsAtTheTopTheBottomOrTheMiddleByItsVerticalAlignment) {
  struct Case {
    TVerticalAlignment Alignment;
    int FirstRowAtMost;
    int LastRowAtLeast;
  };
  const int height = 90;
  const Case cases[] = {{taAlignTop, 10, 0}, {taAlignBottom, height, height - 10}, {taVerticalCenter, height / 2, height / 2}};
  for (const Case& c : cases) {
    TOwned<TPanel> panel = MakeOwned<TPanel>(nullptr);
    panel->SetBounds(0, 0, 200, height);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption(QStringLiteral("Caption"));
    panel->Font()->SetColor(clBlack);
    panel->SetVerticalAlignment(c.Alignment);
    const QImage image = panel->Widget()->grab().toImage();
    int first = height, last = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 96) {
          first = std::min(first, y);
          last = std::max(last, y);
        }
    ASSERT_GE(last, 0) << int(c.Alignment);
    EXPECT_LE(first, c.FirstRowAtMost) << int(c.Alignment);
    EXPECT_GE(last, c.LastRowAtLeast) << int(c.Alignment);
    EXPECT_LT(last - first, height / 3) << "one line of text";
  }
}

// A disabled control draws its caption in the style's disabled colour, whatever colour its
// font gives the enabled caption: the darkest pixel of the caption turns lighter. The pixels
// looked at leave out the frame and the box of a check box or radio button.
TEST(ControlCaptions, ADisabledControlDrawsItsCaptionGreyed) {
  struct Case {
    const char* Kind;
    TControl* (*Make)(TForm* Form);
  };
  const Case cases[] = {
      {"button", [](TForm* Form) -> TControl* { return New<TButton>(Form); }},
      {"check box", [](TForm* Form) -> TControl* { return New<TCheckBox>(Form); }},
      {"radio button", [](TForm* Form) -> TControl* { return New<TRadioButton>(Form); }},
      {"label", [](TForm* Form) -> TControl* { return New<TLabel>(Form); }},
      {"edit", [](TForm* Form) -> TControl* { return New<TEdit>(Form); }},
  };
  for (const Case& c : cases) {
    TOwned<TForm> form = MakeOwned<TForm>(nullptr);
    form->SetBounds(0, 0, 200, 60);
    TControl* control = c.Make(form.get());
    control->SetParent(form.get());
    control->SetBounds(10, 10, 150, 30);
    control->SetText(QStringLiteral("WWWWWWWWWW"));
    control->Font()->SetColor(clBlack);
    form->Show();
    const auto darkestCaptionPixel = [&] {
      const QImage shot = form->Widget()->grab(QRect(10 + 25, 10 + 5, 115, 20)).toImage();
      int darkest = 255;
      for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
      return darkest;
    };
    const int enabled = darkestCaptionPixel();
    control->SetEnabled(false);
    const int disabled = darkestCaptionPixel();
    EXPECT_LT(enabled, 64) << c.Kind << ": the enabled caption is black";
    EXPECT_GT(disabled, enabled + 48) << c.Kind << ": the disabled caption is greyed";
  }
}

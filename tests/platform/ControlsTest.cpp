// Windowed controls: the window carries the control's name, also after a rename; keys typed
// into it reach the widget, also those without a virtual-key code, unless a key handler
// stops the key.
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"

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

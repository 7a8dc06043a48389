// The tool bar: its buttons in a row of the bar's button size, each showing its action's
// image, the hot image while the mouse is over it, and running its action on a click.
#include "Rtl.Actions.h"
#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"
#include "Rtl.ToolBars.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

class TToolCalls : public TComponent {
  RTL_CLASS(TToolCalls, TComponent)
public:
  using TComponent::TComponent;
  void Executed(TObject* Sender) { ++Count; }
  int Count = 0;
};

// A list of Count images of one colour each, Size x Size.
TImageList* SolidImages(TComponent* Owner, int32_t Size, std::initializer_list<TColor> Colours) {
  auto* images = New<TImageList>(Owner, Size, Size);
  TOwned<TBitmap> strip = MakeOwned<TBitmap>();
  strip->SetPixelFormat(pf24bit);
  strip->SetSize(Size * int32_t(Colours.size()), Size);
  int32_t x = 0;
  for (TColor colour : Colours) {
    strip->Canvas()->Brush()->SetColor(colour);
    strip->Canvas()->FillRect(Bounds(x, 0, Size, Size));
    x += Size;
  }
  images->Add(strip.get(), nullptr);
  return images;
}

class ToolBar : public testing::Test {
protected:
  void SetUp() override {
    form->SetBounds(0, 0, 300, 100);
    bar = New<TToolBar>(form.get());
    bar->SetParent(form.get());
    bar->SetButtonWidth(32);
    bar->SetButtonHeight(29);
    bar->SetImages(SolidImages(form.get(), 23, {clRed, clGreen}));
    bar->SetHotImages(SolidImages(form.get(), 23, {clBlue}));
    for (int i = 0; i < 3; ++i) {
      buttons[i] = New<TToolButton>(form.get());
      buttons[i]->SetParent(bar);
    }
    buttons[1]->SetStyle(tbsSeparator);
  }

  QColor CentreOf(TToolButton* Button) {
    QImage shot = form->Widget()->grab().toImage();
    const TRect r = Button->BoundsRect();
    return shot.pixelColor(bar->Left() + r.Left + r.Width() / 2, bar->Top() + r.Top + r.Height() / 2);
  }

  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  TToolBar* bar = nullptr;
  TToolButton* buttons[3] = {};
};

}  // namespace

RTL_CLASS_IMPL(TToolCalls)

TEST_F(ToolBar, LaysItsButtonsOutInARowOfTheButtonSize) {
  EXPECT_EQ(bar->Align(), alTop);
  EXPECT_EQ(bar->Width(), 300);
  EXPECT_EQ(buttons[0]->BoundsRect(), Rect(0, 0, 32, 29));
  EXPECT_EQ(buttons[1]->BoundsRect(), Rect(32, 0, 40, 29)) << "a separator keeps its own width";
  EXPECT_EQ(buttons[2]->BoundsRect(), Rect(40, 0, 72, 29));
  buttons[0]->Hide();
  EXPECT_EQ(buttons[2]->Left(), 8) << "hidden buttons take no room";
}

TEST_F(ToolBar, AButtonShowsItsActionsImageAndTheHotImageUnderTheMouse) {
  auto* calls = New<TToolCalls>(form.get());
  auto* action = New<TAction>(form.get());
  action->SetHint(QStringLiteral("Share"));
  action->SetImageIndex(0);
  action->OnExecute = TNotifyEvent(calls, &TToolCalls::Executed);
  buttons[2]->SetAction(action);
  EXPECT_EQ(buttons[2]->ImageIndex(), 0);
  form->Show();
  EXPECT_EQ(CentreOf(buttons[2]), QColor(255, 0, 0));
  action->SetImageIndex(1);
  EXPECT_EQ(CentreOf(buttons[2]), QColor(0, 128, 0)) << "the action's new image shows";
  action->SetImageIndex(0);
  buttons[2]->Perform(CM_MOUSEENTER);
  EXPECT_TRUE(buttons[2]->Hot());
  EXPECT_EQ(CentreOf(buttons[2]), QColor(0, 0, 255)) << "the hot image";
  EXPECT_EQ(bar->Hint(), QStringLiteral("Share")) << "the bar shows the button's hint";
  action->SetImageIndex(1);
  EXPECT_EQ(CentreOf(buttons[2]), QColor(0, 128, 0)) << "no hot image of that index: the plain one";
  buttons[2]->Perform(CM_MOUSELEAVE);
  EXPECT_FALSE(buttons[2]->Hot());
  buttons[2]->Click();
  EXPECT_EQ(calls->Count, 1);
}

TEST_F(ToolBar, AButtonWithoutAnImageShowsItsCaption) {
  buttons[0]->SetCaption(QStringLiteral("B"));
  buttons[2]->SetCaption(QStringLiteral("B"));
  buttons[2]->SetImageIndex(0);
  form->Show();
  const QImage shot = form->Widget()->grab().toImage();
  auto textPixels = [&](TToolButton* Button) {
    const TRect r = Button->BoundsRect();
    int dark = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Right; ++x)
        if (QColor(shot.pixel(bar->Left() + x, bar->Top() + y)).value() < 80) ++dark;
    return dark;
  };
  EXPECT_GT(textPixels(buttons[0]), 5) << "the caption of a button without an image";
  EXPECT_EQ(textPixels(buttons[2]), 0) << "a button with an image shows only the image";
}

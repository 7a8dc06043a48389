// Size constraints: SetBounds keeps a control inside them, a new constraint sizes the
// control at once, and a window the user sizes gets them as its least and largest size.
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;

TEST(Constraints, SetBoundsKeepsTheControlInsideThem) {
  struct TCase {
    int32_t MinWidth, MinHeight, MaxWidth, MaxHeight;
    int32_t Width, Height;
    int32_t ExpectedWidth, ExpectedHeight;
  };
  const TCase cases[] = {
      {0, 0, 0, 0, 50, 40, 50, 40},        // none
      {200, 0, 0, 0, 50, 40, 200, 40},     // too narrow
      {0, 0, 100, 30, 150, 40, 100, 30},   // too large
      {0, 0, 100, 30, 80, 20, 80, 20},     // inside
      {120, 0, 100, 0, 150, 40, 120, 40},  // a minimum above the maximum wins
  };
  for (const TCase& c : cases) {
    auto panel = MakeOwned<TPanel>(nullptr);
    panel->Constraints()->SetMinWidth(c.MinWidth);
    panel->Constraints()->SetMinHeight(c.MinHeight);
    panel->Constraints()->SetMaxWidth(c.MaxWidth);
    panel->Constraints()->SetMaxHeight(c.MaxHeight);
    panel->SetBounds(5, 6, c.Width, c.Height);
    EXPECT_EQ(panel->BoundsRect(), Bounds(5, 6, c.ExpectedWidth, c.ExpectedHeight)) << c.Width << "x" << c.Height;
  }
}

TEST(Constraints, ANewConstraintSizesTheControlAtOnce) {
  auto panel = MakeOwned<TPanel>(nullptr);
  panel->SetBounds(0, 0, 300, 300);
  panel->Constraints()->SetMaxWidth(200);
  EXPECT_EQ(panel->Width(), 200);
  panel->Constraints()->SetMinHeight(400);
  EXPECT_EQ(panel->Height(), 400);
}

TEST(Constraints, AWindowTheUserSizesKeepsToThem) {
  TOwned<TForm> form(New<TForm>(nullptr));
  form->Constraints()->SetMinWidth(300);
  form->Constraints()->SetMinHeight(300);
  form->SetBounds(0, 0, 480, 360);
  QWidget* window = form->Widget();
  EXPECT_EQ(window->minimumSize(), QSize(300, 300));
  EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  form->Constraints()->SetMaxHeight(500);
  EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, 500));
}

// Form options start as a centred dialog in the normal state with nothing else to apply.
#include "XMorel.Forms.h"

#include <gtest/gtest.h>

using namespace XMorel::Forms;

TEST(FormOptions, DefaultToACentredDialogWithoutSizes) {
  Rtl::TOwned<TXFormOptions> options = Rtl::MakeOwned<TXFormOptions>();
  options->BorderStyle = Rtl::bsSizeable;
  options->ClientWidth = 10;
  options->SetDefaults();
  EXPECT_EQ(options->BorderStyle, Rtl::bsDialog);
  EXPECT_EQ(options->Position, Rtl::poScreenCenter);
  EXPECT_EQ(options->WindowState, Rtl::wsNormal);
  EXPECT_EQ(options->ClientWidth, 0);
  EXPECT_EQ(options->ClientHeight, 0);
  EXPECT_EQ(options->BoundsRect, Rtl::TRect{});
  EXPECT_TRUE(options->Caption.isEmpty());
}

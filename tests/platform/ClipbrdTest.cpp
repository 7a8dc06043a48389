#include "Rtl.Clipbrd.h"
#include "Rtl.Graphics.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

using namespace Rtl;

TEST(Clipboard, APictureComesBackWithItsSizeAndPixels) {
  auto bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(3, 2);
  bitmap->Canvas()->Brush()->SetColor(0x336699);
  bitmap->Canvas()->FillRect(Rect(0, 0, 3, 2));
  Clipboard()->Assign(bitmap.get());
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  auto back = MakeOwned<TBitmap>();
  ASSERT_TRUE(Clipboard()->AssignTo(back.get()));
  EXPECT_EQ(back->Width(), 3);
  EXPECT_EQ(back->Height(), 2);
  EXPECT_EQ(back->Image().pixelColor(2, 1), QColor(0x99, 0x66, 0x33));
}

// The image control: where the picture goes for each combination of centring, stretching
// and proportions, and the picture drawn on the parent's window.
#include "Rtl.Forms.h"
#include "Rtl.Images.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

TBitmap* SolidBitmap(int32_t Width, int32_t Height, TColor Colour) {
  auto* bitmap = New<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(Width, Height);
  bitmap->Canvas()->Brush()->SetColor(Colour);
  bitmap->Canvas()->FillRect(Rect(0, 0, Width, Height));
  return bitmap;
}

}  // namespace

TEST(Image, PlacesThePictureAsItsOptionsSay) {
  struct TCase {
    int32_t PictureWidth, PictureHeight;
    bool Center, Stretch, Proportional;
    TRect Expected;
  };
  const TCase cases[] = {
      {40, 20, false, false, false, Rect(0, 0, 40, 20)},
      {40, 20, true, false, false, Rect(30, 40, 70, 60)},
      {40, 20, false, true, false, Rect(0, 0, 100, 100)},
      {40, 20, false, true, true, Rect(0, 0, 100, 50)},
      {20, 40, true, true, true, Rect(25, 0, 75, 100)},
      {40, 20, false, false, true, Rect(0, 0, 40, 20)},    // small enough: its own size
      {300, 100, false, false, true, Rect(0, 0, 100, 33)},  // too large: shrunk to fit
      {300, 100, false, false, false, Rect(0, 0, 300, 100)},
  };
  auto image = MakeOwned<TImage>(nullptr);
  image->SetBounds(0, 0, 100, 100);
  EXPECT_EQ(image->DestRect(), Rect(0, 0, 0, 0)) << "an empty picture goes nowhere";
  for (const TCase& c : cases) {
    image->Picture()->TakeGraphic(SolidBitmap(c.PictureWidth, c.PictureHeight, clBlack));
    image->SetCenter(c.Center);
    image->SetStretch(c.Stretch);
    image->SetProportional(c.Proportional);
    EXPECT_EQ(image->DestRect(), c.Expected)
        << c.PictureWidth << "x" << c.PictureHeight << " center " << c.Center << " stretch " << c.Stretch
        << " proportional " << c.Proportional;
  }
}

TEST(Image, DrawsItsPictureOnTheParentsWindow) {
  TOwned<TForm> form(New<TForm>(nullptr));
  form->SetBounds(0, 0, 200, 200);
  form->SetColor(clWhite);
  TImage* image = New<TImage>(form.get());
  image->SetParent(form.get());
  image->SetBounds(10, 10, 60, 60);
  image->SetStretch(true);
  image->Picture()->TakeGraphic(SolidBitmap(4, 4, clRed));
  form->Show();
  QImage shot = form->Widget()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(40, 40), QColor(255, 0, 0)) << "stretched over the control";
  EXPECT_NE(shot.pixelColor(80, 80), QColor(255, 0, 0)) << "nothing outside it";
  TOwned<TBitmap> blue(SolidBitmap(4, 4, clBlue));
  image->Picture()->Assign(blue.get());
  shot = form->Widget()->grab().toImage();
  EXPECT_EQ(shot.pixelColor(40, 40), QColor(0, 0, 255)) << "another picture shows at once";
}

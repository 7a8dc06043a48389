// The speed button: its glyph drawn in the middle, the glyph's transparent pixels showing the
// button under them.
#include "Rtl.Buttons.h"
#include "Rtl.Forms.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;

TEST(SpeedButton, DrawsItsGlyphWithTheGlyphsTransparentPixelsLeftOut) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  form->SetBounds(0, 0, 100, 60);
  auto* button = New<TSpeedButton>(form.get());
  button->SetParent(form.get());
  button->SetBounds(10, 10, 24, 24);
  button->SetColor(clRed);
  TOwned<TBitmap> glyph = MakeOwned<TBitmap>();
  glyph->SetPixelFormat(pf32bit);
  QImage arrow(8, 8, QImage::Format_ARGB32);
  arrow.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y) arrow.setPixel(4, y, qRgba(0, 0, 255, 255));
  glyph->SetSize(8, 8);
  glyph->Image() = arrow;
  button->SetGlyph(glyph.get());
  form->Show();
  const QImage shot = form->Widget()->grab().toImage();
  const int left = 10 + (24 - 8) / 2, top = 10 + (24 - 8) / 2;
  EXPECT_EQ(QColor(shot.pixel(left + 4, top + 3)), QColor(0, 0, 255)) << "the glyph's own pixel";
  EXPECT_EQ(QColor(shot.pixel(left + 1, top + 3)), QColor(255, 0, 0)) << "a transparent pixel shows the button";
}

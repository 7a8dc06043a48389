// The speed button: its glyph drawn in the middle, the glyph's transparent pixels showing the
// button under them. The radio buttons of one parent answer the arrow keys.
#include "Rtl.Buttons.h"
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"

#include <QApplication>
#include <QTest>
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

// An arrow key in a radio button moves to the next or previous radio button of the parent,
// round the ends, passing over a push button and a disabled radio button, and checks the
// one it reaches, as a click does.
TEST(RadioButton, ArrowKeysMoveToTheNeighbourAndCheckIt) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  form->SetBounds(0, 0, 200, 160);
  std::vector<TRadioButton*> radios;
  for (int i = 0; i < 4; ++i) {
    auto* radio = New<TRadioButton>(form.get());
    radio->SetParent(form.get());
    radio->SetBounds(10, 10 + 25 * i, 150, 20);
    radio->SetCaption(QStringLiteral("Choice %1").arg(i));
    radios.push_back(radio);
    if (i == 1) New<TButton>(form.get())->SetParent(form.get());
  }
  radios[3]->SetEnabled(false);
  radios[0]->SetChecked(true);
  form->Show();
  QApplication::setActiveWindow(form->Widget());
  radios[0]->SetFocus();
  const struct {
    Qt::Key Key;
    int Checked;
  } presses[] = {{Qt::Key_Down, 1}, {Qt::Key_Right, 2}, {Qt::Key_Down, 0}, {Qt::Key_Up, 2}, {Qt::Key_Left, 1}};
  int at = 0;
  for (const auto& press : presses) {
    SCOPED_TRACE(press.Key);
    QTest::keyClick(radios[size_t(std::exchange(at, press.Checked))]->Widget(), press.Key);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(radios[size_t(i)]->Checked(), i == press.Checked) << i;
    EXPECT_TRUE(radios[size_t(press.Checked)]->Focused());
  }
}

// A push button that the system's style paints shows the dotted focus mark 3 pixels inside
// its edges, dark on its light face, while it has the focus, and only then.
TEST(PushButton, ShowsTheDottedFocusMarkWhileItHasTheFocus) {
  TOwned<TForm> form = MakeOwned<TForm>(nullptr);
  form->SetBounds(0, 0, 240, 60);
  TButton* buttons[2];
  for (int i = 0; i < 2; ++i) {
    buttons[i] = New<TButton>(form.get());
    buttons[i]->SetParent(form.get());
    buttons[i]->SetBounds(10 + 110 * i, 10, 100, 25);
    buttons[i]->SetCaption(QStringLiteral("Open Folder"));
  }
  form->Show();
  QApplication::setActiveWindow(form->Widget());
  // The dark dots on the left edge of the mark, out of those it has.
  const auto dots = [](TButton* Button) {
    const QImage shot = Button->Widget()->grab().toImage();
    int dark = 0;
    for (int y = 3; y < Button->Height() - 3; y += 2) dark += qGray(shot.pixel(3, y)) < 80;
    return dark;
  };
  constexpr int EdgeDots = (25 - 6 + 1) / 2;
  for (int focused = 0; focused < 2; ++focused) {
    SCOPED_TRACE(focused);
    buttons[focused]->SetFocus();
    ASSERT_TRUE(buttons[focused]->Focused());
    EXPECT_EQ(dots(buttons[focused]), EdgeDots);
    EXPECT_EQ(dots(buttons[1 - focused]), 0);
  }
}

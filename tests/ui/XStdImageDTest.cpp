// The colour and image dialog components: colour values with and without a colour, the
// system chooser run through its seam, and the image put on the clipboard.
#include "XStdImageD.h"

#include "Rtl.Clipbrd.h"
#include "Rtl.Dialogs.h"
#include "XMedia.Graphics.Containers.h"

#include <QColorDialog>
#include <gtest/gtest.h>

using namespace XStdImageD;

namespace {

TEST(ColorDialogs, ColoursKeepNoneAndBlackApart) {
  Rtl::TOwned<TXCustomDoubleColorDialog> dialog = Rtl::MakeOwned<TXCustomDoubleColorDialog>(nullptr);
  EXPECT_EQ(dialog->GetColor(), Rtl::clBlack) << "black after construction";
  EXPECT_EQ(dialog->GetColor2(), Rtl::clBlack);
  const Rtl::TColor cases[] = {Rtl::clNone, Rtl::clBlack, 0x123456, Rtl::clNone};
  for (Rtl::TColor color : cases) {
    dialog->SetColor(color);
    dialog->SetColor2(color);
    EXPECT_EQ(dialog->GetColor(), color);
    EXPECT_EQ(dialog->GetColor2(), color);
  }
}

class StdColorDialog : public testing::Test {
protected:
  void TearDown() override { Rtl::SetCommonDialogHook({}); }
  Rtl::TOwned<TXStdColorDialog> fDialog = Rtl::MakeOwned<TXStdColorDialog>(nullptr);
};

TEST_F(StdColorDialog, ACancelledChooserAnswersFalseAndKeepsTheColour) {
  fDialog->SetColor(0x336699);
  QColor shown;
  Rtl::SetCommonDialogHook([&](QDialog& chooser) {
    shown = static_cast<QColorDialog&>(chooser).currentColor();
    static_cast<QColorDialog&>(chooser).setCurrentColor(Qt::red);
    Rtl::CancelCommonDialog(chooser);
  });
  EXPECT_FALSE(fDialog->Execute());
  EXPECT_EQ(shown, QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(fDialog->GetColor(), 0x336699);
  EXPECT_EQ(fDialog->ModalResult(), 2);
}

TEST_F(StdColorDialog, AnAcceptedChooserGivesItsColour) {
  Rtl::SetCommonDialogHook([](QDialog& chooser) {
    static_cast<QColorDialog&>(chooser).setCurrentColor(QColor(0x10, 0x20, 0x30));
    chooser.accept();
  });
  EXPECT_TRUE(fDialog->Execute());
  EXPECT_EQ(fDialog->GetColor(), 0x302010);
  EXPECT_TRUE(fDialog->Execute()) << "the dialog runs again: it keeps no form";
}

TEST(ImageDialog, CopiesTheImageAtItsOwnSizeOrStretchedOnTheBackground) {
  Rtl::TOwned<TXCustomImageDialog> dialog = Rtl::MakeOwned<TXCustomImageDialog>(nullptr);
  Rtl::TOwned<Rtl::TBitmap> picture = Rtl::MakeOwned<Rtl::TBitmap>();
  picture->SetPixelFormat(Rtl::pf24bit);
  picture->SetSize(5, 3);
  picture->Canvas()->Brush()->SetColor(0x0000FF);
  picture->Canvas()->FillRect(Rtl::Rect(0, 0, 5, 3));
  ASSERT_TRUE(dialog->Image()->LoadFromObject(picture.get()));
  const struct {
    int32_t Width, Height, ExpectedWidth, ExpectedHeight;
  } cases[] = {{0, 0, 5, 3}, {0, 40, 5, 3}, {32, 32, 32, 32}};
  for (const auto& c : cases) {
    dialog->CopyImageToClipboard(c.Width, c.Height, Rtl::clWhite);
    Rtl::TOwned<Rtl::TBitmap> copied = Rtl::MakeOwned<Rtl::TBitmap>();
    ASSERT_TRUE(Rtl::Clipboard()->AssignTo(copied.get()));
    EXPECT_EQ(copied->Width(), c.ExpectedWidth);
    EXPECT_EQ(copied->Height(), c.ExpectedHeight);
    EXPECT_EQ(copied->Image().pixelColor(c.ExpectedWidth / 2, c.ExpectedHeight / 2), QColor(255, 0, 0));
  }
}

}  // namespace

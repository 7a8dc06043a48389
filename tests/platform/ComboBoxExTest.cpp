// The extended combo box: entries with images from the box's image list, the captions
// mirrored in Items, and a freed image list leaving the entries without images.
#include "Rtl.ComboBoxEx.h"
#include "Rtl.Forms.h"
#include "Rtl.ImgList.h"
#include "Rtl.StringList.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

class ComboBoxEx : public testing::Test {
protected:
  void SetUp() override {
    fForm.reset(New<TForm>(nullptr));
    fImages = New<TImageList>(fForm.get());
    fImages->SetWidth(12);
    fImages->SetHeight(10);
    TOwned<TBitmap> strip = MakeOwned<TBitmap>();
    strip->SetPixelFormat(pf24bit);
    strip->SetSize(24, 10);
    strip->Image().fill(Qt::red);
    fImages->Add(strip.get(), nullptr);
    fCombo = New<TComboBoxEx>(fForm.get());
    fCombo->SetParent(fForm.get());
    fCombo->SetImages(fImages);
    fCombo->ItemsEx()->AddItem(QStringLiteral("C:"), 0);
    fCombo->ItemsEx()->AddItem(QStringLiteral("D:"), -1);
    fCombo->ItemsEx()->AddItem(QStringLiteral("E:"), 1);
  }
  QComboBox* Box() { return static_cast<QComboBox*>(fCombo->Widget()); }

  TOwned<TForm> fForm;
  TImageList* fImages = nullptr;
  TComboBoxEx* fCombo = nullptr;
};

}  // namespace

TEST_F(ComboBoxEx, EntriesShowTheirImagesBeforeTheirCaptions) {
  EXPECT_EQ(fCombo->Items()->Count(), 3);
  EXPECT_EQ(fCombo->Items()->Strings(1), QStringLiteral("D:"));
  ASSERT_EQ(Box()->count(), 3);
  EXPECT_EQ(Box()->itemText(2), QStringLiteral("E:"));
  EXPECT_EQ(Box()->iconSize(), QSize(12, 10));
  EXPECT_FALSE(Box()->itemIcon(0).isNull());
  EXPECT_TRUE(Box()->itemIcon(1).isNull()) << "image -1 is none";
  fCombo->ItemsEx()->Items(1)->SetImageIndex(1);
  EXPECT_FALSE(Box()->itemIcon(1).isNull()) << "a new image index shows at once";
  fCombo->ItemsEx()->Items(0)->SetImageIndex(2);
  EXPECT_TRUE(Box()->itemIcon(0).isNull()) << "an index beyond the list is none";
}

TEST_F(ComboBoxEx, ChangesKeepTheSelectionWhereItCan) {
  fCombo->SetItemIndex(1);
  fCombo->ItemsEx()->Items(0)->SetCaption(QStringLiteral("Card"));
  EXPECT_EQ(fCombo->ItemIndex(), 1);
  EXPECT_EQ(Box()->itemText(0), QStringLiteral("Card"));
  fCombo->ItemsEx()->BeginUpdate();
  fCombo->ItemsEx()->Clear();
  fCombo->ItemsEx()->AddItem(QStringLiteral("F:"), 0);
  EXPECT_EQ(Box()->count(), 3) << "nothing is filled during an update";
  fCombo->ItemsEx()->EndUpdate();
  EXPECT_EQ(Box()->count(), 1);
  EXPECT_EQ(fCombo->ItemIndex(), -1) << "the selected entry went";
}

TEST_F(ComboBoxEx, AFreedImageListLeavesEntriesWithoutImages) {
  fImages->Free();
  EXPECT_EQ(fCombo->Images(), nullptr);
  EXPECT_TRUE(Box()->itemIcon(0).isNull());
  fCombo->ItemsEx()->AddItem(QStringLiteral("G:"), 0);
  EXPECT_TRUE(Box()->itemIcon(3).isNull());
}

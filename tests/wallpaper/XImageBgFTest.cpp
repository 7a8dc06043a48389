// The picture window: a borderless background window whose picture fills the client area,
// reports clicks on the picture and carries the window's popup menu.
#include "Rtl.Forms.h"
#include "Rtl.Images.h"
#include "Rtl.Menus.h"
#include "XImageBgF.h"

#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace Rtl;
using XImageBgF::TXImageBgForm;
using XImageBgF::TXImageBgFrm;

namespace {

class TClicks : public TComponent {
  RTL_CLASS(TClicks, TComponent)
public:
  using TComponent::TComponent;
  void Count(TObject* Sender) { Senders.push_back(Sender); }
  std::vector<TObject*> Senders;
};

}  // namespace

RTL_CLASS_IMPL(TClicks)

TEST(ImageBgForm, ThePictureFillsTheWindowAndCarriesItsPopupMenu) {
  TOwned<TXImageBgForm> dialog = MakeOwned<TXImageBgForm>(nullptr);
  TOwned<TPopupMenu> menu = MakeOwned<TPopupMenu>(nullptr);
  dialog->SetPopupMenu(menu.get());
  dialog->SetFormBounds(Rect(20, 10, 420, 310));
  EXPECT_EQ(dialog->Picture(), nullptr) << "no picture before the window exists";
  ASSERT_TRUE(dialog->Show());
  TXImageBgFrm* form = dialog->ImageForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_FALSE(form->ShowInTaskBar());
  EXPECT_TRUE(form->NoActivate());
  EXPECT_EQ(form->Image1()->BoundsRect(), Rect(0, 0, 400, 300));
  EXPECT_EQ(form->Image1()->PopupMenu(), menu.get());
  EXPECT_EQ(dialog->Picture(), form->Image1()->Picture());

  dialog->SetFormBounds(Rect(0, 0, 200, 100));
  EXPECT_EQ(form->Image1()->BoundsRect(), Rect(0, 0, 200, 100)) << "the picture follows the window";
  TOwned<TPopupMenu> other = MakeOwned<TPopupMenu>(nullptr);
  dialog->SetPopupMenu(other.get());
  EXPECT_EQ(form->Image1()->PopupMenu(), other.get()) << "a menu set on the shown window reaches the picture";
  dialog->SetPopupMenu(menu.get());
  menu.reset();
  EXPECT_EQ(dialog->PopupMenu(), nullptr) << "a freed menu is forgotten";
}

TEST(ImageBgForm, AClickOnThePictureRaisesOnClickWithTheDialog) {
  TOwned<TXImageBgForm> dialog = MakeOwned<TXImageBgForm>(nullptr);
  TOwned<TClicks> clicks = MakeOwned<TClicks>(nullptr);
  dialog->SetFormBounds(Rect(0, 0, 300, 200));
  ASSERT_TRUE(dialog->Show());
  QTest::mouseClick(dialog->Form()->Widget(), Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_TRUE(clicks->Senders.empty()) << "nothing happens without a handler";
  dialog->OnClick = TNotifyEvent(clicks.get(), &TClicks::Count);
  QTest::mouseClick(dialog->Form()->Widget(), Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_EQ(clicks->Senders, std::vector<TObject*>{dialog.get()});
}

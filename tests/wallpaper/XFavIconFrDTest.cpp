// The favourite-icon picker: it shows the pictures of the group's first item, a group
// without items gets one, OK brings the chosen picture back (or none), Cancel keeps the
// dialog's picture.
#include "XFavIconFrD.h"

#include "AdsFixture.h"
#include "Rtl.ComCtrls.h"
#include "Rtl.Streams.h"
#include "XImageCtrls.h"
#include "XMedia.Graphics.Containers.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace XFavIconFrD;
using namespace XMedia::Graphics::Containers;

namespace {

QByteArray Bytes(TXImageObject* Image) {
  if (!Image->DataStream()) return {};
  Image->DataStream()->SetPosition(0);
  QByteArray bytes(int(Image->DataStream()->Size()), '\0');
  Image->DataStream()->Read(bytes.data(), bytes.size());
  return bytes;
}

void LoadIcon(TXImageObject* Image, QColor Color) {
  Rtl::TOwned<Rtl::TBytesStream> icon = Rtl::MakeOwned<Rtl::TBytesStream>(AdsFixture::Picture(16, 16, Color, "ICO"));
  ASSERT_TRUE(Image->LoadFromStream("TIcon", icon.get()));
}

class FavIcons : public testing::Test {
protected:
  void SetUp() override {
    TXImageGroupItem* group = images->Groups()->Add();
    for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) LoadIcon(group->Images()->Add()->Data(), color);
    dialog->SetImageGroup(images.get());
    LoadIcon(dialog->Image(), Qt::yellow);
  }
  // Runs the dialog; While runs on the shown frame, then the dialog closes with Result.
  void Run(int32_t Result, std::function<void(TXFavIconFre*)> While) {
    TXFavIconDialog* running = dialog.get();
    QTimer::singleShot(0, [=] {
      While(running->Frame());
      running->Close(Result);
    });
    dialog->ExecuteModal();
  }
  QByteArray Picture(int Index) { return Bytes(images->Groups()->GetItem(0)->Images()->GetItem(Index)->Data()); }

  Rtl::TOwned<TXImageGroupObject> images{Rtl::New<TXImageGroupObject>()};
  Rtl::TOwned<TXFavIconDialog> dialog{Rtl::MakeOwned<TXFavIconDialog>(nullptr)};
};

TEST_F(FavIcons, TheGroupsPicturesAreShownAndOKBringsTheChosenOneBack) {
  Run(1, [&](TXFavIconFre* Frame) {
    ASSERT_NE(Frame, nullptr);
    Rtl::TCustomListView* view = Frame->ImagesView();
    ASSERT_EQ(view->ItemCount(), 3);
    view->SetSelected(view->Items(1));
  });
  ASSERT_NE(Picture(1), Picture(0));
  EXPECT_EQ(Bytes(dialog->Image()), Picture(1));
}

TEST_F(FavIcons, CancelKeepsThePictureAndOKWithoutAChoiceEmptiesIt) {
  const QByteArray before = Bytes(dialog->Image());
  ASSERT_FALSE(before.isEmpty());
  Run(2, [&](TXFavIconFre* Frame) { Frame->ImagesView()->SetSelected(Frame->ImagesView()->Items(2)); });
  EXPECT_EQ(Bytes(dialog->Image()), before);
  Run(1, [&](TXFavIconFre*) {});
  EXPECT_TRUE(dialog->Image()->IsEmpty());
}

TEST_F(FavIcons, AGroupWithoutItemsGetsOneAndShowsNothing) {
  images->Groups()->Clear();
  Run(1, [&](TXFavIconFre* Frame) { EXPECT_EQ(Frame->ImagesView()->ItemCount(), 0); });
  EXPECT_EQ(images->Groups()->Count(), 1);
  EXPECT_TRUE(dialog->Image()->IsEmpty());
}

}  // namespace

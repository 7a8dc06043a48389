// The thumbnail dialog offscreen: the grid's size by the number of thumbnails, the scroll
// bar of a long grid, the command of a click, of the keys and the one of closing, and a
// portrait photo drawn in its aspect.
#include "EngineCommands.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Streams.h"
#include "XFotoThnFrD.h"
#include "XMedia.Graphics.Containers.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XFotoThnFrD;

namespace {

Rtl::TOwned<XMedia::Graphics::Containers::TXImageCollection> Thumbnails(int Count) {
  auto images = Rtl::MakeOwned<XMedia::Graphics::Containers::TXImageCollection>(nullptr);
  for (int i = 0; i < Count; ++i) images->Add()->SetDisplayName(QStringLiteral("<data>Pictures/a.zgp!p%1").arg(i));
  return images;
}

TEST(ThumbnailGrid, SizeFollowsTheNumberOfThumbnailsAndALongGridScrolls) {
  const struct {
    int Count;
    int32_t Width, Height;
    bool Scrolls;
  } cases[] = {{1, 300, 74, false}, {2, 300, 74, false},  {4, 398, 74, false},   {5, 496, 74, false},
               {6, 496, 142, false}, {25, 496, 346, false}, {26, 496, 346, true}};
  for (const auto& c : cases) {
    Rtl::TOwned<TXFotoThnFre> frame = Rtl::MakeOwned<TXFotoThnFre>(nullptr);
    frame->ShowThumbnails(Thumbnails(c.Count).get());
    Rtl::TScrollBar* scroll = frame->ThnScroll();
    EXPECT_EQ(scroll->Visible(), c.Scrolls) << c.Count;
    EXPECT_EQ(frame->Width(), c.Width + (c.Scrolls ? scroll->Width() : 0)) << c.Count;
    EXPECT_EQ(frame->Height(), c.Height) << c.Count;
    Rtl::TWinControl* panel = frame->ThnPanel();
    ASSERT_EQ(panel->ControlCount(), c.Count);
    for (int i = 0; i < c.Count; ++i) {
      Rtl::TControl* picture = panel->Controls(i);
      EXPECT_EQ(picture->Left() + 3, 6 + i % 5 * 98) << c.Count << " " << i;
      EXPECT_EQ(picture->Top() + 3, 6 + i / 5 * 68) << c.Count << " " << i;
      EXPECT_LE(picture->Left() + picture->Width(), panel->Width());
    }
    if (!c.Scrolls) continue;
    EXPECT_EQ(scroll->Max(), 6 * 68 + 6 + 3 - 346);
    scroll->SetPosition(40);
    EXPECT_EQ(panel->Top(), 3 - 40);
  }
}

TEST(ThumbnailGrid, AClickPostsTheImageAndClosingRunsItsCommand) {
  EngineCommands commands;
  TXFotoThnDialog* dialog = Rtl::New<TXFotoThnDialog>(commands.Engine());
  dialog->Images()->Assign(Thumbnails(3).get());
  QTimer::singleShot(0, [=] {
    Rtl::TControl* picture = dialog->Frame()->ThnPanel()->Controls(1);
    picture->Perform(Rtl::WM_LBUTTONDOWN, Rtl::MK_LBUTTON, Rtl::PointToLParam(5, 5));
    picture->Perform(Rtl::WM_LBUTTONUP, 0, Rtl::PointToLParam(5, 5));
    dialog->Close(2);
  });
  dialog->ExecuteModal();
  ASSERT_TRUE(commands.WaitFor(2));
  EXPECT_EQ(commands.Lines, QStringList({"0 #105 ", "0 image <data>Pictures/a.zgp!p1"}));
}

// The keys drive the grid as a click does: the arrows, Home and End move the frame, held at
// the ends, Up and Down by a row; Return picks the framed photo, Escape closes.
TEST(ThumbnailGrid, TheKeysMoveAFrameOverTheGridAndReturnPostsItsImage) {
  const struct {
    std::vector<Qt::Key> Keys;
    int Framed;
  } rows[] = {{{Qt::Key_Right}, 0},
              {{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}, 6},
              {{Qt::Key_End, Qt::Key_Right, Qt::Key_Up}, 1},
              {{Qt::Key_Down, Qt::Key_Left, Qt::Key_Home, Qt::Key_Down, Qt::Key_Down}, 6}};
  for (const auto& row : rows) {
    EngineCommands commands;
    TXFotoThnDialog* dialog = Rtl::New<TXFotoThnDialog>(commands.Engine());
    dialog->Images()->Assign(Thumbnails(7).get());
    int framed = -2;
    QRect frameBounds, pictureBounds;
    QTimer::singleShot(0, [&] {
      QWidget* window = dialog->Form()->Widget();
      for (Qt::Key key : row.Keys) QTest::keyClick(window, key);
      framed = dialog->Frame()->Selected();
      for (int i = 0; i < dialog->Frame()->ThnPanel()->ControlCount(); ++i) {
        Rtl::TControl* control = dialog->Frame()->ThnPanel()->Controls(i);
        const QRect bounds(control->Left(), control->Top(), control->Width(), control->Height());
        if (dynamic_cast<TXThnSelectionFrame*>(control)) frameBounds = bounds;
        else if (control->Tag() == framed) pictureBounds = bounds;
      }
      QTest::keyClick(window, Qt::Key_Return);
      QTest::keyClick(window, Qt::Key_Escape);
    });
    dialog->ExecuteModal();
    EXPECT_EQ(framed, row.Framed);
    EXPECT_TRUE(frameBounds.contains(pictureBounds) && frameBounds != pictureBounds) << "the frame lies around the photo";
    ASSERT_TRUE(commands.WaitFor(2));
    EXPECT_EQ(commands.Lines, QStringList({"0 #105 ", QStringLiteral("0 image <data>Pictures/a.zgp!p%1").arg(row.Framed)}));
  }
}

// A portrait photo's thumbnail keeps its aspect in its cell: the sides beside it stay the
// cell's, the picture is not stretched across.
TEST(ThumbnailGrid, APortraitThumbnailKeepsItsAspect) {
  QImage portrait(40, 60, QImage::Format_RGB32);
  portrait.fill(Qt::red);
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  portrait.save(&png, "PNG");
  Rtl::TOwned<XMedia::Graphics::Containers::TXImageCollection> images = Thumbnails(1);
  Rtl::TOwned<Rtl::TMemoryStream> bytes = Rtl::MakeOwned<Rtl::TMemoryStream>();
  bytes->WriteBuffer(png.data().constData(), png.data().size());
  bytes->SetPosition(0);
  ASSERT_TRUE(images->GetItem(0)->Data()->LoadFromStream(QStringLiteral("TPngImage"), bytes.get()));
  Rtl::TOwned<TXFotoThnFre> frame = Rtl::MakeOwned<TXFotoThnFre>(nullptr);
  frame->ShowThumbnails(images.get());
  frame->Show();
  const QImage drawn = frame->Widget()->grab().toImage();
  Rtl::TControl* picture = frame->ThnPanel()->Controls(0);
  const QPoint origin(frame->ThnPanel()->Left() + picture->Left(), frame->ThnPanel()->Top() + picture->Top());
  int redColumns = 0;
  for (int x = 0; x < picture->Width(); ++x) {
    const QRgb pixel = drawn.pixel(origin.x() + x, origin.y() + picture->Height() / 2);
    if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60) ++redColumns;
  }
  // 62 pixels high (less the bevel), 2:3: about 40 of the 92 columns.
  EXPECT_GT(redColumns, 30);
  EXPECT_LT(redColumns, 50);
}

}  // namespace

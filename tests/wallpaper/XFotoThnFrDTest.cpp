// The thumbnail dialog offscreen: the grid's size by the number of thumbnails, the scroll
// bar of a long grid, the command of a click and the one of closing.
#include "EngineCommands.h"
#include "Rtl.StdCtrls.h"
#include "XFotoThnFrD.h"
#include "XMedia.Graphics.Containers.h"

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

}  // namespace

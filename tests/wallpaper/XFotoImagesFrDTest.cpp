// The images dialog offscreen: its boxes write the chosen monitor's settings, the packs'
// thumbnails are grouped and ticked per monitor, and its commands reach the engine.
#include "CountedFotos.h"
#include "EngineCommands.h"
#include "Rtl.Messages.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.StringList.h"
#include "VornWords.h"
#include "WallpaperTestSupport.h"
#include "XBrindlexData.h"
#include "XExtCtrls.h"
#include "XFoto.Ini.h"
#include "XFoto.Pack.h"
#include "XFotoImagesFrD.h"
#include "XIThnPanels.h"
#include "XMedia.Graphics.Containers.h"

#include "../support/ComboChoices.h"
#include "../support/WidgetCounter.h"

#include <QComboBox>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace XFotoImagesFrD;
using XFoto::Ini::TXFotoChangeFrequencies;

namespace {

// As the user picks entry Index.
void Pick(Rtl::TCustomComboBox* Box, int Index) { static_cast<QComboBox*>(Box->Widget())->setCurrentIndex(Index); }

// A click on the frame's button Name.
void Click(TXFotoImagesFre* Frame, const char* Name) {
  QTest::mouseClick(dynamic_cast<Rtl::TWinControl*>(Frame->FindComponent(QString::fromLatin1(Name)))->Widget(),
                    Qt::LeftButton);
}

class ImagesDialog : public testing::Test {
protected:
  void SetUp() override {
    for (int i = 0; i < 9; ++i) desktop->Monitors()->Add();
    dialog = Rtl::New<TXFotoImagesDialog>(commands.Engine());
    dialog->SetDesktop(desktop.get());
    ASSERT_TRUE(dialog->Show());
    frame = dialog->Frame();
    ASSERT_NE(frame, nullptr);
    Rtl::TCustomComboBox* monitors = frame->Box("MonitorsBox");
    monitors->Widget();
    monitors->Items()->Clear();
    for (int i = 0; i < 9; ++i) monitors->Items()->Add(QStringLiteral("Monitor %1").arg(i + 1));
    monitors->SetItemIndex(0);
  }
  void TearDown() override { dialog->Close(2); }

  XFoto::Ini::TXFotoPackIniObject* Pack(int Monitor) { return desktop->Monitors()->GetItem(Monitor)->FotoPack(); }
  // A pack of Count photos "<path>!p<i>" added to the view, as the engine adds it.
  void AddPack(const QString& Path, const QString& Title, const QString& GroupTitle, int Count) {
    XFoto::Pack::TXFotoPackHeader* header = headers.emplace_back(Rtl::MakeOwned<XFoto::Pack::TXFotoPackHeader>()).get();
    header->PackPath = Path;
    header->TitleText = Title;
    header->GroupTitleText = GroupTitle;
    const int first = thumbnails->Count();
    for (int i = 0; i < Count; ++i) thumbnails->Add()->SetDisplayName(Path + QStringLiteral("!p%1").arg(i));
    dialog->AddPackThumbnails(header, thumbnails.get(), first);
  }
  XIPanels::TXIPanelList* Group(int Index) { return frame->ImagesView()->Groups()->GroupList()->GetItem(Index); }
  QList<bool> Ticks() {
    QList<bool> ticks;
    for (int g = 0; g < frame->ImagesView()->Groups()->GroupList()->Count(); ++g)
      for (int i = 0; i < Group(g)->Count(); ++i) ticks << Group(g)->GetItem(i)->Checked();
    return ticks;
  }

  EngineCommands commands;
  Rtl::TOwned<XBrindlexData::TXBrindlexIniObject> desktop = Rtl::MakeOwned<XBrindlexData::TXBrindlexIniObject>();
  Rtl::TOwned<XMedia::Graphics::Containers::TXThnImageCollection> thumbnails =
      Rtl::MakeOwned<XMedia::Graphics::Containers::TXThnImageCollection>(nullptr);
  std::vector<Rtl::TOwned<XFoto::Pack::TXFotoPackHeader>> headers;
  TXFotoImagesDialog* dialog = nullptr;
  TXFotoImagesFre* frame = nullptr;
};

TEST_F(ImagesDialog, TheBoxesShowAndStoreTheChosenMonitorsSettings) {
  Pick(frame->Box("FrequencyBox"), 3);
  EXPECT_EQ(Pack(0)->Frequency, XFoto::Ini::wfHourly);
  EXPECT_EQ(Pack(1)->Frequency, XFoto::Ini::wfDaily);

  Pack(1)->Frequency = XFoto::Ini::wfCustom;
  Pack(1)->ThnSize = XMedia::Types::thnLarge;
  Pick(frame->Box("MonitorsBox"), 1);
  EXPECT_EQ(frame->Box("FrequencyBox")->ItemIndex(), -1) << "a custom frequency is not offered";
  EXPECT_EQ(frame->Box("ThnSizeBox")->ItemIndex(), 2);

  Pick(frame->Box("PositionBox"), 4);
  EXPECT_EQ(desktop->Monitors()->GetItem(1)->Design()->ImagePosition, XMedia::Types::ipFitHeight);
  Pick(frame->Box("ThnSizeBox"), 2);  // the size it has already
  Pick(frame->Box("ThnSizeBox"), 0);
  EXPECT_EQ(Pack(1)->ThnSize, XMedia::Types::thnSmall);
  ASSERT_TRUE(commands.WaitFor(2));
  EXPECT_EQ(commands.Lines, QStringList({"1 image ", "1 refresh "}));
}

// A choice made in any of the page's lists, with the mouse, the arrow keys or its entry's
// text typed, is the list's text and selection and what the page keeps: the frequency, the
// position and the thumbnail size of the monitor shown, or the monitor whose settings it
// shows.
TEST_F(ImagesDialog, AChoiceInEachListIsTheListsTextAndTheMonitorsSetting) {
  using namespace ComboChoices;
  TVornWords words;
  frame->UpdateLanguage();
  // Monitors 2 to 4 each change their photos at their own frequency, the one of their index.
  for (int m = 1; m <= 3; ++m) Pack(m)->Frequency = TXFotoChangeFrequencies(m);
  // Each reads the entry of its list that the page keeps; -1 for none.
  const auto frequency = [&] { return int(Pack(0)->Frequency); };
  const auto position = [&] { return int(desktop->Monitors()->GetItem(0)->Design()->ImagePosition) - 1; };
  const auto thumbnailSize = [&] { return int(Pack(0)->ThnSize); };
  const auto shownMonitor = [&] { return frame->Box("FrequencyBox")->ItemIndex(); };
  Rtl::TCustomComboBox *frequencies = frame->Box("FrequencyBox"), *positions = frame->Box("PositionBox"),
                       *sizes = frame->Box("ThnSizeBox"), *monitors = frame->Box("MonitorsBox");
  const TChoice choices[] = {
      {frequencies, Mouse, 5, frequency}, {frequencies, ArrowKeys, 4, frequency}, {frequencies, Typing, 0, frequency},
      {positions, Mouse, 4, position},    {positions, ArrowKeys, 2, position},    {positions, Typing, 0, position},
      {sizes, Mouse, 2, thumbnailSize},   {sizes, ArrowKeys, 1, thumbnailSize},   {sizes, Typing, 0, thumbnailSize},
      {monitors, Mouse, 1, shownMonitor}, {monitors, ArrowKeys, 2, shownMonitor}, {monitors, Typing, 3, shownMonitor},
  };
  for (const TChoice& choice : choices) MakeAndCheck(choice);
}

TEST_F(ImagesDialog, WithoutPacksThePageSaysHowToGetPhotosUntilThumbnailsCome) {
  Rtl::TControl* hint = frame->NoImagesLabel();
  EXPECT_TRUE(hint->Visible());
  EXPECT_FALSE(frame->ImagesView()->Visible());
  WallpaperTest::LoadWords({{0x0051070B, QStringLiteral("How to get photos")}});
  frame->UpdateLanguage();
  EXPECT_EQ(hint->Caption(), QStringLiteral("How to get photos")) << "the language's words";
  WallpaperTest::LoadWords({});
  AddPack("<data>Pictures/sea.zgp", "Sea", QString(), 2);
  EXPECT_FALSE(hint->Visible());
  EXPECT_TRUE(frame->ImagesView()->Visible());
  dialog->SetThumbnailSize();
  EXPECT_TRUE(hint->Visible()) << "emptied, the view waits for packs";
}

TEST_F(ImagesDialog, PacksShareTheGroupOfTheirGroupTitleAndOthersWithThumbnailsGetTheirOwn) {
  dialog->SetThumbnailSize();
  AddPack("<data>Pictures/a.zgp", "Alps", "Mountains", 2);
  AddPack("<data>Pictures/b.zgp", "Andes", "Mountains", 1);
  AddPack("<data>Pictures/c.zgp", "Sea", "", 1);
  AddPack("<data>Pictures/gone.zgp", "Gone", "", 0);  // deleted from the disk: no thumbnails
  AddPack("<data>Pictures/d.zgp", "Lake", "", 1);
  AddPack("<data>Pictures/empty.zgp", "Empty", "Empty group", 0);
  ASSERT_EQ(frame->ImagesView()->Groups()->GroupList()->Count(), 3) << "no group without a thumbnail";
  EXPECT_EQ(Group(0)->Count(), 3);
  EXPECT_EQ(Group(0)->GroupPanel()->ToolPanel()->Caption(), "Mountains");
  EXPECT_EQ(Group(1)->GroupPanel()->ToolPanel()->Caption(), "Sea");
  EXPECT_EQ(Group(2)->GroupPanel()->ToolPanel()->Caption(), "Lake");
  EXPECT_EQ(frame->ImagesView()->Groups()->ThnWidth(), 128);
  EXPECT_EQ(frame->ImagesView()->Groups()->ThnHeight(), 85);
}

// Each size is a cell of the standard sizes, and the pictures of a group stand apart, in a
// row and between rows.
TEST_F(ImagesDialog, EachThumbnailSizeIsACellOfTheStandardThreeByTwoSizesWithAGapAround) {
  const struct {
    XMedia::Types::TXThnSize Size;
    int32_t Width, Height;
  } cases[] = {{XMedia::Types::thnSmall, 96, 64}, {XMedia::Types::thnMedium, 128, 85}, {XMedia::Types::thnLarge, 192, 128}};
  for (const auto& c : cases) {
    Pack(0)->ThnSize = c.Size;
    dialog->SetThumbnailSize();
    thumbnails->Clear();
    XIThnPanels::TXIThnPanels* groups = frame->ImagesView()->Groups();
    EXPECT_EQ(groups->ThnWidth(), c.Width) << c.Size;
    EXPECT_EQ(groups->ThnHeight(), c.Height) << c.Size;
    AddPack("<data>Pictures/a.zgp", "Alps", "", 12);
    ASSERT_GT(groups->ColumnsInUse(), 1) << c.Size;
    const auto picture = [&](int Index) {
      const Rtl::TRect panel = Group(0)->GetItem(Index)->BoundsRect();
      const Rtl::TRect& thumb = groups->ThumbRect();
      return QRect(panel.Left + thumb.Left, panel.Top + thumb.Top, thumb.Width(), thumb.Height());
    };
    const int below = groups->ColumnsInUse();
    EXPECT_GE(picture(1).left() - picture(0).right() - 1, 6) << c.Size << ": no gap in a row";
    EXPECT_GE(picture(below).top() - picture(0).bottom() - 1, 6) << c.Size << ": no gap between rows";
  }
}

TEST_F(ImagesDialog, EachMonitorTicksItsOwnPhotosAndKeepsThemAcrossAChange) {
  auto* hidden = desktop->Fotos()->Add();
  hidden->SetDisplayName("<data>Pictures/a.zgp!p1");
  hidden->Hidden.Include(XFoto::Ini::m1);
  const struct {
    int Monitor;
    QList<bool> Ticks;
  } cases[] = {{0, {true, true}}, {1, {true, false}}, {8, {true, true}}};
  for (const auto& c : cases) {
    frame->Box("MonitorsBox")->SetItemIndex(c.Monitor);
    dialog->SetThumbnailSize();
    thumbnails->Clear();
    AddPack("<data>Pictures/a.zgp", "Alps", "", 2);
    EXPECT_EQ(Ticks(), c.Ticks) << c.Monitor;
  }

  // Monitor 0 chosen: untick the first photo there, move to monitor 1 and back.
  frame->Box("MonitorsBox")->SetItemIndex(0);
  dialog->SetThumbnailSize();
  thumbnails->Clear();
  AddPack("<data>Pictures/a.zgp", "Alps", "", 2);
  Group(0)->GetItem(0)->SetChecked(false);
  Pick(frame->Box("MonitorsBox"), 1);
  EXPECT_EQ(Ticks(), QList<bool>({true, false}));
  Pick(frame->Box("MonitorsBox"), 0);
  EXPECT_EQ(Ticks(), QList<bool>({false, true}));
}

// Check All and Uncheck All tick and untick every photo and group of the page, whichever
// group is the selected one.
TEST_F(ImagesDialog, CheckAllAndUncheckAllTickEveryPhotoAndASizeChangeKeepsTheTicksChangedSinceOpening) {
  dialog->SetThumbnailSize();
  AddPack("<data>Pictures/a.zgp", "Alps", "", 3);
  AddPack("<data>Pictures/b.zgp", "Sea", "", 1);
  Group(1)->GetItem(0)->SetSelected(true);
  const auto groupTicks = [&] { return QList<bool>{Group(0)->GroupPanel()->Checked(), Group(1)->GroupPanel()->Checked()}; };
  Click(frame, "ImgUncheckAllBtn");
  EXPECT_EQ(Ticks(), QList<bool>({false, false, false, false}));
  EXPECT_EQ(groupTicks(), QList<bool>({false, false}));
  Click(frame, "ImgCheckAllBtn");
  EXPECT_EQ(Ticks(), QList<bool>({true, true, true, true}));
  EXPECT_EQ(groupTicks(), QList<bool>({true, true}));
  EXPECT_TRUE(commands.Lines.isEmpty()) << "ticking chooses no photo";

  // The second photo unticked with its check box, then another thumbnail size: the engine
  // refills the page from the settings.
  auto* second = dynamic_cast<XIThnPanels::TXIThnPanel*>(Group(0)->GetItem(1));
  ASSERT_NE(second, nullptr);
  QTest::mouseClick(second->CheckBox()->Widget(), Qt::LeftButton);
  EXPECT_EQ(Ticks(), QList<bool>({true, false, true, true}));
  Pick(frame->Box("ThnSizeBox"), 2);
  ASSERT_TRUE(commands.WaitFor(1));
  EXPECT_EQ(commands.Lines, QStringList({"0 refresh "}));
  dialog->SetThumbnailSize();
  thumbnails->Clear();
  AddPack("<data>Pictures/a.zgp", "Alps", "", 3);
  EXPECT_EQ(Ticks(), QList<bool>({true, false, true}));
}

// A pack of thousands of photos fills the page, is unticked and ticked whole, and fills it
// again with its ticks kept: each thumbnail makes its widgets (its cell and its check box)
// once per filling, whatever the ticking.
TEST_F(ImagesDialog, ThousandsOfPhotosMakeEachThumbnailsWidgetsOncePerFilling) {
  constexpr int Count = 2000;
  dialog->SetThumbnailSize();
  TestWidgets::TWidgetCounter widgets;
  AddPack("<data>Pictures/library.zgl", "Library", "", Count);
  const int64_t filling = widgets.Placed;
  EXPECT_GE(filling, 2 * Count);
  EXPECT_LE(filling, 2 * Count + 8) << "beside the thumbnails only the group's header";
  Click(frame, "ImgUncheckAllBtn");
  Click(frame, "ImgCheckAllBtn");
  Click(frame, "ImgUncheckAllBtn");
  for (int i = 0; i < Count; i += 2) Group(0)->GetItem(i)->SetChecked(true);
  EXPECT_EQ(widgets.Placed, filling) << "ticking makes no widget";
  frame->StoreChecks();
  dialog->SetThumbnailSize();
  thumbnails->Clear();
  AddPack("<data>Pictures/library.zgl", "Library", "", Count);
  EXPECT_EQ(widgets.Placed, 2 * filling);
  const QList<bool> ticks = Ticks();
  ASSERT_EQ(ticks.size(), Count);
  for (int i = 0; i < Count; ++i) ASSERT_EQ(ticks[i], i % 2 == 0) << i;
}

// A page of thousands of photos, all stored as unticked, finds each photo's tick without
// going through the stored photos: each stored address is read at most once.
TEST_F(ImagesDialog, FillingThePageWithThousandsOfUntickedPhotosReadsEachStoredAddressAtMostOnce) {
  constexpr int Count = 2000;
  WallpaperTest::AddHiddenFotos(desktop->Fotos(), QStringLiteral("<data>Pictures/library.zgl!p"), Count, 0);
  dialog->SetThumbnailSize();
  WallpaperTest::TCountedFoto::Visits = 0;
  AddPack("<data>Pictures/library.zgl", "Library", "", Count);
  EXPECT_LE(WallpaperTest::TCountedFoto::Visits, Count);
  EXPECT_EQ(Ticks(), QList<bool>(Count, false));
}

// In the view the keys move the selection and choose nothing: the arrows tick no photo and
// change no desktop photo; Space ticks or unticks the selected one.
TEST_F(ImagesDialog, TheArrowsMoveTheSelectionWithoutTickingOrChoosingAndSpaceTicks) {
  dialog->SetThumbnailSize();
  AddPack("<data>Pictures/a.zgp", "Alps", "", 3);
  Click(frame, "ImgUncheckAllBtn");
  QWidget* view = frame->ImagesView()->Widget();
  frame->ImagesView()->SetFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Right);
  EXPECT_EQ(Ticks(), QList<bool>({false, false, false}));
  EXPECT_EQ(Group(0)->SelectedIndex(), 2);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(Ticks(), QList<bool>({false, false, true}));
  QTest::keyClick(view, Qt::Key_Left);
  QTest::keyClick(view, Qt::Key_Space);
  QTest::keyClick(view, Qt::Key_Right);
  QTest::keyClick(view, Qt::Key_Space);
  EXPECT_EQ(Ticks(), QList<bool>({false, true, false}));
  Rtl::ProcessMessagesFor(100);
  EXPECT_TRUE(commands.Lines.isEmpty()) << "the keys chose a photo: " << qPrintable(commands.Lines.join(u'|'));
}

// Each thumbnail shows its information, print and delete buttons at its top right; a click
// where one is drawn posts its command, a click elsewhere chooses the photo.
TEST_F(ImagesDialog, AClickOnAThumbnailsDrawnButtonsPostsTheirCommandsWithTheAddress) {
  dialog->SetThumbnailSize();
  AddPack("<data>Pictures/a.zgp", "Alps", "", 1);
  frame->Box("MonitorsBox")->SetItemIndex(2);
  XIThnPanels::TXIThnPanels* groups = frame->ImagesView()->Groups();
  const std::vector<Rtl::TRect>& buttons = groups->ButtonRects();
  ASSERT_EQ(buttons.size(), 3u) << "no buttons on the thumbnails";
  XIPanels::TXIPanel* panel = Group(0)->GetItem(0);
  panel->SetChecked(false);
  Group(0)->GroupPanel()->SetChecked(false);
  QWidget* widget = panel->Widget();
  const QImage shot = widget->grab().toImage();
  widget->grab().save(QDir::current().absoluteFilePath(QStringLiteral("images-page-thumbnail.png")));
  const Rtl::TRect& thumb = groups->ThumbRect();
  const QColor ground = shot.pixelColor(thumb.Left + thumb.Width() / 2, thumb.Bottom - 4);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const Rtl::TRect& r = buttons[i];
    EXPECT_TRUE(r.Left >= thumb.Left && r.Right <= thumb.Right && r.Top >= thumb.Top && r.Bottom <= thumb.Bottom) << i;
    const QColor centre = shot.pixelColor(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
    EXPECT_NE(centre, ground) << "button " << i << " is not drawn";
    EXPECT_GT(qGray(centre.rgb()), 200) << "button " << i << " shows no white sign";
  }

  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(thumb.Left + thumb.Width() / 2, thumb.Bottom - 4));
  EXPECT_TRUE(panel->Selected());
  EXPECT_TRUE(panel->Checked());
  EXPECT_TRUE(Group(0)->GroupPanel()->Checked());
  panel->SetSelected(false);
  for (const Rtl::TRect& r : buttons)
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2));
  EXPECT_FALSE(panel->Selected()) << "a button does not choose the photo";
  Click(frame, "MyImagesBtn");
  ASSERT_TRUE(commands.WaitFor(5));
  EXPECT_EQ(commands.Lines, QStringList({"2 image <data>Pictures/a.zgp!p0", "2 copyright <data>Pictures/a.zgp!p0",
                                         "2 print <data>Pictures/a.zgp!p0", "2 delete <data>Pictures/a.zgp!p0",
                                         "2 my_images "}));
}

}  // namespace

// The found-files page: rows with their type icons, sizes and dates, check boxes that are
// the items' choice, the two views, sorting by the column headers and the quick preview.
#include "MemoryDiskIO.h"
#include "ProgramFixture.h"
#include "../support/ComboChoices.h"
#include "../support/RowCounter.h"

#include "Rtl.ImgList.h"
#include "Rtl.Messages.h"
#include "Rtl.StdCtrls.h"
#include "XCore.Streams.Containers.h"
#include "XKest.Classes.h"
#include "XKest.Dlgs.Images.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XMorel.VCL.Lists.h"
#include "XMorel.Wiz.Pages.h"
#include "XCore.Locale.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"
#include "Rtl.Graphics.h"
#include "Rtl.Threads.h"
#include "XKest.Gears.Work.h"
#include "XKest.Work.P.h"

#include <QHeaderView>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace XKest::View::Pages;
using XKest::Classes::TXKestFileItem;
using XKest::Dlgs::Images::TXKestImagesFrm;

namespace {

// The page as a scan leaves it: emptied and given its type icons, then the found files.
struct TImagesPage {
  TImagesPage() {
    Frame = Program.Frame<TXKestImagesFrm>(wpImages);
    Frame->InitPageData(XMorel::Wiz::Pages::NewNotification<XCore::Engine::Aspects::TXDialogInitDataAspect>(nullptr).get());
  }
  TXKestFileItem* Add(const QString& Name, int64_t Size, double Created = 0) {
    XKest::Classes::TXKestFileCollection* items = Program.Engine()->DataGear()->Items;
    TXKestFileItem* item = items->Add();
    item->Name = Name;
    item->Ext = Name.mid(Name.lastIndexOf(u'.'));
    item->Blocks().Add(int64_t(items->Count()) << 20, Size);
    item->Created = Rtl::TDateTime(Created);
    Frame->AddItem(item);
    return item;
  }
  // The found-files page with its preview, once the rows are there.
  void Enter() { Program.GoTo(wpImages); }
  Rtl::TListItem* Row(int Index) const { return Frame->RecoveredList()->Items(Index); }
  template <class T>
  T* Part(const char* Name) const {
    return dynamic_cast<T*>(Frame->FindComponent(QString::fromLatin1(Name)));
  }
  void Show(const char* Button) {
    Part<XMorel::VCL::Buttons::TXRadioButton>(Button)->SetChecked(true);
    Frame->ShowViewBtnClick(nullptr);
  }

  ProgramTest::TProgramFixture Program;
  TXKestImagesFrm* Frame = nullptr;
};

// The bytes of a small PNG picture, 40 x 30.
Rtl::TOwned<Rtl::TBytesStream> SmallPng() {
  Rtl::TOwned<Rtl::TBitmap> bitmap(Rtl::New<Rtl::TBitmap>());
  bitmap->SetSize(40, 30);
  Rtl::TOwned<Rtl::TPngImage> picture(Rtl::New<Rtl::TPngImage>());
  picture->Assign(bitmap.get());
  Rtl::TOwned<Rtl::TBytesStream> png(Rtl::New<Rtl::TBytesStream>());
  picture->SaveToStream(png.get());
  return png;
}

}  // namespace

TEST(FoundFilesPage, RowsShowTheirTypeIconOrTheGenericOneInBothViews) {
  TImagesPage page;
  TXKestFileItem* jpeg = page.Add(QStringLiteral("A.JPG"), 5000);
  TXKestFileItem* unknown = page.Add(QStringLiteral("B.XYZ"), 5000);
  const int jpegIndex = 3;  // after the three empty entries of the type list
  EXPECT_EQ(jpeg->LargeImageIndex, jpegIndex);
  EXPECT_EQ(unknown->SmallImageIndex, 2);
  EXPECT_EQ(unknown->LargeImageIndex, 2);
  EXPECT_EQ(page.Row(0)->ImageIndex(), jpegIndex);
  EXPECT_EQ(page.Row(1)->ImageIndex(), 2);
  page.Show("ShowDetailsBtn");
  EXPECT_EQ(page.Frame->RecoveredList()->ViewStyle(), Rtl::vsReport);
  EXPECT_EQ(page.Row(0)->ImageIndex(), jpegIndex);
  EXPECT_EQ(page.Row(1)->ImageIndex(), 2);
  EXPECT_EQ(page.Frame->SmallImages()->Count(), page.Program.View()->SmallTypeIcons()->Count());
}

namespace {

// A PNG picture that counts how often one is read.
class TCountedPng : public Rtl::TPngImage {
  RTL_CLASS(TCountedPng, Rtl::TPngImage)
public:
  void LoadFromStream(Rtl::TStream* Stream) override {
    ++Reads;
    Rtl::TPngImage::LoadFromStream(Stream);
  }
  static inline int Reads = 0;
};

}  // namespace

RTL_CLASS_IMPL(TCountedPng)

// The thumbnails of a card's thousands of files: a row's picture is read, fitted and framed
// when the row first comes into sight, not when it is added, so adding a row costs the same
// however many there are.
TEST(FoundFilesPage, AThumbnailIsReadWhenItsRowFirstComesIntoSight) {
  constexpr int Files = 300;
  Rtl::RegisterClass(TCountedPng::StaticClass());
  TImagesPage page;
  Rtl::TOwned<Rtl::TBytesStream> png = SmallPng();
  TCountedPng::Reads = 0;
  for (int i = 0; i < Files; ++i) {
    TXKestFileItem* item = page.Program.Engine()->DataGear()->Items->Add();
    item->Name = QStringLiteral("%1.JPG").arg(i);
    item->Ext = QStringLiteral(".JPG");
    item->Blocks().Add(int64_t(i) << 20, 1000);
    png->SetPosition(0);
    item->Thumbnail()->LoadFromStream(QStringLiteral("TCountedPng"), png.get());
    page.Frame->AddItem(item);
  }
  EXPECT_EQ(TCountedPng::Reads, 0);
  auto* icons = qobject_cast<QAbstractItemView*>(page.Frame->RecoveredList()->Widget());
  ASSERT_NE(icons, nullptr);
  icons->resize(500, 300);
  icons->grab();
  EXPECT_GT(TCountedPng::Reads, 0) << "the rows in sight show their thumbnails";
  EXPECT_LT(TCountedPng::Reads, Files / 4);
  Rtl::UnRegisterClasses({TCountedPng::StaticClass()});
}

TEST(FoundFilesPage, AThumbnailJoinsTheLargeImagesAndLeavesTheItem) {
  TImagesPage page;
  XKest::Classes::TXKestFileCollection* items = page.Program.Engine()->DataGear()->Items;
  TXKestFileItem* item = items->Add();
  item->Name = QStringLiteral("C.JPG");
  item->Ext = QStringLiteral(".JPG");
  item->Blocks().Add(0, 100);
  Rtl::TOwned<Rtl::TBytesStream> png = SmallPng();
  png->SetPosition(0);
  item->Thumbnail()->LoadFromStream(QStringLiteral("TPngImage"), png.get());
  const int before = page.Frame->LargeImages()->Count();
  page.Frame->AddItem(item);
  EXPECT_EQ(item->LargeImageIndex, before);
  EXPECT_EQ(page.Frame->LargeImages()->Count(), before + 1);
  EXPECT_EQ(item->Thumbnail()->DataStream()->Size(), 0);
  EXPECT_EQ(page.Row(0)->ImageIndex(), before);
  page.Show("ShowDetailsBtn");
  EXPECT_EQ(page.Row(0)->ImageIndex(), 3);
  page.Show("ShowThnBtn");
  EXPECT_EQ(page.Row(0)->ImageIndex(), before);
}

TEST(FoundFilesPage, SizesBelowAKilobyteAreBytesAndTheCreatedColumnNeedsACreationTime) {
  TImagesPage page;
  page.Add(QStringLiteral("A.JPG"), 1023);
  page.Add(QStringLiteral("B.JPG"), 1024, 45000.5);  // 15 March 2023, 12:00
  TXKestFileItem* modifiedOnly = page.Add(QStringLiteral("C.JPG"), 1536);
  modifiedOnly->Modified = Rtl::TDateTime(45000);
  page.Frame->AddItem(modifiedOnly);
  const QString separator = XCore::Locale::BVLocale()->GetFormatSettings().DecimalSeparator;
  EXPECT_EQ(page.Row(0)->SubItems().at(1), "1023 bytes");
  EXPECT_EQ(page.Row(1)->SubItems().at(1), "1" + separator + "00 KB");
  EXPECT_EQ(page.Row(0)->SubItems().at(2), ".jpg");
  EXPECT_EQ(page.Row(1)->SubItems().at(3), XKest::Dlgs::Images::FormatCreated(Rtl::TDateTime(45000.5)));
  const QString created = page.Row(1)->SubItems().at(3);
  EXPECT_TRUE(created.contains("15") && created.contains("12:00")) << created.toStdString();
  EXPECT_EQ(page.Row(3)->SubItems().at(3), "Unknown");
}

TEST(FoundFilesPage, TheRowsCheckBoxesAreTheItemsChoiceInEitherView) {
  TImagesPage page;
  TXKestFileItem* first = page.Add(QStringLiteral("A.JPG"), 1000);
  TXKestFileItem* second = page.Add(QStringLiteral("B.JPG"), 3000);
  XKest::Classes::TXKestFileCollection* items = page.Program.Engine()->DataGear()->Items;
  page.Enter();
  ASSERT_EQ(items->CheckedSize(), 4000);
  auto* icons = qobject_cast<QListWidget*>(page.Frame->RecoveredList()->Widget());
  ASSERT_NE(icons, nullptr);
  icons->item(1)->setCheckState(Qt::Unchecked);  // the user clears a box
  EXPECT_FALSE(second->Checked);
  EXPECT_EQ(items->CheckedSize(), 1000);

  page.Show("ShowDetailsBtn");
  EXPECT_TRUE(page.Row(0)->Checked());
  EXPECT_FALSE(page.Row(1)->Checked());
  auto* tree = qobject_cast<QTreeWidget*>(page.Frame->RecoveredList()->Widget());
  ASSERT_NE(tree, nullptr);
  tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(first->Checked);
  page.Show("ShowThnBtn");
  EXPECT_FALSE(page.Row(0)->Checked());

  page.Frame->CheckAllBtnClick(nullptr);
  EXPECT_EQ(items->CheckedSize(), 4000);
  page.Frame->UncheckAllBtnClick(nullptr);
  EXPECT_FALSE(items->AnyChecked());
}

TEST(FoundFilesPage, HeaderClicksCycleTheSortAndMoveTheSortBox) {
  TImagesPage page;
  page.Add(QStringLiteral("B.JPG"), 3000);
  page.Add(QStringLiteral("A.JPG"), 1000);
  page.Add(QStringLiteral("C.JPG"), 2000);
  page.Enter();
  page.Show("ShowDetailsBtn");
  auto* tree = qobject_cast<QTreeWidget*>(page.Frame->RecoveredList()->Widget());
  auto* sortBox = page.Part<Rtl::TComboBox>("SortComboBox");
  auto names = [&] {
    QStringList result;
    for (int i = 0; i < page.Frame->RecoveredList()->ItemCount(); ++i) result << page.Row(i)->Caption();
    return result;
  };
  const int sizeColumn = 2;
  struct TRow {
    QStringList Names;
    int SortBox;
  } rows[] = {{{"A.JPG", "C.JPG", "B.JPG"}, 3}, {{"B.JPG", "C.JPG", "A.JPG"}, 3}, {{"B.JPG", "A.JPG", "C.JPG"}, 0}};
  for (const TRow& row : rows) {
    tree = qobject_cast<QTreeWidget*>(page.Frame->RecoveredList()->Widget());
    emit tree->header()->sectionClicked(sizeColumn);
    EXPECT_EQ(names(), row.Names);
    EXPECT_EQ(sortBox->ItemIndex(), row.SortBox);
  }
  // The sort box sorts ascending by its column.
  sortBox->SetItemIndex(1);
  page.Frame->SortComboBoxChange(nullptr);
  EXPECT_EQ(names(), (QStringList{"A.JPG", "B.JPG", "C.JPG"}));
}

// A sort chosen in its list, with the mouse, the arrow keys or its column's name typed, is
// the list's text and selection and the found files' order.
TEST(FoundFilesPage, ASortChosenInItsListIsTheListsTextAndTheRowsOrder) {
  using namespace ComboChoices;
  const struct {
    TWay Way;
    int Row;  // 1 Name, 3 Size, 5 Created
    QStringList Names;
  } cases[] = {{Mouse, 5, {"C.JPG", "A.JPG", "B.JPG"}},
               {ArrowKeys, 3, {"A.JPG", "C.JPG", "B.JPG"}},
               {Typing, 1, {"A.JPG", "B.JPG", "C.JPG"}}};
  for (const auto& c : cases) {
    TImagesPage page;
    page.Add(QStringLiteral("B.JPG"), 3000, 3);
    page.Add(QStringLiteral("A.JPG"), 1000, 2);
    page.Add(QStringLiteral("C.JPG"), 2000, 1);
    page.Enter();
    XMorel::VCL::Lists::TXListView* list = page.Frame->RecoveredList();
    MakeAndCheck({page.Part<Rtl::TComboBox>("SortComboBox"), c.Way, c.Row,
                  [&] { return list->SortOrder() == XMorel::VCL::Lists::xsoNone ? 0 : list->SortColumn() + 1; }});
    QStringList names;
    for (int i = 0; i < list->ItemCount(); ++i) names << page.Row(i)->Caption();
    EXPECT_EQ(names, c.Names);
  }
}

// A sort chosen while the scan's files arrive holds for the files that come after it: each
// takes its sorted place among the rows and on screen, in either view.
TEST(FoundFilesPage, FilesAddedAfterASortWasChosenTakeTheirSortedPlace) {
  struct TCase {
    const char* View;
    int SortBox;       // the sort box's choice, when no header is clicked
    int SizeClicks;    // clicks on the Size header
    QStringList Names;
  };
  const TCase cases[] = {
      {"ShowThnBtn", 1, 0, {"A.JPG", "B.JPG", "C.JPG", "D.JPG"}},
      {"ShowDetailsBtn", 3, 0, {"D.JPG", "A.JPG", "B.JPG", "C.JPG"}},
      {"ShowDetailsBtn", 0, 2, {"C.JPG", "B.JPG", "A.JPG", "D.JPG"}},
      {"ShowThnBtn", 0, 0, {"B.JPG", "D.JPG", "C.JPG", "A.JPG"}},
  };
  for (const TCase& row : cases) {
    SCOPED_TRACE(testing::Message() << row.View << ", sort box " << row.SortBox << ", " << row.SizeClicks << " clicks");
    TImagesPage page;
    page.Show(row.View);
    page.Add(QStringLiteral("B.JPG"), 3000);
    page.Add(QStringLiteral("D.JPG"), 1000);
    if (row.SizeClicks > 0) {
      for (int click = 0; click < row.SizeClicks; ++click)
        emit qobject_cast<QTreeWidget*>(page.Frame->RecoveredList()->Widget())->header()->sectionClicked(2);
    } else {
      page.Part<Rtl::TComboBox>("SortComboBox")->SetItemIndex(row.SortBox);
      page.Frame->SortComboBoxChange(nullptr);
    }
    page.Add(QStringLiteral("C.JPG"), 4000);
    page.Add(QStringLiteral("A.JPG"), 2000);
    auto* widget = qobject_cast<QAbstractItemView*>(page.Frame->RecoveredList()->Widget());
    QStringList rows, shown;
    for (int i = 0; i < page.Frame->RecoveredList()->ItemCount(); ++i) {
      rows << page.Row(i)->Caption();
      shown << widget->model()->index(i, 0).data().toString();
    }
    EXPECT_EQ(rows.join(u' ').toStdString(), row.Names.join(u' ').toStdString());
    EXPECT_EQ(shown.join(u' ').toStdString(), row.Names.join(u' ').toStdString());
  }
}

TEST(FoundFilesPage, AFileWithoutAScanFormatShowsNoPreview) {
  TImagesPage page;
  page.Add(QStringLiteral("A.XYZ"), 1000);
  page.Enter();
  ASSERT_TRUE(page.Frame->PreviewShown());
  page.Frame->RecoveredList()->SetSelected(page.Row(0));
  EXPECT_TRUE(page.Frame->Preview()->IsEmpty());
  EXPECT_EQ(page.Part<XMorel::VCL::Images::TXImage>("PreviewImage")->Image(), nullptr);
  page.Frame->RecoveredList()->SetSelected(nullptr);
  EXPECT_EQ(page.Part<XMorel::VCL::Labels::TXLabel>("ImageLabel")->Caption(), "");
}

namespace {

// A format whose pictures are made slowly: each waits until the test lets it go (or 3 s have
// passed), and tells which file it was made of (its first byte), on which thread.
class TSlowPreviewFormat : public XKest::Work::P::TXKestScanFormat {
  RTL_CLASS(TSlowPreviewFormat, XKest::Work::P::TXKestScanFormat)
public:
  using TXKestScanFormat::TXKestScanFormat;
  bool HasDetails() override { return true; }
  bool ReadDetails(const XKest::Work::P::TXSize&, XKest::Work::P::TXSize&, Rtl::TStream* Stream,
                   XKest::Work::P::TXImage* Image) override {
    char file = 0;
    Stream->Read(&file, 1);
    std::unique_lock lock(Lock);
    Made.push_back({file, Rtl::GetCurrentThreadId() == Rtl::MainThreadID()});
    LetGo.wait_for(lock, std::chrono::seconds(3), [] { return Going; });
    Picture->SetPosition(0);
    Image->LoadFromStream(QStringLiteral("TPngImage"), Picture);
    Image->SetWidth(file);
    return true;
  }
  struct TMade {
    char File;
    bool OnMainThread;
  };
  static inline std::mutex Lock;
  static inline std::condition_variable LetGo;
  static inline bool Going = false;
  static inline std::vector<TMade> Made;
  static inline Rtl::TStream* Picture = nullptr;
};

const XKest::Work::P::TXKestScanFormatClass SlowPreviewFormat = {
    "SLW", XKest::Work::P::fmtMRW, ".slw", 0, XKest::Work::P::CreateScanFormat<TSlowPreviewFormat>};

}  // namespace

RTL_CLASS_IMPL(TSlowPreviewFormat)

// A key held down over the found files: each step is answered at once while the preview is
// made on a thread of its own, and of the files passed over meanwhile only the last one asked
// for is read and shown.
TEST(FoundFilesPage, ThePreviewIsMadeOffTheWindowsThreadForTheLastFileAskedForOnly) {
  using XKest::Work::P::TXKestScanFormatClassRef;
  const TXKestScanFormatClassRef replaced = XKest::Work::P::ScanFormatClass(XKest::Work::P::fmtMRW);
  XKest::Work::P::RegisterScanFormat(SlowPreviewFormat);
  Rtl::TOwned<Rtl::TBytesStream> picture = SmallPng();
  TSlowPreviewFormat::Picture = picture.get();
  TSlowPreviewFormat::Made.clear();
  TSlowPreviewFormat::Going = false;
  {
    TImagesPage page;
    // Four files of 4 KB, each filled with its number.
    QByteArray card;
    for (char file = 1; file <= 4; ++file) card += QByteArray(4096, file);
    Rtl::TOwned<TMemoryDiskIO> medium(Rtl::New<TMemoryDiskIO>(card));
    medium->Open(QStringLiteral("memory"), XCore::Streams::ioRead);
    auto* worker = dynamic_cast<XKest::Gears::Work::TXKestWorkerGear*>(page.Program.Engine()->WorkerGear());
    ASSERT_NE(worker, nullptr);
    XCore::IO::Classes::TXCustomDiskIO* source = std::exchange(worker->Data()->Source, medium.get());
    for (int file = 0; file < 4; ++file) {
      TXKestFileItem* item = page.Program.Engine()->DataGear()->Items->Add();
      item->Name = QStringLiteral("%1.SLW").arg(file + 1);
      item->Ext = QStringLiteral(".SLW");
      item->Blocks().Add(int64_t(file) * 4096, 4096);
      page.Frame->AddItem(item);
    }
    page.Enter();
    for (int row = 0; row < 4; ++row) page.Frame->RecoveredList()->SetSelected(page.Row(row));
    {
      std::lock_guard lock(TSlowPreviewFormat::Lock);
      TSlowPreviewFormat::Going = true;
    }
    TSlowPreviewFormat::LetGo.notify_all();
    auto* image = page.Part<XMorel::VCL::Images::TXImage>("PreviewImage");
    for (int turn = 0; turn < 500 && !image->Image(); ++turn) {
      Rtl::ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_NE(image->Image(), nullptr);
    EXPECT_EQ(page.Frame->Preview()->Width(), 4) << "the last file asked for is shown";
    std::lock_guard lock(TSlowPreviewFormat::Lock);
    ASSERT_EQ(TSlowPreviewFormat::Made.size(), 2u) << "the first file, then the last one asked for";
    EXPECT_EQ(TSlowPreviewFormat::Made[0].File, 1);
    EXPECT_EQ(TSlowPreviewFormat::Made[1].File, 4);
    for (const TSlowPreviewFormat::TMade& made : TSlowPreviewFormat::Made) EXPECT_FALSE(made.OnMainThread);
    worker->Data()->Source = source;
  }
  XKest::Work::P::RegisterScanFormat(*replaced);
  TSlowPreviewFormat::Picture = nullptr;
}

// A card's thousands of found files, added one by one as the scan finds them, then checked
// and unchecked all, in both views: each row is made once and the checks change rows in place.
TEST(FoundFilesPage, ThousandsOfFoundFilesMakeEachRowOnce) {
  constexpr int Count = 2000;
  for (const char* view : {"ShowThnBtn", "ShowDetailsBtn"}) {
    TImagesPage page;
    page.Show(view);
    auto* widget = qobject_cast<QAbstractItemView*>(page.Frame->RecoveredList()->Widget());
    TestRows::TRowCounter rows(widget->model());
    for (int i = 0; i < Count; ++i) page.Add(QStringLiteral("%1.JPG").arg(i, 6, 10, QLatin1Char('0')), 1000 + i);
    page.Frame->CheckAllBtnClick(nullptr);
    EXPECT_TRUE(page.Row(Count - 1)->Checked());
    page.Frame->UncheckAllBtnClick(nullptr);
    EXPECT_EQ(rows.RowsMade, Count) << view;
    EXPECT_EQ(rows.Refills, 0) << view;
    EXPECT_FALSE(page.Program.Engine()->DataGear()->Items->AnyChecked()) << view;
    const QModelIndex last = widget->model()->index(Count - 1, 0);
    EXPECT_EQ(last.data().toString(), QStringLiteral("001999.JPG")) << view;
    EXPECT_EQ(last.data(Qt::CheckStateRole).toInt(), Qt::Unchecked) << view;
  }
}

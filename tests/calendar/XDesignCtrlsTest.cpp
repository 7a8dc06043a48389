// Page previews: zoom limits, sizes per zoom type, the page's resolution and scale, kept
// scroll positions and drag scrolling; rendering into bitmaps with progress; printing onto a
// recording printer and a PDF file; live hot windows built from a page's areas.
#include "DesignTestSupport.h"
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.RecordingPrinter.h"
#include "Rtl.Screen.h"
#include "XControls.h"
#include "XCore.Errors.h"
#include "XCore.Workers.h"
#include "XDesignCtrls.h"
#include "XExtCtrls.h"
#include "XHitImagesPopF.h"
#include "XGraphics.h"
#include "XWinUtils.h"

#include <QFile>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace XDesignCtrls;
using namespace XDesign;
using DesignTest::LoadSolidPicture;
using DesignTest::PixelAt;
using DesignTest::Px;
using Rtl::TRect;

namespace {

// A preview inside a plain parent window of W x H.
struct PreviewFixture {
  Rtl::TOwned<Rtl::TWinControl> parent;
  Rtl::TOwned<TXPagePreview> preview;
  explicit PreviewFixture(int W = 500, int H = 400, Rtl::TWinControl* Parent = nullptr)
      : parent(Parent ? Parent : Rtl::New<Rtl::TWinControl>(nullptr)), preview(Rtl::New<TXPagePreview>(nullptr)) {
    parent->SetBounds(0, 0, W, H);
    preview->SetParent(parent.get());
  }
  TXPageObject* Page() const { return preview->Page(); }
  void SetPage(XCore::Types::TXUnits Units, int W, int H) {
    Page()->SetUnits(Units);
    Page()->SetGeometry(W, H, 0, 0, 0, 0);
  }
};

int VBar() { return Rtl::SystemMetric(Rtl::TSystemMetric::VScrollWidth); }
int HBar() { return Rtl::SystemMetric(Rtl::TSystemMetric::HScrollHeight); }

constexpr auto Pixels = XCore::Types::muPixels;
constexpr auto HiMetric = XCore::Types::muHiMetric;

}  // namespace

TEST(PagePreview, ZoomSizeStaysBetweenMinZoomAndMaxZoom) {
  struct Step {
    int Index;  // 0 MinZoom, 1 MaxZoom, 2 ZoomSize
    int Value;
  };
  struct Case {
    const char* Name;
    std::vector<Step> Steps;
    int Min, Max, Size;
  };
  const Case cases[] = {
      {"defaults", {}, 10, 500, 100},
      {"above MaxZoom", {{2, 700}}, 10, 500, 500},
      {"below MinZoom", {{2, 5}}, 10, 500, 10},
      {"inside", {{2, 250}}, 10, 500, 250},
      {"MaxZoom lowers it", {{1, 50}}, 10, 50, 50},
      {"MinZoom raises it", {{0, 150}}, 150, 500, 150},
      {"then clamped to the new limits", {{1, 200}, {2, 300}, {0, 120}, {2, 90}}, 120, 200, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PreviewFixture f;
    for (const Step& step : c.Steps) f.preview->SetIntProp(step.Index, step.Value);
    EXPECT_EQ(f.preview->MinZoom(), c.Min);
    EXPECT_EQ(f.preview->MaxZoom(), c.Max);
    EXPECT_EQ(f.preview->ZoomSize(), c.Size);
  }
}

TEST(PagePreview, TakesItsSizeByZoomTypeOnPixelAndHiMetricPages) {
  struct Case {
    const char* Name;
    XCore::Types::TXUnits Units;
    int PageW, PageH;
    TXZoomType Zoom;
    int ZoomSize;
    int W, H;  // the page's part, without the frame of 1 on each side
  };
  const int fitW = 500 - VBar() - 2, fitH = 400 - HBar() - 2;
  const Case cases[] = {
      {"pixels keep the page size", Pixels, 800, 600, zoPixels, 100, 800, 600},
      {"a custom zoom keeps a pixel page", Pixels, 800, 600, zoCustom, 50, 800, 600},
      {"a custom zoom scales inches to the screen", HiMetric, 21000, 29700, zoCustom, 100, 794, 1123},
      {"half of that", HiMetric, 21000, 29700, zoCustom, 50, 397, 561},
      {"the parent's width", Pixels, 800, 600, zoWidth, 100, fitW, int(std::lround(600.0 * fitW / 800))},
      {"the parent's height", HiMetric, 21000, 29700, zoHeight, 100, int(std::lround(21000.0 * fitH / 29700)), fitH},
      {"fit by height", HiMetric, 21000, 29700, zoFit, 100, int(std::lround(21000.0 * fitH / 29700)), fitH},
      {"fit by width", Pixels, 1600, 100, zoFit, 100, fitW, int(std::lround(100.0 * fitW / 1600))},
      {"no width: the frame alone", Pixels, 0, 600, zoFit, 100, 0, 0},
      {"no width by width", Pixels, 0, 600, zoWidth, 100, 0, 0},
      {"no height by height", HiMetric, 21000, 0, zoHeight, 100, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PreviewFixture f;
    f.preview->SetZoomSize(c.ZoomSize);
    f.preview->SetZoom(c.Zoom);
    f.SetPage(c.Units, c.PageW, c.PageH);
    EXPECT_EQ(f.preview->Width(), c.W + 2);
    EXPECT_EQ(f.preview->Height(), c.H + 2);
  }
}

TEST(PagePreview, PageChangedSetsTheResolutionAndScaleOfThePage) {
  {
    SCOPED_TRACE("pixels");
    PreviewFixture f;
    f.preview->SetZoom(zoPixels);
    f.SetPage(Pixels, 800, 600);
    EXPECT_EQ(f.Page()->DPI(), 0);
    EXPECT_FLOAT_EQ(f.Page()->PageScale(), 1);
  }
  {
    SCOPED_TRACE("a hi-metric page 400 pixels wide");
    PreviewFixture f(400 + VBar(), 2000);
    f.preview->SetZoom(zoWidth);
    f.SetPage(HiMetric, 21000, 29700);
    ASSERT_EQ(f.preview->Width(), 400);
    EXPECT_EQ(f.Page()->DPI(), 48);  // (400 * 2540 - 5080) / 21000
    EXPECT_FLOAT_EQ(f.Page()->PageScale(), 21000.0f / 398);
  }
  {
    SCOPED_TRACE("a pixel page at half size");
    PreviewFixture f(1000, 1000);
    f.preview->SetBorderWidth(0);
    f.preview->SetZoomSize(50);
    f.preview->SetZoom(zoCustom);
    f.preview->SetZoom(zoWidth);
    f.SetPage(Pixels, 2 * (1000 - VBar()), 100);
    EXPECT_EQ(f.Page()->DPI(), 1270);
    EXPECT_FLOAT_EQ(f.Page()->PageScale(), 2);
  }
  {
    SCOPED_TRACE("no width");
    PreviewFixture f;
    f.SetPage(Pixels, 0, 100);
    EXPECT_EQ(f.Page()->DPI(), 128);
  }
}

TEST(PagePreview, AResizeKeepsTheScrollPositionsAtTheirRelativePlace) {
  Rtl::TScrollBox* box = Rtl::New<Rtl::TScrollBox>(nullptr);
  PreviewFixture f(300, 200, box);
  f.preview->SetBorderWidth(0);
  f.preview->SetZoom(zoPixels);
  f.SetPage(Pixels, 1000, 800);
  ASSERT_EQ(box->HorzScrollBar()->Range(), 1000);
  const int roomW = 1000 - box->ClientWidth(), roomH = 800 - box->ClientHeight();
  box->HorzScrollBar()->SetPosition(roomW / 2);
  box->VertScrollBar()->SetPosition(roomH / 4);

  f.SetPage(Pixels, 2000, 1600);
  EXPECT_EQ(box->HorzScrollBar()->Range(), 2000);
  EXPECT_NEAR(box->HorzScrollBar()->Position(), (2000 - box->ClientWidth()) * (double(roomW / 2) / roomW), 1);
  EXPECT_NEAR(box->VertScrollBar()->Position(), (1600 - box->ClientHeight()) * (double(roomH / 4) / roomH), 1);
  EXPECT_EQ(f.preview->Left(), -box->HorzScrollBar()->Position());
}

TEST(PagePreview, DraggingWithTheMouseScrollsBothBars) {
  Rtl::TScrollBox* box = Rtl::New<Rtl::TScrollBox>(nullptr);
  PreviewFixture f(300, 200, box);
  f.preview->SetZoom(zoPixels);
  f.preview->SetDragScroll(true);
  EXPECT_EQ(f.preview->Cursor(), XWinUtils::crHMove);
  f.SetPage(Pixels, 1000, 800);
  box->Show();
  box->HorzScrollBar()->SetPosition(100);
  box->VertScrollBar()->SetPosition(100);
  QWidget* widget = f.preview->Widget();

  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(widget, QPoint(30, 40));
  EXPECT_EQ(box->HorzScrollBar()->Position(), 120);
  EXPECT_EQ(box->VertScrollBar()->Position(), 110);
  // The preview moved with the bars: the press point is under the mouse again.
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(box->HorzScrollBar()->Position(), 120);
  QTest::mouseMove(widget, QPoint(10, 10));
  EXPECT_EQ(box->HorzScrollBar()->Position(), 120) << "no drag after the release";

  f.preview->SetDragScroll(false);
  EXPECT_EQ(f.preview->Cursor(), Rtl::crDefault);
  QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(50, 50));
  QTest::mouseMove(widget, QPoint(30, 40));
  QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(30, 40));
  EXPECT_EQ(box->HorzScrollBar()->Position(), 120);
}

// ---- Rendering ---------------------------------------------------------------------------

namespace {

// An item whose drawing fails, noting whether the page cached item bitmaps then.
class TFailingItem : public TXDesignItem {
  RTL_CLASS(TFailingItem, TXDesignItem)
public:
  void Draw(Rtl::TBitmap*, const TRect&, uint8_t Flags) override {
    CachedWhileDrawing = Page()->CacheBitmaps();
    throw Rtl::Exception(QStringLiteral("cannot draw"));
  }
  bool CachedWhileDrawing = true;
};

struct ProgressFixture {
  Rtl::TOwned<XCore::Workers::TXProgressGear> gear{Rtl::New<XCore::Workers::TXProgressGear>(nullptr)};
  XCore::Workers::TXProgress* Root() { return gear->Manager()->Start(QStringLiteral("Rendering")); }
};

template <class T> T* AddItem(TXPageObject* Page, int Left, int Top, int W, int H) {
  auto* item = Rtl::New<T>();
  item->SetPage(Page);
  item->SetLeft(Left);
  item->SetTop(Top);
  item->TXDesignItem::SetWidth(W);
  item->TXDesignItem::SetHeight(H);
  return item;
}

}  // namespace

RTL_CLASS_IMPL(TFailingItem)

TEST(PageRendering, RenderToDrawsAHiMetricPageAtTheResolutionThePreviewSet) {
  PreviewFixture f(400 + VBar(), 2000);
  f.preview->SetZoom(zoWidth);
  f.SetPage(HiMetric, 21000, 29700);
  f.Page()->GetBgItem()->SetBgColor(0x40A0E0);
  ASSERT_EQ(f.Page()->DPI(), 48);
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  f.preview->RenderTo(bitmap.get(), true, true);
  EXPECT_EQ(bitmap->PixelFormat(), Rtl::pf32bit);
  EXPECT_EQ(bitmap->Width(), 397);  // 21000 at 48 pixels per inch
  EXPECT_EQ(bitmap->Height(), 561);
  EXPECT_EQ(PixelAt(bitmap.get(), 200, 300), Px(0x40A0E0));
  // The preview's own bitmap is the same picture.
  EXPECT_EQ(f.preview->Bitmap()->Width(), 397);
}

TEST(PageRendering, RenderWithProgressStepsThroughTheItemsIntoA24BitBitmap) {
  PreviewFixture f;
  f.SetPage(HiMetric, 25400, 12700);
  AddItem<TXDBorderItem>(f.Page(), 2540, 2540, 2540, 2540)->SetBgColor(Rtl::clRed);
  AddItem<TXDBorderItem>(f.Page(), 7620, 2540, 2540, 2540)->SetBgColor(Rtl::clBlue);
  ProgressFixture progress;
  XCore::Workers::TXProgress* root = progress.Root();
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  f.preview->RenderWithProgress(bitmap.get(), 100, root, 100);
  EXPECT_EQ(root->Max(), 3u + 3u);
  EXPECT_EQ(root->Position(), root->Max());
  EXPECT_EQ(bitmap->PixelFormat(), Rtl::pf24bit);
  EXPECT_EQ(bitmap->Width(), 1000);
  EXPECT_EQ(bitmap->Height(), 500);
  EXPECT_EQ(PixelAt(bitmap.get(), 150, 150), Px(Rtl::clRed));
  EXPECT_EQ(PixelAt(bitmap.get(), 350, 150), Px(Rtl::clBlue));
  EXPECT_TRUE(f.Page()->CacheBitmaps());

  auto* failing = AddItem<TFailingItem>(f.Page(), 0, 0, 100, 100);
  EXPECT_THROW(f.preview->RenderWithProgress(bitmap.get(), 100, progress.Root(), 100), Rtl::Exception);
  EXPECT_FALSE(failing->CachedWhileDrawing);
  EXPECT_TRUE(f.Page()->CacheBitmaps()) << "caching is back on after the failure";
  EXPECT_TRUE(f.Page()->LayoutDirty());
}

TEST(PageRendering, APageTooLargeToRenderLeavesAnEmptyBitmapAndAnError) {
  PreviewFixture f;
  f.SetPage(HiMetric, 42000, 29700);
  Rtl::TOwned<Rtl::TBitmap> bitmap = Rtl::MakeOwned<Rtl::TBitmap>();
  // A3 at 6000 pixels per inch would need 7 billion pixels.
  XCore::Errors::ErrorReset();
  f.preview->RenderWithProgress(bitmap.get(), 6000, nullptr, 6000);
  EXPECT_EQ(bitmap->Width(), 0);
  EXPECT_EQ(XCore::Errors::ErrorCode(), 3);
  XCore::Errors::ErrorReset();
  f.Page()->SetDPI(6000);
  f.preview->RenderTo(bitmap.get(), true, true);
  EXPECT_EQ(bitmap->Width(), 0);
  EXPECT_EQ(XCore::Errors::ErrorCode(), 3);
  EXPECT_FALSE(RenderableSize(MaxRenderSide + 1, 1));
  EXPECT_TRUE(RenderableSize(7016, 9921));  // A3 at 600 pixels per inch
}

// ---- Printing ----------------------------------------------------------------------------

namespace {

// The program's printer replaced by a recorder of 200 pixels per inch for one test.
struct PrintFixture {
  Rtl::TRecordingPrinter recorder;
  PreviewFixture f;
  ProgressFixture progress;
  explicit PrintFixture(const Rtl::TPrinterMetrics& Metrics = {1900, 1900, 200, 200, 2100, 2100, 0, 0})
      : recorder(Metrics) {
    Rtl::Printer()->SetStandIn(&recorder);
    // Ten inches square, printed at 100 pixels per inch: 1000 x 1000 pixels.
    f.SetPage(HiMetric, 25400, 25400);
  }
  ~PrintFixture() {
    Rtl::Printer()->Abort();
    Rtl::Printer()->SetStandIn(nullptr);
  }
  TXDBgItem* Bg() { return f.Page()->GetBgItem(); }
  // A red box at (100, 100) - (200, 300) of the printed bitmap.
  TXDBorderItem* AddBox() {
    auto* box = AddItem<TXDBorderItem>(f.Page(), 2540, 2540, 2540, 5080);
    box->SetBgColor(Rtl::clRed);
    return box;
  }
  void Print(bool NoPictures = false) { f.preview->Print(QStringLiteral("Calendar"), 100, progress.Root(), NoPictures); }
  std::vector<Rtl::TPrintStep> Transfers() const { return recorder.StepsOf(Rtl::TPrintStepKind::Transfer); }
  std::vector<Rtl::TPrintStep> Fills() const { return recorder.StepsOf(Rtl::TPrintStepKind::Fill); }
};

uint32_t Rgb(const QImage& Picture, int X, int Y) { return Picture.pixel(X, Y) & 0xFFFFFF; }

}  // namespace

TEST(PagePrinting, APhotographBackgroundIsOneTransferOfTheWholePage) {
  PrintFixture p({1900, 1900, 200, 200, 2100, 2100, 50, 60});
  p.Bg()->SetImagePosition(XMedia::Types::ipStretch);
  LoadSolidPicture(p.Bg()->Image(), 8, 8, 0x00C000);
  p.AddBox();
  p.Print();
  EXPECT_EQ(p.recorder.Title(), QStringLiteral("Calendar"));
  EXPECT_EQ(p.recorder.Documents(), 1);
  EXPECT_TRUE(p.Fills().empty());
  const std::vector<Rtl::TPrintStep> transfers = p.Transfers();
  ASSERT_EQ(transfers.size(), 1u);
  // Ten inches at 200 pixels per inch, one pixel larger, less the part left of and above
  // the printable area.
  EXPECT_EQ(transfers[0].Rect, QRect(0, 0, 2001 - 50, 2001 - 60));
  EXPECT_EQ(transfers[0].SourceRect.topLeft(), QPoint(25, 30));
  EXPECT_EQ(Rgb(transfers[0].Picture, 900, 900), 0x00C000u);
  EXPECT_EQ(Rgb(transfers[0].Picture, 150 - 25, 200 - 30), 0xFF0000u);
}

TEST(PagePrinting, APlainColourIsFilledAndOnlyTheItemsAreTransferred) {
  struct Case {
    const char* Name;
    Rtl::TColor Color;
    uint8_t Alpha;
    int Fills;
    QColor Filled;
  };
  const Case cases[] = {
      {"white is not filled", Rtl::clWhite, 255, 0, {}},
      {"no colour is not filled", Rtl::clNone, 255, 0, {}},
      {"a colour", 0x804020, 255, 1, QColor(0x20, 0x40, 0x80)},
      {"a colour mixed with white", 0x804020, 128, 1,
       QColor(Rtl::ColorToQRgb(XGraphics::MixColors(Rtl::clWhite, 0x804020, 128)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PrintFixture p;
    p.Bg()->SetBgColor(c.Color);
    p.Bg()->SetAlpha(c.Alpha);
    p.Bg()->SetFullPage(true);
    p.AddBox();
    AddItem<TXDBorderItem>(p.f.Page(), 12700, 12700, 2540, 2540)->SetBgColor(Rtl::clBlue);
    AddItem<TXDBorderItem>(p.f.Page(), 0, 0, 2540, 2540)->SetVisible(false);
    p.Print();
    const std::vector<Rtl::TPrintStep> fills = p.Fills();
    ASSERT_EQ(int(fills.size()), c.Fills);
    if (c.Fills) {
      EXPECT_EQ(fills[0].Rect, QRect(0, 0, 2001, 2001));
      EXPECT_EQ(fills[0].Color, c.Filled);
    }
    const std::vector<Rtl::TPrintStep> transfers = p.Transfers();
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].Rect, QRect(200, 200, 200, 400));  // (100, 100) - (200, 300) at 2.001 times
    EXPECT_EQ(transfers[0].SourceRect, QRect(100, 100, 100, 200));
    EXPECT_EQ(Rgb(transfers[0].Picture, 50, 50), 0xFF0000u);
    EXPECT_EQ(transfers[1].SourceRect, QRect(500, 500, 100, 100));
    EXPECT_EQ(Rgb(transfers[1].Picture, 50, 50), 0x0000FFu);
  }
}

TEST(PagePrinting, WithoutPicturesItemsPrintAsCrossedBoxes) {
  PrintFixture p;
  p.Bg()->SetFullPage(true);
  auto* image = AddItem<TXDImageItem>(p.f.Page(), 2540, 2540, 5080, 5080);
  image->SetImagePosition(XMedia::Types::ipStretch);
  LoadSolidPicture(image->Image(), 8, 8, 0x00C000);
  p.Print(false);
  ASSERT_EQ(p.Transfers().size(), 1u);
  const QImage pictured = p.Transfers()[0].Picture;
  EXPECT_EQ(Rgb(pictured, 100, 50), 0x00C000u);
  p.Print(true);
  ASSERT_EQ(p.Transfers().size(), 1u);
  const QImage crossed = p.Transfers()[0].Picture;
  EXPECT_NE(Rgb(crossed, 100, 50), 0x00C000u) << "no picture";
  EXPECT_NE(Rgb(crossed, 100, 100), Rgb(crossed, 100, 50)) << "a line crosses the box";
}

TEST(PagePrinting, ProgressHasFourStepsMoreThanItemsAndCachingIsBackOn) {
  PrintFixture p;
  p.AddBox();
  XCore::Workers::TXProgress* root = p.progress.Root();
  p.f.preview->Print(QStringLiteral("Calendar"), 100, root, false);
  EXPECT_EQ(root->Max(), 2u + 4u);
  EXPECT_EQ(root->Position(), root->Max());
  EXPECT_TRUE(p.f.Page()->CacheBitmaps());
  EXPECT_TRUE(p.f.Page()->LayoutDirty());
  EXPECT_FALSE(Rtl::Printer()->Printing());
}

// A page measured in pixels has no size on paper: it fills the printable width (or height)
// in its aspect, rendered at the resolution asked for, not at its own pixels.
TEST(PagePrinting, APixelPageFillsThePrintableAreaInItsAspectAtTheResolutionAskedFor) {
  struct Case {
    const char* Name;
    int W, H;
    QRect Printed;
    QSize Rendered;
  };
  const Case cases[] = {
      // 1900 printer pixels at 200 per inch are 9.5 inches: 950 pixels at 100 per inch.
      {"a wide page takes the width", 1024, 768, QRect(0, 0, 1900, 1425), QSize(950, 713)},
      {"a tall page takes the height", 400, 800, QRect(0, 0, 950, 1900), QSize(475, 950)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PrintFixture p({1900, 1900, 200, 200, 2100, 2100, 50, 60});
    p.f.SetPage(Pixels, c.W, c.H);
    p.Bg()->SetImagePosition(XMedia::Types::ipStretch);
    LoadSolidPicture(p.Bg()->Image(), 8, 8, 0x00C000);
    p.Print();
    const std::vector<Rtl::TPrintStep> transfers = p.Transfers();
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].Rect, c.Printed);
    EXPECT_NEAR(transfers[0].Picture.width(), c.Rendered.width(), 1);
    EXPECT_NEAR(transfers[0].Picture.height(), c.Rendered.height(), 1);
    EXPECT_EQ(Rgb(transfers[0].Picture, 10, 10), 0x00C000u);
  }
}

TEST(PagePrinting, ThePdfPrinterWritesThePage) {
  QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("page.pdf"));
  Rtl::PrintToPdfFile(file, 100);
  PreviewFixture f;
  f.SetPage(HiMetric, 21000, 29700);
  f.Page()->GetBgItem()->SetBgColor(0x804020);
  AddItem<TXDBorderItem>(f.Page(), 2540, 2540, 5080, 2540)->SetBgColor(Rtl::clRed);
  f.preview->Print(QStringLiteral("Calendar"), 100, nullptr, false);
  QFile pdf(file);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
  EXPECT_GT(pdf.size(), 500);
}

// The sheet lies as the page does: a landscape page is printed on a landscape sheet, and a
// portrait page after it on an upright one again.
TEST(PagePrinting, TheSheetLiesAsThePageDoes) {
  const struct {
    const char* Name;
    int W, H;
    bool Landscape;
  } cases[] = {{"landscape", 29700, 21000, true}, {"portrait", 21000, 29700, false}};
  QTemporaryDir folder;
  Rtl::PrintToPdfFile(folder.filePath(QStringLiteral("first.pdf")), 100);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = folder.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".pdf"));
    Rtl::Printer()->Device()->setOutputFileName(file);
    PreviewFixture f;
    f.SetPage(HiMetric, c.W, c.H);
    f.preview->Print(QStringLiteral("Calendar"), 100, nullptr, false);
    EXPECT_EQ(Rtl::Printer()->Orientation(), c.Landscape ? Rtl::poLandscape : Rtl::poPortrait);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])")).match(QString::fromLatin1(pdf.readAll()));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_EQ(box.captured(1).toDouble() > box.captured(2).toDouble(), c.Landscape)
        << box.captured(0).toStdString();
  }
}

// ---- Live hot windows --------------------------------------------------------------------

namespace {

// An item with one area carrying Pictures pictures (none: a plain area).
class TAreaItem : public TXDesignItem {
  RTL_CLASS(TAreaItem, TXDesignItem)
public:
  void GetHitAreas(Rtl::TCollection* Areas) override {
    Areas->Clear();
    auto* area = dynamic_cast<XControls::TXHitImageAreasItem*>(Areas->Add());
    ASSERT_NE(area, nullptr);
    area->SetHit(XEngine::xhtCustom);
    area->SetCommand(Command);
    area->SetArgs(Args);
    area->SetArea(GetBoundsRect());
    for (int i = 0; i < Pictures; ++i) {
      auto* picture = area->Areas()->GetItem(area->Areas()->Add()->Index());
      picture->SetHit(XEngine::xhtCustom);
      picture->SetCommand(QStringLiteral("quick_note"));
    }
  }
  QString Command = QStringLiteral("calendar_day");
  QString Args = QStringLiteral("20130705");
  int Pictures = 0;
};

class TCommandSink : public Rtl::TComponent {
  RTL_CLASS(TCommandSink, Rtl::TComponent)
public:
  using TComponent::TComponent;
  void Command(Rtl::TObject*, int32_t, XEngine::TXHitType Hit, const QString&, const QString& Text, const QString& Args) {
    Commands << QStringLiteral("%1 %2 %3").arg(int(Hit)).arg(Text, Args);
  }
  QStringList Commands;
};

struct LiveFixture {
  DesignTest::PageFixture f{800, 600};
  Rtl::TOwned<TXLivePagePreview> live{Rtl::New<TXLivePagePreview>(nullptr)};
  TAreaItem* Add(int Left, int Top, int Pictures = 0) {
    auto* item = f.Add<TAreaItem>(Left, Top, 40, 30);
    item->Pictures = Pictures;
    return item;
  }
  void Build(Rtl::TWinControl* Parent = nullptr) {
    f.Layout();
    live->BuildHotWindows(f.page.get(), Parent);
  }
};

}  // namespace

RTL_CLASS_IMPL(TAreaItem)
RTL_CLASS_IMPL(TCommandSink)

TEST(LivePagePreview, AnAreaWithoutPicturesIsAPlainHotWindowWhoseClickReachesOnCommand) {
  LiveFixture l;
  l.Add(10, 20);
  l.Add(100, 20)->SetVisible(false);
  Rtl::TOwned<TCommandSink> sink = Rtl::MakeOwned<TCommandSink>(nullptr);
  l.live->OnCommand = XEngine::TXCommandEvent(sink.get(), &TCommandSink::Command);
  l.Build();
  ASSERT_EQ(l.live->HotWindows().size(), 1u);
  auto* window = dynamic_cast<XExtCtrls::TXHitDesktopPanel*>(l.live->HotWindows()[0]);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->BoundsRect(), Rtl::Rect(10, 20, 50, 50));
  window->Click();
  ASSERT_TRUE(Rtl::ProcessMessagesUntil([&] { return !sink->Commands.isEmpty(); }, 5000));
  EXPECT_EQ(sink->Commands, QStringList{QStringLiteral("%1 calendar_day 20130705").arg(int(XEngine::xhtCustom))});
}

TEST(LivePagePreview, AnAreaWithPicturesPopsUpAStripOf24PixelPictures) {
  LiveFixture l;
  l.Add(10, 20, 3);
  l.Build();
  ASSERT_EQ(l.live->HotWindows().size(), 1u);
  auto* window = dynamic_cast<XExtCtrls::TXHotDesktopPanel*>(l.live->HotWindows()[0]);
  ASSERT_NE(window, nullptr);
  auto* pop = dynamic_cast<XHitImagesPopF::TXHitImagesPopForm*>(window->PopupControl());
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->Owner(), window);
  ASSERT_EQ(pop->FlowPanel()->ControlCount(), 3);
  EXPECT_EQ(pop->ImageSize(), 24 * Rtl::Screen()->PixelsPerInch() / 96);
  EXPECT_EQ(pop->FlowPanel()->Controls(0)->Width(), pop->ImageSize());
  EXPECT_EQ(pop->Gear(), l.live.get());
}

TEST(LivePagePreview, BuildingTwiceLeavesOnlyTheSecondSet) {
  LiveFixture l;
  l.Add(10, 20);
  l.Add(100, 20, 2);
  l.Build();
  ASSERT_EQ(l.live->HotWindows().size(), 2u);
  QPointer<QWidget> first = l.live->HotWindows()[0]->Widget();
  QPointer<QWidget> second = l.live->HotWindows()[1]->Widget();
  LiveFixture other;
  other.Add(300, 300);
  other.f.Layout();
  l.live->BuildHotWindows(other.f.page.get(), nullptr);
  ASSERT_EQ(l.live->HotWindows().size(), 1u);
  EXPECT_EQ(l.live->HotWindows()[0]->BoundsRect(), Rtl::Rect(300, 300, 340, 330));
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
}

TEST(LivePagePreview, TheMonitorOffsetMovesTheWindowsOnTheDesktopOnly) {
  LiveFixture l;
  l.Add(10, 20);
  l.Add(100, 20, 1);
  l.live->SetDesktopOffset({1024, 50});
  l.Build();
  ASSERT_EQ(l.live->HotWindows().size(), 2u);
  EXPECT_EQ(l.live->HotWindows()[0]->BoundsRect(), Rtl::Rect(1034, 70, 1074, 100));
  EXPECT_EQ(l.live->HotWindows()[1]->BoundsRect(), Rtl::Rect(1124, 70, 1164, 100));

  Rtl::TOwned<Rtl::TWinControl> window = Rtl::MakeOwned<Rtl::TWinControl>(nullptr);
  window->SetBounds(0, 0, 800, 600);
  l.live->SetParentWindow(window.get());
  EXPECT_EQ(l.live->HotWindows()[0]->Parent(), window.get());
  EXPECT_EQ(l.live->HotWindows()[0]->BoundsRect(), Rtl::Rect(10, 20, 50, 50));
  EXPECT_EQ(l.live->HotWindows()[1]->BoundsRect(), Rtl::Rect(100, 20, 140, 50));
  l.live->SetParentWindow(nullptr);
  EXPECT_EQ(l.live->HotWindows()[0]->Parent(), nullptr);
  EXPECT_EQ(l.live->HotWindows()[0]->BoundsRect(), Rtl::Rect(1034, 70, 1074, 100));

  l.Build(window.get());
  EXPECT_EQ(l.live->HotWindows()[0]->BoundsRect(), Rtl::Rect(10, 20, 50, 50));
  l.live->ClearHotWindows();
}

// A parent window that stands beside a dock holds the page from a corner off its own: the
// windows on it lie at their areas moved by the page's origin, on the desktop they do not.
TEST(LivePagePreview, OnAParentWindowTheWindowsLieAtTheirAreasMovedByThePagesOrigin) {
  LiveFixture l;
  l.Add(10, 20);
  l.Add(100, 20, 1);
  l.live->SetPageOrigin({-40, -30});
  Rtl::TOwned<Rtl::TWinControl> window = Rtl::MakeOwned<Rtl::TWinControl>(nullptr);
  window->SetBounds(40, 30, 760, 570);
  l.Build(window.get());
  ASSERT_EQ(l.live->HotWindows().size(), 2u);
  EXPECT_EQ(l.live->HotWindows()[0]->BoundsRect(), Rtl::Rect(-30, -10, 10, 20));
  EXPECT_EQ(l.live->HotWindows()[1]->BoundsRect(), Rtl::Rect(60, -10, 100, 20));
  l.live->SetParentWindow(nullptr);
  EXPECT_EQ(l.live->HotWindows()[1]->BoundsRect(), Rtl::Rect(100, 20, 140, 50));
  l.live->SetParentWindow(window.get());
  EXPECT_EQ(l.live->HotWindows()[1]->BoundsRect(), Rtl::Rect(60, -10, 100, 20));
  l.live->ClearHotWindows();
}

TEST(LivePagePreview, WindowsFreedWithTheWindowTheyLieOnAreForgottenNotFreedAgain) {
  LiveFixture l;
  l.Add(10, 20);
  l.Add(100, 20, 1);
  auto* cover = Rtl::New<Rtl::TWinControl>(nullptr);
  cover->SetBounds(0, 0, 800, 600);
  l.Build(cover);
  ASSERT_EQ(l.live->HotWindows().size(), 2u);
  cover->Free();
  EXPECT_TRUE(l.live->HotWindows().empty());
  l.Build(nullptr);
  EXPECT_EQ(l.live->HotWindows().size(), 2u) << "new windows on the desktop";
}

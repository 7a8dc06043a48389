// Print settings: the unit conversion table, display units, the cleared page, the
// printable rectangle in twips and a real printer's metrics.
#include "Rtl.Exceptions.h"
#include "XPrint.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace XPrint;
using namespace XCore::Types;

namespace {

// Sets UseInches for one test and puts it back.
class InchesScope {
public:
  explicit InchesScope(bool Value) : fSaved(UseInches) { UseInches = Value; }
  ~InchesScope() { UseInches = fSaved; }

private:
  bool fSaved;
};

}  // namespace

TEST(PrintUnits, ConversionTable) {
  const struct {
    TXUnits From, To;
    int32_t Value, Int;
    float Float;
  } cases[] = {
      {muHiMetric, muHiEnglish, 29700, 11692, 11692.91f},
      {muHiEnglish, muHiMetric, 11693, 29700, 29700.22f},
      {muHiMetric, muInches, 21000, 8, 8.2677f},
      {muInches, muTwips, 1, 1440, 1440.0f},
      {muMilimeters, muCenimeters, 25, 2, 2.5f},
      {muCenimeters, muHiMetric, 3, 3000, 3000.0f},
      {muPixels, muTwips, 2, 288000, 288000.0f},
      {muTwips, muPixels, 288000, 2, 2.0f},
      {muHiMetric, muHiEnglish, -29700, -11692, -11692.91f},
      {muHiMetric, muHiMetric, 2147483647, 2147483647, 2147483647.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ConvertUnitsInt(c.Value, c.From, c.To), c.Int) << c.Value;
    EXPECT_NEAR(ConvertUnits(c.From, c.To, float(c.Value)), c.Float, std::abs(c.Float) * 1e-5) << c.Value;
  }
  EXPECT_THROW(ConvertUnitsInt(1, muPoints, muTwips), Rtl::EArgumentOutOfRangeException);
  EXPECT_THROW(ConvertUnits(muTwips, muScreen, 1), Rtl::EArgumentOutOfRangeException);
}

TEST(PrintUnits, DisplayUnitsFollowTheMeasurementSystem) {
  {
    InchesScope inches(true);
    EXPECT_EQ(ToDisplayPrintUnits(29700), 11692);
    EXPECT_EQ(FromDisplayPrintUnits(11693), 29700);
  }
  InchesScope metric(false);
  EXPECT_EQ(ToDisplayPrintUnits(29700), 29700);
  EXPECT_EQ(FromDisplayPrintUnits(11693), 11693);
}

TEST(PrintIniObject, ClearedPageIsA4WithMarginsInEitherSystem) {
  for (bool inches : {false, true}) {
    InchesScope scope(inches);
    Rtl::TOwned print(Rtl::New<TXPrintIniObject>());
    print->Clear();
    EXPECT_EQ(print->Units, inches ? muHiEnglish : muHiMetric);
    EXPECT_EQ(print->PageWidth, 21000);
    EXPECT_EQ(print->PageHeight, 29700);
    EXPECT_EQ(print->Margins()->Left, 2500);
    EXPECT_EQ(print->Margins()->Bottom, 2500);
  }
}

TEST(PrintIniObject, AssignCopiesUnitsSizesAndMargins) {
  Rtl::TOwned source(Rtl::New<TXPrintIniObject>());
  source->Units = muHiEnglish;
  source->PageWidth = 21590;
  source->PageHeight = 27940;
  source->Margins()->Left = 1;
  source->Margins()->Top = 2;
  source->Margins()->Right = 3;
  source->Margins()->Bottom = 4;
  Rtl::TOwned target(Rtl::New<TXPrintIniObject>());
  target->Assign(source.get());
  EXPECT_EQ(target->Units, muHiEnglish);
  EXPECT_EQ(target->PageWidth, 21590);
  EXPECT_EQ(target->PageHeight, 27940);
  EXPECT_EQ((std::array{target->Margins()->Left, target->Margins()->Top, target->Margins()->Right, target->Margins()->Bottom}),
            (std::array{1, 2, 3, 4}));
  EXPECT_NE(target->Margins(), source->Margins());
}

TEST(PrintRect, MarginsComeOffThePhysicalPageInTwips) {
  // An A4 page at 600 dpi: 4961 x 7016 pixels.
  TXPrinterMetrics metrics{4961, 7016, 600, 600, 4961, 7016, 0, 0};
  // 25 mm -> 984 thousandths of an inch -> 1417 twips.
  EXPECT_EQ(PrintRectTwips(metrics, 2500, 2500, 2500, 2500, false), (TXPrintRect{1417, 1417, 11906 - 1417, 16838 - 1417}));
  EXPECT_EQ(PrintRectTwips(metrics, 1000, 500, 0, 0, true), (TXPrintRect{1440, 720, 11906, 16838}));
  metrics.PhysicalOffsetX = 100;  // 240 twips
  metrics.PhysicalOffsetY = 50;   // 120 twips
  EXPECT_EQ(PrintRectTwips(metrics, 2500, 2500, 2500, 2500, false),
            (TXPrintRect{1417 - 240, 1417 - 120, 11906 - 1417 - 240, 16838 - 1417 - 120}));
  EXPECT_EQ(PrintRectTwips(TXPrinterMetrics{}, 0, 0, 0, 0, false), TXPrintRect{});
}

TEST(PrinterMetrics, PdfPrinterReportsItsPage) {
  QTemporaryDir folder;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(folder.filePath(QStringLiteral("page.pdf")));
  printer.setResolution(600);
  // A4 is 595 x 842 points in a PDF; margins of half an inch and one inch.
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 72, 36, 72), QPageLayout::Point));
  TXPrinterMetrics metrics;
  GetPrinterMetrics(&printer, metrics);
  EXPECT_EQ(metrics.LogPixelsX, 600);
  EXPECT_EQ(metrics.LogPixelsY, 600);
  EXPECT_NEAR(metrics.PhysicalWidth, 4958, 1);
  EXPECT_NEAR(metrics.PhysicalHeight, 7017, 1);
  EXPECT_EQ(metrics.PhysicalOffsetX, 300);
  EXPECT_EQ(metrics.PhysicalOffsetY, 600);
  EXPECT_NEAR(metrics.HorzRes, 4958 - 600, 1);
  EXPECT_NEAR(metrics.VertRes, 7017 - 1200, 1);
  GetPrinterMetrics(nullptr, metrics);
  EXPECT_EQ(metrics, TXPrinterMetrics{});
}

TEST(PrintJob, BeginsTheDocumentWithTitleAndCopiesAndAnswersTheTextRectangle) {
  QTemporaryDir folder;
  Rtl::TPrinter* printer = Rtl::Printer();
  printer->Device()->setOutputFileName(folder.filePath(QStringLiteral("job.pdf")));
  printer->Device()->setResolution(600);
  printer->Device()->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));

  TXFormatRange range;
  range.Chrg.Max = -1;
  BeginPrintJob(QStringLiteral("Calendar"), 2, 2500, 2500, 2500, 2500, false, range);
  EXPECT_TRUE(printer->Printing());
  EXPECT_EQ(printer->Title(), QStringLiteral("Calendar"));
  EXPECT_EQ(printer->Copies(), 2);
  EXPECT_EQ(range.Hdc, printer->Canvas());
  EXPECT_EQ(range.HdcTarget, printer->Device());
  // No physical offset: 25 mm -> 984 thousandths of an inch -> 1417 twips.
  EXPECT_EQ(range.Rc.Left, 1417);
  EXPECT_EQ(range.Rc.Top, 1417);
  EXPECT_EQ(range.RcPage, range.Rc);
  EXPECT_NEAR(range.Rc.Right, 11906 - 1417, 10);
  EXPECT_NEAR(range.Rc.Bottom, 16838 - 1417, 10);
  EXPECT_EQ(range.Chrg, Rtl::TCharRange{});

  TXFormatRange again;
  EXPECT_THROW(BeginPrintJob(QStringLiteral("Second"), 1, 0, 0, 0, 0, true, again), Rtl::EPrinter);
  printer->EndDoc();
  EXPECT_FALSE(printer->Printing());
  EXPECT_GT(QFileInfo(folder.filePath(QStringLiteral("job.pdf"))).size(), 0);
}

#include "XPrint.h"

#include "Rtl.Exceptions.h"

#include <QLocale>
#include <QPrinter>
#include <cmath>

namespace XPrint {

using namespace XCore::Types;

bool UseInches = false;

namespace {

// Units per 100 inches; pixels count as 1.
int64_t PerUnit(TXUnits Unit) {
  switch (Unit) {
    case muPixels: return 1;
    case muHiMetric: return 254000;
    case muHiEnglish: return 100000;
    case muMilimeters: return 2540;
    case muCenimeters: return 254;
    case muInches: return 100;
    case muTwips: return 144000;
    default: throw Rtl::EArgumentOutOfRangeException(QStringLiteral("No conversion for this length unit"));
  }
}

int32_t PixelsToTwips(int32_t Value, int32_t PixelsPerInch) {
  return PixelsPerInch ? int32_t(int64_t(Value) * 1440 / PixelsPerInch) : 0;
}

int32_t MarginToTwips(int32_t Value, bool InInches) {
  const int32_t thousandths = InInches ? Value : ConvertUnitsInt(Value, muHiMetric, muHiEnglish);
  return int32_t(std::nearbyint(thousandths * 1.44));
}

}  // namespace

// ---- TXPageMargins, TXPrintIniObject ----------------------------------------------------

RTL_CLASS_IMPL(TXPageMargins,
  .Property("Left", &TXPageMargins::Left)
  .Property("Top", &TXPageMargins::Top)
  .Property("Right", &TXPageMargins::Right)
  .Property("Bottom", &TXPageMargins::Bottom))

bool TXPageMargins::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* margins = dynamic_cast<TXPageMargins*>(Source)) {
    Left = margins->Left;
    Top = margins->Top;
    Right = margins->Right;
    Bottom = margins->Bottom;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXPrintIniObject,
  .Property("Units", &TXPrintIniObject::Units)
  .Property("PageWidth", &TXPrintIniObject::PageWidth)
  .Property("PageHeight", &TXPrintIniObject::PageHeight)
  .Property("Margins", &TXPrintIniObject::Margins, nullptr))

void TXPrintIniObject::CreateMembers() {
  inherited::CreateMembers();
  fMargins = Rtl::MakeOwned<TXPageMargins>();
}

void TXPrintIniObject::Clear() {
  inherited::Clear();
  Units = UseInches ? muHiEnglish : muHiMetric;
  PageWidth = 21000;
  PageHeight = 29700;
  fMargins->Left = fMargins->Top = fMargins->Right = fMargins->Bottom = 2500;
}

bool TXPrintIniObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* print = dynamic_cast<TXPrintIniObject*>(Source)) {
    Units = print->Units;
    PageWidth = print->PageWidth;
    PageHeight = print->PageHeight;
    fMargins->Assign(print->Margins());
  }
  return inherited::AssignFrom(Source);
}

// ---- Conversions -------------------------------------------------------------------------

float ConvertUnits(TXUnits From, TXUnits To, float Value) {
  return Value * float(PerUnit(To)) / float(PerUnit(From));
}

int32_t ConvertUnitsInt(int32_t Value, TXUnits From, TXUnits To) {
  return int32_t(int64_t(Value) * PerUnit(To) / PerUnit(From));
}

int32_t ToDisplayPrintUnits(int32_t Value) { return UseInches ? ConvertUnitsInt(Value, muHiMetric, muHiEnglish) : Value; }

int32_t FromDisplayPrintUnits(int32_t Value) { return UseInches ? ConvertUnitsInt(Value, muHiEnglish, muHiMetric) : Value; }

void GetPrinterMetrics(const QPrinter* Printer, TXPrinterMetrics& Metrics) {
  Metrics = Rtl::PrinterMetrics(Printer);
}

TXPrintRect PrintRectTwips(const TXPrinterMetrics& Metrics, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                     bool MarginsInInches) {
  const int32_t pageWidth = PixelsToTwips(Metrics.PhysicalWidth, Metrics.LogPixelsX);
  const int32_t pageHeight = PixelsToTwips(Metrics.PhysicalHeight, Metrics.LogPixelsY);
  const int32_t offsetX = PixelsToTwips(Metrics.PhysicalOffsetX, Metrics.LogPixelsX);
  const int32_t offsetY = PixelsToTwips(Metrics.PhysicalOffsetY, Metrics.LogPixelsY);
  return {MarginToTwips(Left, MarginsInInches) - offsetX, MarginToTwips(Top, MarginsInInches) - offsetY,
          pageWidth - MarginToTwips(Right, MarginsInInches) - offsetX,
          pageHeight - MarginToTwips(Bottom, MarginsInInches) - offsetY};
}

void BeginPrintJob(const QString& Title, int32_t Copies, int32_t Left, int32_t Top, int32_t Right, int32_t Bottom,
                   bool MarginsInInches, TXFormatRange& Range) {
  Range = {};
  Rtl::TPrinter* printer = Rtl::Printer();
  printer->SetTitle(Title);
  printer->SetCopies(Copies);
  printer->BeginDoc();
  Range.Hdc = printer->Canvas();
  Range.HdcTarget = printer->Device();
  TXPrintRect rect = PrintRectTwips(Rtl::PrinterMetrics(printer->Device()), Left, Top, Right, Bottom, MarginsInInches);
  Range.Rc = Rtl::Rect(rect.Left, rect.Top, rect.Right, rect.Bottom);
  Range.RcPage = Range.Rc;
}

void InitializePrint() { UseInches = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem; }

}  // namespace XPrint

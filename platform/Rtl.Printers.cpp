#include "Rtl.Printers.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace Rtl {

TPrinterMetrics PrinterMetrics(const QPrinter* Printer) {
  if (!Printer) return {};
  const QRectF paper = Printer->paperRect(QPrinter::DevicePixel);
  const QRectF printable = Printer->pageRect(QPrinter::DevicePixel);
  return {int32_t(qRound(printable.width())),  int32_t(qRound(printable.height())),
          Printer->logicalDpiX(),              Printer->logicalDpiY(),
          int32_t(qRound(paper.width())),      int32_t(qRound(paper.height())),
          int32_t(qRound(printable.left() - paper.left())), int32_t(qRound(printable.top() - paper.top()))};
}

// ---- TPrinter ----------------------------------------------------------------------------

namespace {

TPrinter* gPrinter = nullptr;

}  // namespace

RTL_CLASS_IMPL(TPrinter)

TPrinter::TPrinter() : fDevice(new QPrinter(QPrinter::HighResolution)) {}

void TPrinter::Destroy() {
  Abort();
  delete fDevice;
  inherited::Destroy();
}

QString TPrinter::Title() const { return fDevice->docName(); }

void TPrinter::SetTitle(const QString& Value) { fDevice->setDocName(Value); }

int32_t TPrinter::Copies() const { return fDevice->copyCount(); }

void TPrinter::SetCopies(int32_t Value) { fDevice->setCopyCount(std::max(1, Value)); }

TPrinterOrientation TPrinter::Orientation() const {
  return fDevice->pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
}

void TPrinter::SetOrientation(TPrinterOrientation Value) {
  if (Printing()) throw EPrinter(QStringLiteral("Printing in progress"));
  fDevice->setPageOrientation(Value == poLandscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QPaintDevice* TPrinter::PageDevice() const {
  return fStandIn ? fStandIn->PageDevice() : static_cast<QPaintDevice*>(fDevice);
}

TPrinterMetrics TPrinter::Metrics() const { return fStandIn ? fStandIn->Metrics() : PrinterMetrics(fDevice); }

void TPrinter::SetStandIn(TPrinterStandIn* Value) {
  if (Printing()) throw EPrinter(QStringLiteral("Printing in progress"));
  fStandIn = Value;
}

void TPrinter::BeginDoc() {
  if (Printing()) throw EPrinter(QStringLiteral("Printing in progress"));
  if (fStandIn) fStandIn->DocumentBegun(Title());
  auto* canvas = new QPainter;
  if (!canvas->begin(PageDevice())) {
    delete canvas;
    if (fStandIn) fStandIn->DocumentEnded(true);
    throw EPrinter(QStringLiteral("Printer selected is not valid"));
  }
  fCanvas = canvas;
}

void TPrinter::NewPage() {
  if (!Printing()) throw EPrinter(QStringLiteral("Printer is not currently printing"));
  if (fStandIn) fStandIn->PageBegun();
  else fDevice->newPage();
}

void TPrinter::EndDoc() {
  if (!Printing()) throw EPrinter(QStringLiteral("Printer is not currently printing"));
  EndCanvas(false);
}

void TPrinter::Abort() {
  if (!Printing()) return;
  if (!fStandIn) fDevice->abort();
  EndCanvas(true);
}

void TPrinter::EndCanvas(bool Aborted) {
  fCanvas->end();
  delete std::exchange(fCanvas, nullptr);
  if (fStandIn) fStandIn->DocumentEnded(Aborted);
}

TPrinter* Printer() {
  if (!gPrinter) gPrinter = New<TPrinter>();
  return gPrinter;
}

void FinalizePrinters() { FreeAndNil(gPrinter); }

}  // namespace Rtl

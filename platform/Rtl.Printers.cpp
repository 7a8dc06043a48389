#include "Rtl.Printers.h"

#include <QPrinter>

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

}  // namespace Rtl

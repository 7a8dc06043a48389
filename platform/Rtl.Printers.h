// The page metrics of a printer, in device pixels, as the print code measures pages.
#pragma once

#include <cstdint>

class QPrinter;

namespace Rtl {

struct TPrinterMetrics {
  int32_t HorzRes = 0;  // printable width
  int32_t VertRes = 0;  // printable height
  int32_t LogPixelsX = 0;
  int32_t LogPixelsY = 0;
  int32_t PhysicalWidth = 0;
  int32_t PhysicalHeight = 0;
  int32_t PhysicalOffsetX = 0;  // where the printable area begins on the page
  int32_t PhysicalOffsetY = 0;
  bool operator==(const TPrinterMetrics&) const = default;
};

// The metrics of the printer's current page; all zero without a printer.
TPrinterMetrics PrinterMetrics(const QPrinter* Printer);

}  // namespace Rtl

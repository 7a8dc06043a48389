// The program's printer and the page metrics of a printer, in device pixels, as the print
// code measures pages.
#pragma once

#include "Rtl.Exceptions.h"
#include "Rtl.Objects.h"
#include "Rtl.TypInfo.h"

#include <QString>
#include <cstdint>

class QPainter;
class QPaintDevice;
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

RTL_EXCEPTION(EPrinter, Exception)

// How the page lies: upright or on its side.
RTL_ENUM(TPrinterOrientation, poPortrait, poLandscape)

// A device that takes the printer's documents in place of the real printer (a recorder in
// tests): it measures like a printer and is told where documents and pages begin and end.
class TPrinterStandIn {
public:
  virtual ~TPrinterStandIn() = default;
  virtual QPaintDevice* PageDevice() = 0;
  virtual TPrinterMetrics Metrics() const = 0;
  virtual void DocumentBegun(const QString& Title) {}
  virtual void PageBegun() {}
  virtual void DocumentEnded(bool Aborted) {}
};

// Print jobs on the desktop's default printer (or on the file the device is told to print to).
class TPrinter : public TObject {
  RTL_CLASS(TPrinter, TObject)
public:
  TPrinter();
  void Destroy() override;

  QPrinter* Device() const { return fDevice; }
  // The device documents are painted on: the stand-in's while one is set, else the printer.
  QPaintDevice* PageDevice() const;
  // The metrics of that device.
  TPrinterMetrics Metrics() const;
  // Documents go to Value (not owned) until it is set back to nil; not while printing.
  void SetStandIn(TPrinterStandIn* Value);
  // The painter of the open document; nil while none is open.
  QPainter* Canvas() const { return fCanvas; }
  QString Title() const;
  void SetTitle(const QString& Value);
  int32_t Copies() const;
  void SetCopies(int32_t Value);
  // The orientation of the printer's pages; not while printing.
  TPrinterOrientation Orientation() const;
  void SetOrientation(TPrinterOrientation Value);
  bool Printing() const { return fCanvas != nullptr; }

  // Starts a document; raises EPrinter while one is open or when the printer cannot start
  // (for a file to print to, naming it and the system's reason).
  void BeginDoc();
  // Ends the document and hands it to the printer; raises EPrinter when the output could
  // not be written whole (a file to print to is then removed; the failure names it and the
  // system's reason, such as a full disk).
  void EndDoc();
  // Ends the page and starts the next one of the open document.
  void NewPage();
  // Drops the open document.
  void Abort();

private:
  void EndCanvas(bool Aborted);
  // False when the file printed to is cut short.
  bool OutputFileWhole() const;

  QPrinter* fDevice;
  TPrinterStandIn* fStandIn = nullptr;
  QPainter* fCanvas = nullptr;
};

// The program's printer, made on first use and freed when the platform ends.
TPrinter* Printer();
// Text followed, on a line of its own, by why the print failed: the message of the
// exception being handled (called inside its catch block), when it carries one.
QString WithPrintFailure(const QString& Text);
void FinalizePrinters();

}  // namespace Rtl

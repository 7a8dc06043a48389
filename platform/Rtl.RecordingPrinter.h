// Printers that keep what is printed where a test can look at it: a recorder that notes each
// fill and each picture transfer with its rectangles, and the program's printer set to
// write a PDF file.
#pragma once

#include "Rtl.Printers.h"

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QRect>
#include <QString>
#include <memory>
#include <vector>

class QPaintEngine;

namespace Rtl {

enum class TPrintStepKind { Fill, Transfer, Other };

// One drawing step on a page, in device pixels of the page.
struct TPrintStep {
  TPrintStepKind Kind = TPrintStepKind::Other;
  int Page = 0;
  QRect Rect;        // where the step drew
  QRect SourceRect;  // the part of the picture a transfer copied
  QColor Color;      // the colour of a fill
  QImage Picture;    // the part of the picture a transfer copied
};

// A printer stand-in that records every step of its documents. Hand it to
// TPrinter::SetStandIn; it measures as Metrics says.
class TRecordingPrinter : public QPaintDevice, public TPrinterStandIn {
public:
  explicit TRecordingPrinter(const TPrinterMetrics& Metrics);
  ~TRecordingPrinter() override;

  QPaintDevice* PageDevice() override { return this; }
  TPrinterMetrics Metrics() const override { return fMetrics; }
  void DocumentBegun(const QString& Title) override;
  void PageBegun() override { ++fPage; }
  void DocumentEnded(bool Aborted) override;
  QPaintEngine* paintEngine() const override;

  // The steps of the open or last document.
  const std::vector<TPrintStep>& Steps() const { return fSteps; }
  std::vector<TPrintStep> StepsOf(TPrintStepKind Kind) const;
  const QString& Title() const { return fTitle; }
  int Documents() const { return fDocuments; }
  bool Aborted() const { return fAborted; }
  void Record(TPrintStep Step);

protected:
  int metric(PaintDeviceMetric Metric) const override;

private:
  TPrinterMetrics fMetrics;
  std::unique_ptr<QPaintEngine> fEngine;
  std::vector<TPrintStep> fSteps;
  QString fTitle;
  int fDocuments = 0;
  int fPage = 0;
  bool fAborted = false;
};

// An A4 page at Resolution pixels per inch without unprintable margins.
TPrinterMetrics A4Metrics(int32_t Resolution);

// Points the program's printer at a PDF file of A4 pages at Resolution pixels per inch
// without unprintable margins.
void PrintToPdfFile(const QString& FileName, int32_t Resolution);

}  // namespace Rtl

#include "Rtl.RecordingPrinter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <cmath>

namespace Rtl {

namespace {

// Turns the painter's calls into steps of its recorder, in device co-ordinates.
class TRecordingEngine : public QPaintEngine {
public:
  explicit TRecordingEngine(TRecordingPrinter* Printer) : QPaintEngine(AllFeatures), fPrinter(Printer) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& State) override {
    if (State.state() & DirtyBrush) fBrush = State.brush();
  }
  Type type() const override { return User; }

  void drawRects(const QRectF* Rects, int Count) override {
    for (int i = 0; i < Count; ++i) {
      TPrintStep step;
      step.Kind = fBrush.style() == Qt::SolidPattern ? TPrintStepKind::Fill : TPrintStepKind::Other;
      step.Rect = Mapped(Rects[i]);
      step.Color = fBrush.color();
      fPrinter->Record(std::move(step));
    }
  }
  void drawImage(const QRectF& Target, const QImage& Image, const QRectF& Source, Qt::ImageConversionFlags) override {
    TPrintStep step;
    step.Kind = TPrintStepKind::Transfer;
    step.Rect = Mapped(Target);
    step.SourceRect = Source.toAlignedRect();
    step.Picture = Image.copy(step.SourceRect);
    fPrinter->Record(std::move(step));
  }
  void drawPixmap(const QRectF& Target, const QPixmap& Pixmap, const QRectF& Source) override {
    drawImage(Target, Pixmap.toImage(), Source, Qt::AutoColor);
  }
  void drawPath(const QPainterPath& Path) override { RecordOther(Path.boundingRect()); }
  void drawPolygon(const QPointF* Points, int Count, PolygonDrawMode) override {
    QPolygonF polygon;
    for (int i = 0; i < Count; ++i) polygon << Points[i];
    RecordOther(polygon.boundingRect());
  }
  void drawTextItem(const QPointF& Point, const QTextItem&) override { RecordOther(QRectF(Point, QSizeF())); }

private:
  QRect Mapped(const QRectF& R) const { return painter()->combinedTransform().mapRect(R).toAlignedRect(); }
  void RecordOther(const QRectF& Bounds) {
    TPrintStep step;
    step.Rect = Mapped(Bounds);
    fPrinter->Record(std::move(step));
  }

  TRecordingPrinter* fPrinter;
  QBrush fBrush;
};

}  // namespace

TRecordingPrinter::TRecordingPrinter(const TPrinterMetrics& Metrics)
    : fMetrics(Metrics), fEngine(std::make_unique<TRecordingEngine>(this)) {}

TRecordingPrinter::~TRecordingPrinter() = default;

QPaintEngine* TRecordingPrinter::paintEngine() const { return fEngine.get(); }

void TRecordingPrinter::DocumentBegun(const QString& Title) {
  fSteps.clear();
  fTitle = Title;
  fPage = 0;
  fAborted = false;
}

void TRecordingPrinter::DocumentEnded(bool Aborted) {
  fAborted = Aborted;
  ++fDocuments;
}

void TRecordingPrinter::Record(TPrintStep Step) {
  Step.Page = fPage;
  fSteps.push_back(std::move(Step));
}

std::vector<TPrintStep> TRecordingPrinter::StepsOf(TPrintStepKind Kind) const {
  std::vector<TPrintStep> steps;
  for (const TPrintStep& step : fSteps)
    if (step.Kind == Kind) steps.push_back(step);
  return steps;
}

int TRecordingPrinter::metric(PaintDeviceMetric Metric) const {
  const auto millimetres = [](int32_t Pixels, int32_t Dpi) { return Dpi > 0 ? int(std::lround(Pixels * 25.4 / Dpi)) : 0; };
  switch (Metric) {
    case PdmWidth: return fMetrics.HorzRes;
    case PdmHeight: return fMetrics.VertRes;
    case PdmWidthMM: return millimetres(fMetrics.HorzRes, fMetrics.LogPixelsX);
    case PdmHeightMM: return millimetres(fMetrics.VertRes, fMetrics.LogPixelsY);
    case PdmDpiX:
    case PdmPhysicalDpiX: return fMetrics.LogPixelsX;
    case PdmDpiY:
    case PdmPhysicalDpiY: return fMetrics.LogPixelsY;
    case PdmNumColors: return 1 << 24;
    case PdmDepth: return 32;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
    default: return 0;
  }
}

TPrinterMetrics A4Metrics(int32_t Resolution) {
  const int32_t width = int32_t(std::lround(210 / 25.4 * Resolution));
  const int32_t height = int32_t(std::lround(297 / 25.4 * Resolution));
  return {width, height, Resolution, Resolution, width, height, 0, 0};
}

void PrintToPdfFile(const QString& FileName, int32_t Resolution) {
  QPrinter* device = Printer()->Device();
  device->setOutputFormat(QPrinter::PdfFormat);
  device->setOutputFileName(FileName);
  device->setResolution(Resolution);
  device->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
}

}  // namespace Rtl

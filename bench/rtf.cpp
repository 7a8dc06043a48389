// Reading and writing a 5 MB RTF document (many runs and paragraphs, bullets, links, some
// pictures), each timed side by side with Qt reading and writing the same document as HTML.
// Counters: ours_MBps (RTF bytes per second), qt_MBps (HTML bytes per second), ours_ms,
// qt_ms, and ratio = our time / Qt's time for the same document.
#include "Rtl.RichTextReader.h"
#include "Rtl.RichTextWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr qsizetype kRtfSize = 5 * 1024 * 1024;
constexpr int kBatch = 1000;  // paragraphs added between size checks

void AddParagraphs(QTextDocument& Document, int First, int Count) {
  QTextCursor cursor(&Document);
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat plain, bold, coloured, link;
  bold.setFontWeight(QFont::Bold);
  bold.setFontPointSize(13);
  coloured.setForeground(QColor(180, 30, 40));
  coloured.setFontItalic(true);
  coloured.setFontFamilies({QStringLiteral("DejaVu Serif")});
  link.setAnchor(true);
  link.setAnchorHref(QStringLiteral("https://example.org/page"));
  link.setFontUnderline(true);
  for (int i = First; i < First + Count; ++i) {
    cursor.insertBlock(QTextBlockFormat());
    if (i % 10 == 0) cursor.createList(QTextListFormat::ListDisc);
    cursor.insertText(QStringLiteral("Paragraph %1 of the notes, ").arg(i), plain);
    cursor.insertText(QStringLiteral("with bold words"), bold);
    cursor.insertText(QString::fromUtf8(" and a café in colour, "), coloured);
    cursor.insertText(QStringLiteral("a link"), link);
    cursor.insertText(QStringLiteral(" and plain text that goes on for a while to fill the line."), plain);
    if (i % 1000 == 0) {
      QString name = QStringLiteral("memory:%1").arg(i);
      QImage picture(64, 48, QImage::Format_RGB32);
      picture.fill(qRgb(i % 256, 90, 160));
      Document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
      QTextImageFormat image;
      image.setName(name);
      cursor.insertImage(image);
    }
  }
}

struct TSource {
  QTextDocument Document;
  QByteArray Rtf;
  QString Html;
};

const TSource& Source() {
  static TSource* source = [] {
    auto* made = new TSource;
    for (int first = 0; made->Rtf.size() < kRtfSize; first += kBatch) {
      AddParagraphs(made->Document, first, kBatch);
      made->Rtf = Rtl::WriteRichText(made->Document);
    }
    made->Html = made->Document.toHtml();
    return made;
  }();
  return *source;
}

template <class Work>
double SecondsOf(Work&& Run) {
  auto start = std::chrono::steady_clock::now();
  Run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs both in every iteration; the iteration time reported is ours.
template <class Ours, class Qt>
void SideBySide(benchmark::State& State, Ours&& RunOurs, Qt&& RunQt) {
  const TSource& source = Source();
  double ours = 0, qt = 0;
  for (auto _ : State) {
    double oursNow = SecondsOf(RunOurs);
    qt += SecondsOf(RunQt);
    ours += oursNow;
    State.SetIterationTime(oursNow);
  }
  constexpr double MB = 1024 * 1024;
  double iterations = double(State.iterations());
  State.counters["ours_ms"] = ours * 1000 / iterations;
  State.counters["qt_ms"] = qt * 1000 / iterations;
  State.counters["ours_MBps"] = double(source.Rtf.size()) / MB / (ours / iterations);
  State.counters["qt_MBps"] = double(source.Html.toUtf8().size()) / MB / (qt / iterations);
  State.counters["ratio"] = ours / qt;
  State.counters["rtf_MB"] = double(source.Rtf.size()) / MB;
}

void ReadRtfAgainstSetHtml(benchmark::State& State) {
  const TSource& source = Source();
  SideBySide(
      State,
      [&] {
        QTextDocument document;
        Rtl::ReadRichText(source.Rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
      },
      [&] {
        QTextDocument document;
        document.setHtml(source.Html);
        benchmark::DoNotOptimize(document.characterCount());
      });
}

void WriteRtfAgainstToHtml(benchmark::State& State) {
  const TSource& source = Source();
  SideBySide(
      State, [&] { benchmark::DoNotOptimize(Rtl::WriteRichText(source.Document)); },
      [&] { benchmark::DoNotOptimize(source.Document.toHtml()); });
}

}  // namespace

BENCHMARK(ReadRtfAgainstSetHtml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(WriteRtfAgainstToHtml)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

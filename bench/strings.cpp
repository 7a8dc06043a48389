// The string helpers on a 10 MB text, each timed side by side with what a user would
// otherwise call in Qt. Counters: ours_ms and qt_ms per iteration, ratio = ours / qt.
#include "XCore.Strings.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <benchmark/benchmark.h>

#include <chrono>

using XCore::Strings::TXStrFields;
using XCore::Strings::xStr;

namespace {

constexpr qsizetype kTextSize = 10 * 1024 * 1024;

const QString& Text() {
  static const QString text = [] {
    const QString sentence = QStringLiteral("The quick brown Fox [jumps] over the lazy dog, &amp; then &lt;rests&gt;; ");
    QString result = QStringLiteral("head ");
    result.reserve(kTextSize + sentence.size() + 8);
    while (result.size() < kTextSize) result += sentence;
    return result + QStringLiteral("needle");
  }();
  return text;
}

const QByteArray& Bytes() {
  static const QByteArray bytes = Text().toUtf8();
  return bytes;
}

template <class Work>
double SecondsOf(Work&& Run) {
  auto start = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(Run());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs both in every iteration; the iteration time reported is ours.
template <class Ours, class Qt>
void SideBySide(benchmark::State& State, Ours&& RunOurs, Qt&& RunQt) {
  Bytes();  // builds the text outside the timings
  double ours = 0, qt = 0;
  for (auto _ : State) {
    double oursNow = SecondsOf(RunOurs);
    qt += SecondsOf(RunQt);
    ours += oursNow;
    State.SetIterationTime(oursNow);
  }
  double iterations = double(State.iterations());
  State.counters["ours_ms"] = ours * 1000 / iterations;
  State.counters["qt_ms"] = qt * 1000 / iterations;
  State.counters["ratio"] = ours / qt;
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Bytes().size()));
}

void Pos(benchmark::State& State) {
  SideBySide(State, [] { return xStr::Pos("needle", Text()); }, [] { return Text().indexOf(u"needle"); });
}

void PosText(benchmark::State& State) {
  SideBySide(State, [] { return xStr::PosText("NEEDLE", Text()); },
             [] { return Text().indexOf(u"NEEDLE", 0, Qt::CaseInsensitive); });
}

void LastPosA(benchmark::State& State) {
  SideBySide(State, [] { return xStr::LastPosA("head", Bytes()); }, [] { return Bytes().lastIndexOf("head"); });
}

void ReplaceAll(benchmark::State& State) {
  SideBySide(State, [] { return xStr::ReplaceAll("Fox", "cat", Text()); },
             [] { return QString(Text()).replace(QStringLiteral("Fox"), QStringLiteral("cat")); });
}

void ReplaceAllText(benchmark::State& State) {
  SideBySide(State, [] { return xStr::ReplaceAllText("fox", "cat", Text()); },
             [] { return QString(Text()).replace(QStringLiteral("fox"), QStringLiteral("cat"), Qt::CaseInsensitive); });
}

void ReplaceBetween(benchmark::State& State) {
  static const QRegularExpression bracketed(QStringLiteral("\\[[^\\]]*\\]"));
  SideBySide(State, [] { return xStr::ReplaceBetween("[", "]", "x", Text()); },
             [] { return QString(Text()).replace(bracketed, QStringLiteral("[x]")); });
}

void FieldsSplit(benchmark::State& State) {
  SideBySide(State,
             [] {
               TXStrFields fields;
               fields.Split(Text(), ",");
               return fields.Fields.size();
             },
             [] { return Text().split(u',').size(); });
}

void XmlDecodeA(benchmark::State& State) {
  SideBySide(State, [] { return xStr::XmlDecodeA(Bytes()); },
             [] {
               return QByteArray(Bytes()).replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&")
                   .replace("&apos;", "'").replace("&quot;", "\"");
             });
}

void BytesToDigits(benchmark::State& State) {
  SideBySide(State, [] { return xStr::BytesToDigits(Bytes(), 16); }, [] { return QString::fromLatin1(Bytes().toHex()); });
}

void DigitsToBytes(benchmark::State& State) {
  static const QString digits = xStr::BytesToDigits(Bytes(), 16);
  SideBySide(State, [] { return xStr::DigitsToBytes(digits, 16); },
             [] { return QByteArray::fromHex(digits.toLatin1()); });
}

}  // namespace

BENCHMARK(Pos)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PosText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LastPosA)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAll)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceAllText)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceBetween)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FieldsSplit)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(XmlDecodeA)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BytesToDigits)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DigitsToBytes)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// The debugging trace of a scan: with tracing on, the walk's directory clusters, the lost
// folders' leftovers and each found file's lines reach the library's trace; with it off,
// nothing does.
#include "EngineFixture.h"
#include "FatCorpus.h"
#include "XCode.Trek.h"
#include "XKest.Classes.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace EngineTest;
using namespace XKest::Classes;

TEST(ScanTrace, ADeepScanTracesItsClustersAndFilesOnlyWhileTracing) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  FatCorpus::TCorpus corpus;
  ASSERT_TRUE(corpus.Build(16)) << corpus.Error.toStdString();
  XCode::Trek::TXCodeTrek* trace = XCode::Trek::CodeTrek();
  ASSERT_NE(trace, nullptr);
  for (bool tracing : {false, true}) {
    SCOPED_TRACE(tracing);
    trace->Clear();
    XCode::Trek::SetTracing(tracing);
    TEngineFixture f;
    f.Data()->Action = 2;
    f.Data()->ImageFileName = corpus.Image;
    ASSERT_TRUE(f.Run<TXKestActionDeepScan>());
    XCode::Trek::SetTracing(false);
    const QStringList lines = trace->Lines();
    if (!tracing) {
      EXPECT_TRUE(lines.isEmpty());
      continue;
    }
    EXPECT_TRUE(lines.value(0).startsWith("Cluster: ")) << lines.value(0).toStdString();
    EXPECT_EQ(lines.count("Lost Marked"), 1);
    EXPECT_EQ(lines.filter(QRegularExpression("^<file>")).size(), f.Items()->Count());
    EXPECT_EQ(lines.count("</file>"), f.Items()->Count());
  }
  trace->Clear();
}

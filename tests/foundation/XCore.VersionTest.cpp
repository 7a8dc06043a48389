// Four-part versions: text forms, the build-number-first order, ranges with open ends, and
// the version compiled into the running program.
#include "XCore.Version.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace XCore::Version;

namespace {

TXVersionRec V(const char* Text) {
  TXVersionRec version;
  ParseVersion(QString::fromLatin1(Text), version);
  return version;
}

}  // namespace

TEST(Version, TextFormsReadMissingOrBadFieldsAsZeroAndAlwaysWriteFourParts) {
  const struct {
    const char* text;
    TXVersionRec parsed;
    const char* written;
  } cases[] = {
      {"6.1", {6, 1, 0, 0}, "6.1.0.0"},
      {"6.x.2", {6, 0, 2, 0}, "6.0.2.0"},
      {"1.2.3.4.5", {1, 2, 3, 4}, "1.2.3.4"},
      {"", {}, "0.0.0.0"},
      {"..7", {0, 0, 7, 0}, "0.0.7.0"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(V(test.text), test.parsed) << test.text;
    EXPECT_EQ(VersionToText(V(test.text)), QString::fromLatin1(test.written)) << test.text;
  }
}

TEST(Version, CompareTakesTheBuildFirstAndEveryNumberUnsigned) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"1.0.0.2", "2.0.0.1", 1},     {"2.0.0.1", "1.0.0.2", -1}, {"1.2.3.4", "1.2.3.4", 0},
      {"1.2.0.0", "1.1.9.0", 1},     {"1.1.2.0", "1.1.10.0", -1}, {"-1.0.0.0", "2.0.0.0", 1},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(CompareVersions(V(test.a), V(test.b)), test.order) << test.a << " vs " << test.b;
    EXPECT_EQ(VersionAtLeast(V(test.a), V(test.b)), test.order >= 0);
    EXPECT_EQ(VersionAtMost(V(test.a), V(test.b)), test.order <= 0);
  }
}

TEST(Version, RangesWithEmptyEndsAreOpenOnThatSide) {
  const struct {
    TXVersionRange range;
    const char* version;
    bool contained;
  } cases[] = {
      {{}, "9.9.9.9", true},
      {{V("2.0"), {}}, "1.9", false},
      {{V("2.0"), {}}, "2.0", true},
      {{V("2.0"), {}}, "7.0", true},
      {{{}, V("3.0")}, "3.0", true},
      {{{}, V("3.0")}, "3.1", false},
      {{V("2.0"), V("3.0")}, "2.5", true},
      {{V("2.0"), V("3.0")}, "3.0.1", false},
  };
  for (const auto& test : cases)
    EXPECT_EQ(VersionRangeContains(test.range, V(test.version)), test.contained) << test.version;
  EXPECT_FALSE(VersionInRange({}, V("1.0"))) << "a closed range with empty ends holds only 0.0.0.0";
}

TEST(Version, TheRunningProgramCarriesTheBuildsVersionAndOtherFilesNone) {
  TXVersionRec version = V("9.9.9.9");
  ASSERT_TRUE(BVVersion()->GetFileVersion(QCoreApplication::applicationFilePath(), version));
  EXPECT_FALSE(VersionIsEmpty(version));
  EXPECT_FALSE(BVVersion()->GetFileVersion("/etc/hostname", version));
  EXPECT_TRUE(VersionIsEmpty(version));
  EXPECT_EQ(BVVersion()->GetFileVersionText("/no/such/file"), "0.0.0.0");
}

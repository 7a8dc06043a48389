// Application records: which rules apply to the running program and the installed ones.
#include "XCore.App.Info.h"

#include "Rtl.System.h"

#include <gtest/gtest.h>

using namespace XCore::App::Info;
using XCore::Version::TXVersionRec;
using XCore::Version::VersionToText;

namespace {

// A version just above the running program's (the build number counts first).
QString Above() {
  TXVersionRec version = ThisApp()->VersionRec();
  ++version.Build;
  return VersionToText(version);
}

// Runs one rule against the running program and the installed programs.
class Rules : public testing::Test {
protected:
  void SetUp() override {
    TXAppInfoItem* other = InstalledApps()->Add();
    other->GroupID = 7;
    other->AppID = 3;
    other->SetVersion(QStringLiteral("2.5"));
  }
  void TearDown() override { InstalledApps()->Clear(); }

  bool Matches(uint32_t GroupID, uint32_t AppID, const QString& Start, const QString& Ends) {
    Rtl::TOwned rules(Rtl::New<TXAppVersionsCollection>());
    TXAppVersionsItem* rule = rules->Add();
    rule->GroupID = GroupID;
    rule->AppID = AppID;
    rule->SetVersionStart(Start);
    rule->SetVersionEnds(Ends);
    return rules->Matches();
  }
};

}  // namespace

TEST(ThisApp, DescribesTheRunningProgram) {
  EXPECT_EQ(ThisApp()->Path, Rtl::ExecutablePath());
  EXPECT_EQ(ThisApp()->GroupID, 0u);
  EXPECT_EQ(ThisApp()->AppID, 0u);
  EXPECT_EQ(InstalledApps()->Count(), 0);
}

TEST_F(Rules, MatchTable) {
  const QString none;
  const struct {
    uint32_t GroupID, AppID;
    QString Start, Ends;
    bool Matches;
  } cases[] = {
      {0, 0, none, none, true},                 // the running program, any version
      {0, 0, Above(), none, false},             // the running program is older than the range
      {0, 0, none, Above(), true},
      {0, 0, ThisApp()->Version(), ThisApp()->Version(), true},
      {0, 0, QStringLiteral("0.0.0.0"), none, true},
      {0, 3, none, none, true},                 // the installed program by application
      {7, 0, none, none, true},                 // ... by group
      {7, 3, QStringLiteral("2.5"), QStringLiteral("2.5"), true},
      {7, 3, QStringLiteral("2.6"), none, false},
      {7, 4, none, none, false},
      {8, 3, none, none, false},
      {0, 9, none, none, false},                // the running program's ids are 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(Matches(c.GroupID, c.AppID, c.Start, c.Ends), c.Matches)
        << c.GroupID << " " << c.AppID << " " << c.Start.toStdString() << ".." << c.Ends.toStdString();
}

TEST_F(Rules, BothIdsZeroNeverMatchAnInstalledProgram) {
  Rtl::TOwned rules(Rtl::New<TXAppVersionsCollection>());
  TXAppVersionsItem* rule = rules->Add();
  EXPECT_FALSE(rule->MatchesAny(InstalledApps()));
  EXPECT_TRUE(rule->Matches(ThisApp()));
  rules->Clear();
  EXPECT_FALSE(rules->Matches()) << "an empty rule list matches nothing";
}

TEST(AppRecords, VersionTextIsReadAsFourNumbersAndAssignCopiesAll) {
  Rtl::TOwned info(Rtl::New<TXAppInfoItem>(nullptr));
  info->SetVersion(QStringLiteral("6.1"));
  EXPECT_EQ(info->Version(), QStringLiteral("6.1.0.0"));
  info->GroupID = 1;
  info->AppID = 2;
  info->Path = QStringLiteral("/opt/x");
  Rtl::TOwned copy(Rtl::New<TXAppInfoItem>(nullptr));
  copy->Assign(info.get());
  EXPECT_EQ((std::tuple{copy->GroupID, copy->AppID, copy->Version(), copy->Path}),
            (std::tuple{1u, 2u, QStringLiteral("6.1.0.0"), QStringLiteral("/opt/x")}));

  Rtl::TOwned rule(Rtl::New<TXAppVersionsItem>(nullptr));
  rule->GroupID = 4;
  rule->SetVersionStart(QStringLiteral("1.2"));
  rule->SetVersionEnds(QStringLiteral("x.3"));
  EXPECT_EQ(rule->VersionEnds(), QStringLiteral("0.3.0.0"));
  Rtl::TOwned ruleCopy(Rtl::New<TXAppVersionsItem>(nullptr));
  ruleCopy->Assign(rule.get());
  EXPECT_EQ((std::tuple{ruleCopy->GroupID, ruleCopy->VersionStart(), ruleCopy->VersionEnds()}),
            (std::tuple{4u, QStringLiteral("1.2.0.0"), QStringLiteral("0.3.0.0")}));
  ruleCopy->Clear();
  EXPECT_EQ((std::tuple{ruleCopy->GroupID, ruleCopy->VersionStart()}), (std::tuple{0u, QStringLiteral("0.0.0.0")}));
}

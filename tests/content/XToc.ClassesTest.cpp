// The table-of-contents model: an action's cursor follows its kind; running an action asks
// the collection's owner first, opens links, starts nothing the program did not make and
// tells the owner what nothing handled; the order newest first with undated entries before
// all; check states set, read and merged by name; groups and remembered entries.
#include "XToc.Classes.h"

#include "../support/LauncherDouble.h"
#include "Rtl.StringList.h"

#include <gtest/gtest.h>

using namespace XToc::Classes;
using namespace XEngine;
using XMorel::Actions::Hit::TXHitCollection;
using XMorel::Actions::Hit::TXHitItem;

namespace {

class THitLog : public Rtl::TObject {
public:
  void Handle(Rtl::TObject*, TXHitItem* Hit, bool& Handled) {
    Events << "handle " + Hit->GetDisplayName();
    Handled = HandleAll;
  }
  void Hit(Rtl::TObject*, TXHitItem* Hit) { Events << "hit " + Hit->GetDisplayName(); }
  QStringList Events;
  bool HandleAll = false;
};

TXTocActionItem* AddAction(TXTocItem* Entry, const QString& Name, TXHitType Hit = xhtCustom) {
  TXTocActionItem* action = Entry->Actions()->Add();
  action->SetDisplayName(Name);
  action->SetHit(Hit);
  return action;
}

using TRequests = std::vector<TLauncherDouble::TRequest>;

}  // namespace

TEST(TocActions, EachHitKindGivesItsCursor) {
  const struct {
    TXHitType Hit;
    Rtl::TCursor Cursor;
  } cases[] = {{xhtNone, 0},     {xhtClient, 0},      {xhtMenu, 0},       {xhtHScroll, 0},       {xhtVScroll, 0},
               {xhtBorder, 0},   {xhtCaption, 4},     {xhtSize, -8},      {xhtTopLeft, -8},      {xhtBottomRight, -8},
               {xhtLeft, -9},    {xhtRight, -9},      {xhtTop, -7},       {xhtBottom, -7},       {xhtTopRight, -6},
               {xhtBottomLeft, -6}, {xhtSysMenu, 5},  {xhtMin, 5},        {xhtMax, 5},           {xhtObject, 5},
               {xhtExe, 5},      {xhtDownload, 5},    {xhtCustom, 5}};
  Rtl::TOwned<TXHitCollection<>> hits = Rtl::MakeOwned<TXHitCollection<>>(nullptr);
  TXHitItem* item = hits->Add();
  for (const auto& c : cases) {
    item->SetHit(c.Hit);
    EXPECT_EQ(item->Cursor(), c.Cursor) << int(c.Hit);
  }
}

TEST(TocActions, ExecuteAsksTheOwnerFirstAndTellsItWhatNothingHandled) {
  TLauncherDouble launcher;
  THitLog log;
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* entry = entries->Add();
  entry->Actions()->OnHandleHit = XMorel::Actions::Hit::TXHandleHitEvent(&log, &THitLog::Handle);
  entry->Actions()->OnHit = XMorel::Actions::Hit::TXHitEvent(&log, &THitLog::Hit);

  const struct {
    const char* Name;
    TXHitType Hit;
    const char *Command, *Args;
    bool ProgramMade, HandleAll, Handled;
    TRequests Requests;
    QStringList Events;
  } cases[] = {
      {"stopped", xhtWeb, "", "example.org", false, true, true, {}, {"handle stopped"}},
      {"web", xhtWeb, "", "example.org", false, false, true, {{"open", "http://example.org"}}, {"handle web"}},
      {"mail", xhtMail, "", "a@b.org", false, false, true, {{"open", "mailto:a@b.org"}}, {"handle mail"}},
      {"noweb", xhtWeb, "", "", false, false, false, {}, {"handle noweb", "hit noweb"}},
      {"nocommand", xhtExe, "", "-a", true, false, false, {}, {"handle nocommand", "hit nocommand"}},
      {"server", xhtExe, "/bin/sh", "-c x", false, false, true, {}, {"handle server"}},
      {"own", xhtExe, "/usr/bin/tool", "-a", true, false, true, {{"start", "/usr/bin/tool", "-a"}}, {"handle own"}},
      {"download", xhtDownload, "", "<url>x</url>", false, false, false, {}, {"handle download", "hit download"}},
  };
  for (const auto& c : cases) {
    launcher.Requests.clear();
    log.Events.clear();
    log.HandleAll = c.HandleAll;
    TXTocActionItem* action = AddAction(entry, QString::fromUtf8(c.Name), c.Hit);
    action->SetCommand(QString::fromUtf8(c.Command));
    action->SetArgs(QString::fromUtf8(c.Args));
    action->SetProgramMade(c.ProgramMade);
    EXPECT_EQ(action->Execute(), c.Handled) << c.Name;
    EXPECT_EQ(launcher.Requests, c.Requests) << c.Name;
    EXPECT_EQ(log.Events, c.Events) << c.Name;
  }
  // The fallback answers only for what nothing handled.
  int asked = 0;
  const auto fallback = [&](TXHitItem*) { return ++asked > 0; };
  EXPECT_TRUE(entry->Actions()->FindItem(QStringLiteral("noweb"))->ExecuteOr(fallback));
  EXPECT_TRUE(entry->Actions()->FindItem(QStringLiteral("web"))->ExecuteOr(fallback));
  EXPECT_EQ(asked, 1);
}

TEST(TocOrder, UndatedFirstThenNewestFirst) {
  const struct {
    double Left, Right;
    int Order;
  } cases[] = {{0, 0, 0}, {0, 45000, -1}, {45000, 0, 1}, {45001, 45000, -1}, {45000, 45001, 1}, {45000, 45000, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(CompareTocDates(Rtl::TDateTime(c.Left), Rtl::TDateTime(c.Right)), c.Order) << c.Left << " " << c.Right;

  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  Rtl::TOwned<TXTocGroupCollection> groups = Rtl::MakeOwned<TXTocGroupCollection>();
  for (double date : {45000.0, 0.0, 45100.0, 44000.0}) {
    TXTocItem* entry = entries->Add();
    entry->SetDisplayName(QString::number(date));
    entry->SetTocDate(Rtl::TDateTime(date));
    entry->SetGroupName(GroupEntryName);
  }
  entries->SortByDate();
  groups->FromItems(entries.get(), GroupEntryName);
  groups->SortByDate();
  for (int i = 0; i < 4; ++i) {
    const char* expected[] = {"0", "45100", "45000", "44000"};
    EXPECT_EQ(entries->GetItem(i)->GetDisplayName(), QString::fromLatin1(expected[i]));
    EXPECT_EQ(double(groups->GetItem(i)->GroupDate()), entries->GetItem(i)->TocDate());
  }
}

TEST(TocChecks, UnknownNamesChangeNothingAndReadFalse) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* entry = entries->Add();
  entry->SetDisplayName(QStringLiteral("pack"));
  AddAction(entry, QStringLiteral("Download"));
  AddAction(entry, QStringLiteral("info"))->Caption()->SetText(9, QStringLiteral("More"));
  EXPECT_TRUE(entry->Actions()->GetItem(0)->Checked());
  entry->Actions()->SetChecked(QStringLiteral("DOWNLOAD"), false);
  entry->Actions()->SetChecked(QStringLiteral("missing"), false);
  EXPECT_FALSE(entry->Actions()->GetItem(0)->Checked());
  EXPECT_TRUE(entry->Actions()->GetItem(1)->Checked());
  EXPECT_EQ(entry->Actions()->Count(), 2);

  entry->Actions()->SetArgument(QStringLiteral("download"), QStringLiteral("Get"));
  entry->Actions()->SetArgument(QStringLiteral("info"), QStringLiteral("Ignored"));
  entry->Actions()->SetArgument(QStringLiteral("missing"), QStringLiteral("Ignored"));
  EXPECT_EQ(entry->Actions()->GetItem(0)->Caption()->GetText(0, false), QStringLiteral("Get"));
  EXPECT_EQ(entry->Actions()->GetItem(1)->Caption()->Count(), 1);

  // Remembered: the names and check states of an entry's actions.
  Rtl::TOwned<TXTocIniCollection> remembered = Rtl::MakeOwned<TXTocIniCollection>();
  SaveTocGroups(remembered.get(), entries.get());
  TXTocActionIniCollection* states = remembered->GetItem(0)->Actions();
  EXPECT_FALSE(states->GetChecked(QStringLiteral("download")));
  EXPECT_TRUE(states->GetChecked(QStringLiteral("Info")));
  EXPECT_FALSE(states->GetChecked(QStringLiteral("missing")));
  states->SetChecked(QStringLiteral("missing"), true);
  EXPECT_EQ(states->Count(), 2);

  // Merged back by name: known actions take their state, an unknown one adds nothing, and
  // entries the settings do not know stay as they are.
  states->SetChecked(QStringLiteral("download"), true);
  states->SetChecked(QStringLiteral("info"), false);
  states->Add()->SetDisplayName(QStringLiteral("gone"));
  remembered->Add()->SetDisplayName(QStringLiteral("unknown entry"));
  TXTocItem* other = entries->Add();
  other->SetDisplayName(QStringLiteral("other"));
  AddAction(other, QStringLiteral("download"))->SetChecked(false);
  entries->LoadIni(remembered.get(), 4);
  ASSERT_EQ(entries->Count(), 2);
  EXPECT_TRUE(entry->Actions()->GetItem(0)->Checked());
  EXPECT_FALSE(entry->Actions()->GetItem(1)->Checked());
  EXPECT_EQ(entry->Actions()->Count(), 2);
  EXPECT_FALSE(other->Actions()->GetItem(0)->Checked());
}

TEST(TocGroups, GroupEntriesBecomeGroupsAndRememberedEntriesSkipThem) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* group = entries->Add();
  group->SetDisplayName(QStringLiteral("News"));
  group->SetGroupName(GroupEntryName);
  group->SetTocDate(Rtl::TDateTime(45000.0));
  group->Caption()->SetText(9, QStringLiteral("Latest news"));
  TXTocItem* entry = entries->Add();
  entry->SetDisplayName(QStringLiteral("story"));
  entry->SetGroupName(QStringLiteral("News"));
  entry->SetTocData(QStringLiteral("<version>1</version>"));

  Rtl::TOwned<TXTocGroupCollection> groups = Rtl::MakeOwned<TXTocGroupCollection>();
  groups->Add()->SetDisplayName(QStringLiteral("stale"));
  groups->FromItems(entries.get(), GroupEntryName);
  ASSERT_EQ(groups->Count(), 1);
  EXPECT_EQ(groups->GetItem(0)->GetDisplayName(), QStringLiteral("News"));
  EXPECT_EQ(groups->GetItem(0)->Caption()->GetText(9, false), QStringLiteral("Latest news"));

  Rtl::TOwned<TXTocCollection> copy = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* fromGroup = copy->Add();
  fromGroup->Assign(groups->GetItem(0));
  EXPECT_EQ(double(fromGroup->TocDate()), 45000.0);
  EXPECT_EQ(fromGroup->Caption()->GetText(9, false), QStringLiteral("Latest news"));

  Rtl::TOwned<TXTocIniCollection> remembered = Rtl::MakeOwned<TXTocIniCollection>();
  SaveTocGroups(remembered.get(), entries.get());
  ASSERT_EQ(remembered->Count(), 1);
  EXPECT_EQ(remembered->GetItem(0)->TocData(), QStringLiteral("<version>1</version>"));

  entries->DeleteGroupItems(GroupEntryName);
  ASSERT_EQ(entries->Count(), 1);
  EXPECT_EQ(entries->GetItem(0)->GetDisplayName(), QStringLiteral("story"));
}

TEST(TocLog, UsesAreLoggedOnlyWhenBothTheListAndTheActionAskForIt) {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* entry = entries->Add();
  entry->SetDisplayName(QStringLiteral("pack"));
  TXTocActionItem* plain = AddAction(entry, QStringLiteral("plain"));
  TXTocActionItem* logged = AddAction(entry, QStringLiteral("read"));
  logged->SetLog(true);
  TXTocActionItem* byDefault = AddAction(entry, QStringLiteral("download"));
  byDefault->SetLog(true);
  byDefault->SetDefault(true);

  entries->LogAction(entry, logged);
  EXPECT_EQ(entries->ActionLog()->Count(), 0);
  entries->SetLogActions(true);
  for (TXTocActionItem* action : {plain, logged, byDefault}) entries->LogAction(entry, action);
  EXPECT_EQ(entries->ActionLog()->Text(), QStringLiteral("pack=read\r\n"));
  EXPECT_EQ(entries->DefaultLog()->Text(), QStringLiteral("pack=download\r\n"));
}

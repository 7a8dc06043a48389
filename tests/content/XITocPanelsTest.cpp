// Entry panels offscreen: the groups come from the "group" entries, newest first, and take
// their entries by name in any case; hidden entries and entries without a group are not
// shown and empty groups go; a "hide" click survives a refill; check boxes store their
// state in the action; a used action is logged by its flags; the layout follows the width.
#include "XITocPanels.h"

#include "ContentFixtures.h"
#include "NetTestSupport.h"
#include "TocPanelsView.h"
#include "../support/LauncherDouble.h"
#include "Rtl.Forms.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "XExtCtrls.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"
#include "XPlatform.System.h"
#include "XToc.Classes.h"

#include <gtest/gtest.h>

using namespace XITocPanels;
using namespace XToc::Classes;

namespace {

class THideLog : public Rtl::TObject {
public:
  void Hidden(Rtl::TObject*) { ++Hides; }
  void Action(Rtl::TObject*, TXITocPanel*, TXTocItem* Entry, TXTocActionItem* Action) {
    Actions << Entry->GetDisplayName() + "/" + Action->GetDisplayName();
  }
  int Hides = 0;
  QStringList Actions;
};

class TocPanels : public testing::Test {
protected:
  void SetUp() override {
    form.reset(Rtl::New<Rtl::TForm>(nullptr));
    form->SetBounds(0, 0, 600, 500);
    box = Rtl::New<TXITocPanelsBox>(form.get());
    box->SetParent(form.get());
    box->SetAlign(Rtl::alClient);
    box->Groups()->SetColumns(1);
    box->Groups()->SetFullWidth(true);
    entries.reset(Rtl::New<TXTocCollection>());
    groups.reset(Rtl::New<TXTocGroupCollection>());
  }

  TXTocItem* Add(const QString& Name, const QString& Group, double Date) {
    TXTocItem* entry = entries->Add();
    entry->SetDisplayName(Name);
    entry->SetGroupName(Group);
    entry->SetTocDate(Rtl::TDateTime(Date));
    entry->Caption()->SetText(9, Name + " caption");
    return entry;
  }
  TXTocActionItem* AddAction(TXTocItem* Entry, const QString& Name, int ControlType, XEngine::TXHitType Hit) {
    TXTocActionItem* action = Entry->Actions()->Add();
    action->SetDisplayName(Name);
    action->SetControlType(ControlType);
    action->SetHit(Hit);
    action->Caption()->SetText(9, Name);
    return action;
  }
  void Fill(bool Grouped = true) {
    FillTocPanels(box->Groups(), entries.get(), groups.get(), TXTocActionEvent(&log, &THideLog::Action),
                  Rtl::TNotifyEvent(&log, &THideLog::Hidden), Grouped);
  }
  // Group captions and their panels' entry names.
  QStringList Shown() { return TocPanelsView::Shown(box->Groups()); }
  TXITocPanel* PanelOf(const QString& Name) { return TocPanelsView::PanelOf(box->Groups(), Name); }

  Rtl::TOwned<Rtl::TForm> form;
  TXITocPanelsBox* box = nullptr;
  Rtl::TOwned<TXTocCollection> entries;
  Rtl::TOwned<TXTocGroupCollection> groups;
  Rtl::TOwned<THideLog> ownedTHideLog = Rtl::MakeOwned<THideLog>();
  THideLog& log = *ownedTHideLog;
};

}  // namespace

TEST_F(TocPanels, GroupEntriesMakeTheGroupsAndEntriesFindThemByNameInAnyCase) {
  Add("Packs", GroupEntryName, 45000)->Caption()->SetText(9, "Photo packs");
  Add("News", GroupEntryName, 45100)->Caption()->SetText(9, "Latest news");
  Add("Empty", GroupEntryName, 45200)->Caption()->SetText(9, "Nothing here");
  Add("old story", "NEWS", 44000);
  Add("new story", "news", 45050);
  Add("undated story", "News", 0);
  Add("hidden story", "News", 45060);
  Add("winter", "packs", 45010);
  Add("stray", "Elsewhere", 45070);
  entries->HiddenNames()->Add("hidden story");
  Fill();
  EXPECT_EQ(Shown(), (QStringList{"Latest news: undated story,new story,old story", "Photo packs: winter"}));
  EXPECT_EQ(entries->Count(), 6);  // the group definitions left the entries
  EXPECT_EQ(groups->Count(), 3);

  // Without group definitions each group name makes a group; ungrouped: one list of all.
  entries->Clear();
  groups->Clear();
  Add("b", "Second", 2);
  Add("a", "First", 3);
  Fill();
  EXPECT_EQ(Shown(), (QStringList{"First: a", "Second: b"}));
  Fill(false);
  EXPECT_EQ(Shown(), (QStringList{": a,b"}));
}

TEST_F(TocPanels, AHiddenEntryStaysHiddenAfterARefill) {
  TXTocItem* entry = Add("story", "News", 45000);
  AddAction(entry, "hide", 0, XEngine::xhtCustom);
  Add("other", "News", 45001);
  Fill();
  TXITocPanel* panel = PanelOf("story");
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->ActionControlCount(), 1);
  panel->ActionControl(0)->OnClick(panel->ActionControl(0));
  EXPECT_EQ(log.Actions, QStringList{"story/hide"});
  ASSERT_TRUE(NetTest::RunUntil([&] { return log.Hides == 1; }, 2000));
  EXPECT_EQ(PanelOf("story"), nullptr);
  EXPECT_EQ(entries->HiddenNames()->Text(), QStringLiteral("story\r\n"));
  Fill();
  EXPECT_EQ(Shown(), QStringList{"News: other"});
}

TEST_F(TocPanels, CheckBoxesStoreTheirStateAndLinksRunTheirAction) {
  TLauncherDouble launcher;
  TXTocItem* entry = Add("pack", "Packs", 45000);
  TXTocActionItem* download = AddAction(entry, "download", 1, XEngine::xhtDownload);
  download->SetChecked(false);
  TXTocActionItem* read = AddAction(entry, "read", 0, XEngine::xhtWeb);
  read->Argument()->SetText(9, "example.org/read");
  read->SetLog(true);
  TXTocActionItem* more = AddAction(entry, "more", 0, XEngine::xhtWeb);
  more->Argument()->SetText(9, "example.org/more");
  more->SetLog(true);
  more->SetDefault(true);
  entries->SetLogActions(true);
  Fill();
  TXITocPanel* panel = PanelOf("pack");
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->ActionControlCount(), 3);
  auto* box = dynamic_cast<XMorel::VCL::Buttons::TXCheckBox*>(panel->ActionControl(0));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->Checked());
  EXPECT_NE(dynamic_cast<XMorel::VCL::Labels::TXLinkLabel*>(panel->ActionControl(1)), nullptr);

  box->SetChecked(true);  // a click of the user
  EXPECT_TRUE(download->Checked());
  EXPECT_EQ(log.Actions, QStringList{"pack/download"});  // a download is nothing the panels run themselves

  panel->ActionControl(1)->OnClick(panel->ActionControl(1));
  panel->ActionControl(2)->OnClick(panel->ActionControl(2));
  EXPECT_EQ(launcher.Requests, (std::vector<TLauncherDouble::TRequest>{{"open", "http://example.org/read"},
                                                                      {"open", "http://example.org/more"}}));
  EXPECT_EQ(log.Actions, QStringList{"pack/download"});
  EXPECT_EQ(entries->ActionLog()->Text(), QStringLiteral("pack=read\r\n"));
  EXPECT_EQ(entries->DefaultLog()->Text(), QStringLiteral("pack=more\r\n"));

  download->SetChecked(false);
  UpdateTocActionChecks(panel);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(log.Actions, QStringList{"pack/download"});
}

TEST_F(TocPanels, ThePictureTheTextAndTheActionsFollowTheLayout) {
  TXTocItem* entry = Add("pack", "Packs", 45000);
  const QByteArray png = ContentFixtures::PngBytes(200, 60);
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(png);
  ASSERT_TRUE(entry->Data()->LoadFromStream(QStringLiteral("TPngImage"), stream.get()));
  entry->Rtf()->SetText(9, "{\\rtf1 A few words about the pack.}");
  entry->SetImageAction("read");
  AddAction(entry, "read", 0, XEngine::xhtWeb)->Hint()->SetText(9, "Read more");
  AddAction(entry, "download", 1, XEngine::xhtDownload);
  for (TXTocLinkAlign align : {talImage, talText}) {
    box->Groups()->SetLinkAlign(align);
    Fill();
    TXITocPanel* panel = PanelOf("pack");
    ASSERT_NE(panel, nullptr);
    panel->Arrange();
    ASSERT_GT(panel->ClientWidth(), 300) << panel->Width() << " box " << box->ClientWidth();
    EXPECT_TRUE(panel->Image()->Visible());
    EXPECT_EQ(panel->Image()->Hint(), QStringLiteral("Read more"));
    ASSERT_TRUE(panel->TextImage()->Visible());
    const int32_t column = panel->TextImage()->Left();
    EXPECT_GE(column, panel->Image()->Left() + panel->Image()->Width());
    EXPECT_LE(panel->TextImage()->Left() + panel->TextImage()->Width(), panel->ClientWidth());
    Rtl::TControl* first = panel->ActionControl(0);
    Rtl::TControl* second = panel->ActionControl(1);
    EXPECT_EQ(first->Left(), align == talText ? column : XPlatform::System::ScaleByDPI(4));
    if (align == talText) EXPECT_GE(first->Top(), panel->TextImage()->Top() + panel->TextImage()->Height());
    else EXPECT_GE(first->Top(), panel->Image()->Top() + panel->Image()->Height());
    EXPECT_EQ(first->Left() + first->Width(), panel->ClientWidth());
    EXPECT_GT(second->Top(), first->Top());
    EXPECT_GE(panel->Height(), second->Top() + second->Height());
  }
}

TEST(TocPanelsBox, TheListTakesTheStylesPanelHotButtonAndButtonTextColours) {
  constexpr Rtl::TColor panel = 0x102030, hot = 0x405060, text = 0x708090, hotText = 0xA0B0C0;
  auto* style = Rtl::New<Rtl::TCustomStyleServices>(QStringLiteral("Toc Style"), false);
  style->SetStyleColor(Rtl::scPanel, panel);
  style->SetStyleColor(Rtl::scButtonHot, hot);
  style->SetStyleFontColor(Rtl::sfButtonTextNormal, text);
  style->SetStyleFontColor(Rtl::sfButtonTextHot, hotText);
  Rtl::TStyleManager::RegisterStyle(style);
  ASSERT_TRUE(Rtl::TStyleManager::TrySetStyle(QStringLiteral("Toc Style")));

  Rtl::TOwned<TXITocPanelsBox> box(Rtl::New<TXITocPanelsBox>(nullptr));

  Rtl::TStyleManager::TrySetStyle(Rtl::TStyleManager::SystemStyleName);
  Rtl::TStyleManager::UnRegisterStyle(QStringLiteral("Toc Style"));
  EXPECT_EQ(box->Groups()->Colors(XIPanels::xpcItemColor), panel);
  EXPECT_EQ(box->Groups()->Colors(XIPanels::xpcSelectedItemColor), hot);
  EXPECT_EQ(box->Groups()->Colors(XIPanels::xpcCaptionColor), text);
  EXPECT_EQ(box->Groups()->Colors(XIPanels::xpcSelectedCaptionColor), hotText);
}

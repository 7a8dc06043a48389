// The editions page offscreen: the update button's command and what closing the page does
// to the remembered subscriptions and the date of the last editions check.
#include "EngineCommands.h"
#include "WallpaperTestSupport.h"
#include "XBrindlexData.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XFotoEditionsFrD.h"
#include "XMorel.VCL.Buttons.h"
#include "XToc.Classes.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

using namespace XFotoEditionsFrD;

namespace {

const Rtl::TDateTime LastCheck(45000.5);

// Two editions, "alps" subscribed and "coast" not, as the settings remember them.
class EditionsPage : public testing::Test {
protected:
  void SetUp() override {
    dialog = Rtl::New<TXFotoEditionsDialog>(commands.Engine());
    dialog->Editions = editions.get();
    for (const char* name : {"alps", "coast"}) dialog->Items()->Add()->SetDisplayName(name);
    XFoto::Pack::NetFiler::PrepareEditionItems(dialog->Items());
    Subscribe("coast", false);
    XToc::Classes::SaveTocGroups(editions->Editions(), dialog->Items());
    editions->LastEditionsDate = LastCheck;
  }
  void Subscribe(const char* Edition, bool Checked) {
    XToc::Classes::TXTocCollection* items = dialog->Items();
    for (int i = 0; i < items->Count(); ++i)
      if (items->GetItem(i)->GetDisplayName() == QLatin1String(Edition))
        items->GetItem(i)->Actions()->SetChecked("check", Checked);
  }
  // The subscribed editions in alphabetical order.
  QString Remembered() const {
    QStringList names = XFoto::Pack::NetFiler::CheckedEditionIDs(editions->Editions()).split(u';', Qt::SkipEmptyParts);
    names.sort();
    return names.join(u';');
  }

  EngineCommands commands;
  Rtl::TOwned<XBrindlexData::TXFotoEditionsIniObject> editions = Rtl::MakeOwned<XBrindlexData::TXFotoEditionsIniObject>();
  TXFotoEditionsDialog* dialog = nullptr;
};

TEST_F(EditionsPage, TheUpdateButtonAsksTheEngineForTheEditions) {
  ASSERT_TRUE(dialog->Show());
  ASSERT_NE(dialog->Frame(), nullptr);
  EXPECT_EQ(dialog->Panels()->GroupList()->Count() > 0, true) << "the editions are shown";
  dialog->Frame()->UpdateBtn()->Click();
  ASSERT_TRUE(commands.WaitFor(1));
  EXPECT_EQ(commands.Lines, QStringList({"0 editions "}));
  EXPECT_EQ(commands.log->Hits, QList<XEngine::TXHitType>({XEngine::xhtCustom}));
  dialog->Close(2);
}

TEST_F(EditionsPage, WithoutEditionsTheTableGivesWayToANoteOnHowToGetThem) {
  // Each showing makes the page afresh, so the note is looked up on each.
  const auto noteOfPage = [&] {
    return dynamic_cast<Rtl::TControl*>(dialog->Frame()->FindComponent(QStringLiteral("NoEditionsLabel")));
  };
  ASSERT_TRUE(dialog->Show());
  ASSERT_NE(noteOfPage(), nullptr);
  EXPECT_FALSE(noteOfPage()->Visible());
  EXPECT_TRUE(dialog->Frame()->TocFrame()->Visible());
  dialog->Close(2);

  dialog->Items()->Clear();
  WallpaperTest::LoadWords({{0x00511002, QStringLiteral("How to get editions")}});
  ASSERT_TRUE(dialog->Show());
  WallpaperTest::LoadWords({});
  Rtl::TControl* note = noteOfPage();
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->Visible());
  EXPECT_FALSE(dialog->Frame()->TocFrame()->Visible());
  EXPECT_EQ(note->Caption(), QStringLiteral("How to get editions")) << "the language's words";
  // A picture for a person to look at, in vorn-shots/.
  QDir().mkpath(QStringLiteral("vorn-shots"));
  dialog->Form()->Widget()->grab().save(QStringLiteral("vorn-shots/editions-empty.png"));
  dialog->Close(2);
}

TEST_F(EditionsPage, ClosingWithOtherSubscriptionsMakesTheDailyCheckRunAgain) {
  const struct {
    const char* What;
    const char* Edition;
    bool Checked;
    QString Stored;
    bool Reset;
  } cases[] = {
      {"unchanged", "alps", true, "alps", false},
      {"unsubscribed", "alps", false, "", true},
      {"subscribed", "coast", true, "alps;coast", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    SetUp();
    ASSERT_TRUE(dialog->Show());
    Subscribe(c.Edition, c.Checked);
    dialog->Close(2);
    EXPECT_EQ(Remembered(), c.Stored);
    EXPECT_EQ(editions->LastEditionsDate, c.Reset ? Rtl::TDateTime() : LastCheck);
  }
}

TEST_F(EditionsPage, AFormThatWasNeverFilledStoresNothing) {
  dialog->SetDynamicDlg(false);
  ASSERT_TRUE(dialog->HasForm());
  dialog->Items()->Clear();
  dialog->Close(2);
  EXPECT_EQ(Remembered(), "alps") << "an empty table does not drop the subscriptions";
  EXPECT_EQ(editions->LastEditionsDate, LastCheck);
}

}  // namespace

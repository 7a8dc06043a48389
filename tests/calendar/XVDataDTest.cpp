// The tree gear driven the way its frames drive it: typing (command -7), selecting nodes,
// new holidays, deleting with the question answered by a double, and failed saves.
#include "XVDataD.h"

#include "EditorTestSupport.h"
#include "../support/FileModes.h"
#include "../support/SaveCalls.h"
#include "Rtl.ComCtrls.h"
#include "XCommandFr.h"
#include "XMorel.VCL.Lists.h"
#include "XVTreeFrD.h"

#include <QFileInfo>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace CalendarTest;
using namespace XVDataD;

RTL_CLASS_IMPL(CalendarTest::TGearListener)
RTL_CLASS_IMPL(CalendarTest::TImageDialogDouble)
RTL_CLASS_IMPL(CalendarTest::TColorDialogDouble)

namespace {

class TreeGear : public testing::Test {
protected:
  void SetUp() override {
    fGear.reset(Rtl::New<TXVTreeGear>(nullptr));
    fGear->SetEngine(fHome.Engine());
    fFrame.reset(Rtl::New<XVTreeFrD::TXVTreeFre>(nullptr));
    fFrame->SetGear(fGear.get());
    fListener.reset(Rtl::New<TGearListener>(fGear.get()));
  }
  void TearDown() override {
    fFrame.reset();
    fGear.reset();
  }
  void Type() { fGear->IntCommand(nullptr, 0, XEngine::xhtNone, {}, cmdDataChanged, {}); }
  Rtl::TCustomTreeView* View() const { return fFrame->View(); }
  Rtl::TTreeNode* NodeOf(TXCustomVDataObject* Entry) const {
    return XMorel::VCL::Lists::FindTreeNodeByData(View(), Entry);
  }

  TCalendarHome fHome;
  Rtl::TOwned<TXVTreeGear> fGear;
  Rtl::TOwned<XVTreeFrD::TXVTreeFre> fFrame;
  Rtl::TOwned<TGearListener> fListener;
};

TEST_F(TreeGear, TheFirstKeystrokeOnAnEmptyDayCreatesTheEntryItsFileAndItsNode) {
  fGear->SetDate(D(2024, 3, 5));
  EXPECT_EQ(View()->NodeCount(), 0);
  EXPECT_EQ(fGear->CurrentJournal(), nullptr);

  Type();
  TXVJournalObject* entry = fGear->CurrentJournal();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(double(entry->DTStart()->DDate), double(D(2024, 3, 5)));
  EXPECT_TRUE(QFileInfo::exists(entry->FileName()));
  ASSERT_EQ(View()->NodeCount(), 1);
  EXPECT_EQ(View()->Selected(), NodeOf(entry));
  EXPECT_TRUE(fGear->Dirty());
  EXPECT_EQ(fListener->Selects, 1);  // the SetDate; listing the new entry does not reload it

  const QByteArray written = FileBytes(entry->FileName());
  Type();
  Type();
  EXPECT_EQ(View()->NodeCount(), 1);
  EXPECT_EQ(fGear->CurrentJournal(), entry);
  EXPECT_EQ(FileBytes(entry->FileName()), written);
  EXPECT_EQ(fListener->Stores, 0);

  fListener->OnStored = [&] { entry->Summary = QStringLiteral("typed"); };
  fGear->CommitCurrent();
  EXPECT_EQ(fListener->Stores, 1);
  EXPECT_FALSE(fGear->Dirty());
  Rtl::TOwned<TXVJournalObject> reread(Rtl::New<TXVJournalObject>());
  ASSERT_TRUE(reread->Load(entry->FileName()));
  EXPECT_EQ(reread->Summary, QStringLiteral("typed"));
}

TEST_F(TreeGear, SelectingAnotherNodeSavesOnceAndUpdatesTheEngineBeforeTheNextLoad) {
  TXVHolidayObject* first = fHome.SavedHoliday(D(2024, 5, 1), QStringLiteral("first"));
  TXVHolidayObject* second = fHome.SavedHoliday(D(2024, 5, 20), QStringLiteral("second"));
  fGear->AddNode(nullptr, first, false);
  fGear->AddNode(nullptr, second, false);
  EXPECT_EQ(fHome.HolidaysOn(2024, 5, 1), 1);
  View()->SetSelected(NodeOf(first));
  ASSERT_EQ(fGear->CurrentEvent(), first);

  Type();
  Type();
  // The frames move the holiday to the 2nd when they store.
  fListener->OnStored = [&] { first->DTStart()->DDate = first->DTEnd()->DDate = D(2024, 5, 2); };
  int holidaysOnTheSecondAtLoad = -1;
  fListener->OnSelected = [&] { holidaysOnTheSecondAtLoad = fHome.HolidaysOn(2024, 5, 2); };
  View()->SetSelected(NodeOf(second));

  EXPECT_EQ(fListener->Stores, 1);
  EXPECT_EQ(holidaysOnTheSecondAtLoad, 1);
  EXPECT_EQ(fHome.HolidaysOn(2024, 5, 1), 0);
  EXPECT_TRUE(fHome.Engine()->Modified);
  EXPECT_EQ(fGear->CurrentEvent(), second);
  Rtl::TOwned<TXVHolidayObject> reread(Rtl::New<TXVHolidayObject>());
  ASSERT_TRUE(reread->Load(first->FileName()));
  EXPECT_EQ(double(reread->DTStart()->DDate), double(D(2024, 5, 2)));
}

TEST_F(TreeGear, LoadingAnEntryLeavesTheGearCleanThoughTheFramesReportChanges) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 5, 1), QStringLiteral("loaded"));
  fGear->AddNode(nullptr, holiday, false);
  fListener->OnSelected = [&] { Type(); };
  View()->SetSelected(NodeOf(holiday));
  EXPECT_FALSE(fGear->Dirty());
  EXPECT_EQ(View()->NodeCount(), 1);
  fGear->CommitCurrent();
  EXPECT_EQ(fListener->Stores, 0);
}

TEST_F(TreeGear, ANewHolidayIsAnAllDayEntryOnItsDateSavedListedAndShown) {
  fGear->AddHoliday(nullptr, D(2024, 6, 14, 15, 30));
  auto* holiday = dynamic_cast<TXVHolidayObject*>(fGear->CurrentEvent());
  ASSERT_NE(holiday, nullptr);
  EXPECT_TRUE(holiday->DTStart()->DateOnly);
  EXPECT_FALSE(holiday->Summary.isEmpty());
  EXPECT_TRUE(QFileInfo::exists(holiday->FileName()));
  EXPECT_EQ(View()->Selected(), NodeOf(holiday));
  EXPECT_EQ(fHome.HolidaysOn(2024, 6, 14), 1);
  EXPECT_TRUE(fHome.Engine()->Modified);
}

TEST_F(TreeGear, DeletingAHolidayNeedsTheDeleteAnswer) {
  struct TCase {
    int32_t Answer;
    bool Deleted;
  };
  for (const TCase& c : {TCase{6, true}, TCase{7, false}, TCase{2, false}}) {
    SCOPED_TRACE(c.Answer);
    TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 7, 4), QStringLiteral("gone?"));
    const QString file = holiday->FileName();
    fGear->AddNode(nullptr, holiday, true);
    fHome.Engine()->AddEvent(holiday);
    ASSERT_EQ(fHome.HolidaysOn(2024, 7, 4), 1);
    fHome.Engine()->Modified = false;

    TMessageBoxDouble box(c.Answer);
    fGear->DeleteSelected();
    ASSERT_EQ(box.Asked().size(), 1u);
    EXPECT_EQ(box.Asked()[0].Icon, 0x7F02);
    EXPECT_EQ(box.Asked()[0].Frame, XCommandFr::TXCmdDeleteCancel::StaticClass());
    EXPECT_EQ(fHome.HolidaysOn(2024, 7, 4), c.Deleted ? 0 : 1);
    EXPECT_EQ(QFileInfo::exists(file), !c.Deleted);
    EXPECT_EQ(fHome.Engine()->Modified, c.Deleted);
    EXPECT_EQ(View()->NodeCount(), c.Deleted ? 0 : 1);
    EXPECT_EQ(fGear->CurrentEvent(), c.Deleted ? nullptr : holiday);
    if (!c.Deleted) {
      TMessageBoxDouble yes(6);
      fGear->DeleteSelected();
    }
  }
}

TEST_F(TreeGear, TheDeleteKeyInTheTreeAsksToDeleteTheSelectedEntry) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 7, 4), QStringLiteral("key"));
  fGear->AddNode(nullptr, holiday, true);
  TMessageBoxDouble box(7);
  QTest::keyClick(View()->Widget(), Qt::Key_Delete);
  EXPECT_EQ(box.Asked().size(), 1u);
  EXPECT_EQ(View()->NodeCount(), 1);
}

TEST_F(TreeGear, CommittingAnEntryWhoseFileCouldNotBeReadKeepsThatFileAsideAndSaysSoOnce) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 8, 1), QStringLiteral("Harvest"));
  const QString file = holiday->FileName();
  holiday->Exclude(XVData::Classes::vsComplete);  // as an entry only listed by its header
  {
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a calendar file");
  }
  fGear->AddNode(nullptr, holiday, true);
  ASSERT_TRUE(holiday->Has(XVData::Classes::vsLoadError));

  TMessageBoxDouble box(1);
  Type();
  fGear->CommitCurrent();
  ASSERT_EQ(box.Asked().size(), 1u);
  EXPECT_EQ(box.Asked()[0].Icon, XForms::IconWarning);
  EXPECT_EQ(box.Asked()[0].Frame, XCommandFr::TXCmdOK::StaticClass());
  EXPECT_TRUE(box.Asked()[0].Text.contains(file + QStringLiteral(".bad"))) << box.Asked()[0].Text.toStdString();
  EXPECT_EQ(FileBytes(file + QStringLiteral(".bad")), QByteArray("not a calendar file"));
  EXPECT_FALSE(holiday->Has(XVData::Classes::vsModified));
  Rtl::TOwned<TXVHolidayObject> stored(Rtl::New<TXVHolidayObject>());
  EXPECT_TRUE(stored->Load(file));
  EXPECT_EQ(stored->Summary, QStringLiteral("Harvest"));
  EXPECT_TRUE(fHome.Engine()->Modified);
  EXPECT_FALSE(fGear->Dirty());

  Type();
  fGear->CommitCurrent();
  EXPECT_EQ(box.Asked().size(), 1u) << "said once";
}

TEST_F(TreeGear, ACommitThatCannotBeSavedNamesTheEntryAndItsFile) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 8, 1), QStringLiteral("Harvest"));
  fGear->AddNode(nullptr, holiday, true);
  TMessageBoxDouble box(1);
  TSaveCalls calls;
  calls.Failing = QStringLiteral("Rename");
  Type();
  fGear->CommitCurrent();
  ASSERT_EQ(box.Asked().size(), 1u);
  EXPECT_TRUE(box.Asked()[0].Text.contains(QStringLiteral("Harvest")));
  EXPECT_TRUE(box.Asked()[0].Text.contains(holiday->FileName())) << box.Asked()[0].Text.toStdString();
  EXPECT_TRUE(holiday->Has(XVData::Classes::vsModified));
}

// In a folder the user may not write, a commit and a delete each say so, naming the entry,
// its file and the system's reason; the deleted entry stays listed, its file kept.
TEST_F(TreeGear, ASaveOrDeleteInAFolderWithoutWriteRightsNamesTheFileAndTheReason) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 8, 1), QStringLiteral("Harvest"));
  fGear->AddNode(nullptr, holiday, true);
  const QString file = holiday->FileName();
  TReadOnlyFolder readOnly(QFileInfo(file).absolutePath());
  ASSERT_TRUE(readOnly.Made);
  const QString reason = QString::fromLocal8Bit(std::strerror(EACCES));
  TModesBindTheThread bound;
  {
    TMessageBoxDouble box(1);
    Type();
    fGear->CommitCurrent();
    ASSERT_EQ(box.Asked().size(), 1u);
    const QString& text = box.Asked()[0].Text;
    EXPECT_TRUE(text.contains(QStringLiteral("Harvest")) && text.contains(file) && text.contains(reason))
        << text.toStdString();
  }
  {
    TMessageBoxDouble box(6);
    fGear->DeleteSelected();
    ASSERT_EQ(box.Asked().size(), 2u) << "the question, then the failure";
    const QString& text = box.Asked()[1].Text;
    EXPECT_EQ(box.Asked()[1].Icon, XForms::IconWarning);
    EXPECT_TRUE(text.contains(QStringLiteral("Harvest")) && text.contains(file) && text.contains(reason))
        << text.toStdString();
  }
  EXPECT_TRUE(QFileInfo::exists(file));
  EXPECT_EQ(View()->NodeCount(), 1);
  EXPECT_EQ(fHome.HolidaysOn(2024, 8, 1), 1);
}

TEST_F(TreeGear, ASuccessfulCommitShowsNoMessage) {
  TXVHolidayObject* holiday = fHome.SavedHoliday(D(2024, 8, 1), QStringLiteral("fine"));
  fGear->AddNode(nullptr, holiday, true);
  TMessageBoxDouble box(1);
  Type();
  fGear->CommitCurrent();
  EXPECT_TRUE(box.Asked().empty());
  EXPECT_FALSE(holiday->Has(XVData::Classes::vsModified));
}

TEST_F(TreeGear, ReferencesAreClearedWhenTheirComponentsGo) {
  fFrame.reset();
  EXPECT_EQ(fGear->View(), nullptr);
  Rtl::TOwned<XVActiveCalendarE::TXVActiveCalendarEngine> engine(Rtl::New<XVActiveCalendarE::TXVActiveCalendarEngine>(nullptr));
  fGear->SetEngine(engine.get());
  engine.reset();
  EXPECT_EQ(fGear->pEngine(), nullptr);
}

}  // namespace

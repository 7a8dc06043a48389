// The file-type page: its three lists in table order with their groups, filled from the
// settings and written back to them.
#include "ProgramFixture.h"

#include "XKest.Classes.h"
#include "XKest.Dlgs.FileTypes.h"
#include "XKest.Ini.h"
#include "XMorel.VCL.Lists.h"

#include <gtest/gtest.h>

using namespace XKest::View::Pages;
using ProgramTest::TProgramFixture;

TEST(FileTypesPage, ListsEveryExtensionUnderItsGroupInTableOrder) {
  TProgramFixture program;
  auto* frame = program.Frame<XKest::Dlgs::FileTypes::TXKestFileTypesFrm>(wpFileTypes);
  ASSERT_NE(frame, nullptr);
  struct TRow {
    XMorel::VCL::Lists::TXListView* View;
    int Count, Common;
    const char* First;
    const char* FirstOther;
  } rows[] = {{frame->ImageTypesView(), 46, 10, ".jpg", ".3fr"},
              {frame->VideoTypesView(), 17, 4, ".avi", ".3g2"},
              {frame->AudioTypesView(), 10, 2, ".mp3", ".aif"}};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.First);
    ASSERT_EQ(row.View->ItemCount(), row.Count);
    ASSERT_EQ(row.View->Groups().size(), 2u);
    EXPECT_EQ(row.View->Groups()[0].Header, "Common");
    EXPECT_EQ(row.View->Groups()[1].Header, "Other");
    EXPECT_TRUE(row.View->Checkboxes());
    EXPECT_EQ(row.View->Items(0)->Caption(), row.First);
    EXPECT_EQ(row.View->Items(row.Common)->Caption(), row.FirstOther);
    for (int i = 0; i < row.Count; ++i) EXPECT_EQ(row.View->Items(i)->GroupID(), i < row.Common ? 0 : 1);
  }
}

TEST(FileTypesPage, ShowsTheSettingsAndStoresTheChecksWhenThePageIsLeft) {
  TProgramFixture program;
  auto* frame = program.Frame<XKest::Dlgs::FileTypes::TXKestFileTypesFrm>(wpFileTypes);
  XKest::Classes::TXKestFileTypes* types = program.UniQ->Ini()->FileTypes();
  types->_3fr = false;
  types->_mp3 = true;
  program.GoTo(wpFileTypes);
  EXPECT_FALSE(frame->ImageTypesView()->Items(10)->Checked());  // ".3fr"
  EXPECT_TRUE(frame->AudioTypesView()->Items(0)->Checked());    // ".mp3"

  frame->ImageTypesView()->Items(10)->SetChecked(true);
  frame->AudioTypesView()->Items(0)->SetChecked(false);
  program.GoTo(wpAction);  // leaving the page stores its choice
  EXPECT_TRUE(types->_3fr);
  EXPECT_FALSE(types->_mp3);
}

// The designer's main window offscreen, with its words, over a data folder of the test's own;
// the message boxes it shows are recorded and answered from a list.
#pragma once

#include "DesignerWords.h"
#include "MainF.h"
#include "XForms.h"
#include "XMorel.App.h"
#include "myvorn.UniQ.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace MainWindowTest {

// The boxes shown, each answered with the next answer (the default when none is left).
struct TBoxes {
  static inline QStringList Texts;
  static inline QList<int32_t> Answers;
  static int32_t Show(const QString& Text, const QString&, const XForms::TXMessageIcon&, int32_t DefaultTag,
                      Rtl::TClass) {
    Texts << Text;
    return Answers.isEmpty() ? DefaultTag : Answers.takeFirst();
  }
};

class MainWindowFixture : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(fData.isValid());
    fPreviousData = XMorel::App::BVApp()->DataFolder();
    XMorel::App::BVApp()->SetDataFolder(fData.path() + u'/');
    TBoxes::Texts.clear();
    TBoxes::Answers.clear();
    fSavedProc = std::exchange(XForms::MessageDlgProc, &TBoxes::Show);
    fUniQ = Rtl::New<myvorn::UniQ::TUniQ>(nullptr);
    fForm = Rtl::New<MainF::TMainForm>(nullptr);
  }
  void TearDown() override {
    Rtl::FreeAndNil(fForm);
    Rtl::FreeAndNil(fUniQ);
    XForms::MessageDlgProc = fSavedProc;
    XMorel::App::BVApp()->SetDataFolder(fPreviousData);
  }

  TDesignerWords fWords;
  QTemporaryDir fData;
  QString fPreviousData;
  XForms::TXMessageDlgProc fSavedProc = nullptr;
  myvorn::UniQ::TUniQ* fUniQ = nullptr;
  MainF::TMainForm* fForm = nullptr;
};

}  // namespace MainWindowTest

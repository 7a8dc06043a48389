// The question about an unreadable cluster offscreen, answered by clicks: the lines name the
// cluster, the card's clusters and the cluster size; the last choice is preselected; the
// checked button and the edit's number are the answer (1 when the edit holds none); the
// close box answers like OK. The card copy's question goes to this dialog.
#include "XKest.Dlgs.ClusterError.h"

#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Streams.h"
#include "XCore.Strings.h"
#include "XKest.Gears.Work.I.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Images.h"

#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

using namespace XKest::Dlgs::ClusterError;
using XMorel::VCL::Buttons::TXRadioButton;

namespace {

// Words of the language, so that the lines show what went into them.
void LoadWords() {
  const std::pair<uint32_t, const char*> words[] = {{0x00612308, "Error"},
                                                    {0x00612311, "Cluster %s of %s cannot be read."},
                                                    {0x00612312, "cluster size %s bytes"},
                                                    {0x00612314, "Ignore all errors"},
                                                    {0x00612315, "default"},
                                                    {0x00612317, "Skip"},
                                                    {0x00612318, "clusters"}};
  QByteArray text;
  for (const auto& [id, word] : words)
    text += QByteArray::number(id, 16).rightJustified(8, '0').toUpper() + '=' +
            XCore::Strings::xStr::BytesToDigits(QByteArray(word), 36).toUtf8() + "\r\n";
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(text);
  ASSERT_TRUE(XMorel::Lg::CurrentLg->LoadWords(stream.get(), true));
}

// The question's window while it runs modally.
TXKestClusterErrorFrm* RunningForm() {
  for (int i = 0; i < Rtl::Screen()->FormCount(); ++i)
    if (auto* form = dynamic_cast<TXKestClusterErrorFrm*>(Rtl::Screen()->Forms(i)); form && form->IsModal())
      return form;
  return nullptr;
}

// Once the window runs, Answer runs inside it (and ends it).
void WhenShown(std::function<void(TXKestClusterErrorFrm*)> Answer) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, Answer] {
    TXKestClusterErrorFrm* form = RunningForm();
    if (!form) return;
    timer->stop();
    timer->deleteLater();
    Answer(form);
  });
  timer->start();
}

void Click(Rtl::TWinControl* Control) { QTest::mouseClick(Control->Widget(), Qt::LeftButton, {}, QPoint(6, 8)); }

TXRadioButton* ButtonOf(TXKestClusterErrorFrm* Form, uint8_t Choice) {
  switch (Choice) {
    case ChoiceSkipOne: return Form->Skip1Btn();
    case ChoiceSkipN: return Form->SkipNBtn();
    case ChoiceFinish: return Form->FinishBtn();
    default: return Form->IgnoreBtn();
  }
}

class ClusterError : public testing::Test {
protected:
  void SetUp() override { LoadWords(); }
  void TearDown() override { XMorel::Lg::CurrentLg->Words().Clear(); }
};

}  // namespace

TEST_F(ClusterError, TheLinesNameTheClusterAndTheChoiceIsReadBack) {
  const struct {
    const char* Name;
    uint8_t Last;         // the choice before
    uint8_t Click;        // ChoiceNone: no click
    const char* Edit;     // nullptr: left as shown
    bool CloseBox;        // ended with the close box, else OK
    uint8_t Choice;
    int64_t SkipCount;
  } cases[] = {
      {"first question, OK", ChoiceNone, ChoiceNone, nullptr, false, ChoiceIgnoreAll, 10},
      {"skip one after skip one", ChoiceSkipOne, ChoiceNone, nullptr, false, ChoiceSkipOne, 10},
      {"skip N with another number", ChoiceIgnoreAll, ChoiceSkipN, "25", false, ChoiceSkipN, 25},
      {"an empty number is one", ChoiceSkipN, ChoiceNone, "", false, ChoiceSkipN, 1},
      {"no number is one", ChoiceSkipN, ChoiceNone, "many", false, ChoiceSkipN, 1},
      {"finish", ChoiceSkipOne, ChoiceFinish, nullptr, false, ChoiceFinish, 10},
      {"close box keeps ignore all", ChoiceNone, ChoiceNone, nullptr, true, ChoiceIgnoreAll, 10},
      {"close box keeps the checked button", ChoiceFinish, ChoiceNone, nullptr, true, ChoiceFinish, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Rtl::TOwned<TXKestClusterErrorDialog> dialog = Rtl::MakeOwned<TXKestClusterErrorDialog>(nullptr);
    dialog->Choice = c.Last;
    dialog->SkipCount = 10;
    dialog->ClusterSize = 512;
    dialog->ClusterCount = 800;
    dialog->ClusterNumber = 5;
    QString caption, line1, line2, edit;
    bool preselected = false, hasIcon = false;
    WhenShown([&](TXKestClusterErrorFrm* Form) {
      caption = Form->Caption();
      line1 = Form->Label1()->Caption();
      line2 = Form->Label2()->Caption();
      edit = Form->SkipEdit()->Text();
      hasIcon = Form->ErrorImage()->Image() != nullptr;
      preselected = ButtonOf(Form, c.Last)->Checked();
      if (c.Click != ChoiceNone) Click(ButtonOf(Form, c.Click));
      if (c.Edit) Form->SkipEdit()->SetText(QString::fromLatin1(c.Edit));
      if (c.CloseBox)
        Form->Close();
      else
        QTest::mouseClick(Form->OKBtn()->Widget(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog->ExecuteModal(), 1);
    EXPECT_EQ(caption, "Error");
    EXPECT_EQ(line1, "Cluster 5 of 800 cannot be read.");
    EXPECT_EQ(line2, "(cluster size 512 bytes)");
    EXPECT_EQ(edit, "10");
    EXPECT_TRUE(hasIcon);
    EXPECT_TRUE(preselected);
    EXPECT_EQ(dialog->Choice, c.Choice);
    EXPECT_EQ(dialog->SkipCount, c.SkipCount);
    EXPECT_EQ(RunningForm(), nullptr);
  }
}

namespace {

// The widest run of columns without ink between the words of the "skip N" line (after the
// button's circle), in the button's co-ordinates.
std::pair<int, int> GapBetweenWords(const QImage& Line, int From) {
  std::vector<bool> ink(size_t(Line.width()), false);
  for (int x = 0; x < Line.width(); ++x)
    for (int y = 0; y < Line.height(); ++y)
      if (qGray(Line.pixel(x, y)) < 100) ink[size_t(x)] = true;
  std::pair<int, int> widest{0, 0};
  int last = -1;
  for (int x = From; x < Line.width(); ++x) {
    if (!ink[size_t(x)]) continue;
    if (last >= 0 && x - last > widest.second - widest.first) widest = {last + 1, x};
    last = x;
  }
  return widest;
}

}  // namespace

// The number box sits in the blank between "Skip" and "clusters", covering neither word.
TEST_F(ClusterError, TheNumberBoxSitsBetweenTheWordsOfItsLine) {
  Rtl::TOwned<TXKestClusterErrorDialog> dialog = Rtl::MakeOwned<TXKestClusterErrorDialog>(nullptr);
  dialog->SkipCount = 10;
  QImage line;
  int editLeft = 0, editRight = 0, captionLeft = 0;
  WhenShown([&](TXKestClusterErrorFrm* Form) {
    TXRadioButton* button = Form->SkipNBtn();
    line = button->Widget()->grab().toImage();
    editLeft = Form->SkipEdit()->Left() - button->Left();
    editRight = Form->SkipEdit()->Left() + Form->SkipEdit()->Width() - button->Left();
    captionLeft = button->CaptionLeft();
    Form->Widget()->grab().save(QStringLiteral(BREVANE_TEST_OUTPUT "/cluster-error.png"));
    QTest::mouseClick(Form->OKBtn()->Widget(), Qt::LeftButton);
  });
  dialog->ExecuteModal();
  const auto [gapLeft, gapRight] = GapBetweenWords(line, captionLeft);
  EXPECT_LE(gapLeft, editLeft) << "the box covers the end of \"Skip\"";
  EXPECT_GE(gapRight, editRight) << "the box covers the start of \"clusters\"";
}

TEST_F(ClusterError, TheCardCopysQuestionIsAnsweredInTheDialog) {
  Rtl::TOwned<XKest::Gears::Work::I::TXKestClusterErrorDialog> owned =
      Rtl::MakeOwned<XKest::Gears::Work::I::TXKestClusterErrorDialog>();
  XKest::Gears::Work::I::TXKestClusterErrorDialog& question = *owned;
  question.Choice = ChoiceSkipN;
  question.SkipCount = 7;
  question.ClusterNumber = 301;
  question.ClusterCount = 8000;
  question.ClusterSize = 1024;
  QString line1, edit, ignoreCaption;
  WhenShown([&](TXKestClusterErrorFrm* Form) {
    line1 = Form->Label1()->Caption();
    edit = Form->SkipEdit()->Text();
    ignoreCaption = Form->IgnoreBtn()->Caption();
    Click(Form->Skip1Btn());
    QTest::mouseClick(Form->OKBtn()->Widget(), Qt::LeftButton);
  });
  question.Execute();
  EXPECT_EQ(line1, "Cluster 301 of 8000 cannot be read.");
  EXPECT_EQ(edit, "7");
  EXPECT_EQ(ignoreCaption, "Ignore all errors (default)");
  EXPECT_EQ(question.Choice, ChoiceSkipOne);
  EXPECT_EQ(question.SkipCount, 7);
}

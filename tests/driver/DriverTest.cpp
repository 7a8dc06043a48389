// The driver end to end: the probe program runs as a process with the plugin loaded, the
// test drives its form, file dialog and message box by name, and checks what the probe
// reports and the state the driver reads back.
#include "DriverProtocol.h"
#include "ProgramDriver.h"
#include "XvfbServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>

using Driver::TAnswer;
using Driver::TProgramDriver;

void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace {

constexpr int ProbeExitCode = 3;

class DrivenProbe : public testing::Test {
protected:
  DrivenProbe() : fProbe(QStringLiteral(DRIVER_PROBE), {ReportPath()}) {}

  QString ReportPath() const { return QDir(fFolder.path()).filePath(QStringLiteral("report.txt")); }
  QStringList Report() const {
    QFile report(ReportPath());
    if (!report.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(report.readAll()).split(u'\n', Qt::SkipEmptyParts);
  }
  void StartProbe() {
    ASSERT_TRUE(fProbe.Start()) << qPrintable(fProbe.Error());
    ASSERT_TRUE(fProbe.Wait(QStringLiteral("ProbeForm"))) << qPrintable(fProbe.Output());
  }
  TAnswer Do(const QStringList& Fields) { return fProbe.Send(Fields); }
  QStringList Values(const QStringList& Fields) {
    const TAnswer answer = Do(Fields);
    EXPECT_TRUE(answer) << answer;
    return answer.Values;
  }
  // Closes the form and answers the probe's exit code.
  int CloseProbe() {
    EXPECT_TRUE(Do({QStringLiteral("close"), QStringLiteral("ProbeForm")}));
    return fProbe.WaitForExit();
  }

  QTemporaryDir fFolder;
  TProgramDriver fProbe;
};

}  // namespace

TEST_F(DrivenProbe, ClicksKeysTypingAndChecksReachTheProgramAndReadBack) {
  StartProbe();
  const QStringList windows = Values({QStringLiteral("windows")});
  ASSERT_EQ(windows.size(), 4);
  EXPECT_EQ(windows[0], QStringLiteral("ProbeForm"));
  EXPECT_EQ(windows[2], QStringLiteral("Driver probe"));
  EXPECT_EQ(windows[3].split(u',').mid(2), QStringList({QStringLiteral("420"), QStringLiteral("320")}));

  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("ProbeForm.ClickButton")}));
  // Typing replaces the text; spaces and '%' survive the line encoding; keys edit it.
  EXPECT_TRUE(Do({QStringLiteral("type"), QStringLiteral("NameEdit"), QStringLiteral("first")}));
  EXPECT_TRUE(Do({QStringLiteral("type"), QStringLiteral("NameEdit"), QStringLiteral("Hi 100% sure!")}));
  EXPECT_TRUE(Do({QStringLiteral("key"), QStringLiteral("NameEdit"), QStringLiteral("Backspace")}));
  EXPECT_EQ(Values({QStringLiteral("get"), QStringLiteral("NameEdit"), QStringLiteral("text")}),
            QStringList{QStringLiteral("Hi 100% sure")});
  EXPECT_EQ(Values({QStringLiteral("get"), QStringLiteral("NameEdit"), QStringLiteral("focus")}), QStringList{QStringLiteral("1")});

  EXPECT_TRUE(Do({QStringLiteral("check"), QStringLiteral("AgreeBox"), QStringLiteral("1")}));
  EXPECT_TRUE(Do({QStringLiteral("check"), QStringLiteral("AgreeBox"), QStringLiteral("1")})) << "already checked: no click";
  EXPECT_EQ(Values({QStringLiteral("get"), QStringLiteral("AgreeBox"), QStringLiteral("checked")}), QStringList{QStringLiteral("1")});

  EXPECT_EQ(Values({QStringLiteral("get"), QStringLiteral("FruitList"), QStringLiteral("items")}),
            QStringList({QStringLiteral("Apple"), QStringLiteral("Pear"), QStringLiteral("Plum")}));
  EXPECT_TRUE(Do({QStringLiteral("check"), QStringLiteral("FruitList"), QStringLiteral("1"), QStringLiteral("Pear")}));
  EXPECT_TRUE(Do({QStringLiteral("check"), QStringLiteral("FruitList"), QStringLiteral("1"), QStringLiteral("#2")}));
  EXPECT_TRUE(Do({QStringLiteral("check"), QStringLiteral("FruitList"), QStringLiteral("0"), QStringLiteral("Plum")}));
  EXPECT_EQ(Values({QStringLiteral("get"), QStringLiteral("FruitList"), QStringLiteral("checks")}),
            QStringList({QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0")}));
  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("FruitList"), QStringLiteral("Plum")}));
  EXPECT_EQ(Values({QStringLiteral("get"), QStringLiteral("FruitList"), QStringLiteral("selected")}), QStringList{QStringLiteral("Plum")});
  EXPECT_TRUE(Do({QStringLiteral("select"), QStringLiteral("FruitList"), QStringLiteral("Apple")}));
  EXPECT_EQ(Values({QStringLiteral("get"), QStringLiteral("FruitList"), QStringLiteral("current")}), QStringList{QStringLiteral("Apple")});

  const QString picture = QDir(fFolder.path()).filePath(QStringLiteral("probe.png"));
  EXPECT_TRUE(Do({QStringLiteral("grab"), QStringLiteral("ProbeForm"), picture}));
  EXPECT_EQ(QImage(picture).size(), QSize(420, 320));

  EXPECT_EQ(CloseProbe(), ProbeExitCode);
  EXPECT_EQ(Report(), QStringList({QStringLiteral("clicked"), QStringLiteral("agree 1"), QStringLiteral("name Hi 100% sure"),
                                   QStringLiteral("agree 1"), QStringLiteral("checked Pear")}));
}

TEST_F(DrivenProbe, AFileDialogAndAMessageBoxAreAnsweredWhileTheyRunModally) {
  const QString text = QDir(fFolder.path()).filePath(QStringLiteral("notes.txt"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  StartProbe();

  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("OpenButton")}));
  ASSERT_TRUE(fProbe.Wait(QStringLiteral("@QFileDialog")));
  EXPECT_EQ(Do({QStringLiteral("filedialog"), QDir(fFolder.path()).filePath(QStringLiteral("missing.txt"))}).Value(),
            QStringLiteral("accept button disabled")) << "a file that must exist";
  EXPECT_TRUE(Do({QStringLiteral("filedialog"), text}));
  EXPECT_TRUE(fProbe.WaitGone(QStringLiteral("@QFileDialog")));

  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("OpenButton")}));
  ASSERT_TRUE(fProbe.Wait(QStringLiteral("@QFileDialog")));
  EXPECT_TRUE(Do({QStringLiteral("button"), QStringLiteral("Cancel")}));

  // The probe has no language loaded: the box's buttons have no captions, so by place.
  for (const QString& answer : {QStringLiteral("#0"), QStringLiteral("#1")}) {
    EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("AskButton")}));
    const QStringList active = Values({QStringLiteral("active")});
    ASSERT_EQ(active.size(), 3);
    EXPECT_NE(active[1], QString()) << "the box runs modally";
    EXPECT_EQ(Do({QStringLiteral("click"), QStringLiteral("ProbeForm.ClickButton")}).Value(),
              QStringLiteral("disabled ProbeForm.ClickButton")) << "the form waits for the box";
    const TAnswer pressed = Do({QStringLiteral("button"), answer});
    EXPECT_TRUE(pressed) << pressed;
  }
  EXPECT_EQ(CloseProbe(), ProbeExitCode);
  EXPECT_EQ(Report().mid(0, 4), QStringList({QStringLiteral("opened ") + text, QStringLiteral("open cancelled"),
                                             QStringLiteral("asked 1"), QStringLiteral("asked 2")}));
}

TEST_F(DrivenProbe, FaultyCommandsAreAnsweredWithTheirFault) {
  StartProbe();
  struct TCase {
    QStringList Command;
    QString Error;
  } const cases[] = {
      {{QStringLiteral("fly")}, QStringLiteral("unknown command fly")},
      {{QStringLiteral("click")}, QStringLiteral("wrong number of arguments")},
      {{QStringLiteral("click"), QStringLiteral("NoSuchButton")}, QStringLiteral("no widget NoSuchButton")},
      {{QStringLiteral("click"), QStringLiteral("ProbeForm.FruitList.ClickButton")}, QStringLiteral("no widget ProbeForm.FruitList.ClickButton")},
      {{QStringLiteral("click"), QStringLiteral("AgreeBox"), QStringLiteral("x"), QStringLiteral("1")}, QStringLiteral("bad point")},
      {{QStringLiteral("click"), QStringLiteral("AgreeBox"), QStringLiteral("Pear")}, QStringLiteral("not a view AgreeBox")},
      {{QStringLiteral("key"), QStringLiteral("NameEdit"), QStringLiteral("Ctrl+Nothing")}, QStringLiteral("bad key Ctrl+Nothing")},
      {{QStringLiteral("check"), QStringLiteral("FruitList"), QStringLiteral("1"), QStringLiteral("Banana")}, QStringLiteral("no item Banana")},
      {{QStringLiteral("check"), QStringLiteral("FruitList"), QStringLiteral("1"), QStringLiteral("#3")}, QStringLiteral("no item #3")},
      {{QStringLiteral("check"), QStringLiteral("ClickButton"), QStringLiteral("1")}, QStringLiteral("not checkable ClickButton")},
      {{QStringLiteral("check"), QStringLiteral("AgreeBox"), QStringLiteral("yes")}, QStringLiteral("bad state yes")},
      {{QStringLiteral("get"), QStringLiteral("NameEdit"), QStringLiteral("colour")}, QStringLiteral("no property colour")},
      {{QStringLiteral("filedialog"), QStringLiteral("x.txt")}, QStringLiteral("no file dialog")},
      {{QStringLiteral("button"), QStringLiteral("Nowhere")}, QStringLiteral("no button Nowhere")},
      {{QStringLiteral("close"), QStringLiteral("NameEdit")}, QStringLiteral("not a window NameEdit")},
      {{QStringLiteral("wait"), QStringLiteral("NoSuchForm"), QStringLiteral("100")}, QStringLiteral("timeout")},
  };
  for (const TCase& c : cases) {
    const TAnswer answer = Do(c.Command);
    EXPECT_FALSE(answer) << qPrintable(c.Command.join(u' '));
    EXPECT_EQ(answer.Value(), c.Error) << qPrintable(c.Command.join(u' '));
  }
  EXPECT_EQ(CloseProbe(), ProbeExitCode) << "the program still answers";
}

// Under X activation is the window system's: the form that was active before a message box
// must be made active again when the box goes.
TEST_F(DrivenProbe, UnderXTheFormActiveBeforeAMessageBoxIsActiveAgainAfterIt) {
  Driver::TXvfbServer xvfb;
  if (xvfb.Display().isEmpty()) GTEST_SKIP() << "no Xvfb";
  fProbe.SetDisplay(xvfb.Display());
  StartProbe();
  const auto activeWindow = [this] {
    QString active;
    for (int i = 0; i < 100 && active != u"ProbeForm"; ++i, QThread::msleep(20)) active = Values({QStringLiteral("active")}).value(0);
    return active;
  };
  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("ClickButton")}));
  EXPECT_EQ(activeWindow(), QStringLiteral("ProbeForm"));
  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("AskButton")}));
  EXPECT_TRUE(Do({QStringLiteral("button"), QStringLiteral("#1")}));
  EXPECT_EQ(activeWindow(), QStringLiteral("ProbeForm"));
  EXPECT_EQ(CloseProbe(), ProbeExitCode);
  EXPECT_EQ(Report().mid(0, 2), QStringList({QStringLiteral("clicked"), QStringLiteral("asked 2")}));
}

TEST(DriverLines, AnyFieldsSurviveALineAndStrayPercentSignsStayText) {
  const QStringList fields = {QStringLiteral("type"), QString(), QStringLiteral("50% of\ntwo  lines\r"),
                              QStringLiteral("%20 is a space"), QStringLiteral("é ü")};
  const QString line = DriverProtocol::EncodeLine(fields);
  EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r'));
  EXPECT_EQ(DriverProtocol::DecodeLine(line), fields);
  EXPECT_EQ(DriverProtocol::DecodeLine(QStringLiteral("a%2 b% c%zz")),
            QStringList({QStringLiteral("a%2"), QStringLiteral("b%"), QStringLiteral("c%zz")}));
}

// What a user would see wrong: the probe has no language loaded, so its message box shows
// two buttons without captions; its menu has an item without caption and one showing a raw
// text id, while its separator is no fault. The box's OK and Cancel buttons are what Return
// and Escape press; the form has neither.
TEST_F(DrivenProbe, FaultsNameBlankButtonsBlankAndRawMenuItemsAndAnswersNameTheDialogKeys) {
  StartProbe();
  EXPECT_EQ(Values({QStringLiteral("faults"), QStringLiteral("ProbeForm")}), QStringList());
  EXPECT_EQ(Values({QStringLiteral("answers"), QStringLiteral("ProbeForm")}), QStringList({QString(), QString()}));

  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("AskButton")}));
  const QString box = Values({QStringLiteral("active")}).value(1);
  ASSERT_FALSE(box.isEmpty());
  const QStringList boxFaults = Values({QStringLiteral("faults"), box});
  ASSERT_EQ(boxFaults.size(), 2) << qPrintable(boxFaults.join(u'\n'));
  for (const QString& fault : boxFaults) EXPECT_TRUE(fault.endsWith(QStringLiteral("(QPushButton) has no caption"))) << qPrintable(fault);
  const QStringList keys = Values({QStringLiteral("answers"), box});
  ASSERT_EQ(keys.size(), 2);
  EXPECT_FALSE(keys[0].isEmpty()) << "no default button";
  EXPECT_FALSE(keys[1].isEmpty()) << "no cancel button";
  EXPECT_TRUE(Do({QStringLiteral("key"), box, QStringLiteral("Escape")}));
  EXPECT_TRUE(fProbe.WaitGone(box));

  EXPECT_TRUE(Do({QStringLiteral("click"), QStringLiteral("MenuButton")}));
  ASSERT_TRUE(fProbe.Wait(QStringLiteral("@QMenu")));
  const QStringList menuFaults = Values({QStringLiteral("faults"), QStringLiteral("@QMenu")});
  ASSERT_EQ(menuFaults.size(), 2) << qPrintable(menuFaults.join(u'\n'));
  EXPECT_TRUE(menuFaults[0].endsWith(QStringLiteral(" item #2 has no caption"))) << qPrintable(menuFaults[0]);
  EXPECT_TRUE(menuFaults[1].endsWith(QStringLiteral(" item #3 shows \"$86005749\""))) << qPrintable(menuFaults[1]);
  EXPECT_TRUE(Do({QStringLiteral("key"), QStringLiteral("@QMenu"), QStringLiteral("Escape")}));
  EXPECT_EQ(CloseProbe(), ProbeExitCode);
}

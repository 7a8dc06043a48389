// The desktop panels on a real X display: the test starts its own Xvfb and runs a program
// that shows the panels there, then checks the window the X server sees and what the
// program reports. A screenshot stays beside the test program for a person to look at.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "XEngine.h"
#include "XvfbServer.h"

namespace {

// What an X tool prints about a window.
QString XTool(const QString& Display, const QString& Tool, const QStringList& Arguments) {
  QProcess tool;
  tool.start(Tool, QStringList{QStringLiteral("-display"), Display} + Arguments);
  tool.waitForFinished(5000);
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

}  // namespace

TEST(DesktopPanelsUnderX, AHitPanelIsAFramelessWindowBelowTheOthersThatTakesNoFocusAtItsRectangle) {
  Driver::TXvfbServer xvfb(QStringLiteral("800x600x24"));
  if (xvfb.Display().isEmpty()) GTEST_SKIP() << "no Xvfb";
  if (const QString tool = Driver::MissingTool({"xwininfo", "xprop"}); !tool.isEmpty())
    GTEST_SKIP() << "no " << qPrintable(tool);
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  Driver::TXvfbServer::AddDisplay(environment, xvfb.Display());
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
  QProcess probe;
  probe.setProcessEnvironment(environment);
  const QString screenshot = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("desktop_panels.png"));
  probe.start(QStringLiteral(DESKTOP_PANEL_PROBE), {screenshot});
  ASSERT_TRUE(probe.waitForStarted(5000));
  QString window, report;
  while (window.isEmpty() && probe.waitForReadyRead(15000))
    while (probe.canReadLine()) {
      const QString line = QString::fromLocal8Bit(probe.readLine());
      report += line;
      if (line.startsWith(QLatin1String("window "))) window = line.mid(7).trimmed();
    }
  ASSERT_FALSE(window.isEmpty()) << probe.readAllStandardError().toStdString();

  const QString geometry = XTool(xvfb.Display(), QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
  for (const char* expected : {"Absolute upper-left X:  100", "Absolute upper-left Y:  120", "Width: 160", "Height: 80",
                               "Map State: IsViewable"})
    EXPECT_TRUE(geometry.contains(QLatin1String(expected))) << expected << "\n" << geometry.toStdString();
  const QString properties = XTool(xvfb.Display(), QStringLiteral("xprop"), {QStringLiteral("-id"), window});
  EXPECT_TRUE(properties.contains(QLatin1String("Client accepts input or input focus: False"))) << properties.toStdString();
  EXPECT_TRUE(properties.contains(QLatin1String("_NET_WM_STATE_BELOW"))) << properties.toStdString();
  // The decorations field is set and holds none.
  EXPECT_TRUE(properties.contains(QRegularExpression(QStringLiteral("_MOTIF_WM_HINTS\\(_MOTIF_WM_HINTS\\) = 0x2, 0x[0-9a-f]+, 0x0,"))))
      << properties.toStdString();
  probe.write("go\n");
  ASSERT_TRUE(probe.waitForFinished(20000));
  report += QString::fromLocal8Bit(probe.readAllStandardOutput());
  EXPECT_EQ(probe.exitCode(), 0) << report.toStdString() << probe.readAllStandardError().toStdString();
  EXPECT_TRUE(report.contains(QLatin1String("active 0"))) << "showing the panels activates nothing\n" << report.toStdString();
  EXPECT_TRUE(report.contains(QLatin1String("commands at once 0"))) << report.toStdString();
  const QRegularExpressionMatch command =
      QRegularExpression(QStringLiteral("command 0 %1 Show slideshow after (\\d+)").arg(int(XEngine::xhtCustom))).match(report);
  ASSERT_TRUE(command.hasMatch()) << report.toStdString();
  EXPECT_GE(command.captured(1).toInt(), 50) << "the command waits 50 ms";
  EXPECT_TRUE(report.contains(QLatin1String("launch open http://www.example.com"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QLatin1String("commands 1"))) << "the web hit raises no command\n" << report.toStdString();
  EXPECT_TRUE(report.contains(QLatin1String("popup 680 520 120 visible 1 area 800 600"))) << report.toStdString();
  EXPECT_TRUE(QFile::exists(screenshot));
}

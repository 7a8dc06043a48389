#include "XvfbServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Driver {

TXvfbServer::TXvfbServer(const QString& ScreenSize, const QStringList& Options) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) return;
  // Xvfb writes the display number it chose to the descriptor given, here its output. It
  // keeps its state when its last client goes: a reset would refuse the next client while
  // it runs and lose what the root holds.
  fProcess.start(xvfb, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                   QStringLiteral("0"), ScreenSize} +
                           Options +
                           QStringList{QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
  if (!fProcess.waitForStarted(5000)) return;
  const QDeadlineTimer deadline(10000);
  QByteArray number;
  while (!number.endsWith('\n') && fProcess.state() != QProcess::NotRunning && !deadline.hasExpired())
    if (fProcess.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) number += fProcess.readAllStandardOutput();
  if (number.endsWith('\n')) fDisplay = u':' + QString::fromLatin1(number.trimmed());
}

QString MissingTool(std::initializer_list<const char*> Tools) {
  for (const char* tool : Tools)
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return QString::fromLatin1(tool);
  return {};
}

void TXvfbServer::AddDisplay(QProcessEnvironment& Environment, const QString& Display) {
  Environment.insert(QStringLiteral("DISPLAY"), Display);
  Environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  Environment.insert(QStringLiteral("LSAN_OPTIONS"),
                     QStringLiteral("suppressions=%1/lsan-desktop-bus.supp").arg(QStringLiteral(BREVANE_DRIVER_FIXTURES)));
}

namespace {

// The locale the environment's programs take: LC_ALL, else LC_CTYPE, else LANG.
QString CharacterLocale(const QProcessEnvironment& Environment) {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const QString value = Environment.value(QString::fromLatin1(name)); !value.isEmpty()) return value;
  return {};
}

}  // namespace

// Without a UTF-8 locale (LANG unset, or C), the session's tools (openbox, trayer, xdotool)
// behave unlike a desktop session's: after a window closes with Alt+F4, a right click on a
// tray icon opens nothing.
QProcessEnvironment TXvfbServer::SessionEnvironment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), fDisplay);
  const QString locale = CharacterLocale(environment).toLower();
  if (!locale.contains(QLatin1String("utf-8")) && !locale.contains(QLatin1String("utf8"))) {
    environment.remove(QStringLiteral("LC_ALL"));
    environment.remove(QStringLiteral("LC_CTYPE"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  }
  return environment;
}

bool TXvfbServer::Run(const QString& Program, const QStringList& Arguments, QString* Output) const {
  QProcess tool;
  tool.setProcessEnvironment(SessionEnvironment());
  tool.start(Program, Arguments);
  const bool ran = tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  if (Output) *Output = QString::fromLocal8Bit(tool.readAllStandardOutput());
  return ran;
}

bool TXvfbServer::RunOwnTests(const QString& Filter, const QList<std::pair<QString, QString>>& Additions,
                              QString& Output, int TimeoutMs) const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  AddDisplay(environment, fDisplay);
  for (const auto& [name, value] : Additions) environment.insert(name, value);
  QProcess child;
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Filter});
  const bool finished = child.waitForFinished(TimeoutMs);
  Output = QString::fromLocal8Bit(child.readAll());
  return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

QImage TXvfbServer::Screen() const {
  ::Display* display = fDisplay.isEmpty() ? nullptr : XOpenDisplay(fDisplay.toLatin1().constData());
  if (!display) return {};
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  XImage* shown = XGetWindowAttributes(display, root, &attributes)
                      ? XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes, ZPixmap)
                      : nullptr;
  QImage picture;
  if (shown) {
    // The pixel's colour by the masks of the screen's true-colour visual.
    const auto channel = [](unsigned long Pixel, unsigned long Mask) {
      if (Mask == 0) return 0;
      const int shift = __builtin_ctzl(Mask);
      return int(((Pixel & Mask) >> shift) * 255 / (Mask >> shift));
    };
    picture = QImage(shown->width, shown->height, QImage::Format_RGB32);
    for (int y = 0; y < shown->height; ++y)
      for (int x = 0; x < shown->width; ++x) {
        const unsigned long pixel = XGetPixel(shown, x, y);
        picture.setPixel(x, y, qRgb(channel(pixel, shown->red_mask), channel(pixel, shown->green_mask),
                                    channel(pixel, shown->blue_mask)));
      }
    XDestroyImage(shown);
  }
  XCloseDisplay(display);
  return picture;
}

bool TXvfbServer::StartWindowManager(QProcess& WindowManager) const {
  WindowManager.setProcessEnvironment(SessionEnvironment());
  const QDeadlineTimer deadline(30000);
  QString root;
  // A window manager that ends before it took the screen (as openbox can on a loaded
  // machine) is started again while time is left.
  while (!deadline.hasExpired()) {
    if (WindowManager.state() == QProcess::NotRunning) {
      WindowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
      if (!WindowManager.waitForStarted()) return false;
    }
    if (Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, &root) &&
        root.contains(QStringLiteral("window id")))
      return true;
    WindowManager.waitForFinished(100);
  }
  return false;
}

TXvfbServer::~TXvfbServer() { Stop(); }

void TXvfbServer::Stop() {
  if (fProcess.state() == QProcess::NotRunning) return;
  fProcess.terminate();
  if (!fProcess.waitForFinished(5000)) {
    fProcess.kill();
    fProcess.waitForFinished(5000);
  }
}

}  // namespace Driver

// An X server of its own for a test (Xvfb on a display number it picks itself), ended when
// this goes. Display() is empty when Xvfb is missing or did not start.
#pragma once

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QProcessEnvironment>
#include <QString>
#include <initializer_list>

namespace Driver {

class TXvfbServer {
public:
  // Options go to Xvfb after the screen, e.g. {"-dpi", "96"}.
  explicit TXvfbServer(const QString& ScreenSize = QStringLiteral("1024x768x24"), const QStringList& Options = {});
  ~TXvfbServer();
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;

  const QString& Display() const { return fDisplay; }
  // Runs a program of the server's session (xdotool, xprop) to its end; whether it ended
  // with 0. Output receives what it wrote.
  bool Run(const QString& Program, const QStringList& Arguments, QString* Output = nullptr) const;
  // Runs this test program again on the server's display with the tests that Filter selects
  // and the environment's Additions (a home, a marker its tests look for); whether it ended
  // with 0 within TimeoutMs. Output receives what it wrote.
  bool RunOwnTests(const QString& Filter, const QList<std::pair<QString, QString>>& Additions, QString& Output,
                   int TimeoutMs = 120000) const;
  // The whole screen as the server shows it (its root window with the windows on it); a
  // null image when the server cannot be reached.
  QImage Screen() const;
  // The environment of a program of the server's session: its display, and a UTF-8 locale
  // where the test runs without one, as a desktop session has.
  QProcessEnvironment SessionEnvironment() const;
  // Ends the server, as a display goes away under its programs; Display() stays its name.
  void Stop();
  // Starts openbox as the window manager in WindowManager; true once it manages the screen.
  bool StartWindowManager(QProcess& WindowManager) const;
  // Sets what a program needs to run on a display: DISPLAY, the X11 platform, and the leak
  // checker's note on the desktop bus library that platform loads.
  static void AddDisplay(QProcessEnvironment& Environment, const QString& Display);

private:
  QProcess fProcess;
  QString fDisplay;
};

// The first of Tools (programs of a test's session: openbox, xdotool, ...) that is not
// installed; empty when all are.
QString MissingTool(std::initializer_list<const char*> Tools);

}  // namespace Driver

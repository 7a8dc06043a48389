#include "Rtl.Signals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

// After the toolkit's headers: Xlib's macros would clash with its names.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace Rtl {

namespace {

// The signal handler only writes one byte into the pipe; the notifier reads it on the
// main thread.
int SignalPipe[2] = {-1, -1};
std::function<void()> TerminateHandler;
QSocketNotifier* Notifier = nullptr;

void WriteSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(SignalPipe[1], &byte, 1);
}

void ReadSignals() {
  char bytes[16];
  while (::read(SignalPipe[0], bytes, sizeof bytes) > 0) {
  }
  if (TerminateHandler) TerminateHandler();
}

bool OpenPipe() {
  if (SignalPipe[0] >= 0) return true;
  if (::pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(Notifier, &QSocketNotifier::activated, [] { ReadSignals(); });
  return true;
}

std::function<void()> DisplayLossHandler;
QSocketNotifier* DisplayNotifier = nullptr;
XIOErrorHandler FormerIoErrorHandler = nullptr;

bool OnMainThread() {
  const QCoreApplication* application = QCoreApplication::instance();
  return application && QThread::currentThread() == application->thread();
}

void RunDisplayLossHandler() {
  if (const std::function<void()> handler = std::exchange(DisplayLossHandler, {})) handler();
}

// The handler saves what the program holds; then the program ends at once, as the toolkit
// would end it, but without the exit handlers and static destructors, which would meet the
// dead connection.
[[noreturn]] void SaveAndEnd(int Error) {
  DisplayNotifier->setEnabled(false);
  RunDisplayLossHandler();
  qWarning("The connection to the X display broke (error %d).", Error);
  std::fflush(nullptr);
  std::_Exit(1);
}

// The toolkit ends the program at the next turn of the loop after the connection broke; the
// socket turns readable (its end) as it breaks, so this runs first, in the same turn.
void CheckConnection(xcb_connection_t* Connection) {
  if (const int error = xcb_connection_has_error(Connection)) SaveAndEnd(error);
}

// Xlib met the broken connection in a call of its own, which the toolkit's handler would end.
int KeepBeforeXlibEnds(Display* Dpy) {
  if (OnMainThread()) SaveAndEnd(XCB_CONN_ERROR);
  return FormerIoErrorHandler ? FormerIoErrorHandler(Dpy) : 0;
}

void WatchDisplay() {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  auto* x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection() || !x11->display()) return;
  xcb_connection_t* connection = x11->connection();
  DisplayNotifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, gui);
  QObject::connect(DisplayNotifier, &QSocketNotifier::activated, DisplayNotifier, [connection] { CheckConnection(connection); });
  FormerIoErrorHandler = XSetIOErrorHandler(KeepBeforeXlibEnds);
}

void UnwatchDisplay() {
  if (!DisplayNotifier) return;
  delete std::exchange(DisplayNotifier, nullptr);
  XSetIOErrorHandler(std::exchange(FormerIoErrorHandler, nullptr));
}

}  // namespace

TDisplayLossWatch::TDisplayLossWatch(std::function<void()> Handler) {
  DisplayLossHandler = std::move(Handler);
  if (OnMainThread() && !DisplayNotifier) WatchDisplay();
}

TDisplayLossWatch::~TDisplayLossWatch() {
  DisplayLossHandler = {};
  UnwatchDisplay();
}

void OnTerminateSignals(std::function<void()> Handler) {
  TerminateHandler = std::move(Handler);
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = (TerminateHandler && OpenPipe()) ? WriteSignal : SIG_DFL;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGHUP, &action, nullptr);
}

void OnSessionSave(std::function<void()> Handler) {
  auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  if (!gui) return;
  static QMetaObject::Connection connection;
  QObject::disconnect(connection);
  if (Handler) connection = QObject::connect(gui, &QGuiApplication::commitDataRequest, gui, [Handler](QSessionManager&) { Handler(); });
}

}  // namespace Rtl

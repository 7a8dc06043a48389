#include "Rtl.Signals.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <csignal>
#include <cstdlib>
#include <utility>
#include <fcntl.h>
#include <unistd.h>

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

void RunDisplayLossHandler() {
  const QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() != application->thread()) return;
  if (const std::function<void()> handler = std::exchange(DisplayLossHandler, {})) handler();
}

QtMessageHandler FormerMessageHandler = nullptr;

// The toolkit tells of a broken display connection before it ends the program, whether
// Xlib or its own check found it: unlike in the exit handlers, the statics made after the
// watch are not yet destroyed then.
void WatchDisplayMessages(QtMsgType Type, const QMessageLogContext& Context, const QString& Text) {
  if (Text.startsWith(QLatin1String("The X11 connection broke"))) RunDisplayLossHandler();
  if (FormerMessageHandler) FormerMessageHandler(Type, Context, Text);
}

}  // namespace

TDisplayLossWatch::TDisplayLossWatch(std::function<void()> Handler) {
  [[maybe_unused]] static const bool registered = std::atexit(RunDisplayLossHandler) == 0;
  [[maybe_unused]] static const bool watched = (FormerMessageHandler = qInstallMessageHandler(WatchDisplayMessages), true);
  DisplayLossHandler = std::move(Handler);
}

TDisplayLossWatch::~TDisplayLossWatch() { DisplayLossHandler = {}; }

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

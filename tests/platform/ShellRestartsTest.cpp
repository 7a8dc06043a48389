// A notification area that takes the screen's system tray selection on an X server of the
// test's own reaches every window as the registered message "TaskbarCreated"; other
// selections' announcements do not.
#include "Rtl.Messages.h"
#include "Rtl.ShellRestarts.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <gtest/gtest.h>

#include <X11/Xlib.h>

using namespace Rtl;

namespace {

// A client that takes Selection and announces it as a notification area does.
void AnnounceManager(Display* Dpy, const char* Selection) {
  const Window owner = XCreateSimpleWindow(Dpy, DefaultRootWindow(Dpy), 0, 0, 1, 1, 0, 0, 0);
  const Atom selection = XInternAtom(Dpy, Selection, False);
  XSetSelectionOwner(Dpy, selection, owner, CurrentTime);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = DefaultRootWindow(Dpy);
  event.xclient.message_type = XInternAtom(Dpy, "MANAGER", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = CurrentTime;
  event.xclient.data.l[1] = long(selection);
  event.xclient.data.l[2] = long(owner);
  XSendEvent(Dpy, DefaultRootWindow(Dpy), False, StructureNotifyMask, &event);
  XFlush(Dpy);
}

// A window that counts the messages "TaskbarCreated" it gets.
class TTaskbarWindow {
public:
  TTaskbarWindow() : fHandle(AllocateHWnd(TWndMethod::Create<&TTaskbarWindow::WindowProc>(this))) {}
  ~TTaskbarWindow() { DeallocateHWnd(fHandle); }
  void WindowProc(TMessage& Message) {
    if (Message.Msg == RegisterWindowMessage(QStringLiteral("TaskbarCreated"))) ++Told;
  }
  int Told = 0;

private:
  HWND fHandle;
};

int CountWithin(const int& Count, int Expected, int TimeoutMs) {
  const QDeadlineTimer deadline(TimeoutMs);
  while (Count < Expected && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return Count;
}

}  // namespace

TEST(ShellRestarts, ANewSystemTrayOwnerReachesEveryWindowAsTaskbarCreated) {
  Driver::TXvfbServer xvfb;
  if (xvfb.Display().isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  TShellRestartWatcher watcher(xvfb.Display().toLatin1());
  ASSERT_TRUE(watcher.Watching());
  TTaskbarWindow windows[2];
  Display* tray = XOpenDisplay(xvfb.Display().toLatin1().constData());
  ASSERT_NE(tray, nullptr);

  AnnounceManager(tray, "_XSETTINGS_S0");
  AnnounceManager(tray, "_NET_SYSTEM_TRAY_S0");
  EXPECT_EQ(CountWithin(windows[0].Told, 1, 10000), 1);
  EXPECT_EQ(windows[1].Told, 1) << "every window is told";
  AnnounceManager(tray, "_NET_SYSTEM_TRAY_S0");
  EXPECT_EQ(CountWithin(windows[0].Told, 2, 10000), 2) << "each restart is told";
  AnnounceManager(tray, "_XSETTINGS_S0");
  EXPECT_EQ(CountWithin(windows[0].Told, 3, 500), 2) << "another selection's manager is no restart";

  XCloseDisplay(tray);
}

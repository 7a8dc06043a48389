// Atoms, hot-key registration through a test key source, and one real grab on an X server
// of the test's own, pressed with xdotool.
#include "Rtl.Controls.h"
#include "Rtl.GlobalHotKeys.h"
#include "XvfbServer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

using namespace Rtl;

namespace {

constexpr UINT HotKeyMessage = 0x0312;
constexpr UINT VkF5 = 0x74, VkF6 = 0x75;
constexpr char ChildMarker[] = "BREVANE_HOT_KEYS_CHILD";

class THotKeyWindow {
public:
  THotKeyWindow() : Handle(AllocateHWnd(TWndMethod::Create<&THotKeyWindow::WindowProc>(this))) {}
  ~THotKeyWindow() { DeallocateHWnd(Handle); }
  void WindowProc(TMessage& Message) {
    if (Message.Msg == HotKeyMessage) Received.push_back(Message);
  }
  bool WaitFor(size_t Count, int TimeoutMs = 5000) {
    return ProcessMessagesUntil([&] { return Received.size() >= Count; }, TimeoutMs);
  }
  const HWND Handle;
  std::vector<TMessage> Received;
};

// The test source in place for one test; every registration ends with it.
class GlobalHotKeys : public testing::Test {
protected:
  void SetUp() override { fPrevious = SetHotKeySource(&Source); }
  void TearDown() override {
    for (int id : {1, 2, 3}) UnregisterHotKey(Window.Handle, id);
    SetHotKeySource(fPrevious);
  }
  TTestHotKeySource Source;
  THotKeyWindow Window;

private:
  THotKeySource* fPrevious = nullptr;
};

}  // namespace

TEST(GlobalAtoms, OneNameOneAtomCountedUntilTheLastDelete) {
  const ATOM first = GlobalAddAtomW(QStringLiteral("Vorn F5 Hot Key"));
  ASSERT_GE(first, 0xC000);
  EXPECT_EQ(GlobalAddAtomW(QStringLiteral("vorn f5 hot key")), first);
  EXPECT_NE(GlobalAddAtomW(QStringLiteral("Vorn F6 Hot Key")), first);
  EXPECT_EQ(GlobalDeleteAtom(first), 0);
  EXPECT_EQ(GlobalFindAtomW(QStringLiteral("Vorn F5 Hot Key")), first);
  EXPECT_EQ(GlobalDeleteAtom(first), 0);
  EXPECT_EQ(GlobalFindAtomW(QStringLiteral("Vorn F5 Hot Key")), 0);
  EXPECT_EQ(GlobalDeleteAtom(first), first);
  EXPECT_EQ(GlobalDeleteAtom(GlobalFindAtomW(QStringLiteral("Vorn F6 Hot Key"))), 0);
  EXPECT_EQ(GlobalAddAtomW(QString()), 0);
}

TEST_F(GlobalHotKeys, APressPostsTheIdWithModifiersAndKeyToTheRegisteringWindow) {
  ASSERT_TRUE(RegisterHotKey(Window.Handle, 7, MOD_CONTROL, VkF5));
  Source.Press(MOD_CONTROL | MOD_SHIFT, VkF5);
  Source.Press(0, VkF5);
  Source.Press(MOD_CONTROL, VkF5);
  ASSERT_TRUE(Window.WaitFor(1));
  ProcessMessagesFor(50);
  ASSERT_EQ(Window.Received.size(), 1u);
  EXPECT_EQ(Window.Received[0].WParam, 7u);
  EXPECT_EQ(Window.Received[0].LParam, LPARAM(MOD_CONTROL | (VkF5 << 16)));
  EXPECT_TRUE(UnregisterHotKey(Window.Handle, 7));
  EXPECT_TRUE(Source.Grabbed.empty());
  Source.Press(MOD_CONTROL, VkF5);
  HotKeyPressed(MOD_CONTROL, VkF5);
  ProcessMessagesFor(50);
  EXPECT_EQ(Window.Received.size(), 1u);
  EXPECT_FALSE(UnregisterHotKey(Window.Handle, 7));
}

TEST_F(GlobalHotKeys, RegistrationFailsQuietlyForTakenIdsKeysAndHeldKeys) {
  THotKeyWindow other;
  Source.Held.insert({MOD_ALT, VkF6});
  ASSERT_TRUE(RegisterHotKey(Window.Handle, 1, MOD_CONTROL, VkF5));
  EXPECT_FALSE(RegisterHotKey(Window.Handle, 1, MOD_CONTROL, VkF6)) << "the id is taken for this window";
  EXPECT_FALSE(RegisterHotKey(other.Handle, 1, MOD_CONTROL, VkF5)) << "the key is registered already";
  EXPECT_FALSE(RegisterHotKey(Window.Handle, 2, MOD_ALT, VkF6)) << "another program holds the key";
  EXPECT_FALSE(RegisterHotKey(0, 3, MOD_SHIFT, VkF6));
  EXPECT_FALSE(RegisterHotKey(Window.Handle, 3, MOD_SHIFT, 0));
  EXPECT_TRUE(RegisterHotKey(other.Handle, 1, MOD_SHIFT, VkF6)) << "ids are per window";
  EXPECT_EQ(Source.Grabbed.size(), 2u);
  EXPECT_TRUE(UnregisterHotKey(other.Handle, 1));
}

TEST(GlobalHotKeysWithoutDisplay, RegistrationFailsOnTheOffscreenScreen) {
  if (qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "the child runs on X";
  THotKeyWindow window;
  EXPECT_FALSE(RegisterHotKey(window.Handle, 1, MOD_CONTROL, VkF5));
}

TEST(GlobalHotKeySymbols, EveryKeyTheHotKeyEditTakesHasAnXSymbol) {
  std::vector<int> keys{Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space,
                        Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home, Qt::Key_Left,
                        Qt::Key_Up,        Qt::Key_Right, Qt::Key_Down, Qt::Key_Insert, Qt::Key_Delete};
  for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) keys.push_back(key);
  for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) keys.push_back(key);
  for (int key = Qt::Key_F1; key <= Qt::Key_F24; ++key) keys.push_back(key);
  for (int key : keys) EXPECT_NE(KeySymOfVirtualKey(VirtualKeyOfQtKey(key)), 0u) << key;
  const struct {
    UINT VirtualKey;
    unsigned long Symbol;
  } samples[] = {{VkF5, XK_F5}, {'Q', XK_q}, {'7', XK_7}, {0x87, XK_F24}, {0x60, XK_KP_0}, {0x2E, XK_Delete}, {0xFF, 0}};
  for (const auto& sample : samples) EXPECT_EQ(KeySymOfVirtualKey(sample.VirtualKey), sample.Symbol) << sample.VirtualKey;
}

TEST(GlobalHotKeysOnX11, CtrlF5FromXdotoolReachesTheWindow) {
  if (qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "the part run on the X display";
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "xdotool is not installed";
  Driver::TXvfbServer xvfb;
  if (xvfb.Display().isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  QTemporaryDir home;
  QString output;
  EXPECT_TRUE(xvfb.RunOwnTests(QStringLiteral("GlobalHotKeysOnX11Child.*"),
                               {{QStringLiteral("HOME"), home.path()}, {QString::fromLatin1(ChildMarker), QStringLiteral("1")}},
                               output, 60000))
      << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 2 tests"))) << output.toStdString();
}

namespace {

bool Xdotool(const QStringList& Arguments) {
  return QProcess::execute(QStringLiteral("xdotool"), Arguments) == 0;
}

int gOtherError = 0;

int NoteOtherError(Display*, XErrorEvent* Event) {
  gOtherError = Event->error_code;
  return 0;
}

// True when the client Other can grab Code with Mask (no other client holds it); the
// grab is let go at once.
bool CanGrab(Display* Other, KeyCode Code, unsigned Mask) {
  gOtherError = 0;
  XErrorHandler previous = XSetErrorHandler(NoteOtherError);
  XGrabKey(Other, Code, Mask, DefaultRootWindow(Other), False, GrabModeAsync, GrabModeAsync);
  XSync(Other, False);
  const bool grabbed = gOtherError == 0;
  XUngrabKey(Other, Code, Mask, DefaultRootWindow(Other));
  XSync(Other, False);
  XSetErrorHandler(previous);
  return grabbed;
}

// Swaps what the keys at codes A and B type, as xmodmap does.
void SwapKeys(Display* Other, KeyCode A, KeyCode B) {
  int perA = 0, perB = 0;
  KeySym* symbolsA = XGetKeyboardMapping(Other, A, 1, &perA);
  KeySym* symbolsB = XGetKeyboardMapping(Other, B, 1, &perB);
  XChangeKeyboardMapping(Other, A, perB, symbolsB, 1);
  XChangeKeyboardMapping(Other, B, perA, symbolsA, 1);
  XSync(Other, False);
  XFree(symbolsA);
  XFree(symbolsB);
}

}  // namespace

TEST(GlobalHotKeysOnX11Child, GrabsTheKeyWithLocksAndYieldsAKeyHeldElsewhere) {
  if (!qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "run by GlobalHotKeysOnX11 under Xvfb";
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  XGrabKey(other, XKeysymToKeycode(other, XK_F6), ControlMask, DefaultRootWindow(other), False, GrabModeAsync,
           GrabModeAsync);
  XSync(other, False);

  THotKeyWindow window;
  EXPECT_FALSE(RegisterHotKey(window.Handle, 2, MOD_CONTROL, VkF6)) << "another client holds Ctrl+F6";
  ASSERT_TRUE(RegisterHotKey(window.Handle, 1, MOD_CONTROL, VkF5));
  ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+F5")}));
  ASSERT_TRUE(window.WaitFor(1));
  EXPECT_EQ(window.Received[0].WParam, 1u);

  ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock"), QStringLiteral("ctrl+F5"),
                       QStringLiteral("Num_Lock")}));
  EXPECT_TRUE(window.WaitFor(2)) << "Num Lock on";

  EXPECT_TRUE(UnregisterHotKey(window.Handle, 1));
  XCloseDisplay(other);
}

// w and z swapped in the keyboard map: Ctrl+Alt+W is the key that now types w, and the
// key that typed it before is free for every other program again.
TEST(GlobalHotKeysOnX11Child, AKeyFollowsTheKeyboardMapAndLetsGoOfItsOldKey) {
  if (!qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "run by GlobalHotKeysOnX11 under Xvfb";
  Display* other = XOpenDisplay(nullptr);
  ASSERT_NE(other, nullptr);
  const KeyCode w = XKeysymToKeycode(other, XK_w), z = XKeysymToKeycode(other, XK_z);
  const unsigned ctrlAlt = ControlMask | Mod1Mask;
  THotKeyWindow window;
  ASSERT_TRUE(RegisterHotKey(window.Handle, 1, MOD_CONTROL | MOD_ALT, 'W'));
  EXPECT_FALSE(CanGrab(other, w, ctrlAlt));

  SwapKeys(other, w, z);
  EXPECT_TRUE(ProcessMessagesUntil([&] { return CanGrab(other, w, ctrlAlt); }, 5000)) << "the old key is let go";
  EXPECT_FALSE(CanGrab(other, z, ctrlAlt)) << "the key that types w now is grabbed";
  ASSERT_TRUE(Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+w")}));
  EXPECT_TRUE(window.WaitFor(1));

  EXPECT_TRUE(UnregisterHotKey(window.Handle, 1));
  EXPECT_TRUE(CanGrab(other, z, ctrlAlt)) << "unregistering lets go of the key it holds";
  SwapKeys(other, w, z);
  XCloseDisplay(other);
}

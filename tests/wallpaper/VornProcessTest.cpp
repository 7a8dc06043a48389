// The program vorn as a process with a home of its own, under its own X server with trayer
// as the tray's host: the first wallpaper on the root window, the docked tray icon, a second
// start, a hot key pressed with xdotool, the terminate message, and the first-run question.
#include "PackWriter.h"
#include "ProgramDriver.h"
#include "XvfbServer.h"

#include "XBrindlexData.h"
#include "XVData.Classes.h"

#include "Rtl.IpcWindows.h"
#include "Rtl.SystemTime.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using namespace PackWriter;

const QString Title = QStringLiteral("Brevane Vorn - Wallpaper Calendar");
// Ctrl+F5 as a shortcut value (Ctrl bit and the key code of F5).
constexpr Rtl::TShortCut CtrlF5 = 0x4000 | 0x74;

// This process's runtime folder points at another home while it lives, so that the
// program's utility windows are found.
class TBorrowedRuntime {
public:
  explicit TBorrowedRuntime(const QString& Home) : fSaved(qgetenv("XDG_RUNTIME_DIR")) {
    qputenv("XDG_RUNTIME_DIR", Home.toUtf8());
  }
  ~TBorrowedRuntime() {
    if (fSaved.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
    else qputenv("XDG_RUNTIME_DIR", fSaved);
  }

private:
  QByteArray fSaved;
};

using Driver::RunUntil;

// The first file below Folder whose name ends in Ending; empty when there is none.
QString FileEndingIn(const QString& Folder, const QString& Ending) {
  QDirIterator files(Folder, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext())
    if (const QString file = files.next(); file.endsWith(Ending)) return file;
  return {};
}

// Whether a file below Folder has a name ending in Ending.
bool FolderHolds(const QString& Folder, const QString& Ending) { return !FileEndingIn(Folder, Ending).isEmpty(); }

QByteArray FileHash(const QString& Path) {
  QFile file(Path);
  return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1) : QByteArray();
}

// The X server as the test sees it.
class TDisplay {
public:
  explicit TDisplay(const QString& Name) : fDpy(XOpenDisplay(Name.toLatin1().constData())) {
    // Windows come and go while the tree is walked: an error about a window already gone is
    // no fault of the test, where Xlib's own handler would end the whole test program.
    XSetErrorHandler([](::Display*, XErrorEvent*) { return 0; });
  }
  ~TDisplay() {
    if (fDpy) XCloseDisplay(fDpy);
  }
  ::Display* Dpy() const { return fDpy; }

  QString InstanceName(Window W) const {
    XClassHint hint{};
    if (!XGetClassHint(fDpy, W, &hint)) return {};
    const QString name = QString::fromLatin1(hint.res_name);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
  }
  QList<Window> Children(Window W) const {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    QList<Window> list;
    if (XQueryTree(fDpy, W, &root, &parent, &children, &count)) {
      for (unsigned i = 0; i < count; ++i) list << children[i];
      if (children) XFree(children);
    }
    return list;
  }
  // The first window below W (W included) whose class instance is Name.
  Window Find(Window W, const QString& Name) const {
    if (InstanceName(W) == Name) return W;
    for (Window child : Children(W))
      if (Window found = Find(child, Name)) return found;
    return 0;
  }
  // The managed windows, the lowest first (_NET_CLIENT_LIST_STACKING).
  QList<Window> Stacking() const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QList<Window> windows;
    if (XGetWindowProperty(fDpy, DefaultRootWindow(fDpy), XInternAtom(fDpy, "_NET_CLIENT_LIST_STACKING", False), 0, 4096,
                           False, XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        format == 32)
      for (unsigned long i = 0; i < count; ++i) windows << Window(reinterpret_cast<unsigned long*>(data)[i]);
    if (data) XFree(data);
    return windows;
  }
  int Width(Window W) const {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(fDpy, W, &attributes) ? attributes.width : 0;
  }
  // The centre of W on the screen.
  QPoint RootCentre(Window W) const {
    XWindowAttributes attributes{};
    XGetWindowAttributes(fDpy, W, &attributes);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(fDpy, W, DefaultRootWindow(fDpy), attributes.width / 2, attributes.height / 2, &x, &y, &child);
    return {x, y};
  }
  // The pixel of the root window's background picture.
  std::optional<uint32_t> RootPicturePixel(int X, int Y) const {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Pixmap pixmap = 0;
    if (XGetWindowProperty(fDpy, DefaultRootWindow(fDpy), XInternAtom(fDpy, "_XROOTPMAP_ID", False), 0, 1, False,
                           XA_PIXMAP, &type, &format, &count, &after, &data) == Success &&
        count == 1)
      pixmap = *reinterpret_cast<Pixmap*>(data);
    if (data) XFree(data);
    if (!pixmap) return std::nullopt;
    XImage* image = XGetImage(fDpy, pixmap, X, Y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0) & 0xFFFFFF);
    XDestroyImage(image);
    return pixel;
  }

private:
  ::Display* fDpy;
};

// A 480 x 240 photograph: grey with a magenta square of 100 pixels in its middle, whose
// printed shape shows whether the photo kept its aspect.
QByteArray SquarePhotoJpeg() {
  QImage picture(480, 240, QImage::Format_RGB32);
  picture.fill(QColor(128, 128, 128));
  for (int y = 70; y < 170; ++y)
    for (int x = 190; x < 290; ++x) picture.setPixel(x, y, qRgb(255, 0, 255));
  QBuffer ppm;
  ppm.open(QIODevice::WriteOnly);
  picture.save(&ppm, "PPM");
  return EncodeJpeg(ppm.data());
}

bool IsMagenta(QRgb Pixel) { return qRed(Pixel) > 200 && qGreen(Pixel) < 70 && qBlue(Pixel) > 200; }

// The bounds of the magenta pixels of Picture.
QRect MagentaBounds(const QImage& Picture) {
  QRect bounds;
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x)
      if (IsMagenta(Picture.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// The centre of the first delete button drawn on the thumbnails of a picture of the images
// page (a red disc with a white cross, 16 pixels across): the red pixels near the first one.
QPoint DeleteButtonCentre(const QImage& Picture) {
  const auto red = [&](int X, int Y) {
    const QRgb p = Picture.pixel(X, Y);
    return std::abs(qRed(p) - 200) < 25 && qGreen(p) < 80 && qBlue(p) < 80;
  };
  for (int y = 0; y < Picture.height(); ++y)
    for (int x = 0; x < Picture.width(); ++x) {
      if (!red(x, y)) continue;
      QRect disc;
      for (int dy = 0; dy < 16 && y + dy < Picture.height(); ++dy)
        for (int dx = -16; dx < 16; ++dx)
          if (x + dx >= 0 && x + dx < Picture.width() && red(x + dx, y + dy)) disc |= QRect(x + dx, y + dy, 1, 1);
      return disc.center();
    }
  return {};
}

// The tops of the thumbnails in a picture of the layout list: where a black run of at
// least 40 pixels (a template's photo frame) starts in the column X.
QList<int> ThumbnailTops(const QImage& List, int X) {
  QList<int> tops;
  int run = 0;
  for (int y = 0; y < List.height(); ++y) {
    run = qGray(List.pixel(X, y)) < 30 ? run + 1 : 0;
    if (run == 40) tops << y - 39;
  }
  return tops;
}

// The output of a program of poppler-utils; none when it fails.
std::optional<QByteArray> PopplerOutput(const QString& Program, const QStringList& Arguments) {
  QProcess tool;
  tool.start(Program, Arguments);
  if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
  return tool.readAllStandardOutput();
}

// The processes that run on Display (their DISPLAY names it) besides those of Known, each
// as its id and name.
QStringList ProcessesOnDisplay(const QString& Display, const QList<qint64>& Known) {
  const QByteArray wanted = "DISPLAY=" + Display.toLatin1();
  QStringList found;
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isProcess = false;
    const qint64 id = entry.toLongLong(&isProcess);
    if (!isProcess || Known.contains(id)) continue;
    QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
    if (!environment.open(QIODevice::ReadOnly) || !environment.readAll().split('\0').contains(wanted)) continue;
    QFile name(QStringLiteral("/proc/%1/comm").arg(entry));
    found << entry + u' ' + QString::fromLocal8Bit(name.open(QIODevice::ReadOnly) ? name.readAll().trimmed() : QByteArray());
  }
  return found;
}

// A session bus of the test's own, ended with it.
class TPrivateBus {
public:
  TPrivateBus() {
    fDaemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                  QStringLiteral("--print-address")});
    if (fDaemon.waitForStarted() && RunUntil([&] { return fDaemon.canReadLine(); }, 10000))
      fAddress = QString::fromUtf8(fDaemon.readLine().trimmed());
  }
  ~TPrivateBus() {
    QDBusConnection::disconnectFromBus(QStringLiteral("test-bus"));
    fDaemon.terminate();
    fDaemon.waitForFinished(5000);
  }
  const QString& Address() const { return fAddress; }
  QDBusConnection Connection() const { return QDBusConnection::connectToBus(fAddress, QStringLiteral("test-bus")); }

private:
  QProcess fDaemon;
  QString fAddress;
};

// A StatusNotifier watcher, as a notification area of the session bus runs it: it keeps the
// services of the items that register.
class TNotifierWatcher : public QDBusVirtualObject {
public:
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
    if (Message.member() != u"RegisterStatusNotifierItem") return false;
    Items << Message.arguments().value(0).toString();
    return Connection.send(Message.createReply());
  }
  QStringList Items;
};

class VornProcess : public testing::Test {
protected:
  void SetUp() override {
    if (const QString tool = Driver::MissingTool({"Xvfb", "trayer", "xdotool"}); !tool.isEmpty())
      GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
    ASSERT_FALSE(xvfb.Display().isEmpty()) << "Xvfb did not start";
    program.SetDisplay(xvfb.Display());
    // No session bus: the tray icon docks the X11 way.
    program.Environment().remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    data = program.Home() + QStringLiteral("/.local/share/Brevane/Desktop/");
    QDir().mkpath(data + QStringLiteral("Pictures"));
  }
  void TearDown() override {
    for (QProcess* tool : {&trayer, &openbox})
      if (tool->state() != QProcess::NotRunning) {
        tool->terminate();
        tool->waitForFinished(5000);
      }
  }
  // The tray menu, opened with a right click on the docked icon.
  void OpenTrayMenu() {
    Window icon = 0;
    const bool docked = RunUntil([&] { return (icon = display->Find(panel, "vorn")) != 0; }, 20000);
    if (!docked) xvfb.Screen().save(ShotPath(QStringLiteral("no-tray-icon.png")));
    ASSERT_TRUE(docked) << "the icon did not dock";
    const QPoint centre = display->RootCentre(icon);
    // A click that lands while the icon is still being docked is lost: click again.
    bool shown = false;
    for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
      ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(centre.x()), QString::number(centre.y()),
                           QStringLiteral("click"), QStringLiteral("3")}));
      shown = bool(program.Wait(QStringLiteral("@QMenu"), 7000));
    }
    if (!shown) xvfb.Screen().save(ShotPath(QStringLiteral("no-tray-menu.png")));
    ASSERT_TRUE(shown) << "no tray menu; the program's windows: "
                       << qPrintable(program.Send({QStringLiteral("windows")}).Values.join(u' ')) << "; its output: " << qPrintable(program.Output());
  }
  // The tray menu's item Caption clicked.
  void ChooseFromTrayMenu(const QString& Caption) {
    OpenTrayMenu();
    ASSERT_TRUE(program.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), Caption}));
  }
  // The name of a visible window of the program that covers most of the screen (the slide
  // show), or none.
  QString CoveringWindow() {
    const Driver::TAnswer windows = program.Send({QStringLiteral("windows")});
    for (qsizetype i = 3; i < windows.Values.size(); i += 4)
      if (windows.Values[i].split(u',').value(2).toInt() >= 1000) return windows.Values[i - 3];
    return {};
  }
  bool ScreenCovered() { return !CoveringWindow().isEmpty(); }
  // The objectName of the visible window titled Title, once there is one.
  QString WindowTitled(const QString& Title) {
    QString name;
    RunUntil([&] {
      const Driver::TAnswer windows = program.Send({QStringLiteral("windows")});
      for (qsizetype i = 0; i + 3 < windows.Values.size(); i += 4)
        if (windows.Values[i + 2] == Title) name = windows.Values[i];
      return !name.isEmpty();
    }, 20000);
    return name;
  }
  // The settings window opened on its images page, and the delete button of its first
  // thumbnail clicked: Settings and Question receive the names of the window and of the
  // question it asks, Button where the button is in the window.
  void AskToDeleteTheFirstPack(QString& Settings, QString& Question, QPoint& Button) {
    ChooseFromTrayMenu(QStringLiteral("Open"));
    Settings = WindowTitled(Title);
    ASSERT_FALSE(Settings.isEmpty()) << qPrintable(program.Output());
    ASSERT_TRUE(program.Send({QStringLiteral("select"), Settings + QStringLiteral(".@QTabBar"), QStringLiteral("#1")}));
    const QString view = Settings + QStringLiteral(".ImagesView");
    const QString shot = program.Home() + QStringLiteral("/images-view.png");
    QPoint inView;
    ASSERT_TRUE(RunUntil([&] {
      return program.Send({QStringLiteral("grab"), view, shot}) && !(inView = DeleteButtonCentre(QImage(shot))).isNull();
    }, 20000)) << "no delete button drawn on the thumbnails";
    KeepPicture(Settings, QStringLiteral("images-page-buttons.png"));
    const QStringList place = program.Send({QStringLiteral("get"), view, QStringLiteral("geometry")}).Value().split(u',');
    ASSERT_EQ(place.size(), 4);
    Button = inView + QPoint(place[0].toInt(), place[1].toInt());
    ASSERT_TRUE(program.Send({QStringLiteral("click"), view, QString::number(inView.x()), QString::number(inView.y())}));
    Question = WindowTitled(QStringLiteral("Delete Photo Packs"));
    ASSERT_FALSE(Question.isEmpty()) << "the delete button asked nothing";
  }
  // Alt+F4 pressed on the X server while the window titled Title is the active one. The keys
  // go as a keyboard's do, in a command of their own: keys aimed at a window are sent to it
  // directly once it has lost the focus, so the release of F4 after the window closed would
  // never reach the server, and the window manager would keep the keyboard.
  void CloseWithAltF4(const QString& Title) {
    ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), u'^' + Title + u'$', QStringLiteral("windowactivate"),
                         QStringLiteral("--sync")}));
    ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")}));
  }
  // What a user sees of the window Name: no stray window beside it, no blank or raw caption;
  // its picture kept as Shot.
  void LookAt(const QString& Name, const QString& Shot) {
    EXPECT_EQ(program.StrayWindows(), QStringList()) << qPrintable(Shot);
    EXPECT_EQ(program.Send({QStringLiteral("faults"), Name}).Values, QStringList()) << qPrintable(Shot);
    KeepPicture(Name, Shot + QStringLiteral(".png"));
  }
  // Whether the window Name becomes the active window, the one with the keyboard.
  bool BecomesActive(const QString& Name) {
    return RunUntil([&] { return program.Send({QStringLiteral("active")}).Values.value(0) == Name; }, 20000);
  }
  // The window Name, once active: the focus is on a field or on its default button, where
  // Return acts as that button does, and the program left alone with it comes to rest.
  void ExpectFocusedAndAtRest(const QString& Name) {
    ASSERT_TRUE(BecomesActive(Name))
        << qPrintable(Name) << " never became the active window";
    EXPECT_EQ(program.FocusFault(Name), QString()) << qPrintable(Name);
    qint64 used = 0;
    EXPECT_TRUE(program.ComesToRest(&used)) << qPrintable(Name) << " keeps the program busy: " << used << " ms a second";
  }
  // Key pressed until the window or menu Name goes: a key pressed before it has taken the
  // keyboard is lost, and a user presses it again.
  void PressUntilGone(const QString& Key, const QString& Name) {
    bool gone = false;
    for (int attempt = 0; attempt < 3 && !gone; ++attempt) {
      ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), Key}));
      gone = bool(program.WaitGone(Name, 7000));
    }
    EXPECT_TRUE(gone) << qPrintable(Key) << " left " << qPrintable(Name) << " open";
  }
  // The window's dialog keys: Escape closes it where it has a cancel button, else Return
  // where it has a default button; other windows are closed as their close button does.
  void CloseByItsKeys(const QString& Name) {
    const QStringList keys = program.Send({QStringLiteral("answers"), Name}).Values;
    const QString key = !keys.value(1).isEmpty() ? QStringLiteral("Escape") : !keys.value(0).isEmpty() ? QStringLiteral("Return") : QString();
    if (key.isEmpty()) {
      ASSERT_TRUE(program.Send({QStringLiteral("close"), Name}));
    } else {
      // A user presses the key once the window has the keyboard.
      ASSERT_TRUE(BecomesActive(Name))
          << qPrintable(Name) << " never became the active window";
      ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), key}));
    }
    EXPECT_TRUE(program.WaitGone(Name, 20000)) << qPrintable(key) << " left " << qPrintable(Name) << " open";
  }
  // Where the picture Name is kept for a person to look at.
  static QString ShotPath(const QString& Name) {
    const QString shots = QDir::current().absoluteFilePath(QStringLiteral("vorn-shots"));
    QDir().mkpath(shots);
    return shots + u'/' + Name;
  }
  // Opens the journal from the tray menu and types Text into it; answers the journal window.
  QString TypeIntoJournal(const QString& Text) {
    ChooseFromTrayMenu(QStringLiteral("Journal"));
    const QString journal = WindowTitled(QStringLiteral("Journal"));
    EXPECT_FALSE(journal.isEmpty()) << qPrintable(program.Output());
    if (journal.isEmpty()) return {};
    EXPECT_TRUE(program.Send({QStringLiteral("type"), journal + QStringLiteral(".Editor"), Text}));
    return journal;
  }
  void KeepPicture(const QString& Window, const QString& Name) {
    EXPECT_TRUE(program.Send({QStringLiteral("grab"), Window, ShotPath(Name)}));
  }
  void WritePacks() {
    for (const auto& [id, first] : {std::pair{"alps", 0}, {"sea", 10}}) {
      TPackSpec spec;
      spec.ID = QString::fromLatin1(id);
      spec.Title = spec.ID;
      for (int i = 0; i < 2; ++i) {
        TPhoto photo = Photo(QStringLiteral("p%1").arg(first + i));
        photo.Size = 64;
        spec.Photos.push_back(photo);
      }
      ASSERT_TRUE(WritePack(data + QStringLiteral("Pictures/%1.zgp").arg(spec.ID), spec));
    }
  }
  // Settings that bind Ctrl+F5 to the next photo on the first monitor; with HideIcons the
  // desktop's icons are covered.
  void WriteSettings(bool HideIcons = false) {
    Rtl::TOwned<XBrindlexData::TXBrindlexIni> ini(Rtl::New<XBrindlexData::TXBrindlexIni>(nullptr));
    ini->Clear();
    ini->Desktop()->HideIcons = HideIcons;
    XBrindlexData::TXBrindlexMonitorIniItem* monitor = ini->Desktop()->Monitors()->Add();
    XBrindlexData::TXBrindlexIconItem* next = monitor->DeskIcons()->Controls()->Add();
    next->SetDisplayName(QStringLiteral("next"));
    next->HotKey = CtrlF5;
    ASSERT_TRUE(ini->SaveToFile(data + QStringLiteral("vorn.ini"), false));
  }
  // The terminate message ends the program with 0.
  void EndByTerminateMessage() {
    ASSERT_FALSE(UtilityWindows().isEmpty());
    ASSERT_TRUE(Rtl::PostIpcMessage(UtilityWindows()[0], QStringLiteral("BVMActivateApplication"), 2, 0));
    EXPECT_EQ(program.WaitForExit(), 0) << qPrintable(program.Output());
  }
  void StartTrayer() {
    trayer.setProcessEnvironment(xvfb.SessionEnvironment());
    trayer.start(QStringLiteral("trayer"), {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--widthtype"),
                                            QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("200")});
    ASSERT_TRUE(trayer.waitForStarted());
  }
  // A session as a user has it: openbox and trayer running, the settings of WriteSettings,
  // the program started with its tray panel found. Skips when openbox or one of Tools is
  // missing; the packs are the caller's.
  void StartInSession(std::initializer_list<const char*> Tools = {}, bool HideIcons = false) {
    if (const QString tool = Driver::MissingTool({"openbox", "xprop"}) + Driver::MissingTool(Tools); !tool.isEmpty())
      GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
    WriteSettings(HideIcons);
    display = std::make_unique<TDisplay>(xvfb.Display());
    ASSERT_NE(display->Dpy(), nullptr);
    runtime = std::make_unique<TBorrowedRuntime>(program.Home());
    ASSERT_TRUE(xvfb.StartWindowManager(openbox)) << "openbox did not start";
    StartTrayer();
    ASSERT_TRUE(RunUntil([&] { return (panel = display->Find(DefaultRootWindow(display->Dpy()), "panel")) != 0; }, 20000))
        << "no tray panel";
    ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  }
  // The photo changed Count times by Ctrl+F5. The program takes its hot keys again only once
  // a window that held them back has fully closed; a key pressed before is lost, and a user
  // presses it again.
  void ChangePhotosByTheHotKey(int Count) {
    for (int change = 0; change < Count; ++change) {
      const QString shown = ActiveImage();
      bool changed = false;
      for (int attempt = 0; attempt < 3 && !changed; ++attempt) {
        ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+F5")}));
        changed = RunUntil([&] { return ActiveImage() != shown; }, 7000);
      }
      ASSERT_TRUE(changed) << "Ctrl+F5 left " << qPrintable(shown) << ": " << qPrintable(program.Output());
    }
  }
  // Ctrl+F5 pressed until the program shows a box (the settings it could not save), which
  // is then closed by its OK button.
  void ChangePhotosByTheHotKeyUntilTold() {
    QString box;
    for (int attempt = 0; attempt < 3 && box.isEmpty(); ++attempt) {
      ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+F5")}));
      RunUntil([&] { return !(box = program.Send({QStringLiteral("active")}).Values.value(1)).isEmpty(); }, 7000);
    }
    ASSERT_FALSE(box.isEmpty()) << "the refused save was not told: " << qPrintable(program.Output());
    KeepPicture(box, QStringLiteral("settings-not-saved.png"));
    ASSERT_TRUE(program.Send({QStringLiteral("button"), QStringLiteral("OK"), box}))
        << qPrintable(program.Send({QStringLiteral("windows")}).Values.join(u' ')) << qPrintable(program.Output());
    ASSERT_TRUE(program.WaitGone(box, 20000)) << "OK left the box open";
  }
  // The tray menu's Languages, then the language in Row of its list clicked with the mouse;
  // with Keep, a picture of the screen with the list is kept.
  void ChooseLanguage(int Row, bool Keep) {
    ChooseFromTrayMenu(QStringLiteral("Languages"));
    if (HasFatalFailure()) return;
    // The list of languages is the shorter of the two menus shown; two languages, one row each.
    QRect list;
    ASSERT_TRUE(RunUntil([&] {
      const QStringList windows = program.Send({QStringLiteral("windows")}).Values;
      QList<QRect> menus;
      for (qsizetype i = 0; i + 3 < windows.size(); i += 4)
        if (windows[i + 1] == u"QMenu") {
          const QStringList place = windows[i + 3].split(u',');
          menus << QRect(place.value(0).toInt(), place.value(1).toInt(), place.value(2).toInt(), place.value(3).toInt());
        }
      if (menus.size() != 2) return false;
      list = menus[0].height() < menus[1].height() ? menus[0] : menus[1];
      return true;
    }, 20000)) << "no list of languages";
    if (Keep) {
      EXPECT_TRUE(xvfb.Screen().save(ShotPath(QStringLiteral("tray-menu-languages-%1.png").arg(Row))));
    }
    const QPoint item = list.topLeft() + QPoint(list.width() / 2, list.height() * (2 * Row + 1) / 4);
    ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(item.x()), QString::number(item.y()),
                                                     QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(program.WaitGone(QStringLiteral("@QMenu"), 20000)) << "the language click left the menu open";
  }
  // The value of the setting Name as the settings file holds it.
  QString SavedSetting(const QString& Name) const {
    QFile file(data + QStringLiteral("vorn.ini"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QString key = Name + QStringLiteral("\">");
    const qsizetype at = text.indexOf(key);
    return at < 0 ? QString() : text.mid(at + key.size(), text.indexOf(u'<', at) - at - key.size());
  }
  QString ActiveImage() const { return SavedSetting(QStringLiteral("ActiveImage")); }
  QStringList UtilityWindows() const { return Rtl::FindIpcWindows(QStringLiteral("TPUtilWindow"), Title); }

  Driver::TXvfbServer xvfb;
  Driver::TProgramDriver program{QStringLiteral(VORN_PROGRAM)};
  QProcess trayer;
  QProcess openbox;
  QString data;
  std::unique_ptr<TDisplay> display;
  std::unique_ptr<TBorrowedRuntime> runtime;
  Window panel = 0;
};

TEST_F(VornProcess, SetsTheWallpaperDocksInTheTrayAnswersItsKeysAndEndsWhenTold) {
  WritePacks();
  WriteSettings();
  StartTrayer();
  display = std::make_unique<TDisplay>(xvfb.Display());
  ASSERT_NE(display->Dpy(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return (panel = display->Find(DefaultRootWindow(display->Dpy()), "panel")) != 0; }, 10000));
  TBorrowedRuntime runtime(program.Home());
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());

  // The first wallpaper: the whole screen and the first monitor's page, shown on the root.
  ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + "wallpaper.bmp") && QFile::exists(data + "wallpaper0.bmp"); }, 20000))
      << qPrintable(program.Output());
  ASSERT_TRUE(RunUntil([&] { return display->RootPicturePixel(0, 0).has_value(); }, 10000));
  const QImage desktop(data + "wallpaper.bmp");
  EXPECT_EQ(desktop.size(), QSize(1024, 768));
  EXPECT_EQ(QImage(data + "wallpaper0.bmp").size(), QSize(1024, 768));
  for (QPoint probe : {QPoint(10, 10), QPoint(300, 200), QPoint(1000, 700)})
    EXPECT_EQ(display->RootPicturePixel(probe.x(), probe.y()).value_or(1u << 24), desktop.pixel(probe) & 0xFFFFFF)
        << probe.x() << ',' << probe.y();
  EXPECT_TRUE(QFile::exists(data + "vorn.ini"));

  // The tray icon: a window of vorn inside trayer's panel.
  EXPECT_TRUE(RunUntil([&] { return display->Find(panel, "vorn") != 0; }, 10000)) << "the icon did not dock";

  // A second start ends at once, with 0 and no window.
  QProcess second;
  second.setProcessEnvironment(program.Environment());
  second.start(QStringLiteral(VORN_PROGRAM));
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);

  // Ctrl+F5, pressed on the X server, shows the next photograph.
  const QString shown = ActiveImage();
  EXPECT_TRUE(shown.contains(".zgp!")) << qPrintable(shown);
  const QByteArray picture = FileHash(data + "wallpaper.bmp");
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+F5")}));
  EXPECT_TRUE(RunUntil([&] { return ActiveImage() != shown && FileHash(data + "wallpaper.bmp") != picture; }, 10000))
      << qPrintable(shown) << " stayed as " << qPrintable(ActiveImage()) << "; the wallpaper "
      << (FileHash(data + "wallpaper.bmp") == picture ? "stayed" : "changed") << "; " << qPrintable(program.Output());

  // The designer's activation message opens the settings window, a top-level window with
  // its caption; its picture is kept for a person to look at.
  const QStringList windows = UtilityWindows();
  ASSERT_FALSE(windows.isEmpty());
  ASSERT_TRUE(Rtl::PostIpcMessage(windows[0], QStringLiteral("BVMActivateApplication"), 0, 1));
  Driver::TAnswer active;
  ASSERT_TRUE(RunUntil([&] { return (active = program.Send({QStringLiteral("active")})) && !active.Values.value(1).isEmpty(); }, 20000))
      << qPrintable(program.Output());
  const QString settings = active.Values.value(1);
  const Driver::TAnswer caption = program.Send({QStringLiteral("get"), settings, QStringLiteral("title")});
  EXPECT_EQ(caption.Value().toStdString(), Title.toStdString()) << caption;
  const QString shot = ShotPath(QStringLiteral("settings-window.png"));
  EXPECT_TRUE(program.Send({QStringLiteral("grab"), settings, shot}));
  EXPECT_FALSE(QImage(shot).isNull());

  // The terminate message ends the program with 0, also while the settings window is open.
  ASSERT_TRUE(Rtl::PostIpcMessage(windows[0], QStringLiteral("BVMActivateApplication"), 2, 0));
  EXPECT_EQ(program.WaitForExit(), 0) << qPrintable(program.Output());
}

// A notification area that starts after vorn (a panel started after the autostart
// entries) gets vorn's icon, whose menu opens with a right click.
TEST_F(VornProcess, DocksInANotificationAreaThatStartsAfterIt) {
  if (const QString tool = Driver::MissingTool({"openbox", "xprop"}); !tool.isEmpty())
    GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
  WritePacks();
  WriteSettings();
  display = std::make_unique<TDisplay>(xvfb.Display());
  ASSERT_NE(display->Dpy(), nullptr);
  runtime = std::make_unique<TBorrowedRuntime>(program.Home());
  ASSERT_TRUE(xvfb.StartWindowManager(openbox)) << "openbox did not start";
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  // vorn runs without a notification area: its wallpaper is set and it answers.
  ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + "wallpaper.bmp") && bool(program.Send({QStringLiteral("windows")})); }, 20000))
      << qPrintable(program.Output());
  StartTrayer();
  ASSERT_TRUE(RunUntil([&] { return (panel = display->Find(DefaultRootWindow(display->Dpy()), "panel")) != 0; }, 20000))
      << "no tray panel";
  OpenTrayMenu();
  KeepPicture(QStringLiteral("@QMenu"), QStringLiteral("tray-menu-after-late-tray.png"));
  EndByTerminateMessage();
}

// A notification area of the session bus that starts after vorn gets vorn's item: its icon,
// and its menu, which opens where the area asks.
TEST_F(VornProcess, RegistersItsItemWithAStatusNotifierWatcherThatStartsAfterIt) {
  if (const QString tool = Driver::MissingTool({"openbox", "dbus-daemon"}); !tool.isEmpty())
    GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
  TPrivateBus bus;
  ASSERT_FALSE(bus.Address().isEmpty()) << "no session bus";
  program.Environment().insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
  WritePacks();
  WriteSettings();
  runtime = std::make_unique<TBorrowedRuntime>(program.Home());
  ASSERT_TRUE(xvfb.StartWindowManager(openbox)) << "openbox did not start";
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + "wallpaper.bmp") && bool(program.Send({QStringLiteral("windows")})); }, 20000))
      << qPrintable(program.Output());

  QDBusConnection connection = bus.Connection();
  ASSERT_TRUE(connection.isConnected());
  TNotifierWatcher watcher;
  ASSERT_TRUE(connection.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &watcher));
  ASSERT_TRUE(connection.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
  ASSERT_TRUE(RunUntil([&] { return !watcher.Items.isEmpty(); }, 20000)) << "vorn registered no item";
  const QString item = watcher.Items.first();

  // The icon the area shows.
  QDBusMessage get = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                    QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
  get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("IconPixmap");
  const QDBusMessage icon = connection.call(get, QDBus::Block, 10000);
  ASSERT_EQ(icon.type(), QDBusMessage::ReplyMessage) << qPrintable(icon.errorMessage());
  const QDBusArgument pixmaps = icon.arguments().value(0).value<QDBusVariant>().variant().value<QDBusArgument>();
  int width = 0, height = 0;
  QByteArray pixels;
  pixmaps.beginArray();
  ASSERT_FALSE(pixmaps.atEnd()) << "no icon";
  pixmaps.beginStructure();
  pixmaps >> width >> height >> pixels;
  pixmaps.endStructure();
  EXPECT_GT(width, 0);
  EXPECT_EQ(pixels.size(), width * height * 4);

  // The area asks for the menu at a place of the screen: the tray menu opens there.
  QDBusMessage menu = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                     QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ContextMenu"));
  menu << 600 << 300;
  ASSERT_EQ(connection.call(menu, QDBus::Block, 10000).type(), QDBusMessage::ReplyMessage);
  ASSERT_TRUE(program.Wait(QStringLiteral("@QMenu"), 10000)) << "no tray menu";
  const QString place = program.Send({QStringLiteral("get"), QStringLiteral("@QMenu"), QStringLiteral("geometry")}).Value();
  EXPECT_TRUE(place.startsWith(QStringLiteral("600,300,"))) << qPrintable(place);
  KeepPicture(QStringLiteral("@QMenu"), QStringLiteral("tray-menu-from-a-later-watcher.png"));
  xvfb.Screen().save(ShotPath(QStringLiteral("tray-menu-from-a-later-watcher-screen.png")));
  PressUntilGone(QStringLiteral("Escape"), QStringLiteral("@QMenu"));
  EndByTerminateMessage();
}

TEST_F(VornProcess, AFirstRunAsksWhetherToCheckForEditions) {
  WritePacks();
  TBorrowedRuntime runtime(program.Home());
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  Driver::TAnswer active;
  ASSERT_TRUE(RunUntil([&] { return (active = program.Send({QStringLiteral("active")})) && !active.Values.value(1).isEmpty(); }, 20000))
      << qPrintable(program.Output());
  LookAt(active.Values.value(1), QStringLiteral("check-first-run-question"));
  EXPECT_FALSE(program.Send({QStringLiteral("answers"), active.Values.value(1)}).Values.value(1).isEmpty())
      << "the question has no cancel button";
  // "No thanks": the question goes and the program goes on in the tray.
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
  EXPECT_TRUE(RunUntil([&] { return (active = program.Send({QStringLiteral("active")})) && active.Values.value(1).isEmpty(); }, 10000));
  EXPECT_TRUE(QFile::exists(data + "wallpaper.bmp"));
  EXPECT_TRUE(QFile::exists(data + "vorn.ini"));
  EndByTerminateMessage();
}

TEST_F(VornProcess, TheJournalAndTheQuickNoteKeepTypedTextThroughAltF4ExitAndARestart) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  const QString journalTitle = QStringLiteral("Journal"), noteTitle = QStringLiteral("Quick Note");

  // Today's journal entry typed and the window closed with Alt+F4: the last window of the
  // program went, the program goes on in the tray.
  ChooseFromTrayMenu(journalTitle);
  QString journal = WindowTitled(journalTitle);
  ASSERT_FALSE(journal.isEmpty()) << qPrintable(program.Output());
  ASSERT_TRUE(program.Send({QStringLiteral("type"), journal + QStringLiteral(".Editor"), QStringLiteral("Dear diary")}));
  KeepPicture(journal, QStringLiteral("journal-window.png"));
  // The font box names the typing font and ends left of the size box, its arrow in sight.
  const auto bounds = [&](const char* Box) {
    const QStringList parts = program.Send({QStringLiteral("get"), journal + u'.' + QString::fromLatin1(Box),
                                            QStringLiteral("geometry")})
                                  .Value()
                                  .split(u',');
    return parts.size() == 4 ? QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt()) : QRect();
  };
  EXPECT_FALSE(program.Send({QStringLiteral("get"), journal + QStringLiteral(".FontBox"), QStringLiteral("text")}).Value().isEmpty());
  EXPECT_LT(bounds("FontBox").right(), bounds("FontSizeBox").left());
  CloseWithAltF4(journalTitle);
  EXPECT_TRUE(program.WaitGone(journal, 20000)) << "Alt+F4 left the journal open";
  EXPECT_TRUE(RunUntil([&] { return FolderHolds(data + QStringLiteral("Calendars"), QStringLiteral(".xjournal")); }, 20000))
      << "the entry was not written when its window closed";
  EXPECT_TRUE(program.Send({QStringLiteral("active")})) << "the program ended with its last window";

  // "Save & Start Slide Show" starts the slide show: the menu then offers to stop it.
  ChooseFromTrayMenu(QStringLiteral("Slide Show Options..."));
  const QString options = WindowTitled(QStringLiteral("Slide Show Options"));
  ASSERT_FALSE(options.isEmpty());
  KeepPicture(options, QStringLiteral("slide-show-options.png"));
  ASSERT_TRUE(program.Send({QStringLiteral("click"), options + QStringLiteral(".StartBtn")}));
  EXPECT_TRUE(program.WaitGone(options, 20000));
  EXPECT_TRUE(RunUntil([&] { return ScreenCovered(); }, 20000)) << "no slide show";
  // A click on the slides ends the show; a click that lands before the slides are on the
  // screen is lost, so the user clicks again.
  bool ended = false;
  for (int attempt = 0; attempt < 3 && !ended; ++attempt) {
    ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("500"),
                                                     QStringLiteral("400"), QStringLiteral("click"), QStringLiteral("1")}));
    ended = RunUntil([&] { return !ScreenCovered(); }, 7000);
  }
  EXPECT_TRUE(ended) << "the slide show stayed";

  // The quick note typed and left open while the program ends through its Exit command.
  ChooseFromTrayMenu(noteTitle);
  QString note = WindowTitled(noteTitle);
  ASSERT_FALSE(note.isEmpty());
  ASSERT_TRUE(program.Send({QStringLiteral("type"), note + QStringLiteral(".Editor"), QStringLiteral("Buy milk")}));
  KeepPicture(note, QStringLiteral("quick-note-window.png"));
  ChooseFromTrayMenu(QStringLiteral("Exit"));
  EXPECT_EQ(program.WaitForExit(), 0) << qPrintable(program.Output());
  EXPECT_TRUE(FolderHolds(data + QStringLiteral("Calendars"), QStringLiteral("default.xqnote")))
      << "the note was not written at the end";

  // After a restart both show what was typed.
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  ChooseFromTrayMenu(journalTitle);
  journal = WindowTitled(journalTitle);
  ASSERT_FALSE(journal.isEmpty());
  EXPECT_EQ(program.Send({QStringLiteral("get"), journal + QStringLiteral(".Editor"), QStringLiteral("text")}).Value().toStdString(),
            "Dear diary");
  ChooseFromTrayMenu(noteTitle);
  note = WindowTitled(noteTitle);
  ASSERT_FALSE(note.isEmpty());
  EXPECT_EQ(program.Send({QStringLiteral("get"), note + QStringLiteral(".Editor"), QStringLiteral("text")}).Value().toStdString(),
            "Buy milk");
  EndByTerminateMessage();
}

TEST_F(VornProcess, PrintsTheChosenLayoutAndMonthWithThePhotoInItsAspectAtThePrintersResolution) {
  TPackSpec spec;
  spec.ID = QStringLiteral("square");
  TPhoto photo = Photo(QStringLiteral("square"));
  photo.Jpeg = SquarePhotoJpeg();
  spec.Photos.push_back(photo);
  ASSERT_TRUE(WritePack(data + QStringLiteral("Pictures/square.zgp"), spec));
  StartInSession({"pdfimages", "pdftoppm"});
  if (IsSkipped() || HasFatalFailure()) return;

  ChooseFromTrayMenu(QStringLiteral("Print"));
  const QString print = WindowTitled(QStringLiteral("Print"));
  ASSERT_FALSE(print.isEmpty()) << qPrintable(program.Output());
  const QString months = print + QStringLiteral(".MonthEdit");
  const QStringList names = program.Send({QStringLiteral("get"), months, QStringLiteral("items")}).Values;
  ASSERT_EQ(names.size(), 12);
  EXPECT_EQ(names.first().toStdString(), "January");
  EXPECT_EQ(names.last().toStdString(), "December");

  // The fourth layout, "Image top - 1 month portrait - white", clicked in the list.
  const QString list = print + QStringLiteral(".TemplateBox");
  const QString listPicture = program.Home() + QStringLiteral("/layouts.png");
  ASSERT_TRUE(program.Send({QStringLiteral("grab"), list, listPicture}));
  const QList<int> tops = ThumbnailTops(QImage(listPicture), 40);
  ASSERT_GE(tops.size(), 4) << "the layout list shows no thumbnails";
  ASSERT_TRUE(program.Send({QStringLiteral("click"), list, QStringLiteral("40"), QString::number(tops[3] + 20)}));
  // March, chosen by keys in the month box.
  ASSERT_TRUE(program.Send({QStringLiteral("click"), months}));
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"),
                      {QStringLiteral("key"), QStringLiteral("Home"), QStringLiteral("Down"), QStringLiteral("Down"),
                       QStringLiteral("Return")}));
  EXPECT_TRUE(RunUntil([&] { return program.Send({QStringLiteral("get"), months, QStringLiteral("text")}).Value() == "March"; },
                       10000));
  KeepPicture(print, QStringLiteral("print-window.png"));

  // Print..., and the print window's own dialog answered with Return: a PDF file in the home.
  ASSERT_TRUE(program.Send({QStringLiteral("click"), print + QStringLiteral(".PrintBtn")}));
  ASSERT_TRUE(program.Wait(QStringLiteral("@QPrintDialog"), 20000)) << "no print dialog";
  // Return goes to the dialog once it holds the keyboard, not to the Print window below it.
  ASSERT_TRUE(RunUntil([&] {
    const QStringList active = program.Send({QStringLiteral("active")}).Values;
    return active.value(0) != print && !active.value(2).isEmpty();
  }, 20000)) << "the print dialog never took the keyboard";
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
  const QString pdf = program.Home() + QStringLiteral("/print.pdf");
  ASSERT_TRUE(RunUntil([&] { return QFileInfo(pdf).size() > 0 && program.Send({QStringLiteral("get"), print + QStringLiteral(".PrintBtn"), QStringLiteral("enabled")}).Value() == "1"; },
                       120000))
      << "nothing printed";

  // The photo, the month's name and the calendar, each at 600 pixels per inch.
  const QList<QByteArray> images = PopplerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).value_or(QByteArray()).split('\n');
  int printed = 0;
  for (const QByteArray& line : images.mid(2)) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 14) continue;
    ++printed;
    EXPECT_GE(fields[12].toInt(), 150) << line.constData();
    EXPECT_GE(fields[13].toInt(), 150) << line.constData();
  }
  EXPECT_EQ(printed, 3) << images.join('\n').constData();
  // The page as a user sees it: the square stays square, and the calendar's day numbers
  // darken the part of the page below the photo.
  const QString rendered = program.Home() + QStringLiteral("/page");
  ASSERT_TRUE(PopplerOutput(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                                        QStringLiteral("-singlefile"), pdf, rendered}));
  const QImage page(rendered + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  page.save(QDir::current().absoluteFilePath(QStringLiteral("vorn-shots/printed-page.png")));
  const QRect square = MagentaBounds(page);
  ASSERT_GE(square.width(), 20) << "no photo on the page";
  EXPECT_NEAR(double(square.width()) / square.height(), 1.0, 0.08) << square.width() << 'x' << square.height();
  int dark = 0;
  for (int y = square.bottom() + square.height(); y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) dark += qGray(page.pixel(x, y)) < 128;
  EXPECT_GT(dark, 200) << "no calendar below the photo";

  ASSERT_TRUE(program.Send({QStringLiteral("click"), print + QStringLiteral(".CloseBtn")}));
  EndByTerminateMessage();
}

TEST_F(VornProcess, TheSettingsWindowAndTheSlideShowOptionsAnswerReturnEscapeAndTab) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  const auto press = [&](const QStringList& Keys) {
    ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + Keys));
  };
  const auto focused = [&] { return program.Send({QStringLiteral("active")}).Values.value(2); };

  // Escape closes the settings window.
  ChooseFromTrayMenu(QStringLiteral("Open"));
  QString settings = WindowTitled(Title);
  ASSERT_FALSE(settings.isEmpty()) << qPrintable(program.Output());
  press({QStringLiteral("Escape")});
  EXPECT_TRUE(program.WaitGone(settings, 20000)) << "Escape left the settings window open";

  // Tab reaches the monitor box, which then shows that it has the focus; Return there
  // closes the window through its OK button.
  ChooseFromTrayMenu(QStringLiteral("Open"));
  settings = WindowTitled(Title);
  ASSERT_FALSE(settings.isEmpty());
  const QString monitors = settings + QStringLiteral(".MonitorsBox");
  const QString before = program.Home() + QStringLiteral("/monitors-before.png");
  const QString after = program.Home() + QStringLiteral("/monitors-after.png");
  ASSERT_TRUE(program.Send({QStringLiteral("grab"), monitors, before}));
  for (int tab = 0; tab < 10 && focused() != QStringLiteral("MonitorsBox"); ++tab) press({QStringLiteral("Tab")});
  ASSERT_EQ(focused().toStdString(), "MonitorsBox");
  ASSERT_TRUE(program.Send({QStringLiteral("grab"), monitors, after}));
  EXPECT_NE(QImage(before), QImage(after)) << "no focus mark";
  KeepPicture(settings, QStringLiteral("settings-window-focus.png"));
  press({QStringLiteral("Return")});
  EXPECT_TRUE(program.WaitGone(settings, 20000)) << "Return left the settings window open";

  // Slide Show Options: Return on the focused Save button saves and starts nothing.
  ChooseFromTrayMenu(QStringLiteral("Slide Show Options..."));
  QString options = WindowTitled(QStringLiteral("Slide Show Options"));
  ASSERT_FALSE(options.isEmpty());
  for (int tab = 0; tab < 10 && focused() != QStringLiteral("OKBtn"); ++tab) press({QStringLiteral("Tab")});
  ASSERT_EQ(focused().toStdString(), "OKBtn");
  press({QStringLiteral("Return")});
  EXPECT_TRUE(program.WaitGone(options, 20000));
  EXPECT_FALSE(ScreenCovered()) << "Save started the slide show";
  // Return in the seconds box presses the default button, "Save & Start Slide Show".
  ChooseFromTrayMenu(QStringLiteral("Slide Show Options..."));
  options = WindowTitled(QStringLiteral("Slide Show Options"));
  ASSERT_FALSE(options.isEmpty());
  EXPECT_TRUE(RunUntil([&] { return focused() == QStringLiteral("SecEdit"); }, 10000)) << "the seconds box has no focus";
  press({QStringLiteral("Return")});
  EXPECT_TRUE(program.WaitGone(options, 20000));
  EXPECT_TRUE(RunUntil([&] { return ScreenCovered(); }, 20000)) << "no slide show";

  EndByTerminateMessage();
}

// Month and Day Names opens with the focus on a field or on OK, never on Restore Defaults:
// Return at its opening answers as OK does and keeps the names the user gave.
TEST_F(VornProcess, ReturnAtTheOpeningOfMonthAndDayNamesKeepsTheUsersNames) {
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  ChooseFromTrayMenu(QStringLiteral("Open"));
  const QString settings = WindowTitled(Title);
  ASSERT_FALSE(settings.isEmpty()) << qPrintable(program.Output());
  ASSERT_TRUE(program.Send({QStringLiteral("select"), settings + QStringLiteral(".@QTabBar"), QStringLiteral("Options")}));
  const auto openNames = [&] {
    EXPECT_TRUE(program.Send({QStringLiteral("click"), settings + QStringLiteral(".OtherBtn")}));
    return WindowTitled(QStringLiteral("Month and Day Names"));
  };
  QString names = openNames();
  ASSERT_FALSE(names.isEmpty()) << "Other Settings opened nothing";
  const QString firstMonth = names + QStringLiteral(".LM1Edit");
  ASSERT_TRUE(program.Send({QStringLiteral("type"), firstMonth, QStringLiteral("Brumaire")}));
  ASSERT_TRUE(program.Send({QStringLiteral("button"), QStringLiteral("OK"), names}));
  ASSERT_TRUE(program.WaitGone(names, 20000));

  names = openNames();
  ASSERT_FALSE(names.isEmpty());
  ExpectFocusedAndAtRest(names);
  KeepPicture(names, QStringLiteral("month-and-day-names-opened.png"));
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
  EXPECT_TRUE(program.WaitGone(names, 20000)) << "Return left Month and Day Names open";

  names = openNames();
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(program.Send({QStringLiteral("get"), firstMonth, QStringLiteral("text")}).Value(), QStringLiteral("Brumaire"));
  CloseByItsKeys(names);
  CloseByItsKeys(settings);
  EndByTerminateMessage();
}

// With the desktop's icons covered, a work area that changes later (a panel that now keeps a
// strip for itself) moves the cover off that strip, without a restart. Starting with the
// cover prints no warning of a window asked to activate that never takes the focus.
TEST_F(VornProcess, TheCoverFollowsAWorkAreaThatChangesLater) {
  WritePacks();
  StartInSession({}, true);
  if (IsSkipped() || HasFatalFailure()) return;
  // The cover's place: the geometry of the program's window as wide as the screen.
  const auto coverPlace = [&] {
    const QStringList windows = program.Send({QStringLiteral("windows")}).Values;
    for (qsizetype i = 3; i < windows.size(); i += 4)
      if (windows[i].split(u',').value(2).toInt() >= 1000) return windows[i];
    return QString();
  };
  ASSERT_TRUE(RunUntil([&] { return coverPlace() == QStringLiteral("0,0,1024,768"); }, 30000))
      << "no cover: " << qPrintable(coverPlace()) << qPrintable(program.Output());
  // The cover and the desktop's windows never take the focus: nothing asks to activate them.
  EXPECT_FALSE(program.Output().contains(QStringLiteral("requestActivate"))) << qPrintable(program.Output());
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-f"), QStringLiteral("_NET_WORKAREA"),
                                                 QStringLiteral("32c"), QStringLiteral("-set"), QStringLiteral("_NET_WORKAREA"),
                                                 QStringLiteral("0,40,1024,728")}));
  EXPECT_TRUE(RunUntil([&] { return coverPlace() == QStringLiteral("0,40,1024,728"); }, 20000)) << qPrintable(coverPlace());
  EXPECT_TRUE(xvfb.Screen().save(ShotPath(QStringLiteral("cover-below-a-kept-strip.png"))));
  EndByTerminateMessage();
}

// The tray stays reachable under vorn's full-screen windows, however the window manager
// stacks them over the dock: a right click on the icon opens the tray menu during the slide
// show and while "Hide Desktop Icons" covers the desktop.
TEST_F(VornProcess, TheTrayMenuOpensFromTheIconDuringTheSlideShowAndWithTheIconsCovered) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  ChooseFromTrayMenu(QStringLiteral("Slide Show Options..."));
  const QString options = WindowTitled(QStringLiteral("Slide Show Options"));
  ASSERT_FALSE(options.isEmpty()) << qPrintable(program.Output());
  ASSERT_TRUE(RunUntil([&] { return program.Send({QStringLiteral("active")}).Values.value(2) == QStringLiteral("SecEdit"); }, 10000));
  ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}));
  ASSERT_TRUE(program.WaitGone(options, 20000));
  ASSERT_TRUE(RunUntil([&] { return ScreenCovered(); }, 20000)) << "no slide show";

  OpenTrayMenu();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(xvfb.Screen().save(ShotPath(QStringLiteral("tray-menu-during-the-slide-show.png"))));
  // The menu's "Hide Desktop Icons" ends the slide show and covers the icons.
  ASSERT_TRUE(program.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), QStringLiteral("Hide Desktop Icons")}));
  ASSERT_TRUE(program.WaitGone(QStringLiteral("@QMenu"), 20000)) << qPrintable(program.Output());
  ASSERT_TRUE(ScreenCovered()) << "no cover";

  OpenTrayMenu();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(xvfb.Screen().save(ShotPath(QStringLiteral("tray-menu-over-the-cover.png"))));
  PressUntilGone(QStringLiteral("Escape"), QStringLiteral("@QMenu"));
  EndByTerminateMessage();
}

// With the desktop's icons covered, the windows a user opens from the tray stand above the
// cover (and above the design windows the settings window shows on the desktop).
TEST_F(VornProcess, TheWindowsOfTheTrayMenuOpenAboveTheIconCover) {
  WritePacks();
  StartInSession({}, true);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + "wallpaper0.bmp") && ScreenCovered(); }, 30000))
      << "no cover: " << qPrintable(program.Output());
  const struct {
    const char* Item;
    const char* Title;
    const char* Shot;
  } windows[] = {{"Open", "Brevane Vorn - Wallpaper Calendar", "settings-over-the-cover.png"},
                 {"Journal", "Journal", "journal-over-the-cover.png"}};
  for (const auto& window : windows) {
    SCOPED_TRACE(window.Item);
    ChooseFromTrayMenu(QString::fromLatin1(window.Item));
    const QString title = QString::fromLatin1(window.Title);
    const QString name = WindowTitled(title);
    ASSERT_FALSE(name.isEmpty()) << qPrintable(program.Output());
    // Its place in the window manager's stacking, against vorn's full-screen windows.
    QString order;
    const auto above = [&] {
      QString found;
      if (!xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                QStringLiteral("--name"), u'^' + title + u'$'}, &found))
        return false;
      const Window shown = Window(found.split(u'\n').value(0).trimmed().toULong());
      const QList<Window> stacking = display->Stacking();
      order.clear();
      for (Window w : stacking) order += w == shown ? QStringLiteral("window ") : display->Width(w) >= 1000 ? QStringLiteral("full-screen ") : QStringLiteral("other ");
      const qsizetype at = stacking.indexOf(shown);
      if (at < 0) return false;
      for (qsizetype i = at + 1; i < stacking.size(); ++i)
        if (display->Width(stacking[i]) >= 1000) return false;
      return true;
    };
    EXPECT_TRUE(RunUntil(above, 10000)) << "stacking, lowest first: " << qPrintable(order);
    xvfb.Screen().save(ShotPath(QString::fromLatin1(window.Shot)));
    EXPECT_TRUE(above()) << "it went below, lowest first: " << qPrintable(order);
    CloseByItsKeys(name);
  }
  EndByTerminateMessage();
}

// A tray that starts while the desktop's icons are covered is reachable too: the cover
// leaves out the docks that come later.
TEST_F(VornProcess, ATrayThatStartsAfterTheCoverOpensTheTrayMenu) {
  if (const QString tool = Driver::MissingTool({"openbox", "xprop"}); !tool.isEmpty())
    GTEST_SKIP() << qPrintable(tool) << " is not installed (scripts/setup.sh installs it)";
  WritePacks();
  WriteSettings(true);
  display = std::make_unique<TDisplay>(xvfb.Display());
  ASSERT_NE(display->Dpy(), nullptr);
  runtime = std::make_unique<TBorrowedRuntime>(program.Home());
  ASSERT_TRUE(xvfb.StartWindowManager(openbox)) << "openbox did not start";
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + "wallpaper0.bmp") && ScreenCovered(); }, 30000))
      << "no cover: " << qPrintable(program.Output());
  StartTrayer();
  ASSERT_TRUE(RunUntil([&] { return (panel = display->Find(DefaultRootWindow(display->Dpy()), "panel")) != 0; }, 20000))
      << "no tray panel";
  OpenTrayMenu();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(xvfb.Screen().save(ShotPath(QStringLiteral("tray-menu-from-a-later-tray-over-the-cover.png"))));
  PressUntilGone(QStringLiteral("Escape"), QStringLiteral("@QMenu"));
  EndByTerminateMessage();
}

// The keys of the windows a user works by keyboard: Ctrl+Tab, Ctrl+PgDn and their reverses
// turn the settings window's pages; Tab marks the button it reaches in About, Print and
// Slide Show Options, and passes the seconds box's arrows; Escape ends the slide show;
// About's Check for Updates, with no server to reach, says so in a message box.
TEST_F(VornProcess, PageKeysFocusMarksEscapeFromTheSlideShowAndAFailedUpdateCheck) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  const auto press = [&](const QString& Keys) {
    ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), Keys}));
  };
  const auto focused = [&] { return program.Send({QStringLiteral("active")}).Values.value(2); };

  ChooseFromTrayMenu(QStringLiteral("Open"));
  const QString settings = WindowTitled(Title);
  ASSERT_FALSE(settings.isEmpty()) << qPrintable(program.Output());
  const QString tabs = settings + QStringLiteral(".@QTabBar");
  // The driver names the current tab by its text: the pages' texts in order give its number.
  const auto tabText = [&] { return program.Send({QStringLiteral("get"), tabs, QStringLiteral("current")}).Value(); };
  ASSERT_TRUE(RunUntil([&] { return !tabText().isEmpty(); }, 10000));
  const QString opened = tabText();
  QStringList texts;
  const int count = program.Send({QStringLiteral("get"), tabs, QStringLiteral("count")}).Value().toInt();
  for (int i = 0; i < count; ++i) {
    ASSERT_TRUE(program.Send({QStringLiteral("select"), tabs, u'#' + QString::number(i)}));
    texts << tabText();
  }
  ASSERT_TRUE(program.Send({QStringLiteral("select"), tabs, opened}));
  const auto page = [&] { return QString::number(texts.indexOf(tabText())); };
  ASSERT_EQ(page(), QStringLiteral("1")) << qPrintable(texts.join(u','));
  const struct {
    const char* Keys;
    const char* Page;
  } turns[] = {{"ctrl+Tab", "2"}, {"ctrl+Next", "3"}, {"ctrl+shift+Tab", "2"}, {"ctrl+Prior", "1"},
               {"ctrl+Prior", "0"}, {"ctrl+Prior", "4"}, {"ctrl+Tab", "0"}};
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.Keys);
    press(QString::fromLatin1(turn.Keys));
    EXPECT_TRUE(RunUntil([&] { return page() == QLatin1String(turn.Page); }, 10000)) << qPrintable(page());
  }
  KeepPicture(settings, QStringLiteral("settings-after-page-keys.png"));
  press(QStringLiteral("Escape"));
  ASSERT_TRUE(program.WaitGone(settings, 20000));

  // Tab reaches Button, which then looks different: its picture is kept as Shot.
  const auto tabMarks = [&](const QString& Window, const QString& Button, const QString& Shot) {
    const QString path = Window + u'.' + Button;
    const QString before = program.Home() + u'/' + Shot + QStringLiteral("-before.png");
    const QString after = program.Home() + u'/' + Shot + QStringLiteral("-after.png");
    ASSERT_NE(focused(), Button);
    ASSERT_TRUE(program.Send({QStringLiteral("grab"), path, before}));
    for (int tab = 0; tab < 10 && focused() != Button; ++tab) press(QStringLiteral("Tab"));
    ASSERT_EQ(focused().toStdString(), Button.toStdString());
    ASSERT_TRUE(program.Send({QStringLiteral("grab"), path, after}));
    EXPECT_NE(QImage(before), QImage(after)) << "no focus mark on " << qPrintable(Button);
    KeepPicture(Window, Shot + QStringLiteral(".png"));
  };
  const struct {
    const char* Item;
    const char* Title;
    const char* Button;
    const char* Shot;
  } marked[] = {{"Print", "Print", "CloseBtn", "print-window-focus"},
                {"Slide Show Options...", "Slide Show Options", "OKBtn", "slide-show-options-focus"}};
  for (const auto& window : marked) {
    SCOPED_TRACE(window.Item);
    ChooseFromTrayMenu(QString::fromLatin1(window.Item));
    const QString name = WindowTitled(QString::fromLatin1(window.Title));
    ASSERT_FALSE(name.isEmpty());
    tabMarks(name, QString::fromLatin1(window.Button), QString::fromLatin1(window.Shot));
    CloseByItsKeys(name);
  }

  // From the seconds box one Tab reaches the default button: the arrows are no stop.
  ChooseFromTrayMenu(QStringLiteral("Slide Show Options..."));
  const QString options = WindowTitled(QStringLiteral("Slide Show Options"));
  ASSERT_FALSE(options.isEmpty());
  ASSERT_TRUE(RunUntil([&] { return focused() == QStringLiteral("SecEdit"); }, 10000));
  press(QStringLiteral("Tab"));
  EXPECT_TRUE(RunUntil([&] { return focused() == QStringLiteral("StartBtn"); }, 10000)) << qPrintable(focused());
  // Return there starts the slide show, Escape ends it.
  press(QStringLiteral("Return"));
  ASSERT_TRUE(program.WaitGone(options, 20000));
  ASSERT_TRUE(RunUntil([&] { return ScreenCovered(); }, 20000)) << "no slide show";
  // Escape goes once the slides have the keyboard, as a user sees them before pressing it.
  const QString slides = CoveringWindow();
  ASSERT_TRUE(BecomesActive(slides))
      << "the slide show never took the keyboard";
  press(QStringLiteral("Escape"));
  EXPECT_TRUE(RunUntil([&] { return !ScreenCovered(); }, 20000)) << "Escape left the slide show on";

  // About: Tab marks its buttons; Check for Updates reaches no server and says so.
  ChooseFromTrayMenu(QStringLiteral("About"));
  const QString about = WindowTitled(QStringLiteral("About"));
  ASSERT_FALSE(about.isEmpty());
  const QString first = focused() == QStringLiteral("UpdatesBtn") ? QStringLiteral("CloseBtn") : QStringLiteral("UpdatesBtn");
  tabMarks(about, first, QStringLiteral("about-focus"));
  ASSERT_TRUE(program.Send({QStringLiteral("click"), about + QStringLiteral(".UpdatesBtn")}));
  Driver::TAnswer active;
  ASSERT_TRUE(RunUntil([&] {
    return (active = program.Send({QStringLiteral("active")})) && !active.Values.value(1).isEmpty() &&
           active.Values.value(1) != about;
  }, 30000)) << "no message after the failed check";
  LookAt(active.Values.value(1), QStringLiteral("about-update-check-failed"));
  CloseByItsKeys(active.Values.value(1));
  CloseByItsKeys(about);
  EndByTerminateMessage();
}

// The images page as a user drives it: a click where a thumbnail's delete button is drawn
// asks before the pack is deleted, and Escape, Return and Space answer the question with its
// safe button and keep the pack; a photo's information opens above the settings window
// and has the keyboard; Uncheck All unticks every photo, and the arrows then move over the
// thumbnails without ticking any or changing the desktop photo.
TEST_F(VornProcess, TheImagesPageKeepsPacksOnAKeyOpensInformationAboveItAndItsKeysTickNothing) {
  for (const char* id : {"alps", "sea"}) {
    TPackSpec spec;
    spec.ID = QString::fromLatin1(id);
    spec.Title = spec.ID;
    for (int i = 0; i < 2; ++i) {
      TPhoto photo = Photo(spec.ID + QString::number(i), true);
      photo.Size = 64;
      spec.Photos.push_back(photo);
    }
    ASSERT_TRUE(WritePack(data + QStringLiteral("Pictures/%1.zgp").arg(spec.ID), spec));
  }
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  QString settings, question;
  QPoint button;
  AskToDeleteTheFirstPack(settings, question, button);
  if (HasFatalFailure()) return;
  const QString view = settings + QStringLiteral(".ImagesView");
  KeepPicture(settings, QStringLiteral("images-page-thumbnails-apart.png"));
  const QStringList place = program.Send({QStringLiteral("get"), view, QStringLiteral("geometry")}).Value().split(u',');
  ASSERT_EQ(place.size(), 4);
  const QPoint inView = button - QPoint(place[0].toInt(), place[1].toInt());

  for (const char* key : {"Escape", "Return", "space"}) {
    SCOPED_TRACE(key);
    if (question.isEmpty()) {
      ASSERT_TRUE(program.Send({QStringLiteral("click"), view, QString::number(inView.x()), QString::number(inView.y())}));
      question = WindowTitled(QStringLiteral("Delete Photo Packs"));
      ASSERT_FALSE(question.isEmpty()) << "the delete button asked nothing";
    }
    ASSERT_TRUE(BecomesActive(question));
    LookAt(question, QStringLiteral("images-page-delete-question-%1").arg(QLatin1String(key)));
    PressUntilGone(QString::fromLatin1(key), question);
    question.clear();
    for (const char* pack : {"alps", "sea"})
      EXPECT_TRUE(QFile::exists(data + QStringLiteral("Pictures/%1.zgp").arg(QLatin1String(pack)))) << pack << " went on " << key;
  }

  // The information button stands two buttons left of the delete one.
  const QPoint info = inView - QPoint(40, 0);
  ASSERT_TRUE(program.Send({QStringLiteral("click"), view, QString::number(info.x()), QString::number(info.y())}));
  const QString infoWindow = WindowTitled(QStringLiteral("Image Information"));
  ASSERT_FALSE(infoWindow.isEmpty()) << "the information button opened nothing";
  EXPECT_TRUE(BecomesActive(infoWindow))
      << "the information window does not have the keyboard";
  const auto stackingPlace = [&](const QString& WindowTitle) {
    QString ids, stacking;
    xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                        u'^' + WindowTitle + u'$'}, &ids);
    xvfb.Run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}, &stacking);
    QList<qulonglong> order;
    for (const QString& id : stacking.section(u'#', 1).split(u',', Qt::SkipEmptyParts)) order << id.trimmed().toULongLong(nullptr, 16);
    int place = -1;
    for (const QString& id : ids.split(u'\n', Qt::SkipEmptyParts)) place = std::max(place, int(order.indexOf(id.toULongLong())));
    return place;
  };
  EXPECT_GT(stackingPlace(QStringLiteral("Image Information")), stackingPlace(Title)) << "the information window is under the settings";
  xvfb.Screen().save(ShotPath(QStringLiteral("images-page-information-above-settings.png")));
  LookAt(infoWindow, QStringLiteral("images-page-information"));
  ExpectFocusedAndAtRest(infoWindow);
  // Its licence box, once closed, gives the keyboard back to it, and it stays above.
  ASSERT_TRUE(program.Send({QStringLiteral("click"), infoWindow + QStringLiteral(".ReadLicenseBtn")}));
  QString licence;
  ASSERT_TRUE(RunUntil([&] {
    licence = program.Send({QStringLiteral("active")}).Values.value(0);
    return !licence.isEmpty() && licence != infoWindow;
  }, 20000)) << "the licence box did not open";
  LookAt(licence, QStringLiteral("images-page-information-licence"));
  CloseByItsKeys(licence);
  QString active;
  EXPECT_TRUE(RunUntil([&] { return (active = program.Send({QStringLiteral("active")}).Values.value(0)) == infoWindow; }, 20000))
      << "the keyboard went to " << qPrintable(active);
  EXPECT_TRUE(RunUntil([&] { return stackingPlace(QStringLiteral("Image Information")) > stackingPlace(Title); }, 10000))
      << "the information window sank under the settings";
  xvfb.Screen().save(ShotPath(QStringLiteral("images-page-information-after-licence.png")));
  CloseByItsKeys(infoWindow);

  ASSERT_TRUE(program.Send({QStringLiteral("click"), settings + QStringLiteral(".ImgUncheckAllBtn")}));
  // A click on the view's empty lower right corner gives it the focus.
  const QStringList geometry = program.Send({QStringLiteral("get"), view, QStringLiteral("geometry")}).Value().split(u',');
  ASSERT_EQ(geometry.size(), 4);
  ASSERT_TRUE(program.Send({QStringLiteral("click"), view, QString::number(geometry[2].toInt() - 30),
                            QString::number(geometry[3].toInt() - 10)}));
  ASSERT_TRUE(RunUntil([&] { return program.Send({QStringLiteral("active")}).Values.value(2) == QStringLiteral("ImagesView"); }, 10000))
      << "the view has not the focus: " << qPrintable(program.Send({QStringLiteral("active")}).Values.join(u' '));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Right")}));
  KeepPicture(settings, QStringLiteral("images-page-unchecked-after-arrows.png"));
  // The information window, open above the settings window, closes with it.
  ASSERT_TRUE(program.Send({QStringLiteral("click"), view, QString::number(info.x()), QString::number(info.y())}));
  const QString infoAgain = WindowTitled(QStringLiteral("Image Information"));
  ASSERT_FALSE(infoAgain.isEmpty()) << "the information button opened nothing";
  ASSERT_TRUE(program.Send({QStringLiteral("close"), settings}));
  EXPECT_TRUE(program.WaitGone(settings, 20000)) << "the settings window stayed";
  EXPECT_TRUE(program.WaitGone(infoAgain, 20000)) << "the information window outlived the settings window";
  Rtl::TOwned<XBrindlexData::TXBrindlexIni> stored(Rtl::New<XBrindlexData::TXBrindlexIni>(nullptr));
  ASSERT_TRUE(RunUntil([&] { return stored->LoadFromFile(data + QStringLiteral("vorn.ini")) && stored->Desktop()->Fotos()->Count() == 4; }, 10000))
      << "the unticked photos were not stored";
  for (int i = 0; i < stored->Desktop()->Fotos()->Count(); ++i)
    EXPECT_TRUE(stored->Desktop()->Fotos()->GetItem(i)->HiddenOn(0)) << qPrintable(stored->Desktop()->Fotos()->GetItem(i)->GetDisplayName());
  EndByTerminateMessage();
}

// While the settings window or the maximised Print window runs, a right click on the tray
// icon shows the tray menu: Open brings the settings window forward, and Exit over the Print
// window ends the program.
TEST_F(VornProcess, TheTrayMenuShowsOverTheSettingsAndThePrintWindowAndItsExitEndsTheProgram) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  const struct {
    const char* Entry;
    QString Title;
    const char* Shot;
  } windows[] = {{"Open", Title, "tray-menu-over-settings.png"}, {"Print", QStringLiteral("Print"), "tray-menu-over-print.png"}};
  for (const auto& w : windows) {
    SCOPED_TRACE(w.Entry);
    ChooseFromTrayMenu(QString::fromLatin1(w.Entry));
    const QString window = WindowTitled(w.Title);
    ASSERT_FALSE(window.isEmpty()) << "no window from " << w.Entry;
    ASSERT_TRUE(BecomesActive(window));
    OpenTrayMenu();
    if (HasFatalFailure()) return;
    xvfb.Screen().save(ShotPath(QString::fromLatin1(w.Shot)));
    if (w.Title == Title) {
      ASSERT_TRUE(program.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), QStringLiteral("Open")}));
      ASSERT_TRUE(BecomesActive(window))
          << "Open did not bring the settings window forward";
      PressUntilGone(QStringLiteral("Escape"), window);
    }
  }
  ASSERT_TRUE(program.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), QStringLiteral("Exit")}));
  EXPECT_EQ(program.WaitForExit(), 0) << qPrintable(program.Output());
}

// Every window a user reaches from the tray menu, and each page of the settings window, as
// openbox shows them: each is a form of the program holding its own controls, no shown
// button, tab or menu item lacks a caption or image, none shows a raw text id or a "-"
// item, each opens with the focus on a field or on its default button and leaves the
// program at rest, and Escape (or Return) answers each dialog. Pictures are kept in
// vorn-shots/.
TEST_F(VornProcess, EveryWindowFromTheTrayMenuShowsItsCaptionsHoldsItsControlsAndAnswersItsKeys) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;

  struct TWindow {
    const char* Item;
    const char* Title;
    const char* Shot;
  } const windows[] = {
      {"Open", "Brevane Vorn - Wallpaper Calendar", "check-settings"},
      {"Journal", "Journal", "check-journal"},
      {"Quick Note", "Quick Note", "check-quick-note"},
      {"Print", "Print", "check-print"},
      {"Slide Show Options...", "Slide Show Options", "check-slide-show-options"},
      {"About", "About", "check-about"},
  };
  for (const TWindow& window : windows) {
    SCOPED_TRACE(window.Item);
    OpenTrayMenu();
    if (HasFatalFailure()) return;
    if (&window == windows) LookAt(QStringLiteral("@QMenu"), QStringLiteral("check-tray-menu"));
    ASSERT_TRUE(program.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), QString::fromLatin1(window.Item)}));
    const QString name = WindowTitled(QString::fromLatin1(window.Title));
    ASSERT_FALSE(name.isEmpty()) << qPrintable(program.Output());
    const QString shot = QString::fromLatin1(window.Shot);
    ExpectFocusedAndAtRest(name);
    LookAt(name, shot);
    const QString pages = name + QStringLiteral(".@QTabBar");
    const int count = program.Send({QStringLiteral("get"), pages, QStringLiteral("count")}).Value().toInt();
    for (int page = 0; page < count; ++page) {
      ASSERT_TRUE(program.Send({QStringLiteral("select"), pages, u'#' + QString::number(page)}));
      LookAt(name, shot + QStringLiteral("-page%1").arg(page));
    }
    CloseByItsKeys(name);
  }
  EndByTerminateMessage();
}

// With the desktop's icons covered, each way a session ends the program ends it with 0: the
// Exit command (as the terminate message runs it), SIGTERM (a log-out) and SIGHUP (the
// terminal gone). The cover, with the hot
// windows on it, is shown before each end; the program leaves nothing running on the display
// (no desktop bus of its own when the session has none).
TEST_F(VornProcess, WithTheIconsCoveredExitSigtermAndSighupEachEndTheProgramWithZero) {
  WritePacks();
  StartInSession({}, true);
  if (IsSkipped() || HasFatalFailure()) return;
  const struct {
    const char* Name;
    int Signal;
  } ends[] = {{"Exit", 0}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.Name);
    if (&end != ends) {
      ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
    }
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + "wallpaper0.bmp") && ScreenCovered(); }, 30000))
        << "no cover: " << qPrintable(program.Output());
    if (end.Signal == 0) {
      ASSERT_FALSE(UtilityWindows().isEmpty());
      ASSERT_TRUE(Rtl::PostIpcMessage(UtilityWindows()[0], QStringLiteral("BVMActivateApplication"), 2, 0));
    } else {
      ASSERT_EQ(::kill(pid_t(program.ProcessId()), end.Signal), 0);
    }
    EXPECT_EQ(program.WaitForExit(), 0) << qPrintable(program.Output());
    EXPECT_EQ(ProcessesOnDisplay(xvfb.Display(), {trayer.processId(), openbox.processId()}), QStringList())
        << "left running";
  }
}

// Each way of ending the slide show, with the desktop's icons shown and then hidden: a click
// on the slides, Escape, and the tray's Stop Slide Show. The program goes on each time, and
// its menu offers Start Slide Show again.
TEST_F(VornProcess, EachWayOfEndingTheSlideShowKeepsTheProgramAndOffersTheShowAgain) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  enum class TEnd { Click, Escape, Tray };
  const struct {
    const char* Name;
    TEnd End;
  } ends[] = {{"click", TEnd::Click}, {"escape", TEnd::Escape}, {"tray", TEnd::Tray}};
  for (const bool hidden : {false, true}) {
    if (hidden) {
      ChooseFromTrayMenu(QStringLiteral("Hide Desktop Icons"));
      ASSERT_TRUE(RunUntil([&] { return ScreenCovered(); }, 20000)) << "no cover";
    }
    for (const auto& end : ends) {
      const QString name = QStringLiteral("slide-show-ended-by-%1-icons-%2").arg(QLatin1String(end.Name), QLatin1String(hidden ? "hidden" : "shown"));
      SCOPED_TRACE(qPrintable(name));
      OpenTrayMenu();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(program.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), QStringLiteral("Start Slide Show")}))
          << "the menu does not offer Start Slide Show";
      // The slides take the keyboard once they are on the screen; then a user ends the show.
      QString slides;
      ASSERT_TRUE(RunUntil([&] {
        slides = CoveringWindow();
        return !slides.isEmpty() && program.Send({QStringLiteral("active")}).Values.value(0) == slides;
      }, 20000)) << "the slide show never took the keyboard";
      const auto ended = [&] { return RunUntil([&] { return program.Send({QStringLiteral("active")}).Values.value(0) != slides; }, 7000); };
      switch (end.End) {
        case TEnd::Click: {
          // A click that lands before the slides are drawn is lost: the user clicks again.
          bool gone = false;
          for (int attempt = 0; attempt < 3 && !gone; ++attempt) {
            ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("400"),
                                                             QStringLiteral("click"), QStringLiteral("1")}));
            gone = ended();
          }
          EXPECT_TRUE(gone) << "the click left the slide show on";
          break;
        }
        case TEnd::Escape:
          ASSERT_TRUE(xvfb.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}));
          EXPECT_TRUE(ended()) << "Escape left the slide show on";
          break;
        case TEnd::Tray:
          ChooseFromTrayMenu(QStringLiteral("Stop Slide Show"));
          if (HasFatalFailure()) return;
          EXPECT_TRUE(ended()) << "Stop Slide Show left the slide show on";
          break;
      }
      ASSERT_TRUE(program.Send({QStringLiteral("active")})) << "the program ended: " << qPrintable(program.Output());
      EXPECT_TRUE(xvfb.Screen().save(ShotPath(name + QStringLiteral(".png"))));
    }
  }
  OpenTrayMenu();
  if (HasFatalFailure()) return;
  LookAt(QStringLiteral("@QMenu"), QStringLiteral("tray-menu-after-the-slide-shows"));
  EXPECT_TRUE(program.Send({QStringLiteral("click"), QStringLiteral("@QMenu"), QStringLiteral("Start Slide Show")}))
      << "the menu does not offer Start Slide Show";
  EndByTerminateMessage();
}

// The only photo pack deleted on the images page: the page shows how to get photos, and
// then the window's OK button, or a click where the pack's thumbnail was, keeps the
// program running; the program ends with 0 as it is told.
TEST_F(VornProcess, AfterTheOnlyPackIsDeletedTheImagesPageTakesOKAndAClickWhereItWas) {
  const char* afters[] = {"ok", "click"};
  for (const char* after : afters) {
    SCOPED_TRACE(after);
    TPackSpec spec;
    spec.ID = QStringLiteral("alps");
    spec.Title = spec.ID;
    spec.Photos.push_back(Photo(QStringLiteral("p0")));
    const QString pack = data + QStringLiteral("Pictures/alps.zgp");
    ASSERT_TRUE(WritePack(pack, spec));
    if (after == afters[0]) StartInSession();
    else ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
    if (IsSkipped() || HasFatalFailure()) return;

    QString settings, question;
    QPoint button;
    AskToDeleteTheFirstPack(settings, question, button);
    if (HasFatalFailure()) return;
    const QString view = settings + QStringLiteral(".ImagesView");
    ASSERT_TRUE(program.Send({QStringLiteral("button"), QStringLiteral("Delete"), question}));
    ASSERT_TRUE(program.WaitGone(question, 20000));
    EXPECT_TRUE(RunUntil([&] { return !QFile::exists(pack); }, 20000)) << "the pack stayed";
    EXPECT_TRUE(RunUntil([&] { return program.Send({QStringLiteral("get"), view, QStringLiteral("visible")}).Value() == "0"; }, 20000))
        << "the page still shows the deleted pack";
    KeepPicture(settings, QStringLiteral("images-page-without-packs-%1.png").arg(QLatin1String(after)));

    if (after == afters[0]) {
      ASSERT_TRUE(program.Send({QStringLiteral("button"), QStringLiteral("OK"), settings}));
      EXPECT_TRUE(program.WaitGone(settings, 20000)) << "OK left the settings window open";
    } else {
      ASSERT_TRUE(program.Send({QStringLiteral("click"), settings, QString::number(button.x()), QString::number(button.y())}));
      ASSERT_TRUE(program.Send({QStringLiteral("active")})) << "the program ended: " << qPrintable(program.Output());
      PressUntilGone(QStringLiteral("Escape"), settings);
    }
    EndByTerminateMessage();
  }
}

// A log-out (SIGTERM) while the journal holds typed text that cannot be saved as it was: a
// day file that no longer loads (the text is saved in its place, the damaged file kept aside)
// or a day folder the disk refuses (a file stands where it was). The program ends with 0 at
// once, no message box waiting, and leaves no temporary file; what it would have said, naming
// the file, is on its standard error, and the next start shows it.
TEST_F(VornProcess, SigtermSavesTheJournalOrSaysWhyNotAndEndsWithoutAMessageBoxWhichTheNextStartShows) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  if (TypeIntoJournal(QStringLiteral("Dear diary")).isEmpty() || HasFailure()) return;
  EndByTerminateMessage();
  const QString day = FileEndingIn(data + QStringLiteral("Calendars"), QStringLiteral(".xjournal"));
  ASSERT_FALSE(day.isEmpty()) << "the entry was not written";
  const QString folder = QFileInfo(day).absolutePath();
  const QString folderAside = folder + QStringLiteral(".aside");

  const struct {
    const char* Name;
    bool FolderRefused;
  } rows[] = {{"damaged day file", false}, {"day folder refused", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    if (!row.FolderRefused) {
      QFile damaged(day);
      ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
      damaged.write("no journal");
    }
    ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
    if (TypeIntoJournal(QStringLiteral("Typed at the end")).isEmpty() || HasFailure()) return;
    if (row.FolderRefused) {
      ASSERT_TRUE(QDir().rename(folder, folderAside));
      QFile standIn(folder);
      ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::kill(pid_t(program.ProcessId()), SIGTERM), 0);
    EXPECT_EQ(program.WaitForExit(10000), 0) << qPrintable(program.Output());
    const QString told = row.FolderRefused ? QFileInfo(day).fileName() : QFileInfo(day).fileName() + QStringLiteral(".bad");
    EXPECT_TRUE(program.Output().contains(told)) << qPrintable(program.Output());
    if (row.FolderRefused) {
      ASSERT_TRUE(QFile::remove(folder));
      ASSERT_TRUE(QDir().rename(folderAside, folder));
    } else {
      EXPECT_TRUE(QFile::exists(day + QStringLiteral(".bad"))) << "the damaged file was not kept aside";
    }
    EXPECT_FALSE(FolderHolds(data + QStringLiteral("Calendars"), QStringLiteral(".tmp"))) << "a temporary file stayed";

    ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
    Driver::TAnswer active;
    ASSERT_TRUE(RunUntil([&] { return (active = program.Send({QStringLiteral("active")})) && !active.Values.value(1).isEmpty(); }, 20000))
        << "the next start told nothing";
    LookAt(active.Values.value(1), QStringLiteral("next-start-after-sigterm-%1").arg(row.FolderRefused ? "refused" : "damaged"));
    CloseByItsKeys(active.Values.value(1));
    EndByTerminateMessage();
  }
}

// Settings the disk refuses while the program runs (a folder stands where vorn.ini was) are
// told at once. Ended by Exit or SIGTERM once the file can be written again, the program
// saves them; when it still cannot, it ends with 0 all the same, says so on its standard
// error naming the file, and the next start shows it. No temporary file stays.
TEST_F(VornProcess, SettingsTheDiskRefusedAreSavedAtTheEndOrToldAtTheNextStart) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  const QString settingsFile = data + QStringLiteral("vorn.ini");
  const struct {
    const char* Name;
    int Signal;  // 0: the terminate message, as the tray's Exit
    bool StillRefused;
  } ends[] = {{"Exit with room again", 0, false}, {"SIGTERM with room again", SIGTERM, false},
              {"SIGTERM still refused", SIGTERM, true}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.Name);
    if (&end != ends) {
      ASSERT_TRUE(QFile::remove(data + QStringLiteral("wallpaper.bmp")));
      ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
    }
    // The settings were read: the first wallpaper of this run is there.
    ASSERT_TRUE(RunUntil([&] { return QFile::exists(data + QStringLiteral("wallpaper.bmp")) && !ActiveImage().isEmpty(); }, 30000))
        << qPrintable(program.Output());
    QFile kept(settingsFile);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const QByteArray keptBytes = kept.readAll();
    kept.close();
    ASSERT_TRUE(QFile::remove(settingsFile));
    ASSERT_TRUE(QDir().mkdir(settingsFile));

    ChangePhotosByTheHotKeyUntilTold();
    if (HasFatalFailure()) return;
    if (!end.StillRefused) {
      ASSERT_TRUE(QDir().rmdir(settingsFile)) << qPrintable(QDir(data).entryList().join(u' ')) << " / "
                                              << qPrintable(QDir(settingsFile).entryList().join(u' '));
    }
    if (end.Signal == 0) {
      EndByTerminateMessage();
    } else {
      ASSERT_EQ(::kill(pid_t(program.ProcessId()), end.Signal), 0);
      EXPECT_EQ(program.WaitForExit(10000), 0) << qPrintable(program.Output());
    }
    EXPECT_FALSE(FolderHolds(data, QStringLiteral(".tmp"))) << "a temporary file stayed";
    if (!end.StillRefused) {
      EXPECT_FALSE(ActiveImage().isEmpty()) << "the settings were not saved at the end";
      continue;
    }
    EXPECT_TRUE(program.Output().contains(settingsFile + QStringLiteral(" as the program ended"))) << qPrintable(program.Output());
    ASSERT_TRUE(QDir().rmdir(settingsFile));
    QFile restored(settingsFile);
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly) && restored.write(keptBytes) == keptBytes.size());
    restored.close();
    ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
    Driver::TAnswer active;
    ASSERT_TRUE(RunUntil([&] { return (active = program.Send({QStringLiteral("active")})) && !active.Values.value(1).isEmpty(); }, 20000))
        << "the next start told nothing";
    LookAt(active.Values.value(1), QStringLiteral("next-start-after-settings-lost"));
    CloseByItsKeys(active.Values.value(1));
    EndByTerminateMessage();
  }
}

// The journal opened again after its typed text was saved and its window closed, with photo
// changes between: it shows the text, and the program goes on.
TEST_F(VornProcess, TheJournalOpensAgainAfterItWasClosed) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  const QString journalTitle = QStringLiteral("Journal");
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ChooseFromTrayMenu(journalTitle);
    if (HasFatalFailure()) return;
    const QString journal = WindowTitled(journalTitle);
    ASSERT_FALSE(journal.isEmpty()) << "no journal: " << qPrintable(program.Output());
    const QString editor = journal + QStringLiteral(".Editor");
    if (round > 0)
      EXPECT_TRUE(program.Send({QStringLiteral("get"), editor, QStringLiteral("text")}).Value().startsWith(QStringLiteral("Day")));
    else
      ASSERT_TRUE(program.Send({QStringLiteral("type"), editor, QStringLiteral("Day")}));
    CloseWithAltF4(journalTitle);
    ASSERT_TRUE(program.WaitGone(journal, 20000)) << "Alt+F4 left the journal open";
    ChangePhotosByTheHotKey(3);
    if (HasFatalFailure()) return;
  }
  EndByTerminateMessage();
}

// Rounds of a user's day through the tray menu: the settings window on its images page, the
// journal typed into and closed, photo changes, the slide show started and stopped, the
// desktop's icons hidden and restored, the other language chosen and the first again; at the
// end a photo pack deleted. The program answers after each step and ends with 0 as it is told.
// VORN_USE_ROUNDS sets the number of rounds (scripts/vorn-use.sh runs many).
TEST_F(VornProcess, RoundsOfADaysUseThroughTheTrayMenuKeepTheProgramRunning) {
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  const int rounds = std::max(1, qEnvironmentVariableIntValue("VORN_USE_ROUNDS"));
  const auto alive = [&](const char* Step) {
    ASSERT_TRUE(program.Send({QStringLiteral("active")})) << "the program ended after " << Step << ": " << qPrintable(program.Output());
  };
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    ChooseFromTrayMenu(QStringLiteral("Open"));
    if (HasFatalFailure()) return;
    const QString settings = WindowTitled(Title);
    ASSERT_FALSE(settings.isEmpty()) << qPrintable(program.Output());
    ASSERT_TRUE(program.Send({QStringLiteral("select"), settings + QStringLiteral(".@QTabBar"), QStringLiteral("#1")}));
    ASSERT_TRUE(program.Wait(settings + QStringLiteral(".ImagesView"), 20000));
    CloseByItsKeys(settings);
    alive("the settings window");

    const QString journal = TypeIntoJournal(QStringLiteral("Day %1 ").arg(round));
    ASSERT_FALSE(journal.isEmpty());
    CloseWithAltF4(QStringLiteral("Journal"));
    ASSERT_TRUE(program.WaitGone(journal, 20000)) << "Alt+F4 left the journal open";
    ChangePhotosByTheHotKey(2);
    if (HasFatalFailure()) return;
    alive("the journal");

    ChooseFromTrayMenu(QStringLiteral("Start Slide Show"));
    if (HasFatalFailure()) return;
    QString slides;
    ASSERT_TRUE(RunUntil([&] {
      slides = CoveringWindow();
      return !slides.isEmpty() && program.Send({QStringLiteral("active")}).Values.value(0) == slides;
    }, 20000)) << "the slide show never took the keyboard";
    PressUntilGone(QStringLiteral("Escape"), slides);
    alive("the slide show");

    ChooseFromTrayMenu(QStringLiteral("Hide Desktop Icons"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return ScreenCovered(); }, 20000)) << "no cover";
    ChooseFromTrayMenu(QStringLiteral("Restore Desktop Icons"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(RunUntil([&] { return !ScreenCovered(); }, 20000)) << "the cover stayed";
    alive("the icon cover");

    for (const auto& [row, language] : {std::pair{1, "1050"}, {0, "9"}}) {
      ChooseLanguage(row, round == 0);
      if (HasFatalFailure()) return;
      alive("a language switch");
      EXPECT_TRUE(RunUntil([&] { return SavedSetting(QStringLiteral("lgID")) == QLatin1String(language); }, 20000))
          << "the language stayed " << qPrintable(SavedSetting(QStringLiteral("lgID")));
    }
  }
  QString settings, question;
  QPoint button;
  AskToDeleteTheFirstPack(settings, question, button);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(program.Send({QStringLiteral("button"), QStringLiteral("Delete"), question}));
  ASSERT_TRUE(program.WaitGone(question, 20000));
  EXPECT_TRUE(RunUntil([&] { return !QFile::exists(data + QStringLiteral("Pictures/alps.zgp")); }, 20000)) << "the pack stayed";
  ASSERT_TRUE(program.Send({QStringLiteral("button"), QStringLiteral("OK"), settings}));
  EXPECT_TRUE(program.WaitGone(settings, 20000)) << "OK left the settings window open";
  ChangePhotosByTheHotKey(2);
  if (HasFatalFailure()) return;
  EndByTerminateMessage();
}

// The display going away while the journal holds typed text: the text is saved before the
// program ends with status 1, and no temporary file stays in the data folder, whether or not the toolkit's
// warnings are shown (the rules filter them all in one row). The program may dump its core;
// a signal that ended it is named (scripts/vorn-display-loss.sh runs the test many times).
class VornDisplayLoss : public VornProcess, public testing::WithParamInterface<const char*> {};

TEST_P(VornDisplayLoss, TheJournalsTypedTextIsSavedWhenTheDisplayGoesAway) {
  if (*GetParam()) program.Environment().insert(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(GetParam()));
  program.SetChildSetup([] {
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_CORE, &unlimited);
  });
  WritePacks();
  StartInSession();
  if (IsSkipped() || HasFatalFailure()) return;
  // A data folder in use: an earlier run kept a journal entry of its own.
  if (TypeIntoJournal(QStringLiteral("Typed in an earlier run")).isEmpty() || HasFailure()) return;
  EndByTerminateMessage();
  ASSERT_TRUE(program.Start()) << qPrintable(program.Error());
  const QString journal = TypeIntoJournal(QStringLiteral("Typed as the display went"));
  if (journal.isEmpty() || HasFailure()) return;
  KeepPicture(journal, QStringLiteral("journal-before-the-display-went.png"));
  // The test's own connection goes first: Xlib ends a program whose display goes.
  display.reset();
  xvfb.Stop();
  EXPECT_EQ(program.WaitForExit(), 1) << "ended by signal " << program.EndSignal() << ": " << qPrintable(program.Output());
  ASSERT_TRUE(FolderHolds(data + QStringLiteral("Calendars"), QStringLiteral(".xjournal")))
      << "the entry was not written: " << qPrintable(program.Output());
  EXPECT_FALSE(FolderHolds(data, QStringLiteral(".tmp")))
      << "a temporary file stayed: " << qPrintable(FileEndingIn(data, QStringLiteral(".tmp")));
  Rtl::TOwned<XVData::Classes::TXVCalendars> calendars(Rtl::New<XVData::Classes::TXVCalendars>(nullptr));
  calendars->Open(data + QStringLiteral("Calendars/"));
  XVData::Classes::TXVJournalObject* today = calendars->Journals()->GetDatedObject(Rtl::Now());
  ASSERT_NE(today, nullptr);
  ASSERT_TRUE(today->Load());
  Rtl::TStream* text = today->Description()->DataStream();
  QByteArray bytes(int(text->Size()), '\0');
  text->SetPosition(0);
  text->Read(bytes.data(), bytes.size());
  EXPECT_TRUE(bytes.contains("Typed as the display went")) << bytes.constData();
}

INSTANTIATE_TEST_SUITE_P(Warnings, VornDisplayLoss, testing::Values("", "*.warning=false"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                           return std::string(*Info.param ? "Filtered" : "Shown");
                         });

}  // namespace

// Windows utilities: splitting open commands, the log-on start entry under the card and
// demonstration modes, windows by class and caption, monitors and display devices.
#include "XWinUtils.h"

#include "../platform/UserEnvironment.h"
#include "Rtl.Autostart.h"
#include "Rtl.Forms.h"
#include "Rtl.StdCtrls.h"
#include "Rtl.Graphics.h"
#include "Rtl.Registry.h"
#include "Rtl.Screen.h"
#include "Rtl.IpcWindows.h"
#include "Rtl.StringList.h"
#include "XCore.App.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QWidget>

using namespace XWinUtils;

namespace {

class AutoStart : public UserEnvironment {
protected:
  void TearDown() override {
    XCore::App::CardModeActive = false;
    XCore::App::DemoModeActive = false;
    UserEnvironment::TearDown();
  }
  QString Entry(const char* Name) const { return HomePath(QStringLiteral(".config/autostart/%1.desktop").arg(QLatin1String(Name))); }
  QStringList Entries() const { return Rtl::FindAutostartEntries(program); }

  const QString program = QStringLiteral("/opt/brevane/vorn");
};

}  // namespace

TEST(OpenCommands, SplitTable) {
  const struct {
    const char* Command;
    const char* Program;
    const char* Parameters;
  } cases[] = {
      {R"("C:\Tools\view.exe" "%1" /s)", R"(C:\Tools\view.exe)", "/s"},
      {R"(C:\Tools\VIEW.EXE %1)", R"(C:\Tools\VIEW.EXE)", ""},
      {R"(C:\a.exe\b.bat /x "%L" /y)", R"(C:\a.exe\b.bat)", "/x  /y"},
      {R"(run.com)", "run.com", ""},
      {R"("/usr/bin/my viewer" --new %U)", "/usr/bin/my viewer", "--new"},
      {R"(/usr/bin/eog %U)", "/usr/bin/eog", ""},
      {R"(eog)", "eog", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    QString program, parameters;
    SplitOpenCommand(QString::fromUtf8(c.Command), program, parameters);
    EXPECT_EQ(program.toStdString(), c.Program) << c.Command;
    EXPECT_EQ(parameters.toStdString(), c.Parameters) << c.Command;
  }
}

TEST(OpenCommands, EnvironmentVariablesInTheProgramAreExpanded) {
  qputenv("BREVANE_TOOLS", "/opt/tools");
  QString program, parameters;
  SplitOpenCommand(QStringLiteral("%BREVANE_TOOLS%/view.exe %1 -q"), program, parameters);
  EXPECT_EQ(program, QStringLiteral("/opt/tools/view.exe"));
  EXPECT_EQ(parameters, QStringLiteral("-q"));
  qunsetenv("BREVANE_TOOLS");
}

TEST_F(AutoStart, OpenCommandsOfFileTypesAreReadFromTheUsersClasses) {
  const struct {
    const char* Type;
    const char* Command;
  } stored[] = {{"http", R"("/usr/bin/firefox" -osint -url "%1")"}, {"jpegfile", "eog %U"}, {"empty", ""}};
  for (const auto& s : stored) {
    Rtl::TOwned registry(Rtl::New<Rtl::TRegistry>());
    ASSERT_TRUE(registry->OpenKey(QStringLiteral("Software\\Classes\\%1\\shell\\open\\command").arg(QLatin1String(s.Type)), true));
    registry->WriteString({}, QString::fromUtf8(s.Command));
  }
  const struct {
    const char* Type;
    bool Found;
    const char* Program;
    const char* Parameters;
  } cases[] = {{"http", true, "/usr/bin/firefox", "-osint -url"}, {"jpegfile", true, "eog", ""},
               {"empty", false, "", ""}, {"txtfile", false, "", ""}};
  for (const auto& c : cases) {
    QString program = QStringLiteral("stale"), parameters = QStringLiteral("stale");
    EXPECT_EQ(GetFileTypeCommand(QString::fromLatin1(c.Type), program, parameters), c.Found) << c.Type;
    EXPECT_EQ(program.toStdString(), c.Program) << c.Type;
    EXPECT_EQ(parameters.toStdString(), c.Parameters) << c.Type;
  }
  QString program, parameters;
  EXPECT_TRUE(GetFileTypeCommandLine(QStringLiteral("http"), program, parameters));
  EXPECT_EQ(program, QStringLiteral("/usr/bin/firefox"));
  EXPECT_EQ(parameters, QStringLiteral(R"(-osint -url "%1")"));
  EXPECT_FALSE(GetFileTypeCommandLine(QStringLiteral("txtfile"), program, parameters));
  EXPECT_TRUE(GetOpenCommand(Rtl::HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\http"), program, parameters));
  EXPECT_FALSE(GetOpenCommand(Rtl::HKEY_CLASSES_ROOT, QStringLiteral("http"), program, parameters));
}

TEST_F(AutoStart, FileTypesWithoutAStoredCommandTakeTheDesktopsDefaultApplication) {
  Set("XDG_DATA_DIRS", HomePath(QStringLiteral("system/share")) + QStringLiteral(":/usr/share"));
  Set("XDG_CONFIG_DIRS", HomePath(QStringLiteral("system/xdg")));
  Set("XDG_CURRENT_DESKTOP", QStringLiteral("Test:Other"));
  auto write = [this](const char* Relative, const char* Text) {
    const QString name = HomePath(QString::fromLatin1(Relative));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(name).path()));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Text);
  };
  // The desktop's own list comes first; a named application that is not installed, or is
  // hidden, gives way to the next.
  write(".config/test-mimeapps.list", "[Default Applications]\nx-scheme-handler/brevane=gone.desktop;viewer.desktop\n");
  write(".config/mimeapps.list",
        "[Default Applications]\nx-scheme-handler/brevane=other.desktop\nimage/png=hidden.desktop;painter.desktop\n"
        "x-scheme-handler/itself=self.desktop\nx-scheme-handler/stored=other.desktop\n"
        "[Added Associations]\ntext/x-brevane-notes=notes.desktop\n");
  write(".local/share/applications/viewer.desktop", "[Desktop Entry]\nType=Application\nExec=/opt/view/viewer --new %U\n");
  write(".local/share/applications/other.desktop", "[Desktop Entry]\nExec=other %u\n");
  write(".local/share/applications/hidden.desktop", "[Desktop Entry]\nHidden=true\nExec=hidden %f\n");
  write(".local/share/applications/self.desktop", "[Desktop Entry]\nExec=%f\n");
  write("system/share/applications/painter.desktop", "[Desktop Entry]\nExec=\"/opt/paint box/painter\" --file=%f %i\n");
  write("system/share/applications/notes.desktop", "[Desktop Entry]\nExec=notes %F --\n");
  // Without an association a type takes the first installed application that an
  // applications folder's cache lists; the user's folder comes first.
  write(".local/share/applications/mimeinfo.cache", "[MIME Cache]\nimage/jpeg=gone.desktop;\n");
  write("system/share/applications/mimeinfo.cache",
        "[MIME Cache]\nimage/jpeg=photos.desktop;other.desktop;\nimage/png=other.desktop;\n");
  write("system/share/applications/photos.desktop", "[Desktop Entry]\nExec=photos %U\n");
  Rtl::TOwned registry(Rtl::New<Rtl::TRegistry>());
  ASSERT_TRUE(registry->OpenKey(QStringLiteral("Software\\Classes\\stored\\shell\\open\\command"), true));
  registry->WriteString({}, QStringLiteral("/usr/bin/stored %1"));

  const struct {
    const char* Type;
    const char* Program;
    const char* Parameters;
    const char* Line;
  } cases[] = {{"brevane", "/opt/view/viewer", "--new", R"("--new" "%1")"},
               {".png", "/opt/paint box/painter", "--file=", R"("--file=%1")"},
               {".jpg", "photos", "", R"("%1")"},
               {"text/x-brevane-notes", "notes", "--", R"("%1" "--")"},
               {"stored", "/usr/bin/stored", "", "%1"},
               {"itself", "", "", ""},
               {"nothing", "", "", ""}};
  for (const auto& c : cases) {
    const bool found = *c.Program != 0;
    QString program, parameters;
    EXPECT_EQ(GetFileTypeCommand(QString::fromLatin1(c.Type), program, parameters), found) << c.Type;
    EXPECT_EQ(program.toStdString(), c.Program) << c.Type;
    EXPECT_EQ(parameters.toStdString(), c.Parameters) << c.Type;
    EXPECT_EQ(GetFileTypeCommandLine(QString::fromLatin1(c.Type), program, parameters), found) << c.Type;
    EXPECT_EQ(parameters.toStdString(), c.Line) << c.Type;
  }
}

TEST_F(AutoStart, WrittenFoundToggledAndRemovedWithoutTouchingAForeignEntry) {
  ASSERT_TRUE(Rtl::WriteAutostartEntry(QStringLiteral("helper"), QStringLiteral("/opt/brevane/vorn-helper"), {}));

  ASSERT_TRUE(SetAutoStart(true, QStringLiteral("vorn"), program, QStringLiteral("/lang:de")));
  EXPECT_EQ(Entries(), QStringList{Entry("vorn")});
  QFile file(Entry("vorn"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("Exec=\"/opt/brevane/vorn\" /a /lang:de\n"));

  // Found under another name, it is not written a second time.
  ASSERT_TRUE(QFile::rename(Entry("vorn"), Entry("renamed")));
  EXPECT_TRUE(SetAutoStart(true, QStringLiteral("vorn"), program, {}));
  EXPECT_EQ(Entries(), QStringList{Entry("renamed")});

  bool enabled = true;
  EXPECT_TRUE(ToggleAutoStart(enabled, QStringLiteral("vorn"), program, {}));
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(Entries().isEmpty());
  EXPECT_TRUE(ToggleAutoStart(enabled, QStringLiteral("vorn"), program, {}));
  EXPECT_TRUE(enabled);
  EXPECT_EQ(Entries(), QStringList{Entry("vorn")});

  EXPECT_TRUE(SetAutoStart(false, QStringLiteral("vorn"), program, {}));
  EXPECT_TRUE(Entries().isEmpty());
  EXPECT_TRUE(QFile::exists(Entry("helper")));
}

TEST_F(AutoStart, CardAndDemoModesWriteNothing) {
  for (bool* mode : {&XCore::App::CardModeActive, &XCore::App::DemoModeActive}) {
    *mode = true;
    EXPECT_FALSE(WriteAutoStart(true, QStringLiteral("vorn"), program, {}));
    EXPECT_FALSE(SetAutoStart(true, QStringLiteral("vorn"), program, {}));
    bool flag = false;
    EXPECT_FALSE(ToggleAutoStart(flag, QStringLiteral("vorn"), program, {}));
    EXPECT_TRUE(flag) << "the flag flips even when nothing is written";
    EXPECT_TRUE(Entries().isEmpty());
    *mode = false;
  }
  ASSERT_TRUE(WriteAutoStart(true, QStringLiteral("vorn"), program, {}));
  XCore::App::CardModeActive = true;
  EXPECT_TRUE(RemoveAutoStart(program));
  EXPECT_EQ(Entries().size(), 1) << "nothing is removed in card mode either";
}

TEST_F(AutoStart, WindowsAreFoundByClassAndCaption) {
  Rtl::TIpcWindow window(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"), [](const Rtl::TIpcMessage&) { return int64_t(0); });
  QStringList found{QStringLiteral("stale")};
  FindWindowsByClassAndTitle(QStringLiteral("TXMsgWindow"), QStringLiteral("vorn"), found);
  EXPECT_EQ(found, QStringList{window.Address()});
  FindWindowsByClassAndTitle(QStringLiteral("TXMsgWindow"), QStringLiteral("Vorn"), found);
  EXPECT_TRUE(found.isEmpty());
}

TEST(Monitors, OneOffscreenMonitorIsPrimaryAndListed) {
  EXPECT_EQ(PrimaryMonitorIndex(), 0);
  EXPECT_EQ(MonitorIndexOfPoint(QPoint(-100000, 5)), 0);
  Rtl::TOwned list(Rtl::New<Rtl::TStringList>());
  list->Add(QStringLiteral("old"));
  ListDisplayDevices(list.get());
  ASSERT_EQ(list->Count(), 1);
  EXPECT_TRUE(list->Strings(0).startsWith(QStringLiteral("1. ")));
  // The offscreen screen has no model: its name once, not "<name> on <name>".
  const Rtl::TMonitor screen = Rtl::Monitors().value(0);
  EXPECT_EQ(list->Strings(0), screen.Model.isEmpty() ? QStringLiteral("1. ") + screen.Name
                                                     : QStringLiteral("1. %1 on %2").arg(screen.Model, screen.Name));
  EXPECT_EQ(ProgressMessage, Rtl::RegisterWindowMessage(QStringLiteral("xm_progress")));
  EXPECT_GE(ProgressMessage, 0xC000u);
}

TEST(TextMeasure, WidthAndHeightFollowTheFont) {
  Rtl::TOwned font(Rtl::New<Rtl::TFont>());
  font->SetName(QStringLiteral("DejaVu Sans"));
  font->SetSize(10);
  EXPECT_EQ(GetTextWidth({}, font.get()), 0);
  const int32_t one = GetTextWidth(QStringLiteral("W"), font.get());
  EXPECT_GT(one, 0);
  EXPECT_EQ(GetTextWidth(QStringLiteral("WWWW"), font.get()), QFontMetrics(font->ToQFont()).horizontalAdvance(QStringLiteral("WWWW")));
  int32_t width = 0, height = 0;
  GetTextExtent(QStringLiteral("WWWW"), font.get(), width, height);
  EXPECT_EQ(width, GetTextWidth(QStringLiteral("WWWW"), font.get()));
  EXPECT_EQ(height, QFontMetrics(font->ToQFont()).height());
  font->SetSize(20);
  int32_t largeWidth = 0, largeHeight = 0;
  GetTextExtent(QStringLiteral("WWWW"), font.get(), largeWidth, largeHeight);
  EXPECT_GT(largeWidth, width);
  EXPECT_GT(largeHeight, height);
}

TEST(Cursors, OwnCursorsCarryTheirImageAndHotSpot) {
  const struct {
    const char* Name;
    QPoint HotSpot;
  } cases[] = {{"XCRHMOVE", {8, 8}}, {"XCRHPOINT", {5, 0}}, {"XCRPICK", {0, 14}}};
  for (const auto& c : cases) {
    const QCursor cursor = Rtl::LoadCursorResource(QString::fromLatin1(c.Name));
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << c.Name;
    EXPECT_EQ(cursor.hotSpot(), c.HotSpot) << c.Name;
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << c.Name;
    // The hot spot lies on the cursor's outline.
    EXPECT_EQ(qAlpha(cursor.pixmap().toImage().pixel(c.HotSpot)), 255) << c.Name;
  }
  EXPECT_EQ(Rtl::LoadCursorResource(QStringLiteral("XCRNONE")).shape(), Qt::ArrowCursor);
}

TEST(FormPlacement, ParentFormChainCentringAndPositions) {
  Rtl::TOwned form(Rtl::New<Rtl::TForm>(nullptr));
  form->SetBounds(0, 0, 400, 300);
  Rtl::TPanel* panel = Rtl::New<Rtl::TPanel>(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(10, 20, 200, 100);
  Rtl::TLabel* label = Rtl::New<Rtl::TLabel>(form.get());
  label->SetParent(panel);
  // A control whose chain of parents ends below the form is found through its owner.
  Rtl::TOwned loose(Rtl::New<Rtl::TPanel>(nullptr));
  Rtl::TPanel* inLoose = Rtl::New<Rtl::TPanel>(form.get());
  inLoose->SetParent(loose.get());
  Rtl::TOwned orphan(Rtl::New<Rtl::TPanel>(nullptr));
  const struct {
    Rtl::TControl* Control;
    Rtl::TCustomForm* Form;
  } cases[] = {{form.get(), form.get()}, {panel, form.get()}, {label, form.get()}, {inLoose, nullptr},
               {orphan.get(), nullptr}, {nullptr, nullptr}};
  for (const auto& c : cases) EXPECT_EQ(GetParentFormOf(c.Control), c.Form);
  EXPECT_EQ(GetGlyphGroupForm(label), form.get());

  CenterControl(panel, 300, 200);
  EXPECT_EQ(panel->BoundsRect(), Rtl::Bounds(50, 50, 200, 100));
  CenterControl(panel, 100, 150);
  EXPECT_EQ(panel->BoundsRect(), Rtl::Bounds(0, 25, 200, 100)) << "what does not fit starts at 0";
  CenterInParent(panel);
  EXPECT_EQ(panel->BoundsRect(), Rtl::Bounds((form->ClientWidth() - 200) / 2, (form->ClientHeight() - 100) / 2, 200, 100));
  MaximizeToScreen(orphan.get());
  EXPECT_EQ(orphan->BoundsRect(), Rtl::Rect(0, 0, Rtl::Screen()->Width(), Rtl::Screen()->Height()));

  form->Show();
  EXPECT_EQ(GetPosInParent(panel), (Rtl::TPoint{panel->Left(), panel->Top()}));
  // The client area lies inside the outer window by the frame's left and top edges.
  const QPoint frame = form->Widget()->frameGeometry().topLeft();
  const Rtl::TPoint origin = form->ClientOrigin();
  EXPECT_EQ(ScreenToWindowPos(form.get(), Rtl::TPoint{5, 6}), (Rtl::TPoint{5 + origin.X - frame.x(), 6 + origin.Y - frame.y()}));
  EXPECT_EQ(MonitorIndexOfWindow(form.get()), 0);
}

namespace {

class TCountingForm : public Rtl::TForm {
  RTL_CLASS(TCountingForm, Rtl::TForm)
public:
  using TForm::TForm;
  void WndProc(Rtl::TMessage& Message) override {
    if (Message.Msg == Rtl::WM_APP + 1) Seen.append(Message.WParam);
    inherited::WndProc(Message);
  }
  QList<Rtl::WPARAM> Seen;
};

RTL_CLASS_IMPL(TCountingForm)

void Ignore(void*, Rtl::TMessage&) {}

}  // namespace

TEST(FormMessages, PumpingRunsTheFormsQueuedMessagesAndLeavesTheOthers) {
  Rtl::TOwned form(Rtl::New<TCountingForm>(nullptr));
  const Rtl::HWND other = Rtl::AllocateHWnd(Rtl::TWndMethod{&Ignore, nullptr});
  for (Rtl::WPARAM i : {1u, 2u, 3u}) ASSERT_TRUE(Rtl::PostMessage(form->Handle(), Rtl::WM_APP + 1, i, 0));
  ASSERT_TRUE(Rtl::PostMessage(other, Rtl::WM_APP + 1, 9, 0));
  Rtl::TMsg msg;
  EXPECT_TRUE(PumpFormMessage(form.get(), msg));
  EXPECT_EQ(form->Seen, QList<Rtl::WPARAM>{1});
  PumpFormMessages(form.get());
  EXPECT_EQ(form->Seen, (QList<Rtl::WPARAM>{1, 2, 3}));
  EXPECT_FALSE(PumpFormMessage(form.get(), msg));
  EXPECT_TRUE(Rtl::PeekMessage(msg, other, 0, 0, Rtl::PM_REMOVE));
  EXPECT_EQ(msg.WParam, 9u);
  Rtl::DeallocateHWnd(other);
}

TEST(Cursors, TheLibrarysCursorsAreScreenCursorsFourToSix) {
  EXPECT_EQ(Rtl::Screen()->CursorOf(4).hotSpot(), QPoint(8, 8));
  EXPECT_EQ(Rtl::Screen()->CursorOf(5).hotSpot(), QPoint(5, 0));
  EXPECT_EQ(Rtl::Screen()->CursorOf(6).hotSpot(), QPoint(0, 14));
}

#include "XWinUtils.h"

#include "Rtl.Autostart.h"
#include "Rtl.Forms.h"
#include "Rtl.Graphics.h"
#include "Rtl.Registry.h"
#include "Rtl.IpcWindows.h"
#include "Rtl.MimeApps.h"
#include "Rtl.Screen.h"
#include "Rtl.StringList.h"
#include "XCore.App.h"

#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace XWinUtils {

Rtl::UINT ProgressMessage = 0;
int32_t CaptionButtonWidth = 16;
Rtl::TBitmap* MeasureBitmap = nullptr;

namespace {

bool AutostartLocked() { return XCore::App::CardModeActive || XCore::App::DemoModeActive; }

// Where the program part of a command ends: after its last program extension, else after
// its first argument (quoted or up to the first space).
qsizetype ProgramEnd(const QString& Command) {
  static const QRegularExpression extension(QStringLiteral("\\.(EXE|BAT|COM)"), QRegularExpression::CaseInsensitiveOption);
  qsizetype end = -1;
  for (auto match = extension.globalMatch(Command); match.hasNext();) end = match.next().capturedEnd();
  if (end >= 0) return end;
  if (Command.startsWith(u'"')) {
    const qsizetype quote = Command.indexOf(u'"', 1);
    return quote < 0 ? Command.size() : quote + 1;
  }
  const qsizetype space = Command.indexOf(u' ');
  return space < 0 ? Command.size() : space;
}

// Parameters without double quotes and without placeholders ("%" up to the next space).
QString CleanParameters(const QString& Text) {
  QString parameters = Text.trimmed().remove(u'"');
  static const QRegularExpression placeholder(QStringLiteral("%[^ ]*"));
  return parameters.remove(placeholder).trimmed();
}

// %NAME% replaced by the environment variable, where it is set.
QString ExpandEnvironment(const QString& Text) {
  static const QRegularExpression variable(QStringLiteral("%([^%]+)%"));
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  QString result = Text;
  for (auto match = variable.globalMatch(Text); match.hasNext();) {
    const QRegularExpressionMatch m = match.next();
    if (environment.contains(m.captured(1))) result.replace(m.captured(0), environment.value(m.captured(1)));
  }
  return result;
}

}  // namespace

void SplitOpenCommand(const QString& Command, QString& Program, QString& Parameters) {
  const qsizetype end = ProgramEnd(Command);
  Parameters = end < Command.size() ? CleanParameters(Command.mid(end)) : QString();
  Program = Command.left(end);
  if (Program.startsWith(u'"')) Program.remove(0, 1);
  if (Program.endsWith(u'"')) Program.chop(1);
  if (Program.contains(u'%')) Program = ExpandEnvironment(Program);
}

namespace {

// The stored open command of a class key under Root; empty when there is none.
QString ReadOpenCommand(uintptr_t Root, const QString& ClassKey) {
  try {
    Rtl::TOwned registry(Rtl::New<Rtl::TRegistry>());
    registry->SetRootKey(Root);
    if (!registry->OpenKeyReadOnly(ClassKey + QStringLiteral("\\shell\\open\\command"))) return {};
    return registry->ReadString({});
  } catch (...) {
    return {};
  }
}

// The stored open command of a file type: the user's classes, the machine's, then the
// desktop's default application for the type.
QString FileTypeCommand(const QString& Type) {
  QString command = ReadOpenCommand(Rtl::HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\") + Type);
  if (command.isEmpty()) command = ReadOpenCommand(Rtl::HKEY_CLASSES_ROOT, Type);
  return command.isEmpty() ? Rtl::DefaultApplicationCommand(Type) : command;
}

}  // namespace

bool GetOpenCommand(uintptr_t Root, const QString& ClassKey, QString& Program, QString& Parameters) {
  Program.clear();
  Parameters.clear();
  const QString command = ReadOpenCommand(Root, ClassKey);
  if (command.isEmpty()) return false;
  SplitOpenCommand(command, Program, Parameters);
  return true;
}

bool GetFileTypeCommand(const QString& Type, QString& Program, QString& Parameters) {
  Program.clear();
  Parameters.clear();
  const QString command = FileTypeCommand(Type);
  if (command.isEmpty()) return false;
  SplitOpenCommand(command, Program, Parameters);
  return true;
}

bool GetFileTypeCommandLine(const QString& Type, QString& Program, QString& Parameters) {
  const QString command = FileTypeCommand(Type);
  QString cleaned;
  SplitOpenCommand(command, Program, cleaned);
  Parameters = command.mid(ProgramEnd(command)).trimmed();
  return !command.isEmpty();
}

// ---- Log-on start entry ------------------------------------------------------------------

bool RemoveAutoStart(const QString& Path) {
  if (AutostartLocked()) return true;
  return Rtl::RemoveAutostartEntries(Path);
}

bool WriteAutoStart(bool Enable, const QString& Name, const QString& Path, const QString& Parameters) {
  if (AutostartLocked()) return false;
  if (!Enable) return RemoveAutoStart(Path);
  return Rtl::WriteAutostartEntry(Name, Path, QStringList{QStringLiteral("/a")} + QProcess::splitCommand(Parameters));
}

bool SetAutoStart(bool Enable, const QString& Name, const QString& Path, const QString& Parameters) {
  if (AutostartLocked()) return false;
  const bool found = !Rtl::FindAutostartEntries(Path).isEmpty();
  if (Enable && !found) return WriteAutoStart(true, Name, Path, Parameters);
  if (!Enable && found) return RemoveAutoStart(Path);
  return true;
}

bool ToggleAutoStart(bool& Flag, const QString& Name, const QString& Path, const QString& Parameters) {
  Flag = !Flag;
  return WriteAutoStart(Flag, Name, Path, Parameters);
}

// ---- Text ------------------------------------------------------------------------------

namespace {

Rtl::TCanvas* MeasureCanvas(Rtl::TFont* Font) {
  MeasureBitmap->SetSize(100, 100);
  Rtl::TCanvas* canvas = MeasureBitmap->Canvas();
  canvas->SetFont(Font);
  return canvas;
}

}  // namespace

int32_t GetTextWidth(const QString& Text, Rtl::TFont* Font) { return MeasureCanvas(Font)->TextWidth(Text); }

void GetTextExtent(const QString& Text, Rtl::TFont* Font, int32_t& Width, int32_t& Height) {
  Rtl::TCanvas* canvas = MeasureCanvas(Font);
  Width = canvas->TextWidth(Text);
  Height = canvas->TextHeight(Text);
}

// ---- Forms and controls -------------------------------------------------------------------

Rtl::TCustomForm* GetParentFormOf(Rtl::TControl* Control) {
  Rtl::TControl* control = Control;
  if (control && !dynamic_cast<Rtl::TWinControl*>(control)) control = control->Parent();
  while (control) {
    if (auto* form = dynamic_cast<Rtl::TCustomForm*>(control)) return form;
    if (!control->Parent()) return dynamic_cast<Rtl::TCustomForm*>(control->Owner());
    control = control->Parent();
  }
  return nullptr;
}

Rtl::TCustomForm* GetGlyphGroupForm(Rtl::TComponent* Component) {
  for (Rtl::TComponent* owner = Component ? Component->Owner() : nullptr; owner; owner = owner->Owner())
    if (auto* control = dynamic_cast<Rtl::TWinControl*>(owner)) return GetParentFormOf(control);
  return nullptr;
}

void CenterControl(Rtl::TControl* Control, int32_t Width, int32_t Height) {
  const int32_t left = Control->Width() < Width ? (Width - Control->Width()) / 2 : 0;
  const int32_t top = Control->Height() < Height ? (Height - Control->Height()) / 2 : 0;
  Control->SetBounds(left, top, Control->Width(), Control->Height());
}

void CenterInParent(Rtl::TControl* Control) {
  if (Rtl::TWinControl* parent = Control->Parent()) CenterControl(Control, parent->ClientWidth(), parent->ClientHeight());
  else CenterControl(Control, Rtl::Screen()->Width(), Rtl::Screen()->Height());
}

void MaximizeToScreen(Rtl::TControl* Control) {
  Control->SetBounds(0, 0, Rtl::Screen()->Width(), Rtl::Screen()->Height());
}

Rtl::TPoint GetPosInParent(Rtl::TControl* Control) {
  const Rtl::TPoint origin = Control->ClientOrigin();
  return Control->Parent() ? Control->Parent()->ScreenToClient(origin) : origin;
}

Rtl::TPoint ScreenToWindowPos(Rtl::TCustomForm* Form, const Rtl::TPoint& Point) {
  const QPoint offset = Rtl::ClientOffsetInFrame(Form->Widget());
  return {Point.X + offset.x(), Point.Y + offset.y()};
}

bool PumpFormMessage(Rtl::TCustomForm* Form, Rtl::TMsg& Msg) {
  if (!Rtl::PeekMessage(Msg, Form->Handle(), 0, 0, Rtl::PM_REMOVE)) return false;
  if (Msg.Message == Rtl::WM_QUIT) Rtl::Application()->Terminate();
  else Rtl::DispatchMessage(Msg);
  return true;
}

void PumpFormMessages(Rtl::TCustomForm* Form) {
  Rtl::TMsg msg;
  while (PumpFormMessage(Form, msg)) {
  }
}

// ---- Cursors, windows and monitors -------------------------------------------------------

void ShowWaitCursor() { Rtl::Screen()->SetCursor(Rtl::crHourGlass); }
void RestoreCursor() { Rtl::Screen()->SetCursor(Rtl::crDefault); }

void FindWindowsByClassAndTitle(const QString& ClassName, const QString& Caption, QStringList& Windows) {
  Windows = Rtl::FindIpcWindows(ClassName, Caption);
}

int MonitorIndexOfPoint(const QPoint& Point) { return std::max(0, Rtl::MonitorIndexOfPoint(Point)); }

int MonitorIndexOfWindow(Rtl::TWinControl* Window) {
  const Rtl::TPoint origin = Window->ClientOrigin();
  return MonitorIndexOfPoint(QPoint(origin.X + Window->Width() / 2, origin.Y + Window->Height() / 2));
}

int PrimaryMonitorIndex() {
  const QList<Rtl::TMonitor> monitors = Rtl::Monitors();
  for (int i = 0; i < monitors.size(); ++i)
    if (monitors[i].Primary) return i;
  return 0;
}

void ListDisplayDevices(Rtl::TStrings* Strings) {
  Strings->Clear();
  const QList<Rtl::TMonitor> monitors = Rtl::Monitors();
  for (int i = 0; i < monitors.size(); ++i) {
    // Without a known model the output's name alone, never "screen on screen".
    const QString& model = monitors[i].Model;
    const QString& output = monitors[i].Name;
    const bool known = !model.isEmpty() && model != output;
    Strings->Add(QStringLiteral("%1. ").arg(i + 1) + (known ? model + QStringLiteral(" on ") + output : output));
  }
}

void InitializeWinUtils() {
  ProgressMessage = Rtl::RegisterWindowMessage(QStringLiteral("XM_Progress"));
  CaptionButtonWidth = Rtl::SystemMetric(Rtl::TSystemMetric::CaptionButtonWidth);
  MeasureBitmap = Rtl::New<Rtl::TBitmap>();
  // Cursors are made of pixmaps, which need a GUI application (tools and benchmarks run without).
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  Rtl::Screen()->SetCursors(crHMove, Rtl::LoadCursorResource(QStringLiteral("XCRHMOVE")));
  Rtl::Screen()->SetCursors(crHPoint, Rtl::LoadCursorResource(QStringLiteral("XCRHPOINT")));
  Rtl::Screen()->SetCursors(crPick, Rtl::LoadCursorResource(QStringLiteral("XCRPICK")));
}

void FinalizeWinUtils() { Rtl::FreeAndNil(MeasureBitmap); }

}  // namespace XWinUtils

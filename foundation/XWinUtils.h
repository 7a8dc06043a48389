// Small services of forms, controls and programs: the program registered for a command,
// the log-on start entry, the busy cursor, windows of other programs by class and caption,
// monitor indexes and the list of display devices.
#pragma once

#include "Rtl.Messages.h"

#include <QPoint>
#include <QString>
#include <QStringList>

namespace Rtl {
class TBitmap;
class TComponent;
class TControl;
class TCustomForm;
class TFont;
class TStrings;
class TWinControl;
struct TPoint;
}

namespace XWinUtils {

// The number of the registered message "XM_Progress".
extern Rtl::UINT ProgressMessage;
// The width of a window caption button.
extern int32_t CaptionButtonWidth;

// Splits a stored open command into the program and its parameters: the program ends
// after the last ".EXE", ".BAT" or ".COM" (any case), or, when there is none, after the
// first argument; placeholders such as "%1" and double quotes leave the parameters.
void SplitOpenCommand(const QString& Command, QString& Program, QString& Parameters);

// The program and parameters of the open command stored under root key Root for a class
// key ("<ClassKey>\shell\open\command", its default value); False, with both empty, when
// there is no such command or it is empty.
bool GetOpenCommand(uintptr_t Root, const QString& ClassKey, QString& Program, QString& Parameters);
// The open command of a file type or protocol: the user's ("Software\Classes\<Type>"),
// else the system's.
bool GetFileTypeCommand(const QString& Type, QString& Program, QString& Parameters);
// The same command with its parameters as stored: placeholders such as "%1" and double
// quotes kept.
bool GetFileTypeCommandLine(const QString& Type, QString& Program, QString& Parameters);

// The log-on start entry of the program at Path. All do nothing while the card or the
// demonstration mode is active.
// Removes the entries that start the program Path (never another program's).
bool RemoveAutoStart(const QString& Path);
// Enable: the entry Name starts Path with " /a" and Parameters; otherwise RemoveAutoStart.
bool WriteAutoStart(bool Enable, const QString& Name, const QString& Path, const QString& Parameters);
// Writes the entry when enabling and none exists, removes it when disabling and one exists.
bool SetAutoStart(bool Enable, const QString& Name, const QString& Path, const QString& Parameters);
// Flips Flag and writes the entry for its new value.
bool ToggleAutoStart(bool& Flag, const QString& Name, const QString& Path, const QString& Parameters);

// The drawing surface text is measured on, from the unit's start to its end.
extern Rtl::TBitmap* MeasureBitmap;
// The size in pixels of Text drawn in Font.
int32_t GetTextWidth(const QString& Text, Rtl::TFont* Font);
void GetTextExtent(const QString& Text, Rtl::TFont* Font, int32_t& Width, int32_t& Height);

// The form that holds a control: the first form up its parent chain (from the control
// itself, or its parent for a control without a window), else the owner of the control
// that ends the chain when that owner is a form; nil otherwise.
Rtl::TCustomForm* GetParentFormOf(Rtl::TControl* Control);
// The form of the first windowed control among the component's owners.
Rtl::TCustomForm* GetGlyphGroupForm(Rtl::TComponent* Component);
// Centres the control, keeping its size, in an area Width x Height; a side that does not
// fit starts at 0.
void CenterControl(Rtl::TControl* Control, int32_t Width, int32_t Height);
// Centres the control in its parent's client area, or on the screen.
void CenterInParent(Rtl::TControl* Control);
void MaximizeToScreen(Rtl::TControl* Control);
// The control's client origin in its parent's client co-ordinates.
Rtl::TPoint GetPosInParent(Rtl::TControl* Control);
// A point of the form's client area relative to the corner of its outer window.
Rtl::TPoint ScreenToWindowPos(Rtl::TCustomForm* Form, const Rtl::TPoint& Point);

// Takes one queued message of the form's window: WM_QUIT terminates the application,
// any other is dispatched. False when there was none.
bool PumpFormMessage(Rtl::TCustomForm* Form, Rtl::TMsg& Msg);
// Runs the form's queued messages until none is left.
void PumpFormMessages(Rtl::TCustomForm* Form);

// The screen cursors of the library: the moving hand, the pointing hand and the picker.
inline constexpr int16_t crHMove = 4;
inline constexpr int16_t crHPoint = 5;
inline constexpr int16_t crPick = 6;

void ShowWaitCursor();
void RestoreCursor();

// The addresses of other programs' windows of that class and caption (empty: any).
void FindWindowsByClassAndTitle(const QString& ClassName, const QString& Caption, QStringList& Windows);

// Monitor indexes in the screen's monitor list (0 when there is none).
int MonitorIndexOfPoint(const QPoint& Point);
// The monitor that holds the centre of the window (or the nearest one).
int MonitorIndexOfWindow(Rtl::TWinControl* Window);
int PrimaryMonitorIndex();
// "n. <monitor> on <output>" for every monitor, n counting from 1.
void ListDisplayDevices(Rtl::TStrings* Strings);

void InitializeWinUtils();
void FinalizeWinUtils();

}  // namespace XWinUtils

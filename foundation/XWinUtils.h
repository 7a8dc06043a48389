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
class TFont;
class TStrings;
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

void ShowWaitCursor();
void RestoreCursor();

// The addresses of other programs' windows of that class and caption (empty: any).
void FindWindowsByClassAndTitle(const QString& ClassName, const QString& Caption, QStringList& Windows);

// Monitor indexes in the screen's monitor list (0 when there is none).
int MonitorIndexOfPoint(const QPoint& Point);
int PrimaryMonitorIndex();
// "n. <monitor> on <output>" for every monitor, n counting from 1.
void ListDisplayDevices(Rtl::TStrings* Strings);

void InitializeWinUtils();
void FinalizeWinUtils();

}  // namespace XWinUtils

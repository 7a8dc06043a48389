// The program's view of its machine: the screen's pixel density with the DPI-scaled sizes
// and window metrics every control sizes itself with, shell item id lists, and the system
// object with the user's folders, the computer and user names, the folder macros and
// opening files, folders and links through the desktop.
#pragma once

#include "XCore.Classes.h"
#include "XCore.Registry.h"

#include <array>
#include <cstdint>

namespace Rtl {
class TCustomImageList;
}

namespace XPlatform::System {

// ---- Screen metrics ------------------------------------------------------------------

extern int32_t ScreenDPIX;
extern int32_t ScreenDPIY;
// Entry n - 1 holds ScaleByDPI(n), n = 1..21.
extern std::array<uint16_t, 21> DPIScaled;
extern uint16_t DPIScaled23, DPIScaled32, DPIScaled75, DPIScaled100;
extern int32_t MetricHScrollHeight, MetricVScrollWidth, MetricVScrollArrowHeight, MetricVThumbHeight;
extern int32_t MetricSizeFrameX, MetricSizeFrameY;
extern int32_t MetricIconX, MetricIconY, MetricSmallIconX, MetricSmallIconY;

// A size designed at 96 pixels per inch in screen pixels, rounded to the nearest.
int32_t ScaleByDPI(int32_t Value);
// Sets the screen's density and fills the scaled sizes from it.
void SetScreenDPI(int32_t DPIX, int32_t DPIY);

// The folder of a shell folder number with a final "/", made when missing; empty when
// the system has no such folder.
QString GetSpecialFolder(int Csidl);

// ---- Shell image lists ----------------------------------------------------------------

// The desktop's file icons at the large and the small icon size; they share the system
// image list (freeing them leaves it), 32-bit, drawn transparent.
extern Rtl::TCustomImageList* ShellLargeImages;
extern Rtl::TCustomImageList* ShellSmallImages;

// ---- Shell item id lists: items that begin with their 16-bit size, ended by a zero size --

using PItemIDList = uint8_t*;
PItemIDList PidlAlloc(size_t Size);
void PidlFree(PItemIDList List);
PItemIDList PidlNext(PItemIDList List);
size_t PidlSize(PItemIDList List);
PItemIDList PidlCopy(PItemIDList List);
PItemIDList PidlConcat(PItemIDList First, PItemIDList Second);

// ---- Registered messages ---------------------------------------------------------------

// "TaskbarCreated": the desktop's panel was made anew.
extern uint32_t TaskbarCreatedMessage;
// "BVMActivateApplication": the message between the programs.
extern uint32_t ActivateAppMessage;

// ---- The system object -----------------------------------------------------------------

class TXBVSystem : public XCore::Classes::TXInitializableObject {
  RTL_CLASS(TXBVSystem, XCore::Classes::TXInitializableObject)
public:
  // Fills the values and registers the macros with the library's expanders.
  void Initialize() override;
  void BeforeDestruction() override;

  QString WindowsFolder() const { return fValues[0]; }
  QString SystemFolder() const { return fValues[1]; }
  QString TempFolder() const { return fValues[2]; }
  QString ProgramFilesFolder() const { return fValues[3]; }
  QString WPFFolder() const { return fValues[4]; }
  QString HomeFolder() const { return fValues[5]; }
  QString DesktopFolder() const { return fValues[6]; }
  QString AppDataFolder() const { return fValues[7]; }
  QString MyDocumentsFolder() const { return fValues[8]; }
  QString MyMusicFolder() const { return fValues[9]; }
  QString MyPicturesFolder() const { return fValues[10]; }
  QString ComputerName() const { return fValues[11]; }
  QString UserName() const { return fValues[12]; }

  // Replaces each of the thirteen macros ("<win>" ... "<user>") by its value.
  QString ExpandSystemMacros(const QString& Text) const;
  // Hands File (quotes around it removed) to the desktop's opener; with Parameters the
  // caller asks to run the program File with them in Folder.
  bool ShellExecute(const QString& File, const QString& Parameters, const QString& Folder) const;
  bool Open(const QString& File) const;
  bool MailTo(const QString& Address) const;

private:
  XCore::Registry::TXMacroExpander Expander();
  std::array<QString, 13> fValues;
};

TXBVSystem* BVSystem();

void InitializeSystem();
void FinalizeSystem();

}  // namespace XPlatform::System

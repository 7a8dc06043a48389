// The desktop's wallpaper and the strip a docked side bar keeps for itself.
#pragma once

#include "Rtl.Graphics.h"
#include "Rtl.Messages.h"

#include <QString>

namespace XCore::Desktop::Win {

class TXDesktopWin {
public:
  virtual ~TXDesktopWin() = default;
  // Makes Path the wallpaper: style 0 as laid out across the monitors, 1 centred, 2
  // stretched; an empty path shows no picture. Desktops that take a picture per screen get
  // the monitors' page files beside Path (PageFileName) when they are all there. True when
  // the desktop took it.
  virtual bool SetWallpaper(const QString& Path, int Style);
};

// A style as the desktop's two layout values: the picture tiled from the primary monitor's
// origin ("1", "0"; style 0 and any unknown one), centred ("0", "0"; 1) or stretched ("0",
// "2"; 2). The setter lays the picture out as they say.
struct TXWallpaperValues {
  QString TileWallpaper;
  QString WallpaperStyle;
};
TXWallpaperValues WallpaperValues(int Style);

// The program's instance; a test may put another in place (nil: the program's own again),
// getting back the one it replaced.
TXDesktopWin* DesktopWin();
TXDesktopWin* SetDesktopWin(TXDesktopWin* Value);

// Monitor Index's page file: Path with the decimal index before its extension.
QString PageFileName(const QString& Path, int Index);

// This desktop draws its icons itself: there is no icon list view to find (0), to repaint
// or to give transparent text backgrounds.
Rtl::HWND FindDesktopListView();
void RepaintDesktopIcons();
void SetDesktopIconTextTransparent();

// No side bar keeps a strip of the desktop here: never running.
bool IsSidebarRunning();
// Where the side bar is docked: False and monitor -1 while it is not running.
bool GetSidebarDock(int& Monitor, bool& OnLeft);
// R without the side bar's strip, 150 pixels wide at its left (OnLeft) or right edge and
// as high as R's bottom; the strip is taken off only when it spans R's whole height.
Rtl::TRect ExcludeSidebarRect(const Rtl::TRect& R, bool OnLeft);

}  // namespace XCore::Desktop::Win

#include "XCore.Desktop.Win.h"

#include "Rtl.Desktop.h"
#include "Rtl.Wallpaper.h"

#include <QFileInfo>

namespace XCore::Desktop::Win {

namespace {

constexpr int SidebarWidth = 150;

TXDesktopWin ProgramDesktop;
TXDesktopWin* CurrentDesktop = nullptr;

// The page files beside Path, one per monitor, or none when one is missing.
QStringList ExistingPageFiles(const QString& Path) {
  QStringList files;
  const int monitors = int(Rtl::DesktopMonitors().size());
  for (int i = 0; i < monitors; ++i) {
    const QString file = PageFileName(Path, i);
    if (!QFileInfo::exists(file)) return {};
    files << file;
  }
  return files;
}

// How the desktop lays the picture out by its two values.
Rtl::TWallpaperStyle LayoutOf(const TXWallpaperValues& Values) {
  if (Values.TileWallpaper == u"1") return Rtl::wsLaidOut;
  return Values.WallpaperStyle == u"2" ? Rtl::wsStretched : Rtl::wsCentred;
}

}  // namespace

TXWallpaperValues WallpaperValues(int Style) {
  switch (Style) {
    case 1: return {QStringLiteral("0"), QStringLiteral("0")};
    case 2: return {QStringLiteral("0"), QStringLiteral("2")};
    default: return {QStringLiteral("1"), QStringLiteral("0")};
  }
}

bool TXDesktopWin::SetWallpaper(const QString& Path, int Style) {
  return Rtl::SetDesktopWallpaper(Path, LayoutOf(WallpaperValues(Style)),
                                  Path.isEmpty() ? QStringList() : ExistingPageFiles(Path));
}

TXDesktopWin* DesktopWin() { return CurrentDesktop ? CurrentDesktop : &ProgramDesktop; }

TXDesktopWin* SetDesktopWin(TXDesktopWin* Value) {
  TXDesktopWin* previous = CurrentDesktop;
  CurrentDesktop = Value;
  return previous;
}

QString PageFileName(const QString& Path, int Index) {
  const int dot = Path.lastIndexOf(u'.');
  const int slash = Path.lastIndexOf(u'/');
  const int at = dot > slash ? dot : int(Path.size());
  return Path.left(at) + QString::number(Index) + Path.mid(at);
}

Rtl::HWND FindDesktopListView() { return 0; }

void RepaintDesktopIcons() {}

void SetDesktopIconTextTransparent() {}

bool IsSidebarRunning() { return false; }

bool GetSidebarDock(int& Monitor, bool& OnLeft) {
  Monitor = -1;
  OnLeft = false;
  return IsSidebarRunning();
}

Rtl::TRect ExcludeSidebarRect(const Rtl::TRect& R, bool OnLeft) {
  const Rtl::TRect strip = OnLeft ? Rtl::Rect(0, 0, SidebarWidth, R.Bottom)
                                  : Rtl::Rect(R.Right - SidebarWidth, 0, R.Right, R.Bottom);
  if (strip.Top > R.Top || strip.Bottom < R.Bottom) return R;
  Rtl::TRect result = R;
  if (strip.Left <= R.Left && strip.Right >= R.Right) result.Right = result.Left;
  else if (strip.Left <= R.Left && strip.Right > R.Left && strip.Right < R.Right) result.Left = strip.Right;
  else if (strip.Right >= R.Right && strip.Left < R.Right && strip.Left > R.Left) result.Right = strip.Left;
  return result;
}

}  // namespace XCore::Desktop::Win

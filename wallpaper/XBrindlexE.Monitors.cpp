// The desktop engine's monitors as the screen places them, the windows that follow them,
// and the clock's events after the system's clock was set.
#include "XBrindlexE.h"

#include "Rtl.Desktop.h"
#include "Rtl.Wallpaper.h"
#include "XCore.Desktop.Win.h"
#include "XDesignBgF.h"
#include "XDesignCtrls.h"
#include "XDesignFiler.h"
#include "XImageBgF.h"
#include "XMorel.Clock.h"

using namespace Rtl;

namespace XBrindlexE {

void TXBrindlexMonitor::SetMonitor(const TMonitor& Screen) {
  const QRect bounds = Screen.BoundsRect, work = Screen.WorkareaRect;
  Bounds = Rect(bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1);
  WorkArea = Rect(work.left(), work.top(), work.right() + 1, work.bottom() + 1);
  PageWorkArea = Rect(WorkArea.Left - Bounds.Left, WorkArea.Top - Bounds.Top, WorkArea.Right - Bounds.Left,
                      WorkArea.Bottom - Bounds.Top);
}

TRect TXBrindlexMonitor::WindowBounds() const { return ToolkitRect(Bounds); }

TRect TXBrindlexMonitor::WindowWorkArea() const { return ToolkitRect(WorkArea); }

TPoint TXBrindlexMonitor::CornerInWorkArea() const { return {Bounds.Left - WorkArea.Left, Bounds.Top - WorkArea.Top}; }

void TXCustomBrindlexEngine::PlaceMonitorWindows(int Monitor) {
  // A monitor's windows are made on first use; until then nothing follows it.
  if (Monitor >= int(fMonitorWindows.size()) && !SettingsOpen) return;
  TXMonitorWindows& windows = MonitorWindows(Monitor);
  const TXBrindlexMonitor& monitor = fMonitors[size_t(Monitor)];
  for (XDesignCtrls::TXLivePagePreview* hotWindows : {windows.PageHotWindows, windows.SlideHotWindows}) {
    hotWindows->ClearHotWindows();
    PlaceHotWindows(hotWindows, Monitor);
  }
  if (SettingsOpen || windows.DesignWindow) PlaceDesignWindow(Monitor);
  if (SettingsOpen && !fSettingsOpening) windows.DesignWindow->Show();
  if (windows.CoverWindow) PlaceCoverWindow(Monitor);
}

void TXCustomBrindlexEngine::PlaceHotWindows(XDesignCtrls::TXLivePagePreview* HotWindows, int Monitor) const {
  const TXBrindlexMonitor& monitor = fMonitors[size_t(Monitor)];
  HotWindows->SetDesktopOffset({monitor.Bounds.Left, monitor.Bounds.Top});
  HotWindows->SetPageOrigin(monitor.CornerInWorkArea());
}

// The cover stands on the work area and shows the part of the monitor's page under it.
void TXCustomBrindlexEngine::PlaceCoverWindow(int Monitor) {
  const TXBrindlexMonitor& monitor = fMonitors[size_t(Monitor)];
  XImageBgF::TXImageBgForm* cover = MonitorWindows(Monitor).CoverWindow;
  cover->SetFormBounds(monitor.WindowWorkArea());
  cover->SetWorkArea(monitor.WindowWorkArea());
  cover->SetPictureOrigin(monitor.CornerInWorkArea());
}

void TXCustomBrindlexEngine::PlaceDesignWindow(int Monitor) {
  TXMonitorWindows& windows = MonitorWindows(Monitor);
  if (!windows.DesignWindow) {
    windows.DesignWindow = New<XDesignBgF::TXDesignBgForm>(this);
    windows.DesignWindow->SetDynamicDlg(false);
  }
  windows.DesignWindow->SetFormBounds(fMonitors[size_t(Monitor)].WindowBounds());
  windows.DesignWindow->SetWorkArea(fMonitors[size_t(Monitor)].WindowWorkArea());
}

void TXCustomBrindlexEngine::DropMonitorWindows(int Count) {
  for (int i = int(fMonitorWindows.size()) - 1; i >= Count; --i) {
    TXMonitorWindows& windows = fMonitorWindows[size_t(i)];
    // The hot windows go first, so that none is moved off a cover only to be freed.
    FreeAndNil(windows.PageHotWindows);
    FreeAndNil(windows.SlideHotWindows);
    UncoverMonitor(i);
    if (windows.DesignWindow) windows.DesignWindow->Close(2);
    FreeAndNil(windows.DesignWindow);
    FreeAndNil(windows.PreviewPage);
    fMonitorWindows.pop_back();
  }
}

void TXCustomBrindlexEngine::SavePageFromDesktop(int Monitor, TBitmap* Desktop) {
  if (PageIsTheDesktop(Monitor, Desktop)) return;
  const TRect& bounds = fMonitors[size_t(Monitor)].Bounds;
  const int32_t width = Desktop->Width(), height = Desktop->Height();
  if (width <= 0 || height <= 0) return;
  // Where the composition wraps the monitor's page into the desktop picture.
  const int32_t x = (bounds.Left % width + width) % width, y = (bounds.Top % height + height) % height;
  fFileSaves.Start(Desktop->Image().copy(x, y, bounds.Width(), bounds.Height()),
                   XCore::Desktop::Win::PageFileName(WallpaperPath, Monitor));
}

void TXCustomBrindlexEngine::TimeChanged() {
  // The clock starts when the data are loaded; it is not started early by a clock change.
  if (!ClockStarted()) return;
  XMorel::Clock::BVClock()->UpdateTimeZone();
  fClock->FireAll();
}

}  // namespace XBrindlexE

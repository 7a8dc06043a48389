// The desktop engine: composes one picture of the whole desktop from each monitor's page
// and photograph and makes it the wallpaper; keeps each monitor's photograph current on its
// schedule; checks for new editions and downloads pending packs without being asked.
#pragma once

#include "Rtl.Screen.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XFoto.Pack.Headers.h"
#include "XFotoPackE.h"

#include <QList>
#include <vector>
#include <QString>

namespace Rtl {
class TStringList;
class TBitmap;
class TTimer;
}  // namespace Rtl
namespace XMorel::Clock {
class TXClockGear;
}
namespace XBrindlexData {
class TXBrindlexIni;
}
namespace XNet::Engine {
class TXNetEngine;
class TXNetWrapper;
}  // namespace XNet::Engine
class QObject;
namespace XToc::Classes {
class TXTocCollection;
}
namespace XAdv {
class TXAdv;
}
namespace XMedia::Graphics::Containers {
class TXThnImageCollection;
class TXTemplatesBox;
class TXImagesBox;
}  // namespace XMedia::Graphics::Containers
namespace XDesignFiler {
class TXStoredPage;
}
namespace XDesign {
class TXPageObject;
}
namespace XControls {
class TXHitCollection;
}
namespace XVActiveCalendarE {
class TXVActiveCalendarEngine;
}
namespace XAdvPanels {
class TXAdvFloat;
}

namespace XBrindlexE {

using XBrindlexData::TXBrindlexIni;
using XFoto::Pack::Headers::TXFotoPosition;

// The windows of the program's shell that the engine opens; the shell puts its own in place.
class TXBrindlexWindows {
public:
  virtual ~TXBrindlexWindows() = default;
  virtual bool UpdatesShowing() { return false; }
  // Runs the updates dialog modally on Entries; Hidden holds the entries the user hid, in
  // and out; Note is the caption note.
  virtual void RunUpdates(XToc::Classes::TXTocCollection* Entries, Rtl::TStringList* Hidden, const QString& Note) {}
  // The new packs' thumbnails at Anchor, placed by Placement (12 or 20).
  virtual void ShowNewPacks(XMedia::Graphics::Containers::TXThnImageCollection* Items, const QString& Caption,
                            const Rtl::TPoint& Anchor, int32_t Placement) {}
  virtual void CloseNewPacks() {}
  // The new packs' popup's bounds while it shows; False when unknown.
  virtual bool NewPacksBounds(Rtl::TRect& Bounds) { return false; }
  // The photo information of the monitor's photograph (its pack asks for its notice).
  virtual void ShowPhotoInformation(int Monitor) {}
  // The settings window on its editions page, opened or refreshed with Entries.
  virtual void OpenEditionsPage(XToc::Classes::TXTocCollection* Entries) {}
  virtual void RefreshEditionsPage(XToc::Classes::TXTocCollection* Entries) {}
};

// One monitor as the engine composes it.
struct TXBrindlexMonitor {
  TXBrindlexMonitor();
  TXBrindlexMonitor(TXBrindlexMonitor&&) noexcept;
  TXBrindlexMonitor& operator=(TXBrindlexMonitor&&) noexcept;
  ~TXBrindlexMonitor();
  QString DisplayName;
  Rtl::TRect Bounds{};
  Rtl::TRect WorkArea{};
  Rtl::TRect PageWorkArea{};
  bool ControlsFromLeft = false;
  Rtl::TPoint PopupAnchor{};
  XDesignFiler::TXStoredPage* Layout = nullptr;  // owned
  // The ad float beside the photo information, billboard "InfoFloat"; owned.
  XAdvPanels::TXAdvFloat* InfoFloat = nullptr;
};

class TXCustomBrindlexEngine : public XFotoPackE::TXCustomFotoPacksEngine {
  RTL_CLASS(TXCustomBrindlexEngine, XFotoPackE::TXCustomFotoPacksEngine)
public:
  using TXCustomFotoPacksEngine::TXCustomFotoPacksEngine;
  void Construct() override;
  void Destroy() override;

  // ---- Composition --------------------------------------------------------------------
  // Composes and sets the wallpaper; nothing while the display changes or before the
  // clock has started.
  virtual void Redraw();
  // Composes monitor Monitor's page into Desktop at the monitor's place; a failure leaves
  // the background there.
  void RenderMonitorPage(int Monitor, Rtl::TBitmap* Desktop);
  virtual void SetupMonitors();
  void LoadLayout(int Monitor, XDesignFiler::TXStoredPage* Page);
  // Puts the hot-spot controls on Page after its "ControlSpacer".
  void PlaceControls(int Monitor, XDesign::TXPageObject* Page);
  const std::vector<TXBrindlexMonitor>& Monitors() const { return fMonitors; }
  // Screen changes: a new monitor list, or a changed work area; a burst of them gives one
  // redraw.
  void DisplayChanged();
  void WorkAreaChanged();

  QString WallpaperPath;
  XMedia::Graphics::Containers::TXTemplatesBox* Layouts = nullptr;
  XMedia::Graphics::Containers::TXImagesBox* ControlImages = nullptr;
  XVActiveCalendarE::TXVActiveCalendarEngine* CalendarEngine = nullptr;
  XControls::TXHitCollection* HotSpots() const { return fHotSpots; }

  // ---- Schedule -----------------------------------------------------------------------
  // Starts the clock: the day and minute handlers run at once.
  void StartClock();
  bool ClockStarted() const;
  void OnEngineMinute(Rtl::TObject* Sender);
  void OnEngineDay(Rtl::TObject* Sender);
  void CheckSchedule();
  bool CheckMonitorSchedule(int Monitor);
  // The first usable photograph from Address on (or back), each photograph tried once;
  // empty when none is usable.
  QString ResolvePhoto(int Monitor, const QString& Address, bool Forward);
  QString IsPhotoUsable(int Monitor, TXFotoPosition Position);
  QString RandomPhoto(int Monitor, const QString& Current);
  void EnsurePackChecked(int Monitor, const QString& Address);

  void ActivateTimedPacks();
  void ShowNewPacks();
  void NewPacksPopup();
  void CloseNewPacksPopup();
  void DownloadComplete(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper);

  // ---- Online checks -------------------------------------------------------------------
  void CheckUpdates(bool Automatic);
  void UpdatesReply(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper);
  void CheckEditions(bool Test);
  void EditionsReply(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper);
  void AutoEditions();
  void DownloadPendingPacks();
  void PackDownloadReply(Rtl::TObject* Sender, XNet::Engine::TXNetWrapper* Wrapper);
  void LoadEditionsPage();
  // The first-run question; True when the user chose to check.
  bool OfferEditions();

  TXBrindlexIni* Settings = nullptr;
  XNet::Engine::TXNetEngine* NetEngine = nullptr;
  XAdv::TXAdv* Adv = nullptr;
  TXBrindlexWindows* Windows = nullptr;
  bool SettingsOpen = false;
  bool DisplayChanging = false;

  int32_t StartDelay() const { return fStartDelay; }
  int32_t FailureBudget() const { return fFailureBudget; }
  Rtl::TStringList* PendingPacks() const { return fPendingPacks; }
  Rtl::TStringList* NewPacks() const { return fNewPacks; }
  bool NewPacksArrived() const { return fNewPacksArrived; }
  XToc::Classes::TXTocCollection* EditionEntries() const { return fEditionEntries; }
  // The ad float above the new packs' popup, billboard "UpdatedFloat".
  XAdvPanels::TXAdvFloat* UpdatedFloat() const { return fUpdatedFloat; }

protected:
  XMorel::Clock::TXClockGear* Clock() const { return fClock; }

private:
  TXBrindlexWindows& WindowsOrNone();
  bool PhotoSiteReachable() const;
  void NoConnectionWarning();
  void SaveSettings();
  XFoto::Pack::NetFiler::TXPackRequestContext RequestContext(XNet::Servers::TXServerCollection* Servers) const;
  Rtl::TPoint PrimaryAnchor(int32_t& Placement) const;

  void SaveDesktop(Rtl::TBitmap* Desktop);
  void ScheduleRedraw();
  void DelayedRedraw(Rtl::TObject* Sender);

  std::vector<TXBrindlexMonitor> fMonitors;
  XControls::TXHitCollection* fHotSpots = nullptr;
  Rtl::TTimer* fRedrawTimer = nullptr;
  QObject* fDesktopWatch = nullptr;
  bool fSidebarFound = false, fSidebarOnLeft = false;
  int fSidebarMonitor = -1;
  XMorel::Clock::TXClockGear* fClock = nullptr;
  bool fInMinute = false;
  int fStartMinute = 0;
  int32_t fStartDelay = 5;
  int32_t fFailureBudget = 5;
  Rtl::TStringList* fPendingPacks = nullptr;
  Rtl::TStringList* fNewPacks = nullptr;
  bool fNewPacksArrived = false;
  XToc::Classes::TXTocCollection* fEditionEntries = nullptr;
  XAdvPanels::TXAdvFloat* fUpdatedFloat = nullptr;
};

class TXBrindlexEngine : public TXCustomBrindlexEngine {
  RTL_CLASS(TXBrindlexEngine, TXCustomBrindlexEngine)
public:
  using TXCustomBrindlexEngine::TXCustomBrindlexEngine;
};

// Text ids of the engine's messages.
namespace TextID {
inline constexpr uint32_t NoConnection = 0x50A01;
inline constexpr uint32_t NewPacksHeading = 0x50A02;
inline constexpr uint32_t AutoUpdatesNote = 0x50A03;
inline constexpr uint32_t OfferEditions = 0x50A04;
}  // namespace TextID

}  // namespace XBrindlexE

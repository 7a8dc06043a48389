// The wallpaper program's settings: calendar formats, start-up, the print page, the desktop
// with one entry per monitor (hot-spot controls, page design, photo rotation), per-photo
// flags, the print design, editions and update checks and the ads state. Loaded and saved
// whole by the application wizard; validated after every load and before every save.
#pragma once

#include "Rtl.Actions.h"
#include "XCore.Classes.h"
#include "XCore.Collections.h"
#include "XFoto.Ini.h"
#include "XForms.h"
#include "XIni.h"
#include "XMedia.Types.h"

#include <QHash>
#include <QString>
#include <vector>

namespace Rtl {
class TStringList;
}
namespace XCore::Locale {
class TXFormatSettingsObject;
}
namespace XPrint {
class TXPrintIniObject;
}
namespace XAdv::Classes {
class TXAdvIni;
}
namespace XToc::Classes {
class TXTocIniCollection;
}
namespace XNet::Servers {
class TXServerCollection;
}
namespace XMedia::Colors::Containers {
class TXCalendarColors;
}
namespace XDesignDef {
class TXDDefaultVisible;
class TXDDefaultMonthColor;
class TXDDefaultMonthStyle;
class TXDDefaultFontStyle;
class TXDDefaultAlpha;
class TXDDefaultBlendContrast;
class TXDDefaultNotesAlpha;
}
namespace XFoto::Pack {
class TXFotoPackHeader;
}

namespace XBrindlexData {

using XDesignDef::TXDDefaultAlpha;
using XDesignDef::TXDDefaultBlendContrast;
using XDesignDef::TXDDefaultFontStyle;
using XDesignDef::TXDDefaultMonthColor;
using XDesignDef::TXDDefaultMonthStyle;
using XDesignDef::TXDDefaultNotesAlpha;
using XDesignDef::TXDDefaultVisible;
using XFoto::Ini::TXFotoPackIniObject;
using XFoto::Ini::TXMonitor8Set;

// One hot-spot control of a monitor's page, keyed by the hot spot's name.
class TXBrindlexIconItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXBrindlexIconItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  void Clear() override;
  // Another icon item: all six fields; a hot-spot item (XControls::TXHitItem): its name
  // and hint.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // The application title, the hot key's text and "Hot Key", blank-separated.
  QString HotKeyAtomName() const;

  bool Visible = true;
  Rtl::TShortCut HotKey = 0;
  uint16_t HotKeyAtom = 0;  // the id of the registered hot key; not stored
  QString Hint;             // not stored
  bool Flag = false;        // not stored

private:
  void CopyFields(const TXBrindlexIconItem* Source);
};

class TXBrindlexIconCollection : public XCore::Collections::TXCollection<TXBrindlexIconItem> {
  RTL_CLASS(TXBrindlexIconCollection, XCore::Collections::TXCollection<TXBrindlexIconItem>)
public:
  explicit TXBrindlexIconCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
};

class TXBrindlexIconIniObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXBrindlexIconIniObject, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // IconSize 24, 32 or 48 (else 32); IconAlpha at least 50.
  void Validate() override;

  bool HiddenIcons = false;
  int32_t IconSize = 32;
  uint8_t IconAlpha = 128;
  TXBrindlexIconCollection* Controls() const { return fControls; }

private:
  TXBrindlexIconCollection* fControls = nullptr;
};

// The six month defaults a design applies to its page.
struct TXMonthDefaults {
  TXDDefaultMonthColor* MonthColors = nullptr;
  TXDDefaultMonthStyle* MonthStyle = nullptr;
  TXDDefaultFontStyle* MonthFontStyle = nullptr;
  TXDDefaultAlpha* MonthAlpha = nullptr;
  TXDDefaultBlendContrast* MonthContrast = nullptr;
  TXDDefaultNotesAlpha* NotesAlpha = nullptr;
};

// A monitor's page layout and month-grid look, with a working copy of the month defaults
// that the settings window edits.
class TXFotoDesignIniObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFotoDesignIniObject, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Names the defaults, empties their default-name lists and keeps the screen's month
  // grid flat: no border, day shadow 1.
  void Validate() override;
  // Copies the month defaults into the working copy, and back.
  void BeginEdit();
  void EndEdit();

  QString LayoutID;
  XMedia::Types::TXImagePosition ImagePosition = XMedia::Types::ipCustom;
  bool UseDefaultColors = true;
  TXDDefaultVisible* ShowCalendar() const { return fShowCalendar; }
  TXDDefaultVisible* ShowNotes() const { return fShowNotes; }
  TXDDefaultMonthColor* MonthColors() const { return fPublished.MonthColors; }
  TXDDefaultMonthStyle* MonthStyle() const { return fPublished.MonthStyle; }
  TXDDefaultFontStyle* MonthFontStyle() const { return fPublished.MonthFontStyle; }
  TXDDefaultAlpha* MonthAlpha() const { return fPublished.MonthAlpha; }
  TXDDefaultBlendContrast* MonthContrast() const { return fPublished.MonthContrast; }
  TXDDefaultNotesAlpha* NotesAlpha() const { return fPublished.NotesAlpha; }
  const TXMonthDefaults& Working() const { return fWorking; }

private:
  TXDDefaultVisible* fShowCalendar = nullptr;
  TXDDefaultVisible* fShowNotes = nullptr;
  TXMonthDefaults fPublished, fWorking;
};

// The month-grid look of printed pages.
class TXFotoPrintDesignIniObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFotoPrintDesignIniObject, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Names the four defaults and empties their default-name lists.
  void Validate() override;

  TXDDefaultMonthColor* prnMonthColors() const { return fMonthColors; }
  TXDDefaultMonthStyle* prnMonthStyle() const { return fMonthStyle; }
  TXDDefaultFontStyle* prnMonthFontStyle() const { return fMonthFontStyle; }
  TXDDefaultAlpha* prnMonthAlpha() const { return fMonthAlpha; }

private:
  TXDDefaultMonthColor* fMonthColors = nullptr;
  TXDDefaultMonthStyle* fMonthStyle = nullptr;
  TXDDefaultFontStyle* fMonthFontStyle = nullptr;
  TXDDefaultAlpha* fMonthAlpha = nullptr;
};

// One monitor's settings; item i belongs to monitor i.
class TXBrindlexMonitorIniItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXBrindlexMonitorIniItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  TXBrindlexIconIniObject* DeskIcons() const { return fDeskIcons; }
  TXFotoDesignIniObject* Design() const { return fDesign; }
  TXFotoPackIniObject* FotoPack() const { return fFotoPack; }

private:
  TXBrindlexIconIniObject* fDeskIcons = nullptr;
  TXFotoDesignIniObject* fDesign = nullptr;
  TXFotoPackIniObject* fFotoPack = nullptr;
};

class TXBrindlexMonitorIniCollection : public XCore::Collections::TXCollection<TXBrindlexMonitorIniItem> {
  RTL_CLASS(TXBrindlexMonitorIniCollection, XCore::Collections::TXCollection<TXBrindlexMonitorIniItem>)
public:
  explicit TXBrindlexMonitorIniCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
};

// Per-photo settings, keyed by photo address.
class TXCustomFotoIniItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXCustomFotoIniItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Monitors above 7 are never hidden.
  bool HiddenOn(int Monitor) const;

  TXMonitor8Set Hidden;
};

class TXBrindlexIniItem : public TXCustomFotoIniItem {
  RTL_CLASS(TXBrindlexIniItem, TXCustomFotoIniItem)
public:
  using TXCustomFotoIniItem::TXCustomFotoIniItem;
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // A rename (also by Clear) and a move are told to the collection's address index.
  void SetDisplayName(const QString& Value) override;
  void SetIndex(int Value) override;

  XMedia::Colors::Containers::TXCalendarColors* Colors() const { return fColors; }
  bool Started = false;

private:
  // The collection whose address index lists this item, or nil.
  class TXBrindlexIniCollection* IndexedIn() const;

  XMedia::Colors::Containers::TXCalendarColors* fColors = nullptr;
};

// The per-photo items, found by address in constant time: an index from each address to
// the first item of that address, kept in step as items come, go, move and are renamed.
// Changes that may put an earlier item of the same address first leave the index to be
// remade at the next lookup.
class TXBrindlexIniCollection : public XCore::Collections::TXCollection<TXBrindlexIniItem> {
  RTL_CLASS(TXBrindlexIniCollection, XCore::Collections::TXCollection<TXBrindlexIniItem>)
public:
  explicit TXBrindlexIniCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
  void Notify(Rtl::TCollectionItem* Item, Rtl::TCollectionNotification Action) override;
  // The first item whose address equals Address, ignoring the case of ASCII letters; nil
  // when none.
  TXBrindlexIniItem* FindFoto(const QString& Address) const;

private:
  friend class TXBrindlexIniItem;
  void Renamed(TXBrindlexIniItem* Item, const QString& OldAddress);
  void Moved(TXBrindlexIniItem* Item);
  // Item leaves the index under Address; when it was that address's first item, a later one
  // may take its place.
  void Forget(const TXBrindlexIniItem* Item, const QString& Address);
  void RemakeIndex() const;
  // Indexes Item under Key unless another item is indexed there; the item indexed.
  TXBrindlexIniItem* FirstOfAddress(const QString& Key, TXBrindlexIniItem* Item) const;

  mutable QHash<QString, TXBrindlexIniItem*> fByAddress;
  mutable bool fIndexStale = false;
};

// The journal window's placement and its two splitters.
class TXJournalScreenState : public XForms::TXWindowScreenState {
  RTL_CLASS(TXJournalScreenState, XForms::TXWindowScreenState)
public:
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // For a journal frame also the width of its left panel and the height of its list.
  void SaveForm(Rtl::TControl* Control) override;
  // For a journal frame also its splitters, once the window's placement was restorable.
  bool RestoreForm(Rtl::TControl* Control) override;
  int32_t MainSplitter = 0;
  int32_t TreeSplitter = 0;
};

// What the images page shows of one pack group: the pack's group name and path, whether
// the group is ticked and collapsed, and its photos with their ticks.
struct TXPanelGroupState {
  struct TFoto {
    QString Address;
    bool Checked = true;
  };
  QString GroupName;
  QString PackPath;
  bool Checked = true;
  bool Closed = false;
  std::vector<TFoto> Fotos;
};

class TXBrindlexIniObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXBrindlexIniObject, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Validates the icons and the design of every monitor.
  void Validate() override;
  void BeginEdit();
  void EndEdit();
  // Stores the ticks and collapsed states of the images page for one monitor, or for
  // every monitor when MonitorIndex is -1.
  void StorePanelState(int MonitorIndex, const std::vector<TXPanelGroupState>& Groups);
  // The settings of the photo at Address, or nil.
  class TXBrindlexIniItem* FindFoto(const QString& Address) const;

  bool TransparentIcons = true;
  bool HideIcons = false;
  int32_t SlideInterval = 5;
  XForms::TXWindowScreenState* QNoteState() const { return fQNoteState; }
  TXJournalScreenState* JournalState() const { return fJournalState; }
  TXBrindlexMonitorIniCollection* Monitors() const { return fMonitors; }
  TXBrindlexIniCollection* Fotos() const { return fFotos; }
  // The day of the month the wallpaper was last composed for; 0 after creation, not stored.
  uint16_t LastComposedDay = 0;

private:
  void StoreMonitorPanelState(int MonitorIndex, const std::vector<TXPanelGroupState>& Groups);

  XForms::TXWindowScreenState* fQNoteState = nullptr;
  TXJournalScreenState* fJournalState = nullptr;
  TXBrindlexMonitorIniCollection* fMonitors = nullptr;
  TXBrindlexIniCollection* fFotos = nullptr;
};

class TXFotoEditionsIniObject : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXFotoEditionsIniObject, XCore::Classes::TXPersistent)
public:
  void CreateMembers() override;
  void Destroy() override;
  void Clear() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Rtl::TDateTime LastUpdatesDate;
  Rtl::TDateTime LastEditionsDate;
  Rtl::TDateTime LastUpdateEditionsDate;
  // Sorted, duplicates ignored; setting copies.
  Rtl::TStringList* HiddenToc() const { return fHiddenToc; }
  void SetHiddenToc(Rtl::TStringList* Value);
  XToc::Classes::TXTocIniCollection* Editions() const { return fEditions; }
  XNet::Servers::TXServerCollection* TocServers() const { return fTocServers; }
  XNet::Servers::TXServerCollection* FotoServers() const { return fFotoServers; }
  XNet::Servers::TXServerCollection* EditionServers() const { return fEditionServers; }
  // The address whose answer to a HEAD request says the photo site is reachable.
  QString PhotoSite;

private:
  Rtl::TStringList* fHiddenToc = nullptr;
  XToc::Classes::TXTocIniCollection* fEditions = nullptr;
  XNet::Servers::TXServerCollection* fTocServers = nullptr;
  XNet::Servers::TXServerCollection* fFotoServers = nullptr;
  XNet::Servers::TXServerCollection* fEditionServers = nullptr;
};

class TXCustomBrindlexIni : public XIni::TXIni {
  RTL_CLASS(TXCustomBrindlexIni, XIni::TXIni)
public:
  using TXIni::TXIni;
  void Construct() override;
  void Destroy() override;
  void Clear() override;
  void AfterLoad() override;
  void BeforeSave() override;

  XCore::Locale::TXFormatSettingsObject* CalendarFormat() const { return fCalendarFormat; }
  bool RunAtStartup = true;
  QString LoadRTFFolder;
  QString SaveRTFFolder;
  XPrint::TXPrintIniObject* Print() const { return fPrint; }
  TXBrindlexIniObject* Desktop() const { return fDesktop; }
  TXFotoPrintDesignIniObject* PrintDesign() const { return fPrintDesign; }
  TXFotoEditionsIniObject* Editions() const { return fEditions; }
  XAdv::Classes::TXAdvIni* AdvIni() const { return fAdvIni; }

private:
  void ValidateAll();

  XCore::Locale::TXFormatSettingsObject* fCalendarFormat = nullptr;
  XPrint::TXPrintIniObject* fPrint = nullptr;
  TXBrindlexIniObject* fDesktop = nullptr;
  TXFotoPrintDesignIniObject* fPrintDesign = nullptr;
  TXFotoEditionsIniObject* fEditions = nullptr;
  XAdv::Classes::TXAdvIni* fAdvIni = nullptr;
};

class TXBrindlexIni : public TXCustomBrindlexIni {
  RTL_CLASS(TXBrindlexIni, TXCustomBrindlexIni)
public:
  using TXCustomBrindlexIni::TXCustomBrindlexIni;
};

// A pack's group key: its group name, else its file path.
QString PackGroupKey(const QString& GroupName, const QString& PackPath);
QString PackGroupKey(const XFoto::Pack::TXFotoPackHeader* Header);
void CheckPackGroup(TXFotoPackIniObject* FotoPack, const QString& GroupKey);
bool IsPackGroupChecked(const TXFotoPackIniObject* FotoPack, const QString& GroupKey);
bool IsPackGroupClosed(const TXFotoPackIniObject* FotoPack, const QString& GroupKey);

// The default month font: "Tahoma" where the screen has it, else "Arial".
QString DefaultMonthFontName();
// The default icon size: 32 on a primary monitor wider than 1024 pixels, else 24.
int32_t DefaultIconSize();

}  // namespace XBrindlexData

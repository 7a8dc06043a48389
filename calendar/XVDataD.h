// The data gears of the calendar editors: the entry being edited, the tree of entries and
// the links to the active calendar engine and to the picture and colour dialogs. Frames
// register with the gear to load an entry when another is selected and to write their
// controls back before it is saved; the calendars dialog owns one gear.
#pragma once

#include "XDlg.h"
#include "XEngine.h"

namespace Rtl {
class TCustomTreeView;
class TMonthCalendar;
class TTreeNode;
}  // namespace Rtl
namespace XMedia::Colors::Containers {
class TXCalendarColors;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XPrint {
class TXPrintIniObject;
}
namespace XStdImageD {
class TXCustomImageDialog;
class TXCustomColorDialog;
class TXCustomDoubleColorDialog;
}  // namespace XStdImageD
namespace XVActiveCalendarE {
class TXVActiveCalendarEngine;
}
namespace XVData::Classes {
class TXVCalendars;
class TXCustomVDataObject;
class TXCustomVNoteObject;
class TXCustomVEventObject;
class TXVJournalObject;
class TXVQuickNoteObject;
}  // namespace XVData::Classes

namespace XVDataD {

using Rtl::TDateTime;
using XVData::Classes::TXCustomVDataObject;
using XVData::Classes::TXCustomVEventObject;
using XVData::Classes::TXCustomVNoteObject;
using XVData::Classes::TXVJournalObject;
using XVData::Classes::TXVQuickNoteObject;

// The integer commands of the gears: data changed, data stored.
inline constexpr int32_t cmdDataChanged = -7;
inline constexpr int32_t cmdDataClean = -8;

class TXCustomVDataGear : public XEngine::TXGear {
  RTL_CLASS(TXCustomVDataGear, XEngine::TXGear)
public:
  using TXGear::TXGear;
  void Construct() override;
  void Destroy() override;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;
  void DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName,
                    int32_t Command, const QString& Args) override;

  XVActiveCalendarE::TXVActiveCalendarEngine* pEngine() const { return fEngine; }
  void SetEngine(XVActiveCalendarE::TXVActiveCalendarEngine* Value);
  XStdImageD::TXCustomImageDialog* pImageDlg() const { return fImageDlg; }
  void SetImageDlg(XStdImageD::TXCustomImageDialog* Value);
  XStdImageD::TXCustomColorDialog* pColorDlg() const { return fColorDlg; }
  void SetColorDlg(XStdImageD::TXCustomColorDialog* Value);
  XStdImageD::TXCustomDoubleColorDialog* pDoubleColorDlg() const { return fDoubleColorDlg; }
  void SetDoubleColorDlg(XStdImageD::TXCustomDoubleColorDialog* Value);

  // The engine's calendars; nil without an engine.
  XVData::Classes::TXVCalendars* Calendars() const;
  // The ordinary and holiday day colours the holiday editor shows; every one unset at first.
  XMedia::Colors::Containers::TXCalendarColors* Colors() const { return fColors; }
  // The program's print settings (not owned); nil when the program gave none.
  XPrint::TXPrintIniObject* PrintSettings() const { return fPrintSettings; }
  void SetPrintSettings(XPrint::TXPrintIniObject* Value) { fPrintSettings = Value; }

  bool Busy() const { return fBusy; }
  bool Dirty() const { return fDirty; }

protected:
  // Command -7 after the dirty flag was set.
  virtual void DataChanged() {}
  // Links a published reference and asks to hear when the referenced component goes.
  template <class T>
  void Link(T*& Field, T* Value);

  bool fBusy = false;
  bool fDirty = false;

private:
  XVActiveCalendarE::TXVActiveCalendarEngine* fEngine = nullptr;
  XStdImageD::TXCustomImageDialog* fImageDlg = nullptr;
  XStdImageD::TXCustomColorDialog* fColorDlg = nullptr;
  XStdImageD::TXCustomDoubleColorDialog* fDoubleColorDlg = nullptr;
  XMedia::Colors::Containers::TXCalendarColors* fColors = nullptr;
  XPrint::TXPrintIniObject* fPrintSettings = nullptr;
};

// The gear of a tree of entries: at most one entry is current (an event or holiday, a
// journal entry or a quick note) and is saved once per burst of changes.
class TXVTreeGear : public TXCustomVDataGear {
  RTL_CLASS(TXVTreeGear, TXCustomVDataGear)
public:
  using TXCustomVDataGear::TXCustomVDataGear;
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

  TDateTime SelectedDate() const { return fSelectedDate; }
  Rtl::TCustomTreeView* View() const { return fView; }
  void SetView(Rtl::TCustomTreeView* Value);
  Rtl::TMonthCalendar* Calendar() const { return fCalendar; }
  void SetCalendar(Rtl::TMonthCalendar* Value);

  TXCustomVEventObject* CurrentEvent() const { return fCurrentEvent; }
  TXVJournalObject* CurrentJournal() const { return fCurrentJournal; }
  TXVQuickNoteObject* CurrentNote() const { return fCurrentNote; }
  // The current entry of whichever kind; nil when none.
  TXCustomVNoteObject* Current() const;

  // Makes the entry current and reads it whole; nothing while busy. The change events of
  // the frames filling their controls leave the gear clean.
  void SelectObject(TXCustomVDataObject* Entry);
  // Stores the frames into the current entry, saves it and updates the engine; only when
  // something changed. A failed save is shown and leaves the entry marked modified.
  void CommitCurrent();
  // Commits, then selects the journal entry of the date (none for 0).
  void SetDate(TDateTime Date);
  Rtl::TTreeNode* AddNode(Rtl::TTreeNode* Parent, TXCustomVDataObject* Entry, bool Select);
  // A new all-day holiday on the date with the default title, saved, listed and selected.
  void AddHoliday(Rtl::TTreeNode* Parent, TDateTime Date);
  // Asks, then deletes the selected entry: its node, its share of the engine, its file.
  void DeleteSelected();
  void ChangeIcon();
  void SetNodeText(const QString& Text);
  void SetNodeImage(XMedia::Graphics::Containers::TXImageObject* Image);

  // The tree's events and the calendar's change event.
  void TreeChange(Rtl::TObject* Sender, Rtl::TTreeNode* Node);
  void TreeChanging(Rtl::TObject* Sender, Rtl::TTreeNode* Node, bool& AllowChange);
  void CalendarChange(Rtl::TObject* Sender);

  Rtl::TNotifyEvent OnSelect;
  Rtl::TNotifyEvent OnStore;
  Rtl::TNotifyEvent OnChangeIcon;

protected:
  void DataChanged() override;

private:
  void ClearCurrent();
  void UpdateEngine(TXCustomVNoteObject* Entry);
  // Names the entry, its file and the cause.
  void ReportSaveFailure(TXCustomVNoteObject* Entry);
  // Tells once that a save kept the file that was in the way aside, naming both files.
  void ReportKeptAside(TXCustomVNoteObject* Entry);
  // Selects the node without loading its entry (the gear is busy meanwhile).
  void SelectQuietly(Rtl::TTreeNode* Node);

  TDateTime fSelectedDate;
  Rtl::TCustomTreeView* fView = nullptr;
  Rtl::TMonthCalendar* fCalendar = nullptr;
  TXCustomVEventObject* fCurrentEvent = nullptr;
  TXVJournalObject* fCurrentJournal = nullptr;
  TXVQuickNoteObject* fCurrentNote = nullptr;
};

// The dialogs of the calendar editors: each owns one tree gear.
class TXCustomVCalendarsDialog : public XDlg::TXCustomDialog {
  RTL_CLASS(TXCustomVCalendarsDialog, XDlg::TXCustomDialog)
public:
  using TXCustomDialog::TXCustomDialog;
  void Construct() override;

  TXVTreeGear* DataGear() const { return fDataGear; }

private:
  TXVTreeGear* fDataGear = nullptr;
};

// The editors' language texts, with English where the language has none.
namespace TextID {
inline constexpr uint32_t DeleteQuestion = 0x30060;
inline constexpr uint32_t DefaultHolidayTitle = 0x30061;
inline constexpr uint32_t SaveFailed = 0x30062;
inline constexpr uint32_t ChangeIcon = 0x30063;
inline constexpr uint32_t Delete = 0x30064;
inline constexpr uint32_t KeptAside = 0x30065;
inline constexpr uint32_t DeleteFailed = 0x30066;
}  // namespace TextID
QString LgText(uint32_t ID, const char* Fallback);

}  // namespace XVDataD

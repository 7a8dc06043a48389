#include "XVDataD.h"

#include "Rtl.ComCtrls.h"
#include "XCommandFr.h"
#include "XCore.DateTime.h"
#include "XCore.Errors.h"
#include "XCore.Registry.h"
#include "XForms.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Lists.h"
#include "XPrint.h"
#include "XStdImageD.h"
#include "XVActiveCalendarE.h"
#include "XVData.Classes.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace XVDataD {

using XCore::DateTime::SameDay;
using XMorel::VCL::Lists::FindTreeNodeByData;
using XMorel::VCL::Lists::SetTreeNodeImage;
using XVData::Classes::TXVCalendars;
using XVData::Classes::TXVDataStateFlag;

QString LgText(uint32_t ID, const char* Fallback) {
  const QString text = XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString();
  return text.isEmpty() ? QString::fromUtf8(Fallback) : text;
}

namespace {

constexpr uint16_t IconQuestion = 0x7F02;

int32_t ShowMessage(const QString& Text, uint16_t Icon, int32_t DefaultTag, Rtl::TClass Frame) {
  return XForms::MessageDlgProc ? XForms::MessageDlgProc(Text, {}, XForms::TXMessageIcon(Icon), DefaultTag, Frame) : 0;
}

TXCustomVDataObject* NodeEntry(Rtl::TTreeNode* Node) {
  return Node ? static_cast<TXCustomVDataObject*>(Node->Data()) : nullptr;
}

// The entry's caption, or its file's name when it has none.
QString EntryName(TXCustomVDataObject* Entry) {
  const QString caption = Entry->GetCaption();
  return caption.trimmed().isEmpty() ? QFileInfo(Entry->FileName()).fileName() : caption;
}

// Text, followed by the system's words for the error number Cause when there is one.
QString WithCause(const QString& Text, int Cause) {
  return Cause > 0 ? Text + u' ' + QString::fromLocal8Bit(std::strerror(Cause)) : Text;
}

}  // namespace

// ---- TXCustomVDataGear ---------------------------------------------------------------

void TXCustomVDataGear::Construct() {
  inherited::Construct();
  fColors = Rtl::New<XMedia::Colors::Containers::TXCalendarColors>();
}

void TXCustomVDataGear::Destroy() {
  Rtl::FreeAndNil(fColors);
  inherited::Destroy();
}

template <class T>
void TXCustomVDataGear::Link(T*& Field, T* Value) {
  if (Field == Value) return;
  if (Field) Field->RemoveFreeNotification(this);
  Field = Value;
  if (Field) Field->FreeNotification(this);
}

void TXCustomVDataGear::SetEngine(XVActiveCalendarE::TXVActiveCalendarEngine* Value) { Link(fEngine, Value); }
void TXCustomVDataGear::SetImageDlg(XStdImageD::TXCustomImageDialog* Value) { Link(fImageDlg, Value); }
void TXCustomVDataGear::SetColorDlg(XStdImageD::TXCustomColorDialog* Value) { Link(fColorDlg, Value); }
void TXCustomVDataGear::SetDoubleColorDlg(XStdImageD::TXCustomDoubleColorDialog* Value) {
  Link(fDoubleColorDlg, Value);
}

void TXCustomVDataGear::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fEngine) fEngine = nullptr;
  if (AComponent == fImageDlg) fImageDlg = nullptr;
  if (AComponent == fColorDlg) fColorDlg = nullptr;
  if (AComponent == fDoubleColorDlg) fDoubleColorDlg = nullptr;
}

TXVCalendars* TXCustomVDataGear::Calendars() const { return fEngine ? fEngine->Calendars() : nullptr; }

void TXCustomVDataGear::DoIntCommand(Rtl::TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit,
                                     const QString& HitName, int32_t Command, const QString& Args) {
  switch (Command) {
    case cmdDataChanged:
      fDirty = true;
      DataChanged();
      break;
    case cmdDataClean:
      fDirty = false;
      break;
    default:
      inherited::DoIntCommand(Sender, Monitor, Hit, HitName, Command, Args);
  }
}

// ---- TXVTreeGear ---------------------------------------------------------------------

void TXVTreeGear::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  if (AComponent == fView) fView = nullptr;
  if (AComponent == fCalendar) fCalendar = nullptr;
}

void TXVTreeGear::SetView(Rtl::TCustomTreeView* Value) { Link(fView, Value); }
void TXVTreeGear::SetCalendar(Rtl::TMonthCalendar* Value) { Link(fCalendar, Value); }

TXCustomVNoteObject* TXVTreeGear::Current() const {
  if (fCurrentEvent) return fCurrentEvent;
  if (fCurrentJournal) return fCurrentJournal;
  return fCurrentNote;
}

void TXVTreeGear::ClearCurrent() {
  fCurrentEvent = nullptr;
  fCurrentJournal = nullptr;
  fCurrentNote = nullptr;
}

void TXVTreeGear::DataChanged() {
  if (fBusy || fCurrentEvent || fCurrentJournal || double(fSelectedDate) <= 0) return;
  TXVCalendars* calendars = Calendars();
  if (!calendars) return;
  TXVJournalObject* entry = calendars->Journals()->GetDatedObject(fSelectedDate);
  fCurrentNote = nullptr;
  fCurrentJournal = entry;
  entry->Changed();
  ReportKeptAside(entry);
  // The entry is current already and the typed text not stored yet: listing it must not
  // read it back into the editor.
  fBusy = true;
  try {
    AddNode(nullptr, entry, true);
  } catch (...) {
    fBusy = false;
    throw;
  }
  fBusy = false;
}

void TXVTreeGear::SelectObject(TXCustomVDataObject* Entry) {
  if (fBusy) return;
  fBusy = true;
  try {
    ClearCurrent();
    if (auto* event = dynamic_cast<TXCustomVEventObject*>(Entry)) {
      fCurrentEvent = event;
    } else if (auto* journal = dynamic_cast<TXVJournalObject*>(Entry)) {
      fCurrentJournal = journal;
      if (fCalendar) {
        fSelectedDate = journal->DTStart()->DDate;
        fCalendar->SetDate(fSelectedDate);
      }
    } else {
      fCurrentNote = dynamic_cast<TXVQuickNoteObject*>(Entry);
    }
    if (Entry) Entry->Load();
    if (OnSelect) OnSelect(this);
  } catch (...) {
    fBusy = fDirty = false;
    throw;
  }
  fBusy = fDirty = false;
}

void TXVTreeGear::CommitCurrent() {
  TXCustomVNoteObject* entry = Current();
  if (fBusy || !fDirty || !entry) return;
  if (OnStore) OnStore(this);
  entry->Exclude(XVData::Classes::vsUntouched);
  entry->Include(XVData::Classes::vsModified);
  const bool saved = entry->Save();
  fDirty = false;
  UpdateEngine(entry);
  if (!saved) ReportSaveFailure(entry);
  ReportKeptAside(entry);
}

void TXVTreeGear::UpdateEngine(TXCustomVNoteObject* Entry) {
  XVActiveCalendarE::TXVActiveCalendarEngine* engine = pEngine();
  if (!engine) return;
  if (auto* event = dynamic_cast<TXCustomVEventObject*>(Entry)) {
    engine->RemoveEvent(event);
    engine->AddEvent(event);
  } else if (auto* journal = dynamic_cast<TXVJournalObject*>(Entry)) {
    engine->ClearJournal(journal);
    engine->SetJournal(journal);
  }
  engine->Modified = true;
}

void TXVTreeGear::ReportSaveFailure(TXCustomVNoteObject* Entry) {
  const QString text =
      LgText(TextID::SaveFailed, "The entry \"%1\" could not be saved to \"%2\".").arg(EntryName(Entry), Entry->FileName());
  ShowMessage(WithCause(text, XCore::Errors::ErrorGetData().SubCode), XForms::IconWarning, 1,
              XCommandFr::TXCmdOK::StaticClass());
}

void TXVTreeGear::ReportKeptAside(TXCustomVNoteObject* Entry) {
  const QString aside = Entry->TakeKeptAside();
  if (aside.isEmpty()) return;
  ShowMessage(LgText(TextID::KeptAside, "The file \"%1\" could not be read. It is kept as \"%2\", and the entry is saved in its place.")
                  .arg(Entry->FileName(), aside),
              XForms::IconWarning, 1, XCommandFr::TXCmdOK::StaticClass());
}

void TXVTreeGear::SelectQuietly(Rtl::TTreeNode* Node) {
  const bool busy = std::exchange(fBusy, true);
  try {
    fView->SetSelected(Node);
  } catch (...) {
    fBusy = busy;
    throw;
  }
  fBusy = busy;
}

void TXVTreeGear::SetDate(TDateTime Date) {
  if (fView) {
    bool allow = true;
    TreeChanging(fView, nullptr, allow);
    Rtl::TTreeNode* node = nullptr;
    if (double(Date) != 0)
      if (TXVCalendars* calendars = Calendars())
        node = FindTreeNodeByData(fView, calendars->Journals()->GetDatedObject(Date));
    // A date whose entry is not listed yet shows no entry until its first change.
    SelectQuietly(node);
    SelectObject(NodeEntry(fView->Selected()));
  } else {
    // No list shows an entry: the one held last may be freed before the next list is made.
    ClearCurrent();
    fDirty = false;
  }
  fSelectedDate = Date;
  if (fCalendar) fCalendar->SetDate(Date);
}

Rtl::TTreeNode* TXVTreeGear::AddNode(Rtl::TTreeNode* Parent, TXCustomVDataObject* Entry, bool Select) {
  if (!fView || !Entry) return nullptr;
  Rtl::TTreeNode* node = fView->AddChildObject(Parent, Entry->GetCaption(), Entry);
  if (auto* note = dynamic_cast<TXCustomVNoteObject*>(Entry)) SetTreeNodeImage(fView, node, note->Image());
  if (Select) fView->SetSelected(node);
  return node;
}

void TXVTreeGear::AddHoliday(Rtl::TTreeNode* Parent, TDateTime Date) {
  TXVCalendars* calendars = Calendars();
  if (!calendars) return;
  auto* holiday = static_cast<TXCustomVEventObject*>(calendars->Holidays()->NewObject());
  holiday->DTStart()->DateOnly = true;
  holiday->DTStart()->DDate = Date;
  holiday->Summary = LgText(TextID::DefaultHolidayTitle, "New holiday");
  holiday->Changed();
  AddNode(Parent, holiday, true);
  pEngine()->AddEvent(holiday);
  pEngine()->Modified = true;
}

void TXVTreeGear::DeleteSelected() {
  Rtl::TTreeNode* node = fView ? fView->Selected() : nullptr;
  TXCustomVDataObject* entry = NodeEntry(node);
  if (!entry) return;
  if (ShowMessage(LgText(TextID::DeleteQuestion, "Delete the selected entry?"), IconQuestion, 7,
                  XCommandFr::TXCmdDeleteCancel::StaticClass()) != 6)
    return;
  // An entry whose file stays would come back at the next start: it stays listed.
  if (!entry->FileName().isEmpty() && !XCore::Registry::DeleteFileForce(entry->FileName())) {
    const int cause = errno;
    const QString text = LgText(TextID::DeleteFailed, "The entry \"%1\" could not be deleted: \"%2\" stays.")
                             .arg(EntryName(entry), entry->FileName());
    ShowMessage(WithCause(text, cause), XForms::IconWarning, 1, XCommandFr::TXCmdOK::StaticClass());
    return;
  }
  fView->DeleteNode(node);
  if (Current() == entry) ClearCurrent();
  if (XVActiveCalendarE::TXVActiveCalendarEngine* engine = pEngine()) {
    if (auto* event = dynamic_cast<TXCustomVEventObject*>(entry))
      engine->RemoveEvent(event);
    else if (auto* journal = dynamic_cast<TXVJournalObject*>(entry))
      engine->ClearJournal(journal);
    engine->Modified = true;
  }
  if (TXVCalendars* calendars = Calendars()) calendars->DefaultNotebook()->DeleteObjectFromTabs(entry);
}

void TXVTreeGear::ChangeIcon() {
  if (fView && fView->Selected() && OnChangeIcon) OnChangeIcon(this);
}

void TXVTreeGear::SetNodeText(const QString& Text) {
  if (Rtl::TTreeNode* node = fView ? fView->Selected() : nullptr) node->SetText(Text);
}

void TXVTreeGear::SetNodeImage(XMedia::Graphics::Containers::TXImageObject* Image) {
  if (Rtl::TTreeNode* node = fView ? fView->Selected() : nullptr) SetTreeNodeImage(fView, node, Image);
}

void TXVTreeGear::TreeChange(Rtl::TObject*, Rtl::TTreeNode* Node) { SelectObject(NodeEntry(Node)); }

void TXVTreeGear::TreeChanging(Rtl::TObject*, Rtl::TTreeNode*, bool&) {
  Rtl::TTreeNode* node = fView ? fView->Selected() : nullptr;
  if (!node) return;
  CommitCurrent();
  TXCustomVDataObject* entry = NodeEntry(node);
  node->SetText(entry->GetCaption());
  if (auto* note = dynamic_cast<TXCustomVNoteObject*>(entry)) SetTreeNodeImage(fView, node, note->Image());
}

void TXVTreeGear::CalendarChange(Rtl::TObject*) {
  if (fCalendar && !SameDay(fCalendar->Date(), fSelectedDate)) SetDate(fCalendar->Date());
}

// ---- TXCustomVCalendarsDialog --------------------------------------------------------

void TXCustomVCalendarsDialog::Construct() {
  fDataGear = Rtl::New<TXVTreeGear>(this);
  fDataGear->SetName(QStringLiteral("DataGear"));
  inherited::Construct();
}

RTL_CLASS_IMPL(TXCustomVDataGear,
  .Property("pEngine", &TXCustomVDataGear::pEngine, &TXCustomVDataGear::SetEngine)
  .Property("pImageDlg", &TXCustomVDataGear::pImageDlg, &TXCustomVDataGear::SetImageDlg)
  .Property("pColorDlg", &TXCustomVDataGear::pColorDlg, &TXCustomVDataGear::SetColorDlg)
  .Property("pDoubleColorDlg", &TXCustomVDataGear::pDoubleColorDlg, &TXCustomVDataGear::SetDoubleColorDlg))
RTL_CLASS_IMPL(TXVTreeGear)
RTL_CLASS_IMPL(TXCustomVCalendarsDialog, .Property("DataGear", &TXCustomVCalendarsDialog::DataGear, nullptr))

}  // namespace XVDataD

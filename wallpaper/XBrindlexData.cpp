#include "XBrindlexData.h"

#include "Rtl.Desktop.h"
#include "Rtl.Forms.h"
#include "Rtl.StringList.h"
#include "Rtl.Text.h"
#include "XAdv.Classes.h"
#include "XControls.h"
#include "XCore.Locale.h"
#include "XDesign.h"
#include "XDesignDef.h"
#include "XFoto.Pack.h"
#include "XMedia.Colors.Containers.h"
#include "XNet.Servers.h"
#include "XPrint.h"
#include "XToc.Classes.h"
#include "XVSimpleJournalFrD.h"
#include "XVTreeFrD.h"

using namespace Rtl;
using XMedia::Colors::Containers::TXCalendarColors;

namespace XBrindlexData {

namespace {

// Default month colours, in the order of the calendar colour set.
constexpr TColor ScreenMonthColors[TXCalendarColors::ColorCount] = {
    3355443, 3690350, 8386, 15134463, 14737632, 16777215, 13428991, 16777215, 65535, 2565966, 3355443};
constexpr TColor PrintMonthColors[TXCalendarColors::ColorCount] = {
    8103288, 2720511, 10178, 255, 14935011, 16777215, 1753574, 16777215, 65535, 60, 3423289};

constexpr char DefaultMonth[] = "DefaultMonth";
constexpr char DefaultCalendar[] = "DefaultCalendar";
constexpr char DefaultMonthText[] = "DefaultMonthText";
constexpr char DefaultSchedule[] = "DefaultSchedule";

template <class T>
T* NewDefault(const char* Name) {
  T* item = New<T>();
  item->SetName(QString::fromLatin1(Name));
  return item;
}

void SetColors(TXDDefaultMonthColor* Default, const TColor (&Colors)[TXCalendarColors::ColorCount]) {
  for (int i = 0; i < TXCalendarColors::ColorCount; ++i) Default->CalendarColors()->SetColor(i, Colors[i]);
}

void SetMonthStyle(TXDDefaultMonthStyle* Style, TXDDefaultFontStyle* FontStyle, XDesign::TXDBorderStyle Border,
                   int32_t BorderWidth, int32_t DaySpace) {
  Style->Font()->SetName(DefaultMonthFontName());
  Style->Font()->SetStyle({});
  Style->BorderStyle = uint8_t(Border);
  Style->BorderWidth = BorderWidth;
  Style->DayShadow = 1;
  Style->DaySpace = DaySpace;
  FontStyle->Font()->SetName(Style->Font()->Name());
  FontStyle->Font()->SetStyle(Style->Font()->Style());
}

void SetAlpha(TXDDefaultAlpha* Alpha, uint8_t BgAlpha) {
  Alpha->Alpha = 255;
  Alpha->BgAlpha = BgAlpha;
  Alpha->UseBgAlpha = true;
  Alpha->TransparentColor = clNone;
}

void Rename(XDesignDef::TXDDefaultItem* Default, const char* Name) {
  Default->SetName(QString::fromLatin1(Name));
  Default->SetDefaultNames({});
}

// Copies each default of Source into the same default of Target.
void CopyDefaults(const TXMonthDefaults& Target, const TXMonthDefaults& Source) {
  Target.MonthColors->Assign(Source.MonthColors);
  Target.MonthStyle->Assign(Source.MonthStyle);
  Target.MonthFontStyle->Assign(Source.MonthFontStyle);
  Target.MonthAlpha->Assign(Source.MonthAlpha);
  Target.MonthContrast->Assign(Source.MonthContrast);
  Target.NotesAlpha->Assign(Source.NotesAlpha);
}

TXMonthDefaults NewMonthDefaults() {
  return {NewDefault<TXDDefaultMonthColor>(DefaultMonth),         NewDefault<TXDDefaultMonthStyle>(DefaultCalendar),
          NewDefault<TXDDefaultFontStyle>(DefaultCalendar),        NewDefault<TXDDefaultAlpha>(DefaultMonth),
          NewDefault<TXDDefaultBlendContrast>(DefaultMonthText), NewDefault<TXDDefaultNotesAlpha>(DefaultSchedule)};
}

void FreeMonthDefaults(TXMonthDefaults& Defaults) {
  FreeAndNil(Defaults.MonthColors);
  FreeAndNil(Defaults.MonthStyle);
  FreeAndNil(Defaults.MonthFontStyle);
  FreeAndNil(Defaults.MonthAlpha);
  FreeAndNil(Defaults.MonthContrast);
  FreeAndNil(Defaults.NotesAlpha);
}

TStringList* NewSortedList() {
  auto* list = New<TStringList>();
  list->SetDuplicates(dupIgnore);
  list->SetSorted(true);
  return list;
}

void SetMonitorBit(TXMonitor8Set& Set, int Monitor, bool Hidden) {
  if (Hidden) Set.Include(XFoto::Ini::TXMonitor8(Monitor));
  else Set.Exclude(XFoto::Ini::TXMonitor8(Monitor));
}

}  // namespace

QString DefaultMonthFontName() {
  return Screen()->Fonts().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive) ? QStringLiteral("Tahoma")
                                                                                   : QStringLiteral("Arial");
}

int32_t DefaultIconSize() { return PrimaryMonitorWidth() > 1024 ? 32 : 24; }

// ---- Icons -----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXBrindlexIconItem,
  .Property("Name", &TXBrindlexIconItem::GetDisplayName, &TXBrindlexIconItem::SetDisplayName)
  .Property("Visible", &TXBrindlexIconItem::Visible).Default(true)
  .Property("HotKey", &TXBrindlexIconItem::HotKey).Default(0))

void TXBrindlexIconItem::Clear() {
  inherited::Clear();
  Visible = true;
  HotKey = 0;
  HotKeyAtom = 0;
  Hint.clear();
  Flag = false;
}

void TXBrindlexIconItem::CopyFields(const TXBrindlexIconItem* Source) {
  Visible = Source->Visible;
  HotKey = Source->HotKey;
  HotKeyAtom = Source->HotKeyAtom;
  Hint = Source->Hint;
  Flag = Source->Flag;
}

bool TXBrindlexIconItem::AssignFrom(TPersistent* Source) {
  if (auto* item = dynamic_cast<TXBrindlexIconItem*>(Source)) {
    CopyFields(item);
  } else if (auto* hit = dynamic_cast<XControls::TXHitItem*>(Source)) {
    SetDisplayName(hit->GetDisplayName());
    Hint = hit->Hint();
    return true;
  }
  return inherited::AssignFrom(Source);
}

QString TXBrindlexIconItem::HotKeyAtomName() const {
  return Application()->Title() + u' ' + ShortCutToText(HotKey) + QStringLiteral(" Hot Key");
}

RTL_CLASS_IMPL(TXBrindlexIconCollection)

RTL_CLASS_IMPL(TXBrindlexIconIniObject,
  .Property("HiddenIcons", &TXBrindlexIconIniObject::HiddenIcons).Default(false)
  .Property("IconSize", &TXBrindlexIconIniObject::IconSize)
  .Property("IconAlpha", &TXBrindlexIconIniObject::IconAlpha).Default(128)
  .Property("Controls", &TXBrindlexIconIniObject::Controls, nullptr))

void TXBrindlexIconIniObject::CreateMembers() {
  inherited::CreateMembers();
  fControls = New<TXBrindlexIconCollection>(nullptr);
}

void TXBrindlexIconIniObject::Destroy() {
  FreeAndNil(fControls);
  inherited::Destroy();
}

void TXBrindlexIconIniObject::Clear() {
  HiddenIcons = false;
  IconSize = DefaultIconSize();
  IconAlpha = 128;
  fControls->Clear();
}

bool TXBrindlexIconIniObject::AssignFrom(TPersistent* Source) {
  if (auto* icons = dynamic_cast<TXBrindlexIconIniObject*>(Source); icons && icons != this) {
    HiddenIcons = icons->HiddenIcons;
    IconSize = icons->IconSize;
    IconAlpha = icons->IconAlpha;
    fControls->Assign(icons->fControls);
  }
  return inherited::AssignFrom(Source);
}

void TXBrindlexIconIniObject::Validate() {
  if (IconSize != 24 && IconSize != 32 && IconSize != 48) IconSize = 32;
  if (IconAlpha < 50) IconAlpha = 50;
}

// ---- Designs ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoDesignIniObject,
  .Property("LayoutID", &TXFotoDesignIniObject::LayoutID)
  .Property("ImagePosition", &TXFotoDesignIniObject::ImagePosition).Default(XMedia::Types::ipCustom)
  .Property("ShowCalendar", &TXFotoDesignIniObject::ShowCalendar, nullptr)
  .Property("ShowNotes", &TXFotoDesignIniObject::ShowNotes, nullptr)
  .Property("UseDefaultColors", &TXFotoDesignIniObject::UseDefaultColors).Default(true)
  .Property("MonthColors", &TXFotoDesignIniObject::MonthColors, nullptr)
  .Property("MonthStyle", &TXFotoDesignIniObject::MonthStyle, nullptr)
  .Property("MonthFontStyle", &TXFotoDesignIniObject::MonthFontStyle, nullptr)
  .Property("MonthAlpha", &TXFotoDesignIniObject::MonthAlpha, nullptr)
  .Property("MonthContrast", &TXFotoDesignIniObject::MonthContrast, nullptr)
  .Property("NotesAlpha", &TXFotoDesignIniObject::NotesAlpha, nullptr))

void TXFotoDesignIniObject::CreateMembers() {
  inherited::CreateMembers();
  fShowCalendar = NewDefault<TXDDefaultVisible>(DefaultCalendar);
  fShowNotes = NewDefault<TXDDefaultVisible>(DefaultSchedule);
  fPublished = NewMonthDefaults();
  fWorking = NewMonthDefaults();
}

void TXFotoDesignIniObject::Destroy() {
  FreeAndNil(fShowCalendar);
  FreeAndNil(fShowNotes);
  FreeMonthDefaults(fPublished);
  FreeMonthDefaults(fWorking);
  inherited::Destroy();
}

void TXFotoDesignIniObject::Clear() {
  LayoutID = QStringLiteral("1_s");
  ImagePosition = XMedia::Types::ipCustom;
  fShowCalendar->Visible = true;
  fShowNotes->Visible = false;
  UseDefaultColors = true;
  SetColors(fPublished.MonthColors, ScreenMonthColors);
  SetMonthStyle(fPublished.MonthStyle, fPublished.MonthFontStyle, XDesign::bsFlat, 0, 2);
  SetAlpha(fPublished.MonthAlpha, 63);
  fPublished.MonthContrast->BlendContrast = 63;
  fPublished.NotesAlpha->NotesAlpha = 127;
}

bool TXFotoDesignIniObject::AssignFrom(TPersistent* Source) {
  if (auto* design = dynamic_cast<TXFotoDesignIniObject*>(Source); design && design != this) {
    LayoutID = design->LayoutID;
    ImagePosition = design->ImagePosition;
    UseDefaultColors = design->UseDefaultColors;
    fShowCalendar->Assign(design->fShowCalendar);
    fShowNotes->Assign(design->fShowNotes);
    CopyDefaults(fPublished, design->fPublished);
    CopyDefaults(fWorking, design->fWorking);
  }
  return inherited::AssignFrom(Source);
}

void TXFotoDesignIniObject::Validate() {
  Rename(fPublished.MonthColors, DefaultMonth);
  Rename(fPublished.MonthStyle, DefaultCalendar);
  Rename(fPublished.MonthFontStyle, DefaultCalendar);
  Rename(fPublished.MonthAlpha, DefaultMonth);
  Rename(fPublished.MonthContrast, DefaultMonthText);
  Rename(fPublished.NotesAlpha, DefaultSchedule);
  fShowCalendar->SetDefaultNames({});
  fShowNotes->SetDefaultNames({});
  fPublished.MonthStyle->BorderStyle = uint8_t(XDesign::bsFlat);
  fPublished.MonthStyle->BorderWidth = 0;
  fPublished.MonthStyle->DayShadow = 1;
}

void TXFotoDesignIniObject::BeginEdit() { CopyDefaults(fWorking, fPublished); }

void TXFotoDesignIniObject::EndEdit() { CopyDefaults(fPublished, fWorking); }

RTL_CLASS_IMPL(TXFotoPrintDesignIniObject,
  .Property("prnMonthColors", &TXFotoPrintDesignIniObject::prnMonthColors, nullptr)
  .Property("prnMonthStyle", &TXFotoPrintDesignIniObject::prnMonthStyle, nullptr)
  .Property("prnMonthFontStyle", &TXFotoPrintDesignIniObject::prnMonthFontStyle, nullptr)
  .Property("prnMonthAlpha", &TXFotoPrintDesignIniObject::prnMonthAlpha, nullptr))

void TXFotoPrintDesignIniObject::CreateMembers() {
  inherited::CreateMembers();
  fMonthColors = NewDefault<TXDDefaultMonthColor>(DefaultMonth);
  fMonthStyle = NewDefault<TXDDefaultMonthStyle>(DefaultCalendar);
  fMonthFontStyle = NewDefault<TXDDefaultFontStyle>(DefaultCalendar);
  fMonthAlpha = NewDefault<TXDDefaultAlpha>(DefaultMonth);
}

void TXFotoPrintDesignIniObject::Destroy() {
  FreeAndNil(fMonthColors);
  FreeAndNil(fMonthStyle);
  FreeAndNil(fMonthFontStyle);
  FreeAndNil(fMonthAlpha);
  inherited::Destroy();
}

void TXFotoPrintDesignIniObject::Clear() {
  SetColors(fMonthColors, PrintMonthColors);
  SetMonthStyle(fMonthStyle, fMonthFontStyle, XDesign::bsBlendRaised, 4, 0);
  SetAlpha(fMonthAlpha, 255);
}

bool TXFotoPrintDesignIniObject::AssignFrom(TPersistent* Source) {
  if (auto* design = dynamic_cast<TXFotoPrintDesignIniObject*>(Source); design && design != this) {
    fMonthColors->Assign(design->fMonthColors);
    fMonthStyle->Assign(design->fMonthStyle);
    fMonthFontStyle->Assign(design->fMonthFontStyle);
    fMonthAlpha->Assign(design->fMonthAlpha);
  }
  return inherited::AssignFrom(Source);
}

void TXFotoPrintDesignIniObject::Validate() {
  Rename(fMonthColors, DefaultMonth);
  Rename(fMonthStyle, DefaultCalendar);
  Rename(fMonthFontStyle, DefaultCalendar);
  Rename(fMonthAlpha, DefaultMonth);
}

// ---- Monitors --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXBrindlexMonitorIniItem,
  .Property("Name", &TXBrindlexMonitorIniItem::GetDisplayName, &TXBrindlexMonitorIniItem::SetDisplayName)
  .Property("DeskIcons", &TXBrindlexMonitorIniItem::DeskIcons, nullptr)
  .Property("Design", &TXBrindlexMonitorIniItem::Design, nullptr)
  .Property("FotoPack", &TXBrindlexMonitorIniItem::FotoPack, nullptr))

void TXBrindlexMonitorIniItem::CreateMembers() {
  inherited::CreateMembers();
  fDeskIcons = New<TXBrindlexIconIniObject>();
  fDesign = New<TXFotoDesignIniObject>();
  fFotoPack = New<TXFotoPackIniObject>();
  fDeskIcons->Validate();
  fDesign->Validate();
}

void TXBrindlexMonitorIniItem::Destroy() {
  FreeAndNil(fDeskIcons);
  FreeAndNil(fDesign);
  FreeAndNil(fFotoPack);
  inherited::Destroy();
}

void TXBrindlexMonitorIniItem::Clear() {
  inherited::Clear();
  fDeskIcons->Clear();
  fDesign->Clear();
  fFotoPack->Clear();
}

bool TXBrindlexMonitorIniItem::AssignFrom(TPersistent* Source) {
  if (auto* monitor = dynamic_cast<TXBrindlexMonitorIniItem*>(Source); monitor && monitor != this) {
    fDeskIcons->Assign(monitor->fDeskIcons);
    fDesign->Assign(monitor->fDesign);
    fFotoPack->Assign(monitor->fFotoPack);
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXBrindlexMonitorIniCollection)

// ---- Photos ----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomFotoIniItem,
  .Property("Name", &TXCustomFotoIniItem::GetDisplayName, &TXCustomFotoIniItem::SetDisplayName)
  .Property("Hidden", &TXCustomFotoIniItem::Hidden))

void TXCustomFotoIniItem::Clear() {
  inherited::Clear();
  Hidden = {};
}

bool TXCustomFotoIniItem::AssignFrom(TPersistent* Source) {
  if (auto* item = dynamic_cast<TXCustomFotoIniItem*>(Source)) Hidden = item->Hidden;
  return inherited::AssignFrom(Source);
}

bool TXCustomFotoIniItem::HiddenOn(int Monitor) const {
  return Monitor >= 0 && Monitor <= 7 && Hidden.Contains(XFoto::Ini::TXMonitor8(Monitor));
}

RTL_CLASS_IMPL(TXBrindlexIniItem,
  .Property("Colors", &TXBrindlexIniItem::Colors, nullptr)
  .Property("Started", &TXBrindlexIniItem::Started).Default(false))

void TXBrindlexIniItem::CreateMembers() {
  inherited::CreateMembers();
  fColors = New<TXCalendarColors>();
}

void TXBrindlexIniItem::Destroy() {
  FreeAndNil(fColors);
  inherited::Destroy();
}

void TXBrindlexIniItem::Clear() {
  const QString former = GetDisplayName();
  inherited::Clear();
  fColors->SetDefaults();
  Started = false;
  if (TXBrindlexIniCollection* fotos = IndexedIn()) fotos->Renamed(this, former);
}

bool TXBrindlexIniItem::AssignFrom(TPersistent* Source) {
  if (auto* item = dynamic_cast<TXBrindlexIniItem*>(Source); item && item != this) {
    fColors->Assign(item->fColors);
    Started = item->Started;
  }
  return inherited::AssignFrom(Source);
}

TXBrindlexIniCollection* TXBrindlexIniItem::IndexedIn() const {
  return dynamic_cast<TXBrindlexIniCollection*>(Collection());
}

void TXBrindlexIniItem::SetDisplayName(const QString& Value) {
  const QString former = GetDisplayName();
  inherited::SetDisplayName(Value);
  if (TXBrindlexIniCollection* fotos = IndexedIn()) fotos->Renamed(this, former);
}

void TXBrindlexIniItem::SetIndex(int Value) {
  inherited::SetIndex(Value);
  if (TXBrindlexIniCollection* fotos = IndexedIn()) fotos->Moved(this);
}

RTL_CLASS_IMPL(TXBrindlexIniCollection)

void TXBrindlexIniCollection::Notify(TCollectionItem* Item, TCollectionNotification Action) {
  inherited::Notify(Item, Action);
  auto* item = static_cast<TXBrindlexIniItem*>(Item);
  if (Action != cnAdded) {
    Forget(item, item->GetDisplayName());
    return;
  }
  // An added item comes last: an item of its address before it stays first.
  const QString address = item->GetDisplayName();
  if (!fIndexStale && !address.isEmpty()) FirstOfAddress(UpperCase(address), item);
}

void TXBrindlexIniCollection::Renamed(TXBrindlexIniItem* Item, const QString& OldAddress) {
  const QString key = UpperCase(Item->GetDisplayName());
  if (fIndexStale || key == UpperCase(OldAddress)) return;
  Forget(Item, OldAddress);
  if (fIndexStale || key.isEmpty()) return;
  // Another item of the address comes first only when it stands before this one, which is
  // certain when this one is the last.
  if (FirstOfAddress(key, Item) != Item && GetItem(Count() - 1) != Item) fIndexStale = true;
}

void TXBrindlexIniCollection::Moved(TXBrindlexIniItem* Item) {
  if (!Item->GetDisplayName().isEmpty()) fIndexStale = true;
}

void TXBrindlexIniCollection::Forget(const TXBrindlexIniItem* Item, const QString& Address) {
  if (fIndexStale || Address.isEmpty()) return;
  const auto entry = fByAddress.constFind(UpperCase(Address));
  if (entry != fByAddress.cend() && entry.value() == Item) fIndexStale = true;
}

void TXBrindlexIniCollection::RemakeIndex() const {
  fByAddress.clear();
  for (int i = 0; i < Count(); ++i) {
    const QString address = GetItem(i)->GetDisplayName();
    if (!address.isEmpty()) FirstOfAddress(UpperCase(address), GetItem(i));
  }
  fIndexStale = false;
}

TXBrindlexIniItem* TXBrindlexIniCollection::FirstOfAddress(const QString& Key, TXBrindlexIniItem* Item) const {
  const auto entry = fByAddress.constFind(Key);
  if (entry != fByAddress.cend()) return entry.value();
  fByAddress.insert(Key, Item);
  return Item;
}

TXBrindlexIniItem* TXBrindlexIniCollection::FindFoto(const QString& Address) const {
  // Items without an address are not indexed.
  if (Address.isEmpty()) return FindItem(Address);
  if (fIndexStale) RemakeIndex();
  return fByAddress.value(UpperCase(Address));
}

RTL_CLASS_IMPL(TXJournalScreenState,
  .Property("MainSplitter", &TXJournalScreenState::MainSplitter).Default(0)
  .Property("TreeSplitter", &TXJournalScreenState::TreeSplitter).Default(0))

bool TXJournalScreenState::AssignFrom(TPersistent* Source) {
  if (auto* state = dynamic_cast<TXJournalScreenState*>(Source)) {
    MainSplitter = state->MainSplitter;
    TreeSplitter = state->TreeSplitter;
  }
  return inherited::AssignFrom(Source);
}

void TXJournalScreenState::SaveForm(Rtl::TControl* Control) {
  inherited::SaveForm(Control);
  auto* frame = dynamic_cast<XVSimpleJournalFrD::TXVSimpleJournalFre*>(Control);
  if (!frame) return;
  MainSplitter = frame->LeftPanel()->Width();
  TreeSplitter = frame->TreeFrame()->Height();
}

bool TXJournalScreenState::RestoreForm(Rtl::TControl* Control) {
  if (!inherited::RestoreForm(Control)) return false;
  if (auto* frame = dynamic_cast<XVSimpleJournalFrD::TXVSimpleJournalFre*>(Control)) {
    if (MainSplitter > 0) frame->LeftPanel()->SetWidth(MainSplitter);
    if (TreeSplitter > 0) frame->SetTreeHeight(TreeSplitter);
  }
  return true;
}

// ---- Desktop ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXBrindlexIniObject,
  .Property("TransparentIcons", &TXBrindlexIniObject::TransparentIcons).Default(true)
  .Property("HideIcons", &TXBrindlexIniObject::HideIcons).Default(false)
  .Property("SlideInterval", &TXBrindlexIniObject::SlideInterval).Default(5)
  .Property("QNoteState", &TXBrindlexIniObject::QNoteState, nullptr)
  .Property("JournalState", &TXBrindlexIniObject::JournalState, nullptr)
  .Property("Monitors", &TXBrindlexIniObject::Monitors, nullptr)
  .Property("Fotos", &TXBrindlexIniObject::Fotos, nullptr))

void TXBrindlexIniObject::CreateMembers() {
  inherited::CreateMembers();
  fQNoteState = New<XForms::TXWindowScreenState>();
  fJournalState = New<TXJournalScreenState>();
  fMonitors = New<TXBrindlexMonitorIniCollection>(nullptr);
  fFotos = New<TXBrindlexIniCollection>(nullptr);
}

void TXBrindlexIniObject::Destroy() {
  FreeAndNil(fQNoteState);
  FreeAndNil(fJournalState);
  FreeAndNil(fMonitors);
  FreeAndNil(fFotos);
  inherited::Destroy();
}

void TXBrindlexIniObject::Clear() {
  TransparentIcons = true;
  HideIcons = false;
  SlideInterval = 5;
  FreeAndNil(fQNoteState);
  FreeAndNil(fJournalState);
  fQNoteState = New<XForms::TXWindowScreenState>();
  fJournalState = New<TXJournalScreenState>();
  fMonitors->Clear();
  fFotos->Clear();
}

bool TXBrindlexIniObject::AssignFrom(TPersistent* Source) {
  if (auto* desktop = dynamic_cast<TXBrindlexIniObject*>(Source); desktop && desktop != this) {
    TransparentIcons = desktop->TransparentIcons;
    HideIcons = desktop->HideIcons;
    SlideInterval = desktop->SlideInterval;
    fQNoteState->Assign(desktop->fQNoteState);
    fJournalState->Assign(desktop->fJournalState);
    fMonitors->Assign(desktop->fMonitors);
    fFotos->Assign(desktop->fFotos);
  }
  return inherited::AssignFrom(Source);
}

void TXBrindlexIniObject::Validate() {
  for (int i = 0; i < fMonitors->Count(); ++i) {
    fMonitors->GetItem(i)->DeskIcons()->Validate();
    fMonitors->GetItem(i)->Design()->Validate();
  }
}

void TXBrindlexIniObject::BeginEdit() {
  for (int i = 0; i < fMonitors->Count(); ++i) fMonitors->GetItem(i)->Design()->BeginEdit();
}

void TXBrindlexIniObject::EndEdit() {
  for (int i = 0; i < fMonitors->Count(); ++i) fMonitors->GetItem(i)->Design()->EndEdit();
}

TXBrindlexIniItem* TXBrindlexIniObject::FindFoto(const QString& Address) const { return fFotos->FindFoto(Address); }

void TXBrindlexIniObject::StorePanelState(int MonitorIndex, const std::vector<TXPanelGroupState>& Groups) {
  if (MonitorIndex >= 0) {
    if (MonitorIndex < fMonitors->Count()) StoreMonitorPanelState(MonitorIndex, Groups);
    return;
  }
  for (int i = 0; i < fMonitors->Count(); ++i) StoreMonitorPanelState(i, Groups);
}

void TXBrindlexIniObject::StoreMonitorPanelState(int MonitorIndex, const std::vector<TXPanelGroupState>& Groups) {
  TXFotoPackIniObject* pack = fMonitors->GetItem(MonitorIndex)->FotoPack();
  pack->UnCheckedGroups()->Clear();
  pack->ClosedGroups()->Clear();
  const bool hasBit = MonitorIndex <= 7;
  for (const TXPanelGroupState& group : Groups) {
    const QString key = PackGroupKey(group.GroupName, group.PackPath);
    if (!group.Checked) pack->UnCheckedGroups()->Add(key);
    if (group.Closed) pack->ClosedGroups()->Add(key);
    if (!hasBit) continue;
    for (const TXPanelGroupState::TFoto& foto : group.Fotos) {
      TXBrindlexIniItem* item = FindFoto(foto.Address);
      if (!item && foto.Checked) continue;
      if (!item) {
        item = fFotos->Add();
        item->SetDisplayName(foto.Address);
      }
      SetMonitorBit(item->Hidden, MonitorIndex, !foto.Checked);
    }
  }
}

// ---- Editions --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFotoEditionsIniObject,
  .Property("LastUpdatesDate", &TXFotoEditionsIniObject::LastUpdatesDate)
  .Property("LastEditionsDate", &TXFotoEditionsIniObject::LastEditionsDate)
  .Property("LastUpdateEditionsDate", &TXFotoEditionsIniObject::LastUpdateEditionsDate)
  .Property("HiddenToc", &TXFotoEditionsIniObject::HiddenToc, &TXFotoEditionsIniObject::SetHiddenToc)
  .Property("Editions", &TXFotoEditionsIniObject::Editions, nullptr)
  .Property("TocServers", &TXFotoEditionsIniObject::TocServers, nullptr)
  .Property("FotoServers", &TXFotoEditionsIniObject::FotoServers, nullptr)
  .Property("EditionServers", &TXFotoEditionsIniObject::EditionServers, nullptr)
  .Property("PhotoSite", &TXFotoEditionsIniObject::PhotoSite))

void TXFotoEditionsIniObject::CreateMembers() {
  inherited::CreateMembers();
  fHiddenToc = NewSortedList();
  fEditions = New<XToc::Classes::TXTocIniCollection>(nullptr);
  fTocServers = New<XNet::Servers::TXServerCollection>(nullptr);
  fFotoServers = New<XNet::Servers::TXServerCollection>(nullptr);
  fEditionServers = New<XNet::Servers::TXServerCollection>(nullptr);
}

void TXFotoEditionsIniObject::Destroy() {
  FreeAndNil(fHiddenToc);
  FreeAndNil(fEditions);
  FreeAndNil(fTocServers);
  FreeAndNil(fFotoServers);
  FreeAndNil(fEditionServers);
  inherited::Destroy();
}

void TXFotoEditionsIniObject::Clear() {
  LastUpdatesDate = LastEditionsDate = LastUpdateEditionsDate = TDateTime();
  fHiddenToc->Clear();
  fEditions->Clear();
  XNet::Servers::CopyGlobalServers(fTocServers);
  XNet::Servers::CopyGlobalServers(fFotoServers);
  XNet::Servers::CopyGlobalServers(fEditionServers);
  PhotoSite = XNet::Servers::GlobalServers()->Count() > 0 ? XNet::Servers::GlobalServers()->GetItem(0)->URL()
                                                          : QString();
}

bool TXFotoEditionsIniObject::AssignFrom(TPersistent* Source) {
  if (auto* editions = dynamic_cast<TXFotoEditionsIniObject*>(Source); editions && editions != this) {
    LastUpdatesDate = editions->LastUpdatesDate;
    LastEditionsDate = editions->LastEditionsDate;
    LastUpdateEditionsDate = editions->LastUpdateEditionsDate;
    SetHiddenToc(editions->fHiddenToc);
    fEditions->Assign(editions->fEditions);
    fTocServers->Assign(editions->fTocServers);
    fFotoServers->Assign(editions->fFotoServers);
    fEditionServers->Assign(editions->fEditionServers);
    PhotoSite = editions->PhotoSite;
  }
  return inherited::AssignFrom(Source);
}

void TXFotoEditionsIniObject::SetHiddenToc(TStringList* Value) {
  if (Value != fHiddenToc) fHiddenToc->Assign(Value);
}

// ---- The settings object ---------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomBrindlexIni,
  .Property("CalendarFormat", &TXCustomBrindlexIni::CalendarFormat, nullptr)
  .Property("RunAtStartup", &TXCustomBrindlexIni::RunAtStartup).Default(true)
  .Property("LoadRTFFolder", &TXCustomBrindlexIni::LoadRTFFolder)
  .Property("SaveRTFFolder", &TXCustomBrindlexIni::SaveRTFFolder)
  .Property("Print", &TXCustomBrindlexIni::Print, nullptr)
  .Property("Desktop", &TXCustomBrindlexIni::Desktop, nullptr)
  .Property("PrintDesign", &TXCustomBrindlexIni::PrintDesign, nullptr)
  .Property("Editions", &TXCustomBrindlexIni::Editions, nullptr)
  .Property("AdvIni", &TXCustomBrindlexIni::AdvIni, nullptr))

void TXCustomBrindlexIni::Construct() {
  fCalendarFormat = New<XCore::Locale::TXFormatSettingsObject>();
  fPrint = New<XPrint::TXPrintIniObject>();
  fDesktop = New<TXBrindlexIniObject>();
  fPrintDesign = New<TXFotoPrintDesignIniObject>();
  fEditions = New<TXFotoEditionsIniObject>();
  fAdvIni = New<XAdv::Classes::TXAdvIni>();
  inherited::Construct();
  Clear();
}

void TXCustomBrindlexIni::Destroy() {
  FreeAndNil(fCalendarFormat);
  FreeAndNil(fPrint);
  FreeAndNil(fDesktop);
  FreeAndNil(fPrintDesign);
  FreeAndNil(fEditions);
  FreeAndNil(fAdvIni);
  inherited::Destroy();
}

void TXCustomBrindlexIni::Clear() {
  inherited::Clear();
  RunAtStartup = true;
  fCalendarFormat->SetFormatSettings(XCore::Locale::BVLocale()->GetFormatSettings());
  fPrint->Clear();
  fDesktop->Clear();
  fAdvIni->Clear();
  fPrintDesign->Clear();
  fEditions->Clear();
}

void TXCustomBrindlexIni::ValidateAll() {
  fDesktop->Validate();
  fPrintDesign->Validate();
}

void TXCustomBrindlexIni::AfterLoad() {
  inherited::AfterLoad();
  ValidateAll();
}

void TXCustomBrindlexIni::BeforeSave() {
  inherited::BeforeSave();
  ValidateAll();
}

RTL_CLASS_IMPL(TXBrindlexIni)

// ---- Pack groups -----------------------------------------------------------------------

QString PackGroupKey(const QString& GroupName, const QString& PackPath) {
  return GroupName.isEmpty() ? PackPath : GroupName;
}

QString PackGroupKey(const XFoto::Pack::TXFotoPackHeader* Header) {
  return PackGroupKey(Header->GroupName, Header->PackPath);
}

void CheckPackGroup(TXFotoPackIniObject* FotoPack, const QString& GroupKey) {
  const int index = FotoPack->UnCheckedGroups()->IndexOf(GroupKey);
  if (index >= 0) FotoPack->UnCheckedGroups()->Delete(index);
}

bool IsPackGroupChecked(const TXFotoPackIniObject* FotoPack, const QString& GroupKey) {
  return FotoPack->UnCheckedGroups()->IndexOf(GroupKey) < 0;
}

bool IsPackGroupClosed(const TXFotoPackIniObject* FotoPack, const QString& GroupKey) {
  return FotoPack->ClosedGroups()->IndexOf(GroupKey) >= 0;
}

}  // namespace XBrindlexData

#include "XVData.Classes.h"

#include "XVData.Filer.h"

#include "Rtl.FormatSettings.h"
#include "Rtl.SafeSave.h"
#include "Rtl.StringList.h"
#include "Rtl.SystemTime.h"
#include "Rtl.Text.h"
#include "XCore.App.h"
#include "XCore.DateTime.h"
#include "XCore.Errors.h"
#include "XFiler.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"
#include "XCore.Registry.h"
#include "XCore.Data.Tribune.h"
#include "XCore.Streams.Containers.h"
#include "XCore.Strings.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <utility>

namespace XVData::Classes {

using namespace XCore::Registry;
using XVData::Filer::ReadHeaderClassName;
using XCore::DateTime::SameDay;

namespace {

constexpr const char* FolderRecordName = "Folder";
// The code of a save refused because a file in the way could not be kept aside.
constexpr int32_t SaveRefused = 45;

// A failed load reports 4 (cannot open), 41 (CRC), 42 (wrong kind) or 44; the container's
// finer codes of a damaged structure become 44 with the finer code as sub-code.
void ReportLoadError() {
  const int32_t code = XCore::Errors::ErrorCode();
  if (code != 4 && code != 41 && code != 42 && code != 44) XCore::Errors::ErrorSet(44, code, XCore::Errors::ErrorText(), false);
}

// A caption as one plain folder name: path delimiters become "_", and a name of dots only
// (or none) becomes "_", so that it never leaves its parent folder.
QString SafeFolderName(const QString& Caption) {
  QString name = Caption;
  name.replace(u'/', u'_').replace(u'\\', u'_');
  if (name.trimmed().isEmpty() || QString(name).remove(u'.').trimmed().isEmpty()) name = QStringLiteral("_");
  return name;
}

QString WithoutTrailingDelimiter(const QString& Path) { return Path.endsWith(PathDelimiter) ? Path.chopped(1) : Path; }

QString ShortDate(TDateTime Date) {
  uint16_t y, m, d;
  if (!IsCalendarDate(Date)) return {};
  Rtl::DecodeDate(Date, y, m, d);
  return Rtl::GetUserDefaultLocale().toString(QDate(y, m, d), QLocale::ShortFormat);
}

int CompareCaptions(Rtl::TObject* A, Rtl::TObject* B) {
  try {
    return Rtl::CompareText(static_cast<TXCustomVDataObject*>(A)->GetCaption(),
                            static_cast<TXCustomVDataObject*>(B)->GetCaption());
  } catch (...) {
    return 0;
  }
}
int CompareCaptionsDesc(Rtl::TObject* A, Rtl::TObject* B) { return -CompareCaptions(A, B); }
int CompareNothing(Rtl::TObject*, Rtl::TObject*) { return 0; }

// The language text of the id; Fallback when the current language has none.
QString LgText(uint32_t ID, const char* Fallback = "") {
  const QString text = XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(ID) : QString();
  return text.isEmpty() ? QString::fromLatin1(Fallback) : text;
}

// The extension of the entries of an item class (asked of a passing instance).
QString FileExtOfClass(Rtl::TClass Class) {
  Rtl::TOwned<Rtl::TObject> probe(XCore::Classes::CreateObjectOfClass(Class));
  auto* object = dynamic_cast<TXCustomVDataObject*>(probe.get());
  return object ? object->GetFileExt() : QString();
}

TXCustomVDataObject* NewDataObject(Rtl::TClass Class) {
  Rtl::TObject* object = XCore::Classes::CreateObjectOfClass(Class);
  if (auto* data = dynamic_cast<TXCustomVDataObject*>(object)) return data;
  if (object) object->Free();
  return nullptr;
}

// The name of the folder's entry that equals Name without regard to case; empty when none.
QString FindEntryNoCase(const QString& Folder, const QString& Name) {
  for (const QString& entry : QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
    if (FileNamesEqual(entry, Name)) return AddPathDelimiter(Folder) + entry;
  return {};
}

}  // namespace

// ---- Repeat rule ---------------------------------------------------------------------

RTL_CLASS_IMPL(TXVWeekDayItem,
  .Property("Value", &TXVWeekDayItem::Value).Default(0)
  .Property("WeekDay", &TXVWeekDayItem::WeekDay).Default(0))

bool TXVWeekDayItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXVWeekDayItem*>(Source)) {
    Value = item->Value;
    WeekDay = item->WeekDay;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXVWeekDayCollection)

TXVWeekDayCollection::TXVWeekDayCollection(Rtl::TPersistent* AOwner)
    : TXPersistentCollection(AOwner, TXVWeekDayItem::StaticClass()) {}

TXVWeekDayItem* TXVWeekDayCollection::AddWeekDay(int32_t Value, uint16_t WeekDay) {
  auto* item = static_cast<TXVWeekDayItem*>(Add());
  item->Value = Value;
  item->WeekDay = WeekDay;
  return item;
}

bool TXVWeekDayCollection::HasValue(int32_t Value) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->Value == Value) return true;
  return false;
}

bool TXVWeekDayCollection::HasWeekDay(uint16_t WeekDay) const {
  for (int i = 0; i < Count(); ++i)
    if (GetItem(i)->WeekDay == WeekDay) return true;
  return false;
}

RTL_CLASS_IMPL(TXVRecurrenceItem,
  .Property("EndType", &TXVRecurrenceItem::EndType).Default(vreForever)
  .Property("Instances", &TXVRecurrenceItem::Instances).Default(0)
  .Property("EndDate", &TXVRecurrenceItem::EndDate)
  .Property("FirstDayOfWeek", &TXVRecurrenceItem::FirstDayOfWeek).Default(0)
  .Property("Frequency", &TXVRecurrenceItem::Frequency).Default(vfqSecondly)
  .Property("Interval", &TXVRecurrenceItem::Interval).Default(0)
  .Property("ByMonth", &TXVRecurrenceItem::ByMonth, nullptr)
  .Property("ByWeek", &TXVRecurrenceItem::ByWeek, nullptr)
  .Property("ByYearDay", &TXVRecurrenceItem::ByYearDay, nullptr)
  .Property("ByMonthDay", &TXVRecurrenceItem::ByMonthDay, nullptr)
  .Property("ByWeekDay", &TXVRecurrenceItem::ByWeekDay, nullptr)
  .Property("ByDay", &TXVRecurrenceItem::ByDay, nullptr)
  .Property("ByHour", &TXVRecurrenceItem::ByHour, nullptr)
  .Property("ByMin", &TXVRecurrenceItem::ByMin, nullptr)
  .Property("BySec", &TXVRecurrenceItem::BySec, nullptr)
  .Property("ByPosition", &TXVRecurrenceItem::ByPosition, nullptr))

void TXVRecurrenceItem::CreateMembers() {
  inherited::CreateMembers();
  for (TXIntegerCollection** list : {&fByMonth, &fByWeek, &fByYearDay, &fByMonthDay, &fByDay, &fByHour, &fByMin,
                                     &fBySec, &fByPosition})
    *list = Rtl::New<TXIntegerCollection>(this);
  fByWeekDay = Rtl::New<TXVWeekDayCollection>(this);
}

void TXVRecurrenceItem::Destroy() {
  for (TXIntegerCollection** list : {&fByMonth, &fByWeek, &fByYearDay, &fByMonthDay, &fByDay, &fByHour, &fByMin,
                                     &fBySec, &fByPosition})
    Rtl::FreeAndNil(*list);
  Rtl::FreeAndNil(fByWeekDay);
  inherited::Destroy();
}

bool TXVRecurrenceItem::AssignFrom(Rtl::TPersistent* Source) {
  auto* rule = dynamic_cast<TXVRecurrenceItem*>(Source);
  if (!rule) return inherited::AssignFrom(Source);
  EndType = rule->EndType;
  Instances = rule->Instances;
  EndDate = rule->EndDate;
  FirstDayOfWeek = rule->FirstDayOfWeek;
  Frequency = rule->Frequency;
  Interval = rule->Interval;
  fByMonth->Assign(rule->fByMonth);
  fByWeek->Assign(rule->fByWeek);
  fByYearDay->Assign(rule->fByYearDay);
  fByMonthDay->Assign(rule->fByMonthDay);
  fByWeekDay->Assign(rule->fByWeekDay);
  fByDay->Assign(rule->fByDay);
  fByHour->Assign(rule->fByHour);
  fByMin->Assign(rule->fByMin);
  fBySec->Assign(rule->fBySec);
  fByPosition->Assign(rule->fByPosition);
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXVRecurrenceCollection)

TXVRecurrenceCollection::TXVRecurrenceCollection(Rtl::TPersistent* AOwner)
    : TXPersistentCollection(AOwner, TXVRecurrenceItem::StaticClass()) {}

RTL_CLASS_IMPL(TXVDateTimeItem,
  .Property("DateOnly", &TXVDateTimeItem::DateOnly).Default(false)
  .Property("DDate", &TXVDateTimeItem::DDate))

void TXVDateTimeItem::CreateMembers() {
  inherited::CreateMembers();
  DDate = Rtl::Now();
}

bool TXVDateTimeItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXVDateTimeItem*>(Source)) {
    DateOnly = item->DateOnly;
    DDate = item->DDate;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXVOrder,
  .Property("OrderType", &TXVOrder::OrderType).Default(vorCustom)
  .Property("List", &TXVOrder::List, &TXVOrder::SetList))

void TXVOrder::CreateMembers() {
  inherited::CreateMembers();
  fList = Rtl::New<Rtl::TStringList>();
}

void TXVOrder::Destroy() {
  Rtl::FreeAndNil(fList);
  inherited::Destroy();
}

void TXVOrder::SetList(Rtl::TStringList* Value) {
  if (Value) fList->Assign(Value);
}

bool TXVOrder::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* order = dynamic_cast<TXVOrder*>(Source)) {
    OrderType = order->OrderType;
    fList->Assign(order->fList);
  }
  return inherited::AssignFrom(Source);
}

// ---- TXCustomVDataObject -------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomVDataObject,
  .Property("UID", &TXCustomVDataObject::UID)
  .Property("ParentUID", &TXCustomVDataObject::ParentUID)
  .Property("Created", &TXCustomVDataObject::Created)
  .Property("LastModified", &TXCustomVDataObject::LastModified))

void TXCustomVDataObject::CreateMembers() {
  inherited::CreateMembers();
  fHeader = Rtl::New<XCore::Data::Tribune::TXL>();
}

void TXCustomVDataObject::Destroy() {
  Rtl::FreeAndNil(fHeader);
  inherited::Destroy();
}

QString TXCustomVDataObject::FileName() const { return fHeader->FilePath; }
void TXCustomVDataObject::SetFileName(const QString& Value) { fHeader->FilePath = Value; }

void TXCustomVDataObject::InitNew(TXCustomVDataObject* AParent) {
  State = StateBit(vsUntouched) | StateBit(vsComplete);
  fParent = AParent;
  UID = XCore::Strings::xStr::NewGUIDText();
  Created = LastModified = XCore::App::BVCoreApp()->NowUTC();
  TXVTabObject* tab = GetTab();
  SetFileName(tab ? UniqueFileName(tab->GetPath() + UID + GetFileExt()) : QString());
}

void TXCustomVDataObject::SetParent(TXCustomVDataObject* AParent, const QString& AFileName) {
  fParent = AParent;
  SetFileName(AFileName);
}

TXVCompareFunc TXCustomVDataObject::GetCompareFunc(TXVOrderType OrderType) const {
  if (OrderType == vorAlphaAsc) return CompareCaptions;
  if (OrderType == vorAlphaDesc) return CompareCaptionsDesc;
  return CompareNothing;
}

// ---- File operations ---------------------------------------------------------------

bool TXCustomVDataObject::LoadHeader() { return LoadHeader(FileName()); }
bool TXCustomVDataObject::LoadHeader(const QString& AFileName) { return ReadFile(AFileName, false); }
bool TXCustomVDataObject::Load() { return Load(FileName()); }
bool TXCustomVDataObject::Load(const QString& AFileName) { return ReadFile(AFileName, true); }

bool TXCustomVDataObject::ReadFile(const QString& AFileName, bool Whole) {
  if (Has(vsComplete) || (!Whole && Has(vsHeaderLoaded))) return true;
  State &= ~(StateBit(vsLoadError) | StateBit(vsHeaderLoaded) | StateBit(vsComplete) | StateBit(vsModified));
  if (!QFileInfo(AFileName).isFile()) {  // nothing to read: a new, empty object
    Exclude(vsNoFolder);
    Include(vsComplete);
    return true;
  }
  XFiler::TXFilerOptions options;
  options.set(0, Whole);
  Rtl::TClass filerClass = GetFilerClass();
  if (filerClass && XFiler::LoadObjectFromFile(AFileName, filerClass, this, Whole ? 0 : 1, options, nullptr, false)) {
    Exclude(vsNoFolder);
    Include(Whole ? vsComplete : vsHeaderLoaded);
    fOwnFile = AFileName;
    return true;
  }
  Include(vsLoadError);
  fOwnFile.clear();
  ReportLoadError();
  return false;
}

bool TXCustomVDataObject::Save() { return Save(FileName()); }

bool TXCustomVDataObject::Save(const QString& AFileName) {
  if (AFileName.isEmpty() || !Has(vsModified)) return true;
  // An object read without its description is never written over its file.
  if (!Has(vsComplete) && !Has(vsUntouched) && !Has(vsLoadError)) return true;
  if (!KeepForeignFileAside(AFileName)) return false;
  ForceFolder(ExtractFolder(AFileName));
  WriteHeader();
  Rtl::TClass filerClass = GetFilerClass();
  if (!filerClass || !XFiler::SaveObjectToFileSafe(AFileName, filerClass, this, 0, {}, nullptr, false)) return false;
  fOwnFile = AFileName;
  // What the object holds is now its file, also after a file that could not be read.
  Exclude(vsLoadError);
  Include(vsComplete);
  Exclude(vsUntouched);
  Exclude(vsModified);
  return true;
}

bool TXCustomVDataObject::KeepForeignFileAside(const QString& AFileName) {
  const QFileInfo file(AFileName);
  if (AFileName == fOwnFile || !(file.exists() || file.isSymLink())) return true;
  const QString aside = Rtl::KeepAside(AFileName, QStringLiteral(".bad"));
  if (aside.isEmpty()) {
    XCore::Errors::ErrorSet(SaveRefused, errno, AFileName, false);
    return false;
  }
  fKeptAside = aside;
  return true;
}

QString TXCustomVDataObject::TakeKeptAside() { return std::exchange(fKeptAside, QString()); }

bool TXCustomVDataObject::Changed() {
  Exclude(vsUntouched);
  Include(vsModified);
  return Save(FileName());
}

TXVTabObject* TXCustomVDataObject::GetTab() const {
  if (InheritsFrom(TXVNotebookObject::StaticClass()) || InheritsFrom(TXVVolumeObject::StaticClass())) return nullptr;
  for (const TXCustomVDataObject* object = this; object; object = object->fParent)
    if (auto* tab = dynamic_cast<const TXVTabObject*>(object)) return const_cast<TXVTabObject*>(tab);
  return nullptr;
}

RTL_CLASS_IMPL(TXVDataObject,
  .Property("SensitivityType", &TXVDataObject::SensitivityType).Default(vcsPublic))

// ---- Entries -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXCustomVNoteObject,
  .Property("Priority", &TXCustomVNoteObject::Priority).Default(0)
  .Property("Summary", &TXCustomVNoteObject::Summary)
  .Property("DescriptionTitle", &TXCustomVNoteObject::DescriptionTitle)
  .Property("Description", &TXCustomVNoteObject::Description, &TXCustomVNoteObject::SetDescription)
  .Property("Image", &TXCustomVNoteObject::Image, &TXCustomVNoteObject::SetImage)
  .Property("ShowSummary", &TXCustomVNoteObject::ShowSummary)
  .Property("ShowDescription", &TXCustomVNoteObject::ShowDescription))

void TXCustomVNoteObject::CreateMembers() {
  inherited::CreateMembers();
  fDescription = Rtl::New<TXStreamObject>();
  fImage = Rtl::New<TXImageObject>();
}

void TXCustomVNoteObject::Destroy() {
  Rtl::FreeAndNil(fDescription);
  Rtl::FreeAndNil(fImage);
  inherited::Destroy();
}

void TXCustomVNoteObject::SetDescription(TXStreamObject* Value) {
  if (Value) fDescription->Assign(Value);
}

void TXCustomVNoteObject::SetImage(TXImageObject* Value) {
  if (Value) fImage->Assign(Value);
}

void TXCustomVNoteObject::SetStoreData(bool Value) {
  inherited::SetStoreData(Value);
  fDescription->SetStoreData(Value);
  fImage->SetStoreData(Value);
}

QString TXCustomVNoteObject::GetCaption() const { return Summary.trimmed().isEmpty() ? DescriptionTitle : Summary; }

RTL_CLASS_IMPL(TXVQuickNoteObject)

RTL_CLASS_IMPL(TXVJournalObject,
  .Property("DTStart", &TXVJournalObject::DTStart, &TXVJournalObject::SetDTStart))

void TXVJournalObject::CreateMembers() {
  inherited::CreateMembers();
  fDTStart = Rtl::New<TXVDateTimeItem>(nullptr);
  fDTStart->DateOnly = true;
  ShowDescription = true;
}

void TXVJournalObject::Destroy() {
  Rtl::FreeAndNil(fDTStart);
  inherited::Destroy();
}

void TXVJournalObject::SetDTStart(TXVDateTimeItem* Value) {
  if (Value) fDTStart->Assign(Value);
}

QString TXVJournalObject::GetCaption() const { return ShortDate(fDTStart->DDate) + QStringLiteral(" - ") + DescriptionTitle; }

RTL_CLASS_IMPL(TXCustomVEventObject,
  .Property("Enabled", &TXCustomVEventObject::Enabled).Default(true)
  .Property("Category", &TXCustomVEventObject::Category)
  .Property("DTStart", &TXCustomVEventObject::DTStart, &TXCustomVEventObject::SetDTStart)
  .Property("DTEnd", &TXCustomVEventObject::DTEnd, &TXCustomVEventObject::SetDTEnd)
  .Property("RRule", &TXCustomVEventObject::RRule, &TXCustomVEventObject::SetRRule)
  .Property("ColorType", &TXCustomVEventObject::ColorType).Default(vdcDay)
  .Property("TextColor", &TXCustomVEventObject::TextColor).Default(clNone)
  .Property("BgColor", &TXCustomVEventObject::BgColor).Default(clNone))

void TXCustomVEventObject::CreateMembers() {
  inherited::CreateMembers();
  fDTStart = Rtl::New<TXVDateTimeItem>(nullptr);
  fDTEnd = Rtl::New<TXVDateTimeItem>(nullptr);
  fRRule = Rtl::New<TXVRecurrenceCollection>(this);
  ShowSummary = true;
}

void TXCustomVEventObject::Destroy() {
  Rtl::FreeAndNil(fDTStart);
  Rtl::FreeAndNil(fDTEnd);
  Rtl::FreeAndNil(fRRule);
  inherited::Destroy();
}

void TXCustomVEventObject::SetDTStart(TXVDateTimeItem* Value) {
  if (Value) fDTStart->Assign(Value);
}

void TXCustomVEventObject::SetDTEnd(TXVDateTimeItem* Value) {
  if (Value) fDTEnd->Assign(Value);
}

void TXCustomVEventObject::SetRRule(TXVRecurrenceCollection* Value) {
  if (Value) fRRule->Assign(Value);
}

RTL_CLASS_IMPL(TXVEventObject)

RTL_CLASS_IMPL(TXVHolidayObject)

QString TXVHolidayObject::GetCaption() const { return ShortDate(DTStart()->DDate) + QStringLiteral(" - ") + Summary; }

// ---- Lists ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXVDataList)

int TXVDataList::IndexOfDate(TDateTime Date) const {
  for (int i = 0; i < Count(); ++i)
    if (TXVDateTimeItem* start = Item(i)->StartItem();
        start && !Item(i)->Has(vsLoadError) && SameDay(start->DDate, Date))
      return i;
  return -1;
}

int TXVDataList::IndexOfFile(const QString& FileName) const {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->FileName() == FileName) return i;
  return -1;
}

RTL_CLASS_IMPL(TXVTabList)
RTL_CLASS_IMPL(TXVNotebookList)
RTL_CLASS_IMPL(TXVVolumeList)

// ---- Tabs ----------------------------------------------------------------------------

RTL_CLASS_IMPL(TXVTabObject,
  .Property("Caption", &TXVTabObject::Caption)
  .Property("Order", &TXVTabObject::Order, &TXVTabObject::SetOrder))

void TXVTabObject::CreateMembers() {
  inherited::CreateMembers();
  fOrder = Rtl::New<TXVOrder>();
  fItems = Rtl::New<TXVDataList>(true, ItemClass());
}

void TXVTabObject::Destroy() {
  Rtl::FreeAndNil(fItems);
  Rtl::FreeAndNil(fOrder);
  inherited::Destroy();
}

Rtl::TClass TXVTabObject::ItemClass() const { return TXCustomVDataObject::StaticClass(); }

void TXVTabObject::SetOrder(TXVOrder* Value) {
  if (Value) fOrder->Assign(Value);
}

QString TXVTabObject::GetCaption() const { return Caption.isEmpty() ? WithoutTrailingDelimiter(FolderName) : Caption; }

QString TXVTabObject::GetPath() const {
  if (auto* notebook = dynamic_cast<TXVNotebookObject*>(Parent())) return notebook->GetPath() + FolderName;
  return FolderName;
}

void TXVTabObject::InitNew(TXCustomVDataObject* AParent) {
  inherited::InitNew(AParent);
  auto* notebook = dynamic_cast<TXVNotebookObject*>(AParent);
  const QString base = notebook ? notebook->GetPath() : QString();
  const QString folder = NewSubFolder(base, SafeFolderName(Caption));
  FolderName = AddPathDelimiter(folder).mid(base.length());
  SetFileName(GetPath() + FolderRecordName + GetFileExt());
  Changed();
}

void TXVTabObject::SetParent(TXCustomVDataObject* AParent, const QString& AFileName) {
  inherited::SetParent(AParent, AFileName);
  if (!FolderExists(GetPath())) ForceFolder(GetPath());
  SetFileName(GetPath() + FolderRecordName + GetFileExt());
}

TXCustomVDataObject* TXVTabObject::NewObject() {
  TXCustomVDataObject* object = NewDataObject(ItemClass());
  if (!object) return nullptr;
  fItems->Add(object);
  object->InitNew(this);
  return object;
}

TXCustomVDataObject* TXVTabObject::AddObjectFile(const QString& AFileName) {
  TXCustomVDataObject* object = NewDataObject(ItemClass());
  if (!object) return nullptr;
  fItems->Add(object);
  object->SetParent(this, AFileName);
  return object;
}

void TXVTabObject::DeleteObject(TXCustomVDataObject* Object) {
  if (!Object->FileName().isEmpty()) DeleteFileForce(Object->FileName());
  fItems->Remove(Object);
}

void TXVTabObject::DropNewObjects() {
  for (int i = fItems->Count() - 1; i >= 0; --i)
    if (fItems->Item(i)->Has(vsUntouched)) fItems->Delete(i);
}

RTL_CLASS_IMPL(TXVQuickNoteTabObject)

Rtl::TClass TXVQuickNoteTabObject::ItemClass() const { return TXVQuickNoteObject::StaticClass(); }
QString TXVQuickNoteTabObject::GetLgCaption() const { return LgText(TextID::QuickNotesTab); }

TXVQuickNoteObject* TXVQuickNoteTabObject::GetDefaultNote() {
  if (fDefaultNote && Items()->IndexOf(fDefaultNote) >= 0) return fDefaultNote;
  fDefaultNote = nullptr;
  const QString name = QStringLiteral("default.xqnote");
  for (int i = 0; i < Items()->Count() && !fDefaultNote; ++i)
    if (FileNamesEqual(QFileInfo(Items()->Item(i)->FileName()).fileName(), name))
      fDefaultNote = dynamic_cast<TXVQuickNoteObject*>(Items()->Item(i));
  if (!fDefaultNote) fDefaultNote = static_cast<TXVQuickNoteObject*>(AddObjectFile(GetPath() + name));
  return fDefaultNote;
}

RTL_CLASS_IMPL(TXVJournalTabObject)

Rtl::TClass TXVJournalTabObject::ItemClass() const { return TXVJournalObject::StaticClass(); }
QString TXVJournalTabObject::GetLgCaption() const { return LgText(TextID::JournalsTab); }

TXVJournalObject* TXVJournalTabObject::GetDatedObject(TDateTime Date) {
  uint16_t y = 0, m = 0, d = 0;
  if (IsCalendarDate(Date)) Rtl::DecodeDate(Date, y, m, d);
  const QString year = QString::number(y);
  const QString fileName = GetPath() + year + PathDelimiter + year +
                           QStringLiteral("%1%2").arg(m, 2, 10, QChar(u'0')).arg(d, 2, 10, QChar(u'0')) +
                           FileExtOfClass(ItemClass());
  // A day whose file could not be read is found by its file name: its entry is the one
  // that keeps the damaged file aside when it is saved, and its day is the name's.
  int index = Items()->IndexOfDate(Date);
  const bool byName = index < 0 && (index = Items()->IndexOfFile(fileName)) >= 0;
  if (index >= 0) {
    auto* found = static_cast<TXVJournalObject*>(Items()->Item(index));
    found->Load();
    if (byName && found->Has(vsLoadError)) found->DTStart()->DDate = Date;
    return found;
  }
  auto* entry = static_cast<TXVJournalObject*>(NewObject());
  entry->DTStart()->DDate = Date;
  if (auto* calendars = dynamic_cast<TXVCalendars*>(Owner); calendars && !calendars->DefaultJournalImage()->IsEmpty())
    entry->SetImage(calendars->DefaultJournalImage());
  entry->SetFileName(fileName);
  return entry;
}

TXVJournalObject* TXVJournalTabObject::GetDatedObjectByStamp(const QString& Stamp) {
  return GetDatedObject(StampToDateTime(Stamp));
}

RTL_CLASS_IMPL(TXVEventTabObject)
Rtl::TClass TXVEventTabObject::ItemClass() const { return TXVEventObject::StaticClass(); }
QString TXVEventTabObject::GetLgCaption() const { return LgText(TextID::EventsTab); }

RTL_CLASS_IMPL(TXVHolidayTabObject)
Rtl::TClass TXVHolidayTabObject::ItemClass() const { return TXVHolidayObject::StaticClass(); }
QString TXVHolidayTabObject::GetLgCaption() const { return LgText(TextID::HolidaysTab); }

// ---- Notebooks and volumes -----------------------------------------------------------

RTL_CLASS_IMPL(TXVNotebookObject,
  .Property("Caption", &TXVNotebookObject::Caption))

void TXVNotebookObject::CreateMembers() {
  inherited::CreateMembers();
  fTabs = Rtl::New<TXVTabList>();
}

void TXVNotebookObject::Destroy() {
  Rtl::FreeAndNil(fTabs);
  inherited::Destroy();
}

QString TXVNotebookObject::GetCaption() const { return Caption.isEmpty() ? WithoutTrailingDelimiter(FolderName) : Caption; }

QString TXVNotebookObject::GetPath() const {
  if (auto* volume = dynamic_cast<TXVVolumeObject*>(Parent())) return volume->Folder + FolderName;
  return FolderName;
}

void TXVNotebookObject::InitNew(TXCustomVDataObject* AParent) {
  inherited::InitNew(AParent);
  auto* volume = dynamic_cast<TXVVolumeObject*>(AParent);
  const QString base = volume ? volume->Folder : QString();
  const QString folder = NewSubFolder(base, SafeFolderName(Caption));
  FolderName = AddPathDelimiter(folder).mid(base.length());
  SetFileName(GetPath() + FolderRecordName + GetFileExt());
  Changed();
}

void TXVNotebookObject::SetParent(TXCustomVDataObject* AParent, const QString& AFileName) {
  inherited::SetParent(AParent, AFileName);
  if (!FolderExists(GetPath())) ForceFolder(GetPath());
  SetFileName(GetPath() + FolderRecordName + GetFileExt());
}

void TXVNotebookObject::DeleteObjectFromTabs(TXCustomVDataObject* Object) {
  if (!Object->FileName().isEmpty()) DeleteFileForce(Object->FileName());
  for (int i = 0; i < fTabs->Count(); ++i)
    if (fTabs->Tab(i)->Items()->Remove(Object) >= 0) return;
}

RTL_CLASS_IMPL(TXVVolumeObject)

void TXVVolumeObject::CreateMembers() {
  inherited::CreateMembers();
  fNotebooks = Rtl::New<TXVNotebookList>();
}

void TXVVolumeObject::Destroy() {
  Rtl::FreeAndNil(fNotebooks);
  inherited::Destroy();
}

void TXVVolumeObject::InitNew(TXCustomVDataObject* AParent) {
  inherited::InitNew(AParent);
  SetFileName(Folder + FolderRecordName + GetFileExt());
  Changed();
}

void TXVVolumeObject::SetParent(TXCustomVDataObject* AParent, const QString& AFileName) {
  inherited::SetParent(AParent, AFileName);
  if (!FolderExists(Folder)) ForceFolder(Folder);
  SetFileName(Folder + FolderRecordName + GetFileExt());
}

// ---- Roots ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXVTabClassItem)

RTL_CLASS_IMPL(TXVTabClassCollection)

TXVTabClassCollection::TXVTabClassCollection(Rtl::TPersistent* AOwner)
    : TXClassCollection(AOwner, TXVTabClassItem::StaticClass()) {}

Rtl::TClass TXVTabClassCollection::FindTabClass(const QString& ClassName) const {
  const int index = IndexOfName(ClassName);
  return index >= 0 ? GetItem(index)->ClassRef() : nullptr;
}

RTL_CLASS_IMPL(TXVNotebooks)

TXVNotebooks::TXVNotebooks(Rtl::TComponent* AOwner)
    : TXComponent(AOwner), fVolumes(Rtl::New<TXVVolumeList>()), fTabClasses(Rtl::New<TXVTabClassCollection>(this)) {}

void TXVNotebooks::Destroy() {
  Rtl::FreeAndNil(fVolumes);
  Rtl::FreeAndNil(fTabClasses);
  inherited::Destroy();
}

void TXVNotebooks::RegisterTabClass(Rtl::TClass TabClass) {
  fTabClasses->FindOrAddClass(TabClass)->SetClassRef(TabClass);
  Rtl::TOwned<Rtl::TObject> probe(XCore::Classes::CreateObjectOfClass(TabClass));
  Rtl::RegisterClass(TabClass);
  if (auto* tab = dynamic_cast<TXVTabObject*>(probe.get())) Rtl::RegisterClass(tab->ItemClass());
}

TXVVolumeObject* TXVNotebooks::AddVolume(const QString& Folder) {
  auto* volume = Rtl::New<TXVVolumeObject>();
  volume->Folder = AddPathDelimiter(Folder);
  volume->Owner = this;
  volume->SetParent(nullptr, {});
  fVolumes->Add(volume);
  return volume;
}

TXVNotebookObject* TXVNotebooks::AddNotebook(const QString& AFolderName, TXVVolumeObject* Volume) {
  auto* notebook = Rtl::New<TXVNotebookObject>();
  notebook->FolderName = AddPathDelimiter(AFolderName);
  notebook->Owner = this;
  notebook->SetParent(Volume, {});
  Volume->Notebooks()->Add(notebook);
  return notebook;
}

TXVTabObject* TXVNotebooks::AddTab(const QString& AFolderName, const QString& ClassName, TXVNotebookObject* Notebook) {
  auto* tab = dynamic_cast<TXVTabObject*>(NewDataObject(fTabClasses->FindTabClass(ClassName)));
  if (!tab) return nullptr;
  tab->Owner = this;
  tab->FolderName = AddPathDelimiter(AFolderName);
  tab->SetParent(Notebook, {});
  tab->Load();
  Notebook->Tabs()->Add(tab);
  return tab;
}

namespace {

// The folder step of opening a node: the folder is made when missing; its record is read
// when it then exists, otherwise the node is marked as having no folder.
bool OpenNode(TXCustomVDataObject* Node, const QString& Folder) {
  if (!FolderExists(Folder)) ForceFolder(Folder);
  if (FolderExists(Folder)) Node->Load();
  else Node->Include(vsNoFolder);
  return Node->Has(vsComplete);
}

template <class TList, class TNode>
bool HasFolder(TList* List, const QString& Name) {
  for (int i = 0; i < List->Count(); ++i)
    if (FileNamesEqual(static_cast<TNode*>(List->GetItem(i))->FolderName, Name)) return true;
  return false;
}

}  // namespace

bool TXVNotebooks::OpenVolume(TXVVolumeObject* Volume) {
  if (!OpenNode(Volume, Volume->Folder)) return false;
  Rtl::TOwned<Rtl::TStringList> folders(Rtl::MakeOwned<Rtl::TStringList>());
  ListSubFoldersClear(Volume->Folder, folders.get());
  for (int i = 0; i < folders->Count(); ++i)
    if (!HasFolder<TXVNotebookList, TXVNotebookObject>(Volume->Notebooks(), folders->Strings(i)))
      AddNotebook(folders->Strings(i), Volume);
  for (int i = 0; i < Volume->Notebooks()->Count(); ++i) {
    TXVNotebookObject* notebook = Volume->Notebooks()->Notebook(i);
    OpenNode(notebook, notebook->GetPath());
  }
  return Volume->Has(vsComplete);
}

Rtl::TClass TXVNotebooks::HeaderTabClass(const QString& FileName) const {
  return fTabClasses->FindTabClass(ReadHeaderClassName(FileName));
}

Rtl::TClass TXVNotebooks::GuessTabClass(const QString& Folder) const {
  Rtl::TOwned<Rtl::TStringList> files(Rtl::MakeOwned<Rtl::TStringList>());
  for (int i = 0; i < fTabClasses->Count(); ++i) {
    Rtl::TClass tabClass = fTabClasses->GetItem(i)->ClassRef();
    Rtl::TOwned<Rtl::TObject> probe(XCore::Classes::CreateObjectOfClass(tabClass));
    auto* tab = dynamic_cast<TXVTabObject*>(probe.get());
    if (!tab) continue;
    ListFilesClear(Folder, u'*' + FileExtOfClass(tab->ItemClass()), files.get(), true);
    if (files->Count() > 0) return tabClass;
  }
  return nullptr;
}

bool TXVNotebooks::OpenNotebook(TXVNotebookObject* Notebook) {
  if (!OpenNode(Notebook, Notebook->GetPath())) return false;
  Rtl::TOwned<Rtl::TStringList> folders(Rtl::MakeOwned<Rtl::TStringList>());
  ListSubFoldersClear(Notebook->GetPath(), folders.get());
  for (int i = 0; i < folders->Count(); ++i) {
    const QString name = folders->Strings(i);
    if (HasFolder<TXVTabList, TXVTabObject>(Notebook->Tabs(), name)) continue;
    const QString folder = Notebook->GetPath() + name;
    const QString record = FindEntryNoCase(folder, QStringLiteral("Folder.xtab"));
    Rtl::TClass tabClass = record.isEmpty() ? GuessTabClass(folder) : HeaderTabClass(record);
    if (tabClass) AddTab(name, tabClass->Name, Notebook);
  }
  return Notebook->Has(vsComplete);
}

void TXVNotebooks::LoadTabObjects(TXVTabObject* Tab) {
  Tab->Load();
  Rtl::TOwned<Rtl::TStringList> files(Rtl::MakeOwned<Rtl::TStringList>());
  ListFilesClear(Tab->GetPath(), u'*' + FileExtOfClass(Tab->ItemClass()), files.get(), true);
  for (int i = 0; i < files->Count(); ++i) {
    auto* object = static_cast<TXCustomVDataObject*>(Tab->Items()->AddNew());
    if (!object) continue;
    object->SetFileName(files->Strings(i));
    object->LoadHeader();
  }
}

RTL_CLASS_IMPL(TXVCalendars)

TXVCalendars::TXVCalendars(Rtl::TComponent* AOwner)
    : TXVNotebooks(AOwner),
      fEventCategories(Rtl::New<Rtl::TStringList>()),
      fHolidayCategories(Rtl::New<Rtl::TStringList>()),
      fDefaultJournalImage(Rtl::New<TXImageObject>()) {
  for (Rtl::TClass tabClass : {TXVQuickNoteTabObject::StaticClass(), TXVJournalTabObject::StaticClass(),
                               TXVHolidayTabObject::StaticClass(), TXVEventTabObject::StaticClass()})
    RegisterTabClass(tabClass);
  for (Rtl::TStringList* list : {fEventCategories, fHolidayCategories}) {
    list->SetSorted(true);
    list->SetDuplicates(Rtl::dupIgnore);
  }
}

void TXVCalendars::Destroy() {
  XMorel::Lg::RemoveLanguageListener(XMorel::Lg::TXAnyProcedure::Create<&TXVCalendars::FillCategories>(this));
  Rtl::FreeAndNil(fDefaultJournalImage);
  Rtl::FreeAndNil(fEventCategories);
  Rtl::FreeAndNil(fHolidayCategories);
  inherited::Destroy();
}

void TXVCalendars::Open(const QString& Folder) {
  TXVVolumeObject* volume = AddVolume(Folder);
  fDefaultNotebook = AddNotebook(QStringLiteral("Default"), volume);
  fQuickNotes = dynamic_cast<TXVQuickNoteTabObject*>(
      AddTab(QStringLiteral("QNotes"), TXVQuickNoteTabObject::StaticClass()->Name, fDefaultNotebook));
  fJournals = dynamic_cast<TXVJournalTabObject*>(
      AddTab(QStringLiteral("Journals"), TXVJournalTabObject::StaticClass()->Name, fDefaultNotebook));
  fHolidays = dynamic_cast<TXVHolidayTabObject*>(
      AddTab(QStringLiteral("Holidays"), TXVHolidayTabObject::StaticClass()->Name, fDefaultNotebook));
  fEvents = dynamic_cast<TXVEventTabObject*>(
      AddTab(QStringLiteral("Events"), TXVEventTabObject::StaticClass()->Name, fDefaultNotebook));
  OpenVolume(volume);
  OpenNotebook(fDefaultNotebook);
  for (TXVTabObject* tab : std::initializer_list<TXVTabObject*>{fQuickNotes, fJournals, fHolidays}) LoadTabObjects(tab);
  fQuickNotes->GetDefaultNote()->Load();
  // Registered anew, so that it runs at once also when the calendar is opened again; while
  // language notices are held back the lists are filled here, so they are never left empty.
  const auto listener = XMorel::Lg::TXAnyProcedure::Create<&TXVCalendars::FillCategories>(this);
  XMorel::Lg::RemoveLanguageListener(listener);
  XMorel::Lg::AddLanguageListener(listener);
  if (XMorel::Lg::LanguageNotifySuspended()) FillCategories();
}

namespace {

// The standard category names in the current language, from the first id on.
void AddLgCategories(Rtl::TStringList* List, uint32_t FirstID, std::initializer_list<const char*> Fallbacks) {
  uint32_t id = FirstID;
  for (const char* fallback : Fallbacks) List->Add(LgText(id++, fallback));
}

}  // namespace

void TXVCalendars::FillCategories() {
  fEventCategories->Clear();
  AddLgCategories(fEventCategories, TextID::FirstEventCategory,
                  {"Appointment", "Birthday", "Anniversary", "Meeting", "Travel", "Reminder", "Other"});
  fHolidayCategories->Clear();
  AddLgCategories(fHolidayCategories, TextID::FirstHolidayCategory,
                  {"Public holiday", "Religious holiday", "Observance", "Season", "Family", "Other"});
  if (!fHolidays) return;
  for (int i = 0; i < fHolidays->Items()->Count(); ++i)
    if (TXVHolidayObject* holiday = fHolidays->Holiday(i); !holiday->Category.isEmpty())
      fHolidayCategories->Add(holiday->Category);
}

void TXVCalendars::SetDefaultJournalImage(TXImageObject* Value) {
  if (Value) fDefaultJournalImage->Assign(Value);
  else fDefaultJournalImage->Clear();
}

// ---- Dates ---------------------------------------------------------------------------

bool IsCalendarDate(TDateTime Value) {
  constexpr double firstDay = -693593, lastDay = 2958465;  // 1 January 0001, 31 December 9999
  return std::isfinite(double(Value)) && double(Value) > firstDay - 1 && double(Value) < lastDay + 1;
}

TDateTime StampToDateTime(const QString& Stamp) {
  const int t = int(Stamp.indexOf(u'T'));
  const QString datePart = t < 0 ? Stamp : Stamp.left(t);
  const QString timePart = t < 0 ? QString() : Stamp.mid(t + 1);
  const auto number = [](const QString& Text) { return Text.toInt(); };  // 0 when not a number
  double result = 0;
  if (const int n = int(datePart.length()); n > 0) {
    const int monthStart = std::max(0, n - 4), dayStart = std::max(0, n - 2);
    result = XCore::DateTime::EncodeDateDef(number(datePart.left(monthStart)),
                                            number(datePart.mid(monthStart, dayStart - monthStart)),
                                            number(datePart.mid(dayStart)), TDateTime());
  }
  if (!timePart.isEmpty())
    result += XCore::DateTime::EncodeTimeDef(number(timePart.mid(0, 2)), number(timePart.mid(2, 2)),
                                             number(timePart.mid(4, 2)), 0, TDateTime());
  return TDateTime(result);
}

}  // namespace XVData::Classes

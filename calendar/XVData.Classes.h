// The calendar object tree: entries (quick notes, journal entries, events, holidays) held by
// tabs, tabs by notebooks, notebooks by a volume; each object stored in a file of its own,
// with the state word that decides what a save writes. Also the repeat rule of an entry.
#pragma once

#include "Rtl.Classes.h"
#include "Rtl.TypInfo.h"
#include "XClasses.h"
#include "XCore.Containers.h"

#include <QString>
#include <cstdint>

namespace Rtl {
class TStringList;
}
namespace XCore::Streams::Containers {
class TXStreamObject;
class TXCustomSizeStreamObject;
}
namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XCore::Data::Tribune {
class TXL;
}

namespace XVData::Classes {

using Rtl::TDateTime;
using XCore::Containers::TXIntegerCollection;
using XCore::Streams::Containers::TXStreamObject;
using XMedia::Graphics::Containers::TXImageObject;

RTL_ENUM(TXVSensitivityType, vcsPublic, vcsPrivate)
RTL_ENUM(TXVDayColorType, vdcDay, vdcHoliday, vdcCustom)
RTL_ENUM(TXVOrderType, vorCustom, vorAlphaAsc, vorAlphaDesc, vorDateAsc, vorDateDesc)
RTL_ENUM(TXVRecurrenceEndType, vreForever, vreInstances, vreEndDate)
RTL_ENUM(TXVFrequency, vfqSecondly, vfqMinutely, vfqHourly, vfqDaily, vfqWeekly, vfqMonthly, vfqYearly, vfqNone)

// The state word of a calendar object: one bit per flag.
enum TXVDataStateFlag : uint8_t {
  vsLoadError = 1,     // the last load failed; never saved while set
  vsUntouched = 2,     // made in memory and not changed yet
  vsHeaderLoaded = 4,  // read without its description
  vsComplete = 5,      // the whole object is in memory
  vsModified = 6,      // must be written
  vsNoFolder = 10,     // the object's folder does not exist
};
using TXVDataState = uint32_t;
constexpr TXVDataState StateBit(TXVDataStateFlag Flag) { return TXVDataState(1) << Flag; }

// "No colour" of the class library.
inline constexpr int32_t clNone = 0x1FFFFFFF;

// Ids of the calendar's language texts.
namespace TextID {
inline constexpr uint32_t QuickNotesTab = 0x30001;
inline constexpr uint32_t JournalsTab = 0x30002;
inline constexpr uint32_t EventsTab = 0x30003;
inline constexpr uint32_t HolidaysTab = 0x30004;
inline constexpr uint32_t FirstEventCategory = 0x30010;    // seven in a row
inline constexpr uint32_t FirstHolidayCategory = 0x30020;  // six in a row
}  // namespace TextID

// ---- Repeat rule ---------------------------------------------------------------------

class TXVWeekDayItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXVWeekDayItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  int32_t Value = 0;    // 0 every such weekday of the month, n > 0 the n-th, n < 0 from the end
  uint16_t WeekDay = 0;  // 1 Monday ... 7 Sunday
};

class TXVWeekDayCollection : public XClasses::TXPersistentCollection {
  RTL_CLASS(TXVWeekDayCollection, XClasses::TXPersistentCollection)
public:
  explicit TXVWeekDayCollection(Rtl::TPersistent* AOwner);

  TXVWeekDayItem* GetItem(int Index) const { return static_cast<TXVWeekDayItem*>(TCollection::GetItem(Index)); }
  TXVWeekDayItem* AddWeekDay(int32_t Value, uint16_t WeekDay);
  bool HasValue(int32_t Value) const;
  bool HasWeekDay(uint16_t WeekDay) const;
};

class TXVRecurrenceItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXVRecurrenceItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void Destroy() override;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  TXVRecurrenceEndType EndType = vreForever;
  int32_t Instances = 0;
  TDateTime EndDate;
  uint8_t FirstDayOfWeek = 0;
  TXVFrequency Frequency = vfqSecondly;
  uint32_t Interval = 0;

  TXIntegerCollection* ByMonth() const { return fByMonth; }
  TXIntegerCollection* ByWeek() const { return fByWeek; }
  TXIntegerCollection* ByYearDay() const { return fByYearDay; }
  TXIntegerCollection* ByMonthDay() const { return fByMonthDay; }
  TXVWeekDayCollection* ByWeekDay() const { return fByWeekDay; }
  TXIntegerCollection* ByDay() const { return fByDay; }
  TXIntegerCollection* ByHour() const { return fByHour; }
  TXIntegerCollection* ByMin() const { return fByMin; }
  TXIntegerCollection* BySec() const { return fBySec; }
  TXIntegerCollection* ByPosition() const { return fByPosition; }

private:
  TXIntegerCollection* fByMonth = nullptr;
  TXIntegerCollection* fByWeek = nullptr;
  TXIntegerCollection* fByYearDay = nullptr;
  TXIntegerCollection* fByMonthDay = nullptr;
  TXVWeekDayCollection* fByWeekDay = nullptr;
  TXIntegerCollection* fByDay = nullptr;
  TXIntegerCollection* fByHour = nullptr;
  TXIntegerCollection* fByMin = nullptr;
  TXIntegerCollection* fBySec = nullptr;
  TXIntegerCollection* fByPosition = nullptr;
};

class TXVRecurrenceCollection : public XClasses::TXPersistentCollection {
  RTL_CLASS(TXVRecurrenceCollection, XClasses::TXPersistentCollection)
public:
  explicit TXVRecurrenceCollection(Rtl::TPersistent* AOwner);
  TXVRecurrenceItem* GetItem(int Index) const { return static_cast<TXVRecurrenceItem*>(TCollection::GetItem(Index)); }
  TXVRecurrenceItem* Add() { return static_cast<TXVRecurrenceItem*>(TCollection::Add()); }
};

// A date with an all-day flag; made standing alone as a published sub-object.
class TXVDateTimeItem : public XClasses::TXPersistentItem {
  RTL_CLASS(TXVDateTimeItem, XClasses::TXPersistentItem)
public:
  using TXPersistentItem::TXPersistentItem;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  bool DateOnly = false;
  TDateTime DDate;
};

class TXVOrder : public XCore::Classes::TXPersistent {
  RTL_CLASS(TXVOrder, XCore::Classes::TXPersistent)
public:
  void Destroy() override;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;

  TXVOrderType OrderType = vorCustom;
  Rtl::TStringList* List() const { return fList; }
  void SetList(Rtl::TStringList* Value);

private:
  Rtl::TStringList* fList = nullptr;
};

// ---- Calendar objects ----------------------------------------------------------------

class TXVTabObject;
class TXVNotebooks;
class TXCustomVDataObject;
using TXVCompareFunc = int (*)(Rtl::TObject* A, Rtl::TObject* B);

class TXCustomVDataObject : public XClasses::TXFilerableObject {
  RTL_CLASS(TXCustomVDataObject, XClasses::TXFilerableObject)
public:
  void Destroy() override;
  void CreateMembers() override;

  virtual void InitNew(TXCustomVDataObject* AParent);
  virtual void SetParent(TXCustomVDataObject* AParent, const QString& AFileName);
  virtual QString GetCaption() const { return {}; }
  virtual TXVCompareFunc GetCompareFunc(TXVOrderType OrderType) const;
  virtual QString GetFileExt() const { return {}; }
  virtual Rtl::TClass GetFilerClass() const;
  virtual void WriteHeader();
  // The start of an entry that has one; nil otherwise.
  virtual class TXVDateTimeItem* StartItem() const { return nullptr; }

  // The file operations: each reports by its result and the error state, never raises.
  // A save never writes over a file that the object did not read or write itself (one
  // that could not be read, or one that appeared since): that file is kept aside as the
  // name + ".bad" first, or the save is refused (45, the file's name as text).
  bool LoadHeader();
  bool LoadHeader(const QString& AFileName);
  bool Load();
  bool Load(const QString& AFileName);
  bool Save();
  bool Save(const QString& AFileName);
  bool Changed();
  // The name a save gave the file it kept aside; empty when none. Asking clears it.
  QString TakeKeptAside();

  TXVTabObject* GetTab() const;

  QString UID;
  QString ParentUID;
  TDateTime Created;
  TDateTime LastModified;

  XCore::Data::Tribune::TXL* Header() const { return fHeader; }
  QString FileName() const;
  void SetFileName(const QString& Value);
  TXCustomVDataObject* Parent() const { return fParent; }
  TXVNotebooks* Owner = nullptr;  // set on volumes, notebooks and tabs
  TXVDataState State = 0;
  bool Has(TXVDataStateFlag Flag) const { return State & StateBit(Flag); }
  void Include(TXVDataStateFlag Flag) { State |= StateBit(Flag); }
  void Exclude(TXVDataStateFlag Flag) { State &= ~StateBit(Flag); }

protected:
  void SetParentRef(TXCustomVDataObject* Value) { fParent = Value; }

private:
  bool ReadFile(const QString& AFileName, bool Whole);
  // Moves a file at the name that is not the object's own out of the way; False when it
  // stays.
  bool KeepForeignFileAside(const QString& AFileName);

  XCore::Data::Tribune::TXL* fHeader = nullptr;
  TXCustomVDataObject* fParent = nullptr;
  QString fOwnFile;  // the file last read or written whole
  QString fKeptAside;
};

class TXVDataObject : public TXCustomVDataObject {
  RTL_CLASS(TXVDataObject, TXCustomVDataObject)
public:
  TXVSensitivityType SensitivityType = vcsPublic;
};

class TXCustomVNoteObject : public TXVDataObject {
  RTL_CLASS(TXCustomVNoteObject, TXVDataObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  QString GetCaption() const override;
  // Also whether the description's and the picture's bytes are written with the properties.
  void SetStoreData(bool Value) override;

  int32_t Priority = 0;
  QString Summary;
  QString DescriptionTitle;
  TXStreamObject* Description() const { return fDescription; }
  void SetDescription(TXStreamObject* Value);
  TXImageObject* Image() const { return fImage; }
  void SetImage(TXImageObject* Value);
  bool ShowSummary = false;
  bool ShowDescription = false;

private:
  TXStreamObject* fDescription = nullptr;
  TXImageObject* fImage = nullptr;
};

class TXVQuickNoteObject : public TXCustomVNoteObject {
  RTL_CLASS(TXVQuickNoteObject, TXCustomVNoteObject)
public:
  QString GetFileExt() const override { return QStringLiteral(".xqnote"); }
  Rtl::TClass GetFilerClass() const override;
};

class TXVJournalObject : public TXCustomVNoteObject {
  RTL_CLASS(TXVJournalObject, TXCustomVNoteObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  QString GetCaption() const override;
  QString GetFileExt() const override { return QStringLiteral(".xjournal"); }
  Rtl::TClass GetFilerClass() const override;
  TXVDateTimeItem* StartItem() const override { return fDTStart; }

  TXVDateTimeItem* DTStart() const { return fDTStart; }
  void SetDTStart(TXVDateTimeItem* Value);

private:
  TXVDateTimeItem* fDTStart = nullptr;
};

class TXCustomVEventObject : public TXCustomVNoteObject {
  RTL_CLASS(TXCustomVEventObject, TXCustomVNoteObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  TXVDateTimeItem* StartItem() const override { return fDTStart; }

  bool Enabled = true;
  QString Category;
  TXVDateTimeItem* DTStart() const { return fDTStart; }
  void SetDTStart(TXVDateTimeItem* Value);
  TXVDateTimeItem* DTEnd() const { return fDTEnd; }
  void SetDTEnd(TXVDateTimeItem* Value);
  TXVRecurrenceCollection* RRule() const { return fRRule; }
  void SetRRule(TXVRecurrenceCollection* Value);
  TXVDayColorType ColorType = vdcDay;
  int32_t TextColor = clNone;
  int32_t BgColor = clNone;

private:
  TXVDateTimeItem* fDTStart = nullptr;
  TXVDateTimeItem* fDTEnd = nullptr;
  TXVRecurrenceCollection* fRRule = nullptr;
};

class TXVEventObject : public TXCustomVEventObject {
  RTL_CLASS(TXVEventObject, TXCustomVEventObject)
public:
  QString GetFileExt() const override { return QStringLiteral(".xevent"); }
  Rtl::TClass GetFilerClass() const override;
};

class TXVHolidayObject : public TXVEventObject {
  RTL_CLASS(TXVHolidayObject, TXVEventObject)
public:
  QString GetCaption() const override;
  QString GetFileExt() const override { return QStringLiteral(".xholiday"); }
  Rtl::TClass GetFilerClass() const override;
};

// An owning list of calendar objects that makes new items of its item class.
class TXVDataList : public XClasses::TXTypedObjectList {
  RTL_CLASS(TXVDataList, XClasses::TXTypedObjectList)
public:
  using TXTypedObjectList::TXTypedObjectList;
  TXCustomVDataObject* Item(int Index) const { return static_cast<TXCustomVDataObject*>(GetItem(Index)); }
  // The first object whose start falls on Date's calendar day; -1 when none. An object
  // whose file could not be read has no known start and is passed over.
  int IndexOfDate(TDateTime Date) const;
  // The first object of the file; -1 when none.
  int IndexOfFile(const QString& FileName) const;
};

class TXVTabObject : public TXCustomVDataObject {
  RTL_CLASS(TXVTabObject, TXCustomVDataObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  void InitNew(TXCustomVDataObject* AParent) override;
  void SetParent(TXCustomVDataObject* AParent, const QString& AFileName) override;
  QString GetCaption() const override;
  QString GetFileExt() const override { return QStringLiteral(".xtab"); }
  Rtl::TClass GetFilerClass() const override;

  virtual Rtl::TClass ItemClass() const;
  virtual QString GetDefaultCaption() const { return QStringLiteral("Tab"); }
  virtual QString GetLgCaption() const { return {}; }

  QString GetPath() const;
  TXCustomVDataObject* NewObject();
  TXCustomVDataObject* AddObjectFile(const QString& AFileName);
  void DeleteObject(TXCustomVDataObject* Object);
  void DropNewObjects();

  QString Caption;
  TXVOrder* Order() const { return fOrder; }
  void SetOrder(TXVOrder* Value);
  QString FolderName;
  TXVDataList* Items() const { return fItems; }

private:
  TXVOrder* fOrder = nullptr;
  TXVDataList* fItems = nullptr;
};

class TXVQuickNoteTabObject : public TXVTabObject {
  RTL_CLASS(TXVQuickNoteTabObject, TXVTabObject)
public:
  Rtl::TClass ItemClass() const override;
  QString GetDefaultCaption() const override { return QStringLiteral("Quick Notes"); }
  QString GetLgCaption() const override;
  TXVQuickNoteObject* QuickNote(int Index) const { return static_cast<TXVQuickNoteObject*>(Items()->Item(Index)); }
  // The quick note stored as default.xqnote, found or made (not read here).
  TXVQuickNoteObject* GetDefaultNote();

private:
  TXVQuickNoteObject* fDefaultNote = nullptr;
};

class TXVJournalTabObject : public TXVTabObject {
  RTL_CLASS(TXVJournalTabObject, TXVTabObject)
public:
  Rtl::TClass ItemClass() const override;
  QString GetDefaultCaption() const override { return QStringLiteral("Journals"); }
  QString GetLgCaption() const override;
  TXVJournalObject* Journal(int Index) const { return static_cast<TXVJournalObject*>(Items()->Item(Index)); }
  // The entry of Date's calendar day: found by its date or by the day's file name and read
  // whole, or made new and unsaved (with the program's default journal picture when there
  // is one).
  TXVJournalObject* GetDatedObject(TDateTime Date);
  TXVJournalObject* GetDatedObjectByStamp(const QString& Stamp);
};

class TXVEventTabObject : public TXVTabObject {
  RTL_CLASS(TXVEventTabObject, TXVTabObject)
public:
  Rtl::TClass ItemClass() const override;
  QString GetDefaultCaption() const override { return QStringLiteral("Events"); }
  QString GetLgCaption() const override;
  TXVEventObject* Event(int Index) const { return static_cast<TXVEventObject*>(Items()->Item(Index)); }
};

class TXVHolidayTabObject : public TXVTabObject {
  RTL_CLASS(TXVHolidayTabObject, TXVTabObject)
public:
  Rtl::TClass ItemClass() const override;
  QString GetDefaultCaption() const override { return QStringLiteral("Holidays"); }
  QString GetLgCaption() const override;
  TXVHolidayObject* Holiday(int Index) const { return static_cast<TXVHolidayObject*>(Items()->Item(Index)); }
};

class TXVTabList : public TXVDataList {
  RTL_CLASS(TXVTabList, TXVDataList)
public:
  TXVTabList() : TXVDataList(true, TXVTabObject::StaticClass()) {}
  TXVTabObject* Tab(int Index) const { return static_cast<TXVTabObject*>(GetItem(Index)); }
};

class TXVNotebookObject : public TXCustomVDataObject {
  RTL_CLASS(TXVNotebookObject, TXCustomVDataObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  void InitNew(TXCustomVDataObject* AParent) override;
  void SetParent(TXCustomVDataObject* AParent, const QString& AFileName) override;
  QString GetCaption() const override;
  QString GetFileExt() const override { return QStringLiteral(".xnotebook"); }
  Rtl::TClass GetFilerClass() const override;

  QString GetPath() const;
  void DeleteObjectFromTabs(TXCustomVDataObject* Object);

  QString Caption;
  QString FolderName;
  TXVTabList* Tabs() const { return fTabs; }

private:
  TXVTabList* fTabs = nullptr;
};

class TXVNotebookList : public TXVDataList {
  RTL_CLASS(TXVNotebookList, TXVDataList)
public:
  TXVNotebookList() : TXVDataList(true, TXVNotebookObject::StaticClass()) {}
  TXVNotebookObject* Notebook(int Index) const { return static_cast<TXVNotebookObject*>(GetItem(Index)); }
};

class TXVVolumeObject : public TXCustomVDataObject {
  RTL_CLASS(TXVVolumeObject, TXCustomVDataObject)
public:
  void Destroy() override;
  void CreateMembers() override;
  void InitNew(TXCustomVDataObject* AParent) override;
  void SetParent(TXCustomVDataObject* AParent, const QString& AFileName) override;
  QString GetFileExt() const override { return QStringLiteral(".xvolume"); }
  Rtl::TClass GetFilerClass() const override;

  QString Folder;  // absolute, with a trailing delimiter
  TXVNotebookList* Notebooks() const { return fNotebooks; }

private:
  TXVNotebookList* fNotebooks = nullptr;
};

class TXVVolumeList : public TXVDataList {
  RTL_CLASS(TXVVolumeList, TXVDataList)
public:
  TXVVolumeList() : TXVDataList(true, TXVVolumeObject::StaticClass()) {}
  TXVVolumeObject* Volume(int Index) const { return static_cast<TXVVolumeObject*>(GetItem(Index)); }
};

// ---- Roots ---------------------------------------------------------------------------

class TXVTabClassItem : public XClasses::TXClassItem {
  RTL_CLASS(TXVTabClassItem, XClasses::TXClassItem)
public:
  using TXClassItem::TXClassItem;
};

class TXVTabClassCollection : public XClasses::TXClassCollection {
  RTL_CLASS(TXVTabClassCollection, XClasses::TXClassCollection)
public:
  explicit TXVTabClassCollection(Rtl::TPersistent* AOwner);
  // The registered tab class of that name (ignoring case); nil when none.
  Rtl::TClass FindTabClass(const QString& ClassName) const;
};

class TXVNotebooks : public XCore::Classes::TXComponent {
  RTL_CLASS(TXVNotebooks, XCore::Classes::TXComponent)
public:
  using TComponentKind = void;
  explicit TXVNotebooks(Rtl::TComponent* AOwner);
  void Destroy() override;

  void RegisterTabClass(Rtl::TClass TabClass);
  TXVVolumeObject* AddVolume(const QString& Folder);
  TXVNotebookObject* AddNotebook(const QString& AFolderName, TXVVolumeObject* Volume);
  TXVTabObject* AddTab(const QString& AFolderName, const QString& ClassName, TXVNotebookObject* Notebook);
  bool OpenVolume(TXVVolumeObject* Volume);
  bool OpenNotebook(TXVNotebookObject* Notebook);
  void LoadTabObjects(TXVTabObject* Tab);

  TXVVolumeList* Volumes() const { return fVolumes; }
  TXVTabClassCollection* TabClasses() const { return fTabClasses; }

private:
  // The tab class a folder without Folder.xtab holds entries of; nil when none.
  Rtl::TClass GuessTabClass(const QString& Folder) const;
  Rtl::TClass HeaderTabClass(const QString& FileName) const;

  TXVVolumeList* fVolumes;
  TXVTabClassCollection* fTabClasses;
};

class TXVCalendars : public TXVNotebooks {
  RTL_CLASS(TXVCalendars, TXVNotebooks)
public:
  explicit TXVCalendars(Rtl::TComponent* AOwner);
  void Destroy() override;

  // Opens the calendar below Folder; the category lists then follow the language.
  void Open(const QString& Folder);
  // Fills the two category lists: the standard names in the current language, then the
  // holidays' own categories. The language listener of an opened calendar.
  void FillCategories();
  // The picture a new journal entry starts with; empty when the program has none.
  TXImageObject* DefaultJournalImage() const { return fDefaultJournalImage; }
  // Takes a copy of Value; nil clears it.
  void SetDefaultJournalImage(TXImageObject* Value);

  TXVNotebookObject* DefaultNotebook() const { return fDefaultNotebook; }
  TXVQuickNoteTabObject* QuickNotes() const { return fQuickNotes; }
  TXVJournalTabObject* Journals() const { return fJournals; }
  TXVEventTabObject* Events() const { return fEvents; }
  TXVHolidayTabObject* Holidays() const { return fHolidays; }
  Rtl::TStringList* EventCategories() const { return fEventCategories; }
  Rtl::TStringList* HolidayCategories() const { return fHolidayCategories; }

private:
  TXVNotebookObject* fDefaultNotebook = nullptr;
  TXVQuickNoteTabObject* fQuickNotes = nullptr;
  TXVJournalTabObject* fJournals = nullptr;
  TXVEventTabObject* fEvents = nullptr;
  TXVHolidayTabObject* fHolidays = nullptr;
  Rtl::TStringList* fEventCategories;
  Rtl::TStringList* fHolidayCategories;
  TXImageObject* fDefaultJournalImage;
};

// Whether a date-time lies in the years 1 to 9999 (a finite number); other values, which
// damaged or foreign files may hold, name no day.
bool IsCalendarDate(TDateTime Value);

// The date-time of a date stamp "YYYYMMDD" optionally followed by "T" and "hhmmss"; 0 when
// the stamp names no valid date.
TDateTime StampToDateTime(const QString& Stamp);

}  // namespace XVData::Classes

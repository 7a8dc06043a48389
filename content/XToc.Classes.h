// The table of contents the servers offer: entries with a date, a group, captions and rich
// text per language, an image and clickable actions; the groups; the entries and actions
// the settings remember; the order newest first.
#pragma once

#include "Rtl.DateTime.h"
#include "XCore.Filer.h"
#include "XCore.Strings.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Actions.Hit.h"

namespace Rtl {
class TStringList;
}

namespace XToc::Classes {

using TXTocStrings = XCore::Strings::Containers::TXStringCollection<>;

// The name of the entries that define groups rather than offer something.
inline const QString GroupEntryName = QStringLiteral("group");

class TXTocActionIniItem;

// One action of an entry. Caption, Argument, Hint and ActionData hold one text per language.
class TXTocActionItem : public XMorel::Actions::Hit::TXHitItem {
  RTL_CLASS(TXTocActionItem, XMorel::Actions::Hit::TXHitItem)
public:
  using TXHitItem::TXHitItem;
  void CreateMembers() override;
  void Destroy() override;
  // From another action everything; from a remembered action only Checked.
  bool AssignFrom(Rtl::TPersistent* Source) override;

  // 1: a check box; anything else: a link.
  int32_t ControlType() const { return fControlType; }
  void SetControlType(int32_t Value) { fControlType = Value; }
  bool Log() const { return fLog; }
  void SetLog(bool Value) { fLog = Value; }
  bool Default() const { return fDefault; }
  void SetDefault(bool Value) { fDefault = Value; }
  TXTocStrings* Caption() const { return fCaption; }
  TXTocStrings* Argument() const { return fArgument; }
  TXTocStrings* Hint() const { return fHint; }
  TXTocStrings* ActionData() const { return fActionData; }
  bool Checked() const { return fChecked; }
  void SetChecked(bool Value) { fChecked = Value; }

private:
  int32_t fControlType = 0;
  bool fLog = false;
  bool fDefault = false;
  TXTocStrings* fCaption = nullptr;
  TXTocStrings* fArgument = nullptr;
  TXTocStrings* fHint = nullptr;
  TXTocStrings* fActionData = nullptr;
  bool fChecked = true;
};

class TXTocActionCollection : public XMorel::Actions::Hit::TXHitCollection<TXTocActionItem> {
  RTL_CLASS(TXTocActionCollection, XMorel::Actions::Hit::TXHitCollection<TXTocActionItem>)
public:
  explicit TXTocActionCollection(Rtl::TPersistent* Owner) : TXHitCollection(Owner) {}

  // Names compared without case; an unknown name changes nothing.
  void SetChecked(const QString& Name, bool Value);
  // Gives the named action the caption Text (language 0) when its caption has no text.
  void SetArgument(const QString& Name, const QString& Text);
};

// One entry; its GroupName "group" makes it a group definition.
class TXTocItem : public XMedia::Graphics::Containers::TXImageItem {
  RTL_CLASS(TXTocItem, XMedia::Graphics::Containers::TXImageItem)
public:
  using TXImageItem::TXImageItem;
  void CreateMembers() override;
  void Destroy() override;
  // From an entry every field; from a group its caption and date; from a remembered entry
  // the check states of the actions of the same names.
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Rtl::TDateTime TocDate() const { return fTocDate; }
  void SetTocDate(Rtl::TDateTime Value) { fTocDate = Value; }
  const QString& GroupName() const { return fGroupName; }
  void SetGroupName(const QString& Value) { fGroupName = Value; }
  const QString& Action() const { return fAction; }
  void SetAction(const QString& Value) { fAction = Value; }
  const QString& ImageAction() const { return fImageAction; }
  void SetImageAction(const QString& Value) { fImageAction = Value; }
  // The server's tagged text ("version", "fversion", "tversion" ...).
  const QString& TocData() const { return fTocData; }
  void SetTocData(const QString& Value) { fTocData = Value; }
  TXTocStrings* Caption() const { return fCaption; }
  TXTocStrings* Rtf() const { return fRtf; }
  TXTocActionCollection* Actions() const { return fActions; }

private:
  Rtl::TDateTime fTocDate;
  QString fGroupName, fAction, fImageAction, fTocData;
  TXTocStrings* fCaption = nullptr;
  TXTocStrings* fRtf = nullptr;
  TXTocActionCollection* fActions = nullptr;
};

// Undated (0) first, then the newer first; two undated are equal.
int CompareTocDates(Rtl::TDateTime Left, Rtl::TDateTime Right);

class TXTocIniCollection;

class TXTocCollection : public XCore::Streams::Containers::TXStreamCollection<TXTocItem> {
  RTL_CLASS(TXTocCollection, XCore::Streams::Containers::TXStreamCollection<TXTocItem>)
public:
  explicit TXTocCollection(Rtl::TPersistent* Owner = nullptr) : TXStreamCollection(Owner) {}
  void CreateMembers() override;
  void Destroy() override;

  void DeleteGroupItems(const QString& GroupName);
  // Entries ordered by CompareTocDates.
  void SortByDate();
  // Merges the remembered entries by name (a collection merge mode), then sorts by date
  // when sorting is on.
  void LoadIni(TXTocIniCollection* Remembered, int Mode);
  // Records the use of an action of an entry when LogActions is on and the action logs.
  void LogAction(TXTocItem* Entry, TXTocActionItem* Action);

  // Names of the entries the user hid: sorted, without duplicates.
  Rtl::TStringList* HiddenNames() const { return fHiddenNames; }
  // "entry=action" lines of the logged uses of Default actions and of the others.
  Rtl::TStringList* DefaultLog() const { return fDefaultLog; }
  Rtl::TStringList* ActionLog() const { return fActionLog; }
  bool LogActions() const { return fLogActions; }
  void SetLogActions(bool Value) { fLogActions = Value; }

private:
  Rtl::TStringList* fHiddenNames = nullptr;
  Rtl::TStringList* fDefaultLog = nullptr;
  Rtl::TStringList* fActionLog = nullptr;
  bool fLogActions = false;
};

class TXTocGroupItem : public XCore::Filer::TXFilerableItem {
  RTL_CLASS(TXTocGroupItem, XCore::Filer::TXFilerableItem)
public:
  using TXFilerableItem::TXFilerableItem;
  void CreateMembers() override;
  void Destroy() override;
  // From another group, or from an entry (its date and caption).
  bool AssignFrom(Rtl::TPersistent* Source) override;

  Rtl::TDateTime GroupDate() const { return fGroupDate; }
  void SetGroupDate(Rtl::TDateTime Value) { fGroupDate = Value; }
  TXTocStrings* Caption() const { return fCaption; }

private:
  Rtl::TDateTime fGroupDate;
  TXTocStrings* fCaption = nullptr;
};

class TXTocGroupCollection : public XCore::Collections::TXCollection<TXTocGroupItem> {
  RTL_CLASS(TXTocGroupCollection, XCore::Collections::TXCollection<TXTocGroupItem>)
public:
  explicit TXTocGroupCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
  // Empties the groups, then adds one group per entry of that GroupName.
  void FromItems(TXTocCollection* Entries, const QString& GroupName);
  void SortByDate();
};

// ---- Remembered entries --------------------------------------------------------------

class TXTocActionIniItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXTocActionIniItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  bool Checked() const { return fChecked; }
  void SetChecked(bool Value) { fChecked = Value; }

private:
  bool fChecked = false;
};

class TXTocActionIniCollection : public XCore::Collections::TXCollection<TXTocActionIniItem> {
  RTL_CLASS(TXTocActionIniCollection, XCore::Collections::TXCollection<TXTocActionIniItem>)
public:
  explicit TXTocActionIniCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
  // False for an unknown name.
  bool GetChecked(const QString& Name) const;
  // An unknown name changes nothing.
  void SetChecked(const QString& Name, bool Value);
};

class TXTocIniItem : public XCore::Classes::TXCollectionItem {
  RTL_CLASS(TXTocIniItem, XCore::Classes::TXCollectionItem)
public:
  using TXCollectionItem::TXCollectionItem;
  void CreateMembers() override;
  void Destroy() override;
  // From an entry: its TocData and its actions' names and check states.
  bool AssignFrom(Rtl::TPersistent* Source) override;

  const QString& TocData() const { return fTocData; }
  void SetTocData(const QString& Value) { fTocData = Value; }
  TXTocActionIniCollection* Actions() const { return fActions; }

private:
  QString fTocData;
  TXTocActionIniCollection* fActions = nullptr;
};

class TXTocIniCollection : public XCore::Collections::TXCollection<TXTocIniItem> {
  RTL_CLASS(TXTocIniCollection, XCore::Collections::TXCollection<TXTocIniItem>)
public:
  explicit TXTocIniCollection(Rtl::TPersistent* Owner = nullptr) : TXCollection(Owner) {}
};

// Empties Remembered and adds a copy of every entry that is no group definition.
void SaveTocGroups(TXTocIniCollection* Remembered, TXTocCollection* Entries);

void InitializeTocClasses();
void FinalizeTocClasses();

}  // namespace XToc::Classes

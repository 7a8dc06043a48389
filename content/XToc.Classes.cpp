#include "XToc.Classes.h"

#include "Rtl.StringList.h"

namespace XToc::Classes {

using XMorel::Actions::Hit::TXHitItem;

// ---- TXTocActionItem -----------------------------------------------------------------

RTL_CLASS_IMPL(TXTocActionItem,
  .Property("ControlType", &TXTocActionItem::ControlType, &TXTocActionItem::SetControlType)
  .Property("Log", &TXTocActionItem::Log, &TXTocActionItem::SetLog).Default(false)
  .Property("Default", &TXTocActionItem::Default, &TXTocActionItem::SetDefault).Default(false)
  .Property("Caption", &TXTocActionItem::Caption, nullptr)
  .Property("Argument", &TXTocActionItem::Argument, nullptr)
  .Property("Hint", &TXTocActionItem::Hint, nullptr)
  .Property("ActionData", &TXTocActionItem::ActionData, nullptr))

void TXTocActionItem::CreateMembers() {
  inherited::CreateMembers();
  fCaption = Rtl::New<TXTocStrings>(this);
  fArgument = Rtl::New<TXTocStrings>(this);
  fHint = Rtl::New<TXTocStrings>(this);
  fActionData = Rtl::New<TXTocStrings>(this);
}

void TXTocActionItem::Destroy() {
  Rtl::FreeAndNil(fCaption);
  Rtl::FreeAndNil(fArgument);
  Rtl::FreeAndNil(fHint);
  Rtl::FreeAndNil(fActionData);
  inherited::Destroy();
}

bool TXTocActionItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* remembered = dynamic_cast<TXTocActionIniItem*>(Source)) {
    fChecked = remembered->Checked();
    return true;
  }
  if (auto* action = dynamic_cast<TXTocActionItem*>(Source)) {
    fControlType = action->fControlType;
    fLog = action->fLog;
    fDefault = action->fDefault;
    fCaption->Assign(action->fCaption);
    fArgument->Assign(action->fArgument);
    fHint->Assign(action->fHint);
    fActionData->Assign(action->fActionData);
    fChecked = action->fChecked;
  }
  return inherited::AssignFrom(Source);
}

// ---- TXTocActionCollection -----------------------------------------------------------

RTL_CLASS_IMPL(TXTocActionCollection,
  .Property("OnHandleHit", &TXTocActionCollection::OnHandleHit)
  .Property("OnHit", &TXTocActionCollection::OnHit))

void TXTocActionCollection::SetChecked(const QString& Name, bool Value) {
  if (TXTocActionItem* action = FindItem(Name)) action->SetChecked(Value);
}

void TXTocActionCollection::SetArgument(const QString& Name, const QString& Text) {
  TXTocActionItem* action = FindItem(Name);
  if (action && action->Caption()->IsEmpty()) action->Caption()->SetText(0, Text);
}

// ---- TXTocItem -----------------------------------------------------------------------

RTL_CLASS_IMPL(TXTocItem,
  .Property("TocDate", &TXTocItem::TocDate, &TXTocItem::SetTocDate)
  .Property("GroupName", &TXTocItem::GroupName, &TXTocItem::SetGroupName)
  .Property("Action", &TXTocItem::Action, &TXTocItem::SetAction)
  .Property("ImageAction", &TXTocItem::ImageAction, &TXTocItem::SetImageAction)
  .Property("TocData", &TXTocItem::TocData, &TXTocItem::SetTocData)
  .Property("Caption", &TXTocItem::Caption, nullptr)
  .Property("Rtf", &TXTocItem::Rtf, nullptr)
  .Property("Actions", &TXTocItem::Actions, nullptr))

void TXTocItem::CreateMembers() {
  inherited::CreateMembers();
  fCaption = Rtl::New<TXTocStrings>(this);
  fRtf = Rtl::New<TXTocStrings>(this);
  fActions = Rtl::New<TXTocActionCollection>(this);
}

void TXTocItem::Destroy() {
  Rtl::FreeAndNil(fCaption);
  Rtl::FreeAndNil(fRtf);
  Rtl::FreeAndNil(fActions);
  inherited::Destroy();
}

bool TXTocItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* remembered = dynamic_cast<TXTocIniItem*>(Source)) {
    TXTocActionIniCollection* actions = remembered->Actions();
    for (int i = 0; i < actions->Count(); ++i)
      fActions->SetChecked(actions->GetItem(i)->GetDisplayName(), actions->GetItem(i)->Checked());
    return true;
  }
  if (auto* group = dynamic_cast<TXTocGroupItem*>(Source)) {
    fCaption->Assign(group->Caption());
    fTocDate = group->GroupDate();
    return true;
  }
  if (auto* entry = dynamic_cast<TXTocItem*>(Source)) {
    fTocDate = entry->fTocDate;
    fGroupName = entry->fGroupName;
    fAction = entry->fAction;
    fImageAction = entry->fImageAction;
    fTocData = entry->fTocData;
    fCaption->Assign(entry->fCaption);
    fRtf->Assign(entry->fRtf);
    fActions->Assign(entry->fActions);
  }
  return inherited::AssignFrom(Source);
}

int CompareTocDates(Rtl::TDateTime Left, Rtl::TDateTime Right) {
  const double left = double(Left), right = double(Right);
  if (left == right) return 0;
  if (left == 0) return -1;
  if (right == 0) return 1;
  return left > right ? -1 : 1;
}

namespace {

template <class T, Rtl::TDateTime (T::*Date)() const>
class TXTocDateDescComparer : public Rtl::TComparer<T*> {
public:
  int Compare(T* const& Left, T* const& Right) const override { return CompareTocDates((Left->*Date)(), (Right->*Date)()); }
};

Rtl::TStringList* NewLog() { return Rtl::New<Rtl::TStringList>(); }

}  // namespace

// ---- TXTocCollection -----------------------------------------------------------------

RTL_CLASS_IMPL(TXTocCollection)

void TXTocCollection::CreateMembers() {
  inherited::CreateMembers();
  fHiddenNames = Rtl::New<Rtl::TStringList>();
  fHiddenNames->SetSorted(true);
  fHiddenNames->SetDuplicates(Rtl::dupIgnore);
  fDefaultLog = NewLog();
  fActionLog = NewLog();
}

void TXTocCollection::Destroy() {
  Rtl::FreeAndNil(fHiddenNames);
  Rtl::FreeAndNil(fDefaultLog);
  Rtl::FreeAndNil(fActionLog);
  inherited::Destroy();
}

void TXTocCollection::DeleteGroupItems(const QString& GroupName) {
  for (int i = Count() - 1; i >= 0; --i)
    if (GetItem(i)->GroupName() == GroupName) Delete(i);
}

void TXTocCollection::SortByDate() {
  if (Count() > 0) QuickSort(0, Count() - 1, TXTocDateDescComparer<TXTocItem, &TXTocItem::TocDate>());
}

void TXTocCollection::LoadIni(TXTocIniCollection* Remembered, int Mode) {
  MergeFrom(Remembered, Mode);
  if (Sorted()) SortByDate();
}

void TXTocCollection::LogAction(TXTocItem* Entry, TXTocActionItem* Action) {
  if (!fLogActions || !Action->Log()) return;
  const QString line = Entry->GetDisplayName() + u'=' + Action->GetDisplayName();
  (Action->Default() ? fDefaultLog : fActionLog)->Add(line);
}

// ---- Groups --------------------------------------------------------------------------

RTL_CLASS_IMPL(TXTocGroupItem,
  .Property("Name", &TXTocGroupItem::GetDisplayName, &TXTocGroupItem::SetDisplayName)
  .Property("GroupDate", &TXTocGroupItem::GroupDate, &TXTocGroupItem::SetGroupDate)
  .Property("Caption", &TXTocGroupItem::Caption, nullptr))

void TXTocGroupItem::CreateMembers() {
  inherited::CreateMembers();
  fCaption = Rtl::New<TXTocStrings>(this);
}

void TXTocGroupItem::Destroy() {
  Rtl::FreeAndNil(fCaption);
  inherited::Destroy();
}

bool TXTocGroupItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* group = dynamic_cast<TXTocGroupItem*>(Source)) {
    fGroupDate = group->fGroupDate;
    fCaption->Assign(group->fCaption);
  } else if (auto* entry = dynamic_cast<TXTocItem*>(Source)) {
    fGroupDate = entry->TocDate();
    fCaption->Assign(entry->Caption());
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXTocGroupCollection)

void TXTocGroupCollection::FromItems(TXTocCollection* Entries, const QString& GroupName) {
  Clear();
  for (int i = 0; i < Entries->Count(); ++i)
    if (Entries->GetItem(i)->GroupName() == GroupName) Add()->Assign(Entries->GetItem(i));
}

void TXTocGroupCollection::SortByDate() {
  if (Count() > 0) QuickSort(0, Count() - 1, TXTocDateDescComparer<TXTocGroupItem, &TXTocGroupItem::GroupDate>());
}

// ---- Remembered entries --------------------------------------------------------------

RTL_CLASS_IMPL(TXTocActionIniItem,
  .Property("Name", &TXTocActionIniItem::GetDisplayName, &TXTocActionIniItem::SetDisplayName)
  .Property("Checked", &TXTocActionIniItem::Checked, &TXTocActionIniItem::SetChecked))

bool TXTocActionIniItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* remembered = dynamic_cast<TXTocActionIniItem*>(Source)) fChecked = remembered->fChecked;
  else if (auto* action = dynamic_cast<TXTocActionItem*>(Source)) fChecked = action->Checked();
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXTocActionIniCollection)

bool TXTocActionIniCollection::GetChecked(const QString& Name) const {
  TXTocActionIniItem* action = FindItem(Name);
  return action && action->Checked();
}

void TXTocActionIniCollection::SetChecked(const QString& Name, bool Value) {
  if (TXTocActionIniItem* action = FindItem(Name)) action->SetChecked(Value);
}

RTL_CLASS_IMPL(TXTocIniItem,
  .Property("Name", &TXTocIniItem::GetDisplayName, &TXTocIniItem::SetDisplayName)
  .Property("TocData", &TXTocIniItem::TocData, &TXTocIniItem::SetTocData)
  .Property("Actions", &TXTocIniItem::Actions, nullptr))

void TXTocIniItem::CreateMembers() {
  inherited::CreateMembers();
  fActions = Rtl::New<TXTocActionIniCollection>(this);
}

void TXTocIniItem::Destroy() {
  Rtl::FreeAndNil(fActions);
  inherited::Destroy();
}

bool TXTocIniItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* remembered = dynamic_cast<TXTocIniItem*>(Source)) {
    fTocData = remembered->fTocData;
    fActions->Assign(remembered->fActions);
  } else if (auto* entry = dynamic_cast<TXTocItem*>(Source)) {
    fTocData = entry->TocData();
    fActions->Clear();
    for (int i = 0; i < entry->Actions()->Count(); ++i) fActions->Add()->Assign(entry->Actions()->GetItem(i));
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXTocIniCollection)

void SaveTocGroups(TXTocIniCollection* Remembered, TXTocCollection* Entries) {
  Remembered->Clear();
  for (int i = 0; i < Entries->Count(); ++i)
    if (Entries->GetItem(i)->GroupName() != GroupEntryName) Remembered->Add()->Assign(Entries->GetItem(i));
}

namespace {

const std::initializer_list<Rtl::TClass>& TocClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      TXTocActionItem::StaticClass(), TXTocItem::StaticClass(), TXTocGroupItem::StaticClass(),
      TXTocActionIniItem::StaticClass(), TXTocIniItem::StaticClass()};
  return classes;
}

}  // namespace

void InitializeTocClasses() { Rtl::RegisterClasses(TocClasses()); }
void FinalizeTocClasses() { Rtl::UnRegisterClasses(TocClasses()); }

}  // namespace XToc::Classes

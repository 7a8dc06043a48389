#include "Rtl.CheckLst.h"

#include "Rtl.Classes.h"
#include "Rtl.Messages.h"
#include "Rtl.StringList.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace Rtl {

void TCheckListBox::Construct() {
  inherited::Construct();
  auto* items = New<TStringList>();
  items->OnChange = TNotifyEvent(this, &TCheckListBox::ItemsChanged);
  fItems = items;
  SetTabStop(true);
  SetBounds(Left(), Top(), 121, 97);
}

void TCheckListBox::Destroy() {
  FreeAndNil(fItems);
  inherited::Destroy();
}

void TCheckListBox::SetItems(TStrings* Value) { fItems->Assign(Value); }

bool TCheckListBox::Checked(int Index) const {
  return Index >= 0 && size_t(Index) < fChecked.size() && fChecked[size_t(Index)];
}

void TCheckListBox::SetChecked(int Index, bool Value) {
  if (Index < 0 || size_t(Index) >= fChecked.size()) return;
  fChecked[size_t(Index)] = Value;
  auto* list = static_cast<QListWidget*>(WidgetIfAllocated());
  if (!list || Index >= list->count()) return;
  QSignalBlocker blocker(list);
  list->item(Index)->setCheckState(Value ? Qt::Checked : Qt::Unchecked);
}

void TCheckListBox::ItemsChanged(TObject*) {
  fChecked.resize(size_t(fItems->Count()), false);
  UpdateWidget();
}

void TCheckListBox::ClickedCheck(int Index, bool Value) {
  if (Index < 0 || size_t(Index) >= fChecked.size() || fChecked[size_t(Index)] == Value) return;
  fChecked[size_t(Index)] = Value;
  if (OnClickCheck) OnClickCheck(this);
}

QWidget* TCheckListBox::CreateWidget(QWidget* ParentWidget) { return new QListWidget(ParentWidget); }

void TCheckListBox::CreateWnd() {
  inherited::CreateWnd();
  auto* list = static_cast<QListWidget*>(WidgetIfAllocated());
  QObject::connect(list, &QListWidget::itemChanged, list, [this, list](QListWidgetItem* Item) {
    try {
      ClickedCheck(list->row(Item), Item->checkState() == Qt::Checked);
    } catch (...) {
      HandleException(std::current_exception());
    }
  });
  UpdateWidget();
}

// The rows that still show their item's text stay; the others are made again.
void TCheckListBox::UpdateWidget() {
  auto* list = static_cast<QListWidget*>(WidgetIfAllocated());
  if (!list) return;
  QSignalBlocker blocker(list);
  int kept = 0;
  while (kept < list->count() && kept < fItems->Count() && list->item(kept)->text() == fItems->Strings(kept)) ++kept;
  if (kept == 0 && list->count() > 0) list->clear();
  while (list->count() > kept) delete list->takeItem(list->count() - 1);
  for (int i = 0; i < kept; ++i) list->item(i)->setCheckState(Checked(i) ? Qt::Checked : Qt::Unchecked);
  for (int i = kept; i < fItems->Count(); ++i) {
    auto* item = new QListWidgetItem(fItems->Strings(i));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Checked(i) ? Qt::Checked : Qt::Unchecked);
    list->addItem(item);
  }
}

void InitializeCheckLst() { RegisterClasses({TCheckListBox::StaticClass()}); }
void FinalizeCheckLst() { UnRegisterClasses({TCheckListBox::StaticClass()}); }

RTL_CLASS_IMPL(TCheckListBox,
  .Property("Items", &TCheckListBox::Items, &TCheckListBox::SetItems)
  .Property("OnClickCheck", &TCheckListBox::OnClickCheck))

}  // namespace Rtl

#include "Rtl.Menus.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Messages.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPoint>

namespace Rtl {

// ---- TMenuItem -----------------------------------------------------------------------

void TMenuItem::Destroy() {
  if (fParent) fParent->Remove(this);
  Clear();
  delete fSubMenu;
  fSubMenu = nullptr;
  delete fAction;
  fAction = nullptr;
  inherited::Destroy();
}

void TMenuItem::SetCaption(const QString& Value) {
  fCaption = Value;
  UpdateAction();
}

void TMenuItem::SetChecked(bool Value) {
  fChecked = Value;
  if (Value && fRadioItem) UncheckGroupSiblings();
  UpdateAction();
}

void TMenuItem::UncheckGroupSiblings() {
  if (!fParent) return;
  for (TMenuItem* sibling : fParent->fItems)
    if (sibling != this && sibling->fRadioItem && sibling->fGroupIndex == fGroupIndex && sibling->fChecked) {
      sibling->fChecked = false;
      sibling->UpdateAction();
    }
}

void TMenuItem::SetRadioItem(bool Value) {
  fRadioItem = Value;
  if (fChecked && fRadioItem) UncheckGroupSiblings();
  UpdateAction();
}

void TMenuItem::SetGroupIndex(uint8_t Value) {
  fGroupIndex = Value;
  if (fChecked && fRadioItem) UncheckGroupSiblings();
}

void TMenuItem::SetEnabled(bool Value) {
  fEnabled = Value;
  UpdateAction();
}

void TMenuItem::SetVisible(bool Value) {
  fVisible = Value;
  UpdateAction();
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item) throw EArgumentException(QStringLiteral("No menu item"));
  if (Item->fParent) throw EListError(QStringLiteral("Menu item already has a parent"));
  if (Index < 0 || Index > Count()) throw EListError(QStringLiteral("Menu index out of bounds (%1)").arg(Index));
  for (const TMenuItem* up = this; up; up = up->fParent)
    if (up == Item) throw EListError(QStringLiteral("Menu item inserted into itself"));
  fItems.insert(fItems.begin() + Index, Item);
  Item->fParent = this;
  if (Item->fChecked && Item->fRadioItem) Item->UncheckGroupSiblings();
  RebuildSubMenu();
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(fItems.begin(), fItems.end(), Item);
  if (it == fItems.end()) return;
  fItems.erase(it);
  Item->fParent = nullptr;
  RebuildSubMenu();
}

void TMenuItem::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(QStringLiteral("Menu index out of bounds (%1)").arg(Index));
  fItems[size_t(Index)]->Free();
}

void TMenuItem::Clear() {
  while (!fItems.empty()) fItems.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  auto it = std::find(fItems.begin(), fItems.end(), Item);
  return it == fItems.end() ? -1 : int(it - fItems.begin());
}

void TMenuItem::Click() {
  if (fEnabled && OnClick) OnClick(this);
}

QAction* TMenuItem::Action() {
  if (fAction) return fAction;
  fAction = new QAction();
  QObject::connect(fAction, &QAction::triggered, fAction, [this] {
    try {
      Click();
    } catch (...) {
      HandleException(std::current_exception());
    }
  });
  UpdateAction();
  if (!fItems.empty()) fAction->setMenu(SubMenu());
  return fAction;
}

QMenu* TMenuItem::SubMenu() {
  if (!fSubMenu) {
    fSubMenu = new QMenu();
    RebuildSubMenu();
  }
  return fSubMenu;
}

void TMenuItem::UpdateAction() {
  if (!fAction) return;
  // A caption of "-" makes the item a separator line, drawn without text.
  const bool separator = fCaption == QStringLiteral("-");
  fAction->setSeparator(separator);
  fAction->setText(separator ? QString() : fCaption);
  fAction->setCheckable(fChecked || fRadioItem);
  fAction->setChecked(fChecked);
  fAction->setEnabled(fEnabled);
  fAction->setVisible(fVisible);
}

void TMenuItem::RebuildSubMenu() {
  if (!fSubMenu) return;
  fSubMenu->clear();
  for (TMenuItem* item : fItems) fSubMenu->addAction(item->Action());
  if (fAction) fAction->setMenu(fItems.empty() ? nullptr : fSubMenu);
}

void TMenuItem::GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) {
  for (TMenuItem* item : fItems)
    if (item->Owner() == Root) Proc(item);
}

void TMenuItem::SetParentComponent(TComponent* Value) {
  if (fParent) fParent->Remove(this);
  if (auto* menu = dynamic_cast<TMenu*>(Value)) menu->Items()->Add(this);
  else if (auto* item = dynamic_cast<TMenuItem*>(Value)) item->Add(this);
}

// ---- Menus ---------------------------------------------------------------------------

void TMenu::Construct() {
  inherited::Construct();
  fItems = New<TMenuItem>(nullptr);
}

void TMenu::Destroy() {
  FreeAndNil(fItems);
  inherited::Destroy();
}

void TMenu::GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) {
  fItems->GetChildren(Proc, Root);
}

void TMainMenu::Destroy() {
  delete fMenuBar;
  fMenuBar = nullptr;
  inherited::Destroy();
}

QMenuBar* TMainMenu::MenuBar() {
  if (!fMenuBar) {
    fMenuBar = new QMenuBar();
    for (int i = 0; i < Items()->Count(); ++i) fMenuBar->addAction(Items()->Items(i)->Action());
  }
  return fMenuBar;
}

void TPopupMenu::Popup(int32_t X, int32_t Y) { Items()->SubMenu()->popup(QPoint(X, Y)); }

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<TClass>& MenuClasses() {
  static const std::initializer_list<TClass> classes = {TMenuItem::StaticClass(), TMainMenu::StaticClass(),
                                                        TPopupMenu::StaticClass()};
  return classes;
}

}  // namespace

void InitializeMenus() { RegisterClasses(MenuClasses()); }

void FinalizeMenus() { UnRegisterClasses(MenuClasses()); }

RTL_CLASS_IMPL(TMenuItem,
  .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
  .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false)
  .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true)
  .Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex).Default(0)
  .Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false)
  .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true)
  .Property("OnClick", &TMenuItem::OnClick))
RTL_CLASS_IMPL(TMenu)
RTL_CLASS_IMPL(TMainMenu)
RTL_CLASS_IMPL(TPopupMenu)

}  // namespace Rtl

// Menus: menu items with owned sub-items, the main menu and the popup menu. Each item
// keeps its own state; its QAction (and, for an item with sub-items, its QMenu) is made
// when first asked for and follows the item from then on.
#pragma once

#include "Rtl.Classes.h"

#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace Rtl {

class TMenu;

class TMenuItem : public TComponent {
  RTL_CLASS(TMenuItem, TComponent)
public:
  explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
  // Leaves the parent item and frees the sub-items.
  void Destroy() override;

  QString Caption() const { return fCaption; }
  void SetCaption(const QString& Value);
  bool Checked() const { return fChecked; }
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  void SetChecked(bool Value);
  bool RadioItem() const { return fRadioItem; }
  void SetRadioItem(bool Value);
  uint8_t GroupIndex() const { return fGroupIndex; }
  void SetGroupIndex(uint8_t Value);
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool Value);
  bool Visible() const { return fVisible; }
  void SetVisible(bool Value);

  // Sub-items, owned: an item freed with its parent, or freed alone, leaves the parent.
  int Count() const { return int(fItems.size()); }
  TMenuItem* Items(int Index) const { return fItems.at(size_t(Index)); }
  void Add(TMenuItem* Item);
  // Puts Item at Index among the sub-items (0..Count); raises on another index.
  void Insert(int Index, TMenuItem* Item);
  // Takes the sub-item out without freeing it.
  void Remove(TMenuItem* Item);
  void Delete(int Index);
  // Frees every sub-item.
  void Clear();
  int IndexOf(const TMenuItem* Item) const;
  TMenuItem* Parent() const { return fParent; }
  // The item's index among its siblings; -1 without a parent.
  int MenuIndex() const { return fParent ? fParent->IndexOf(this) : -1; }

  // Runs OnClick (when the item is enabled).
  virtual void Click();

  // The item's action, made when first asked for; triggering it clicks the item.
  QAction* Action();
  // The menu of the sub-items, made when first asked for.
  QMenu* SubMenu();

  void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) override;
  void SetParentComponent(TComponent* Value) override;

  TNotifyEvent OnClick;

private:
  void UpdateAction();
  void RebuildSubMenu();
  void UncheckGroupSiblings();

  QString fCaption;
  bool fChecked = false;
  bool fRadioItem = false;
  uint8_t fGroupIndex = 0;
  bool fEnabled = true;
  bool fVisible = true;
  TMenuItem* fParent = nullptr;
  std::vector<TMenuItem*> fItems;
  QAction* fAction = nullptr;
  QMenu* fSubMenu = nullptr;
};

// A menu: a root item whose sub-items are the menu's entries.
class TMenu : public TComponent {
  RTL_CLASS(TMenu, TComponent)
public:
  explicit TMenu(TComponent* AOwner) : TComponent(AOwner) {}
  void Construct() override;
  void Destroy() override;

  TMenuItem* Items() const { return fItems; }

  void GetChildren(const std::function<void(TComponent* Child)>& Proc, TComponent* Root) override;

private:
  TMenuItem* fItems = nullptr;
};

// The menu bar of a form.
class TMainMenu : public TMenu {
  RTL_CLASS(TMainMenu, TMenu)
public:
  using TMenu::TMenu;
  void Destroy() override;
  // The menu bar, made when first asked for; its parent widget owns it once it is placed.
  QMenuBar* MenuBar();

private:
  QMenuBar* fMenuBar = nullptr;
};

class TPopupMenu : public TMenu {
  RTL_CLASS(TPopupMenu, TMenu)
public:
  using TMenu::TMenu;
  // Shows the menu at the screen point, without waiting for the choice.
  virtual void Popup(int32_t X, int32_t Y);
};

// Unit start-up and shut-down: the classes registered by name.
void InitializeMenus();
void FinalizeMenus();

}  // namespace Rtl

// The page control: tab sheets shown one at a time under a row of tabs. A sheet belongs to
// the page control that is its parent and can move to another one.
#pragma once

#include "Rtl.Controls.h"

#include <vector>

class QTabBar;

namespace Rtl {

class TPageControl;

using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;

class TTabSheet : public TWinControl {
  RTL_CLASS(TTabSheet, TWinControl)
public:
  explicit TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  // The page control that shows the sheet (its parent); setting it moves the sheet.
  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* Value);
  // The sheet's place among its page control's sheets, -1 without one.
  int PageIndex() const;

protected:
  void TextChanged() override;
};

class TPageControl : public TWinControl {
  RTL_CLASS(TPageControl, TWinControl)
public:
  explicit TPageControl(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  int PageCount() const { return int(Sheets().size()); }
  TTabSheet* Pages(int Index) const { return Sheets().at(size_t(Index)); }
  // The sheet shown, nil without sheets. A sheet of another control is refused.
  TTabSheet* ActivePage() const;
  void SetActivePage(TTabSheet* Page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);  // out of range changes nothing

  // Shows the next sheet (the previous one when GoForward is False), the first after the
  // last, as the user's change of tab does.
  void SelectNextPage(bool GoForward);
  // Ctrl+Tab and Ctrl+PgDn show the next sheet, Ctrl+Shift+Tab and Ctrl+PgUp the previous
  // one, and the focus goes to the tabs so that the next key turns on; False for any other key.
  bool TurnByKey(uint16_t Key, TShiftState Shift);
  // Whether Key with Shift is one of the page keys of TurnByKey.
  static bool IsPageKey(uint16_t Key, TShiftState Shift);

  // Only the user's change of tab asks OnChanging (which may refuse it) and fires OnChange.
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void AdjustClientRect(TRect& Client) override;
  void AlignControls(TRect& Client) override;
  bool ArrangesControls() const override { return true; }
  // The page keys of TurnByKey, also when a control on the sheet has the focus.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;

private:
  friend class TTabSheet;
  std::vector<TTabSheet*> Sheets() const;
  int TabHeight() const;
  void ShowActivePage();
  void UpdateTabs();
  void TabClicked(int Index);
  QTabBar* TabBar() const;  // nil without a window

  TTabSheet* fActivePage = nullptr;
};

void InitializeTabs();
void FinalizeTabs();

}  // namespace Rtl

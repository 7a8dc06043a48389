// The list box whose items each carry a check box.
#pragma once

#include "Rtl.Controls.h"

#include <vector>

namespace Rtl {

class TStrings;

class TCheckListBox : public TWinControl {
  RTL_CLASS(TCheckListBox, TWinControl)
public:
  explicit TCheckListBox(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // Refilling the items keeps the check marks by position; new items start unchecked.
  TStrings* Items() const { return fItems; }
  void SetItems(TStrings* Value);
  bool Checked(int Index) const;
  // Indexes outside the items are ignored; OnClickCheck runs only for the user's clicks.
  void SetChecked(int Index, bool Value);

  TNotifyEvent OnClickCheck;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;

private:
  void ItemsChanged(TObject* Sender);
  void UpdateWidget();
  void ClickedCheck(int Index, bool Value);

  TStrings* fItems = nullptr;
  std::vector<bool> fChecked;
};

void InitializeCheckLst();
void FinalizeCheckLst();

}  // namespace Rtl

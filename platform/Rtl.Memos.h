// The multi-line edit (memo) and the up-down arrows that step a number shown in an edit.
#pragma once

#include "Rtl.RichEdit.h"
#include "Rtl.StdCtrls.h"

namespace Rtl {

// Plain text over several lines; OnChange follows every change of the text.
class TCustomMemo : public TWinControl {
  RTL_CLASS(TCustomMemo, TWinControl)
public:
  explicit TCustomMemo(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;

  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool Value);
  bool WordWrap() const { return fWordWrap; }
  void SetWordWrap(bool Value);
  TScrollStyle ScrollBars() const { return fScrollBars; }
  void SetScrollBars(TScrollStyle Value);

  TNotifyEvent OnChange;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;
  void TextChanged() override;
  virtual void Change();

private:
  void UpdateWidget();

  bool fReadOnly = false;
  bool fWordWrap = true;
  TScrollStyle fScrollBars = ssNone;
};

class TMemo : public TCustomMemo {
  RTL_CLASS(TMemo, TCustomMemo)
public:
  using TCustomMemo::TCustomMemo;
};

// Two arrows that step Position between Min and Max; the associated edit shows it. A step
// starts from the number in the edit when it holds one in range.
class TUpDown : public TWinControl {
  RTL_CLASS(TUpDown, TWinControl)
public:
  explicit TUpDown(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  TWinControl* Associate() const { return fAssociate; }
  void SetAssociate(TWinControl* Value);
  int32_t Min() const { return fMin; }
  void SetMin(int32_t Value);
  int32_t Max() const { return fMax; }
  void SetMax(int32_t Value);
  int32_t Position() const { return fPosition; }
  // Clamped to Min .. Max; the associated edit shows it.
  void SetPosition(int32_t Value);
  // One step up (+1) or down (-1), as a click on an arrow; OnClick follows.
  void Step(int Direction);

  TNotifyEvent OnClick;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;

private:
  void ShowPosition();

  TWinControl* fAssociate = nullptr;
  int32_t fMin = 0;
  int32_t fMax = 100;
  int32_t fPosition = 0;
};

void InitializeMemos();
void FinalizeMemos();

}  // namespace Rtl

// The multi-line edit (memo).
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

void InitializeMemos();
void FinalizeMemos();

}  // namespace Rtl

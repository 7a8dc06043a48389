// The up-down buttons beside an edit: a number kept between Min and Max, shown in the
// associated edit; the buttons step it, and a number typed into the edit is taken, kept
// inside the range.
#pragma once

#include "Rtl.Controls.h"

namespace Rtl {

class TCustomEdit;

class TUpDown : public TWinControl {
  RTL_CLASS(TUpDown, TWinControl)
public:
  explicit TUpDown(TComponent* AOwner) : TWinControl(AOwner) {}
  void Construct() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

  TCustomEdit* Associate() const { return fAssociate; }
  void SetAssociate(TCustomEdit* Value);
  int32_t Min() const { return fMin; }
  void SetMin(int32_t Value);
  int32_t Max() const { return fMax; }
  void SetMax(int32_t Value);
  // The number in the edit (kept inside the range) when there is one; a change shows it.
  int32_t Position() const;
  void SetPosition(int32_t Value);
  int32_t Increment() const { return fIncrement; }
  void SetIncrement(int32_t Value) { fIncrement = Value; }
  // Digit groups separated in the edit.
  bool Thousands() const { return fThousands; }
  void SetThousands(bool Value);

  // OnChanging, then one step up (Delta 1) or down (-1) from the position it leaves.
  void Step(int Delta);

  // Before a button steps the position: the owner may still correct the edit's text.
  TNotifyEvent OnChanging;

protected:
  QWidget* CreateWidget(QWidget* ParentWidget) override;
  void CreateWnd() override;

private:
  int32_t Clamped(int32_t Value) const { return std::clamp(Value, fMin, std::max(fMin, fMax)); }
  void ShowPosition();

  TCustomEdit* fAssociate = nullptr;
  int32_t fMin = 0, fMax = 100, fPosition = 0, fIncrement = 1;
  bool fThousands = true;
};

void InitializeUpDown();
void FinalizeUpDown();

}  // namespace Rtl

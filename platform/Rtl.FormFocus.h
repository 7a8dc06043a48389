// Where the focus stands in a form while another window (a message box) asks.
#pragma once

#include <memory>

namespace Rtl {

class TCustomForm;

// Remembers the control with the focus in a form and the controls after it in tab order.
// Restore gives the form's focus to its shown default button, else to the next of those
// controls that can take it, where the control that had it was freed, hidden or disabled
// meanwhile; otherwise the focus stays where it was.
class TFormFocus {
public:
  explicit TFormFocus(TCustomForm* Form);
  ~TFormFocus();
  TFormFocus(const TFormFocus&) = delete;
  TFormFocus& operator=(const TFormFocus&) = delete;

  void Restore();

private:
  struct TPlace;
  std::unique_ptr<TPlace> fPlace;
};

}  // namespace Rtl

// The event notifier bound to a rich edit: the control's changes (kind 0) and selection
// changes (kind 1) fan out to the registered methods.
#pragma once

#include "XEngine.h"
#include "XMorel.VCL.RichEdit.h"

namespace XEngine {

class TXRichEditEventNotifier : public TXEventNotifier {
  RTL_CLASS(TXRichEditEventNotifier, TXEventNotifier)
public:
  using TXEventNotifier::TXEventNotifier;
  void Destroy() override;

  static constexpr int32_t ChangeKind = 0;
  static constexpr int32_t SelectionChangeKind = 1;

  XMorel::VCL::RichEdit::TXRichEdit* RichEdit() const { return fRichEdit; }
  // Unhooks the previous control's change and selection-change events and hooks the new
  // one's; the notifier hears of the control's destruction.
  void SetRichEdit(XMorel::VCL::RichEdit::TXRichEdit* Value);
  void Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) override;

private:
  void RichEditChange(Rtl::TObject* Sender);
  void RichEditSelectionChange(Rtl::TObject* Sender);
  void Unhook();

  XMorel::VCL::RichEdit::TXRichEdit* fRichEdit = nullptr;
};

void InitializeRichEditNotifier();
void FinalizeRichEditNotifier();

}  // namespace XEngine

// The journal dialog: the list of journal entries above a month calendar with week numbers,
// beside the editor of the selected day's entry.
#pragma once

#include "XVDataD.h"
#include "XVDataSkin.h"

namespace Rtl {
class TTreeNode;
}
namespace XMorel::VCL::DateTime {
class TXMonthCalendar;
}
namespace XVJournalEditorFrD {
class TXVJournalEditorFre;
}
namespace XVTreeFrD {
class TXVTreeFre;
}

namespace XVSimpleJournalFrD {

class TXVSimpleJournalFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVSimpleJournalFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void SetGear(XVDataD::TXVTreeGear* Value) override;
  // Saves the entry being edited.
  void Commit();

  // The panel of the list above the calendar, as wide as the main splitter leaves it.
  Rtl::TControl* LeftPanel() const { return fLeftPanel; }
  XVTreeFrD::TXVTreeFre* TreeFrame() const { return fTreeFrame; }
  // Moves the splitter between the list and the calendar so that the list is Height high
  // (the calendar takes the rest; nothing when no room is left for it).
  void SetTreeHeight(int32_t Height);
  XMorel::VCL::DateTime::TXMonthCalendar* MonthCalendar() const { return fMonthCalendar; }
  XVJournalEditorFrD::TXVJournalEditorFre* EditorFrame() const { return fEditorFrame; }

protected:
  void InitFrame() override;
  void DoneFrame() override;

private:
  // Newest day first.
  void CompareEntries(Rtl::TObject* Sender, Rtl::TTreeNode* Node1, Rtl::TTreeNode* Node2, int32_t Data,
                      int32_t& Compare);

  Rtl::TControl* fLeftPanel = nullptr;
  XVTreeFrD::TXVTreeFre* fTreeFrame = nullptr;
  XMorel::VCL::DateTime::TXMonthCalendar* fMonthCalendar = nullptr;
  XVJournalEditorFrD::TXVJournalEditorFre* fEditorFrame = nullptr;
};

class TXVSimpleJournalDialog : public XVDataD::TXCustomVCalendarsDialog {
  RTL_CLASS(TXVSimpleJournalDialog, XVDataD::TXCustomVCalendarsDialog)
public:
  using TXCustomVCalendarsDialog::TXCustomVCalendarsDialog;
  void UpdateLanguage() override;

  Rtl::TDateTime Date() const { return fDate; }
  // A date of another day is kept and passed to the gear.
  void SetDate(Rtl::TDateTime Value);

protected:
  void InitDialog() override;
  void UpdateForm() override;
  void UpdateData() override;

private:
  Rtl::TDateTime fDate;
};

void InitializeSimpleJournalFr();
void FinalizeSimpleJournalFr();

}  // namespace XVSimpleJournalFrD

// The holidays dialog: the list of the user's holidays with New and Delete beside the
// editor of the selected one; also shown as a page of the settings window.
#pragma once

#include "XVDataD.h"
#include "XVDataSkin.h"

namespace Rtl {
class TTreeNode;
}
namespace XVHolidayFrD {
class TXVHolidayFre;
}
namespace XVTreeFrD {
class TXVTreeFre;
}

namespace XVHolidaysFrD {

class TXVHolidaysFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVHolidaysFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void SetGear(XVDataD::TXVTreeGear* Value) override;
  // Saves the holiday being edited.
  void Commit();

  XVTreeFrD::TXVTreeFre* TreeFrame() const { return fTreeFrame; }
  XVHolidayFrD::TXVHolidayFre* HolidayFrame() const { return fHolidayFrame; }

  // A new holiday today; the selected one deleted.
  void NewBtnClick(Rtl::TObject* Sender);
  void DeleteBtnClick(Rtl::TObject* Sender);

protected:
  void InitFrame() override;
  void UpdateLanguage() override;

private:
  // The earliest day first.
  void CompareHolidays(Rtl::TObject* Sender, Rtl::TTreeNode* Node1, Rtl::TTreeNode* Node2, int32_t Data,
                       int32_t& Compare);

  XVTreeFrD::TXVTreeFre* fTreeFrame = nullptr;
  XVHolidayFrD::TXVHolidayFre* fHolidayFrame = nullptr;
};

class TXVHolidaysDialog : public XVDataD::TXCustomVCalendarsDialog {
  RTL_CLASS(TXVHolidaysDialog, XVDataD::TXCustomVCalendarsDialog)
public:
  using TXCustomVCalendarsDialog::TXCustomVCalendarsDialog;
  void UpdateLanguage() override;

protected:
  void InitDialog() override;
  void UpdateForm() override;
  void UpdateData() override;
};

// The same list as a page of the settings window: placed into the page, it fills itself.
// The window's own buttons close it, so the page has no button row.
class TXFotoHolidayDialog : public TXVHolidaysDialog {
  RTL_CLASS(TXFotoHolidayDialog, TXVHolidaysDialog)
public:
  using TXVHolidaysDialog::TXVHolidaysDialog;
  void SetContainer(Rtl::TWinControl* Control) override;

protected:
  void InitDialog() override;
};

void InitializeHolidaysFr();
void FinalizeHolidaysFr();

}  // namespace XVHolidaysFrD

// The tree frame of the calendar editors: the list of entries, with a pop-up menu to change
// an entry's picture or delete it; the Delete key deletes too.
#pragma once

#include "XVDataSkin.h"

namespace Rtl {
class TAction;
class TCustomTreeView;
class TImageList;
}  // namespace Rtl

namespace XVTreeFrD {

class TXVTreeFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVTreeFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void SetGear(XVDataD::TXVTreeGear* Value) override;

  Rtl::TCustomTreeView* View() const { return fView; }

  void actChangeIconExecute(Rtl::TObject* Sender);
  void actDeleteExecute(Rtl::TObject* Sender);
  void ViewKeyUp(Rtl::TObject* Sender, uint16_t& Key, Rtl::TShiftState Shift);

protected:
  void InitFrame() override;
  void DoneFrame() override;
  void UpdateLanguage() override;

private:
  Rtl::TCustomTreeView* fView = nullptr;
  Rtl::TImageList* fImages = nullptr;
};

void InitializeTreeFr();
void FinalizeTreeFr();

}  // namespace XVTreeFrD

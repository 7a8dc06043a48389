// The details frame of the event editors: the category, typed or chosen from the
// calendar's categories.
#pragma once

#include "XVDataSkin.h"

namespace Rtl {
class TCustomComboBox;
class TStrings;
}  // namespace Rtl

namespace XVEventDetailsFr {

class TXVEventDetailsFre : public XVDataSkin::TXVDataSkinFre {
  RTL_CLASS(TXVEventDetailsFre, XVDataSkin::TXVDataSkinFre)
public:
  using TXVDataSkinFre::TXVDataSkinFre;
  void SetGear(XVDataD::TXVTreeGear* Value) override;
  void LoadData() override;
  void StoreData() override;

  Rtl::TCustomComboBox* CategoryBox() const { return fCategoryBox; }
  void CategoryBoxChange(Rtl::TObject* Sender);

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  // The categories the box offers; nil without a calendar.
  virtual Rtl::TStrings* Categories() const;

private:
  // Refills the list, sorted, keeping the text typed.
  void FillCategories();

  Rtl::TCustomComboBox* fCategoryBox = nullptr;
};

}  // namespace XVEventDetailsFr

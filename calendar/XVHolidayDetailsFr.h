// The details frame of the holiday editor: the category and the day colours, ordinary,
// holiday or the holiday's own.
#pragma once

#include "XVEventDetailsFr.h"

namespace XMorel::VCL::Colors {
class TXColorCell;
}

namespace XVHolidayDetailsFr {

class TXVHolidayDetailsFre : public XVEventDetailsFr::TXVEventDetailsFre {
  RTL_CLASS(TXVHolidayDetailsFre, XVEventDetailsFr::TXVEventDetailsFre)
public:
  using TXVEventDetailsFre::TXVEventDetailsFre;
  void LoadData() override;
  void StoreData() override;

  Rtl::TCustomComboBox* ColorBox() const { return fColorBox; }
  XMorel::VCL::Colors::TXColorCell* ColorBevel() const { return fColorBevel; }

  // Shows the colours of the choice; custom colours start from the gear's where unset.
  void ColorBoxChange(Rtl::TObject* Sender);
  // Two colours chosen in the gear's dialog make the holiday's colours custom.
  void ColorBevelClick(Rtl::TObject* Sender);

protected:
  void InitFrame() override;
  void UpdateLanguage() override;
  Rtl::TStrings* Categories() const override;

private:
  void ShowColors(Rtl::TColor Background, Rtl::TColor Text);

  Rtl::TCustomComboBox* fColorBox = nullptr;
  XMorel::VCL::Colors::TXColorCell* fColorBevel = nullptr;
};

}  // namespace XVHolidayDetailsFr

// The about dialog: the program's icon, title and version (or a text the caller composes),
// a close button and an optional button that asks the program to look for updates.
#pragma once

#include "XMorel.Dlgs.About.h"
#include "XMorel.VCL.Forms.h"

namespace XMorel::VCL::Buttons {
class TXButton;
}
namespace XMorel::VCL::Panels {
class TXPanel;
}
namespace XMorel::VCL::Dlgs::About::Product {
class TXAboutProductFrm;
}
namespace XMorel::VCL::Composer {
class IXComposer;
}

namespace XMorel::VCL::Dlgs::About {

using XMorel::Dlgs::TXDialogData;
using XMorel::Dlgs::About::TXAboutDialogOptions;

// The action the update button posts to the application engine's observers.
inline constexpr int32_t CheckForUpdatesAction = -210;

class TXAboutFrm : public Forms::TXCustomForm,
                   public virtual Interfaces::IXOptions<TXAboutDialogOptions>,
                   public virtual Interfaces::IXData<TXDialogData> {
  RTL_CLASS(TXAboutFrm, Forms::TXCustomForm)
public:
  using TXCustomForm::TXCustomForm;

  // Width, icon, text and height for the options; run before every show.
  void SetOptions(TXAboutDialogOptions* Value) override;
  void SetData(TXDialogData*) override {}
  void GetData(TXDialogData*) override {}

  Product::TXAboutProductFrm* ProductFrame() const { return fProductFrame; }
  Panels::TXPanel* ActionPanel() const;
  Buttons::TXButton* UpdatesBtn() const;
  Buttons::TXButton* CloseBtn() const;

  void UpdatesBtnClick(Rtl::TObject* Sender);

protected:
  void InitForm() override;
  void UpdateLanguage() override;

private:
  // The title and version lines.
  static void ComposeDefault(Composer::IXComposer* Composer);
  void ComposeProductText(TXAboutDialogOptions* Value);

  Product::TXAboutProductFrm* fProductFrame = nullptr;
};

class TXAboutDialog : public XMorel::Dlgs::TXDialog<TXAboutDialogOptions, TXDialogData, TXAboutFrm> {
  using TBase = XMorel::Dlgs::TXDialog<TXAboutDialogOptions, TXDialogData, TXAboutFrm>;
  RTL_CLASS(TXAboutDialog, TBase)
public:
  using TBase::TBase;

protected:
  void CreateObjects() override;
  void CreateFormInstance() override;
};

void InitializeAbout();
void FinalizeAbout();

}  // namespace XMorel::VCL::Dlgs::About

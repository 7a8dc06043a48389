// The options of the about dialog: the product's image, the update button and the
// composition of the product text.
#pragma once

#include "XMorel.Dlgs.h"

#include <functional>

namespace XMedia::Graphics::Containers {
class TXImageObject;
}
namespace XMorel::VCL::Composer {
class IXComposer;
}

namespace XMorel::Dlgs::About {

// Composes the product text on the composer it is given.
using TXComposeMethod = std::function<void(VCL::Composer::IXComposer* Composer)>;

class TXCustomAboutProductOptions : public TXDialogData {
  RTL_CLASS(TXCustomAboutProductOptions, TXDialogData)
public:
  using TXDialogData::TXDialogData;
  // The image the product page shows; none here.
  virtual XMedia::Graphics::Containers::TXImageObject* GetImage() { return nullptr; }
  virtual void ProductHook() {}
};

class TXAboutProductOptions : public TXCustomAboutProductOptions {
  RTL_CLASS(TXAboutProductOptions, TXCustomAboutProductOptions)
public:
  using TXCustomAboutProductOptions::TXCustomAboutProductOptions;
  // The skin's "Application48" above 96 pixels per inch when it has one, else its first
  // application image; none without application images.
  XMedia::Graphics::Containers::TXImageObject* GetImage() override;
};

class TXAboutDialogOptions : public TXDialogData {
  RTL_CLASS(TXAboutDialogOptions, TXDialogData)
public:
  using TXDialogData::TXDialogData;
  void Construct() override;

  TXAboutProductOptions* ProductOptions() const { return fProductOptions; }
  bool ShowUpdates = false;
  // When set, composes the product text instead of the title and version lines.
  TXComposeMethod Compose;

private:
  TXAboutProductOptions* fProductOptions = nullptr;
};

void InitializeAboutOptions();
void FinalizeAboutOptions();

}  // namespace XMorel::Dlgs::About

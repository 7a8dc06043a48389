// The header bar of the wizard window: the page title in a shadowed label, an optional
// progress bar, and a background drawn from a tile picture and an end picture.
#pragma once

#include "Rtl.StdCtrls.h"

namespace Rtl {
class TImage;
}

namespace XMedia::Graphics::Containers {
class TXImageObject;
}

namespace XMorel::VCL::Labels {
class TXEffectLabel;
}

namespace XMorel::VCL::Indicators {
class TXProgressBar;
}

namespace XMorel::VCL::Wiz {

class TXWizTopPanel : public Rtl::TPanel {
  RTL_CLASS(TXWizTopPanel, Rtl::TPanel)
public:
  using TPanel::TPanel;
  void Construct() override;
  // The bar and the background follow the size the definition gave.
  void Loaded() override;

  QString PageCaption() const;
  void SetPageCaption(const QString& Value);
  bool ShowProgress() const;
  void SetShowProgress(bool Value);
  // 0 to 1000.
  int32_t Progress() const;
  void SetProgress(int32_t Value);

  // The background pictures (not owned): the tile repeated leftwards, the end picture at
  // the right edge. Setting one draws the background again.
  XMedia::Graphics::Containers::TXImageObject* TileImage() const { return fTileImage; }
  void SetTileImage(XMedia::Graphics::Containers::TXImageObject* Value);
  XMedia::Graphics::Containers::TXImageObject* EndImage() const { return fEndImage; }
  void SetEndImage(XMedia::Graphics::Containers::TXImageObject* Value);

  Rtl::TImage* SubImage() const { return fImage; }
  Labels::TXEffectLabel* SubLabel() const { return fLabel; }
  Indicators::TXProgressBar* SubProgress() const { return fProgress; }

protected:
  // The bar reaches to 8 pixels from the right edge; the background is drawn again.
  void Resize() override;

private:
  // The bar starts at its place, or after a caption that reaches that far, so that it never
  // covers the caption's end.
  void PlaceProgress();
  void PaintBackground();

  Rtl::TImage* fImage = nullptr;
  Labels::TXEffectLabel* fLabel = nullptr;
  Indicators::TXProgressBar* fProgress = nullptr;
  XMedia::Graphics::Containers::TXImageObject* fTileImage = nullptr;
  XMedia::Graphics::Containers::TXImageObject* fEndImage = nullptr;
};

void InitializeWiz();
void FinalizeWiz();

}  // namespace XMorel::VCL::Wiz

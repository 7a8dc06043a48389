// The skin data module of the recovery wizard: its named pictures and the pictures of the
// file extensions, handed to the view gear as its skin. Its images box "ImagesBox" joins the
// global skin while the module lives, so that message boxes find pictures in it by name.
#pragma once

#include "Rtl.Forms.h"
#include "XKest.Engine.h"
#include "XMedia.Graphics.Containers.h"

namespace XKest::View::Skin {

using XMedia::Graphics::Containers::TXImageCollection;
using XMedia::Graphics::Containers::TXImagesBox;

class TXCustomKestSkinData : public Rtl::TDataModule, public virtual Engine::IXKestSkin {
  RTL_CLASS(TXCustomKestSkinData, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  // Reads the definition, then finds its three boxes (raises when one is missing).
  void Construct() override;
  void BeforeDestruction() override;

  TXImagesBox* ImagesBox() const { return fImagesBox; }
  TXImagesBox* SmallExtImagesBox() const { return fSmallExtImagesBox; }
  TXImagesBox* LargeExtImagesBox() const { return fLargeExtImagesBox; }
  TXImageCollection* GetImages() override;
  TXImageCollection* GetSmallExtImages() override;
  TXImageCollection* GetLargeExtImages() override;

  // The creation event: the pictures box joins the global skin.
  void DataModuleCreate(Rtl::TObject* Sender);

private:
  TXImagesBox* fImagesBox = nullptr;
  TXImagesBox* fSmallExtImagesBox = nullptr;
  TXImagesBox* fLargeExtImagesBox = nullptr;
};

}  // namespace XKest::View::Skin

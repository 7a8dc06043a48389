// The skin data module of the recovery wizard: its named pictures and the pictures of the
// file extensions, handed to the view gear as its skin. Its images box "ImagesBox" joins the
// global skin while the module lives, so that message boxes find pictures in it by name.
#pragma once

#include "Rtl.Forms.h"
#include "XKest.Engine.h"
#include "XMedia.Graphics.Containers.h"

#include <functional>
#include <map>

namespace XMorel::VCL::Composer {
class IXComposer;
}

namespace XKest::View::Skin {

// Fills a place of the wizard (the window's "Main", the drive page's "Disk") by composition.
using TXKestComposeMethod = std::function<void(XMorel::VCL::Composer::IXComposer* Composer)>;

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

  // The compose methods by name; adding a name again replaces its method.
  void AddComposeMethod(const QString& Name, TXKestComposeMethod Method);
  // Runs the method of that name on Composer; False when there is none.
  bool Compose(const QString& Name, XMorel::VCL::Composer::IXComposer* Composer) const;

private:
  TXImagesBox* fImagesBox = nullptr;
  TXImagesBox* fSmallExtImagesBox = nullptr;
  TXImagesBox* fLargeExtImagesBox = nullptr;
  std::map<QString, TXKestComposeMethod> fComposeMethods;
};

// The compose method of that name of a skin that has compose methods; False otherwise.
bool ComposeFromSkin(Engine::IXKestSkin* Skin, const QString& Name, XMorel::VCL::Composer::IXComposer* Composer);

}  // namespace XKest::View::Skin

#include "XKest.View.Skin.h"

#include "XMorel.Skin.h"

namespace XKest::View::Skin {

namespace {

TXImagesBox* FindBox(Rtl::TComponent* Module, const QString& Name) {
  auto* box = dynamic_cast<TXImagesBox*>(Module->FindComponent(Name));
  if (!box) throw Rtl::EComponentError(QStringLiteral("The skin data module has no images box %1").arg(Name));
  return box;
}

}  // namespace

void TXCustomKestSkinData::Construct() {
  inherited::Construct();
  fImagesBox = FindBox(this, QStringLiteral("ImagesBox"));
  fSmallExtImagesBox = FindBox(this, QStringLiteral("SmallExtImagesBox"));
  fLargeExtImagesBox = FindBox(this, QStringLiteral("LargeExtImagesBox"));
}

void TXCustomKestSkinData::BeforeDestruction() {
  if (fImagesBox) XMorel::Skin::BVSkin()->ImagesBoxes()->Remove(fImagesBox);
  inherited::BeforeDestruction();
}

TXImageCollection* TXCustomKestSkinData::GetImages() { return fImagesBox->Images(); }

TXImageCollection* TXCustomKestSkinData::GetSmallExtImages() { return fSmallExtImagesBox->Images(); }

TXImageCollection* TXCustomKestSkinData::GetLargeExtImages() { return fLargeExtImagesBox->Images(); }

void TXCustomKestSkinData::DataModuleCreate(Rtl::TObject*) {
  XMorel::Skin::BVSkin()->ImagesBoxes()->Add(fImagesBox);
}

void TXCustomKestSkinData::AddComposeMethod(const QString& Name, TXKestComposeMethod Method) {
  fComposeMethods[Name] = std::move(Method);
}

bool TXCustomKestSkinData::Compose(const QString& Name, XMorel::VCL::Composer::IXComposer* Composer) const {
  auto found = fComposeMethods.find(Name);
  if (found == fComposeMethods.end() || !found->second) return false;
  found->second(Composer);
  return true;
}

bool ComposeFromSkin(Engine::IXKestSkin* Skin, const QString& Name, XMorel::VCL::Composer::IXComposer* Composer) {
  auto* data = dynamic_cast<TXCustomKestSkinData*>(Skin);
  return data && Composer && data->Compose(Name, Composer);
}

RTL_CLASS_IMPL(TXCustomKestSkinData, .Implements<Engine::IXKestSkin>()
  .Method("DataModuleCreate", &TXCustomKestSkinData::DataModuleCreate))

}  // namespace XKest::View::Skin

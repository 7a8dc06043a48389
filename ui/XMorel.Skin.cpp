#include "XMorel.Skin.h"

namespace XMorel::Skin {

namespace {

TXImagesBox* EmptyBox = nullptr;
TXBVSkin* Skin = nullptr;

}  // namespace

RTL_CLASS_IMPL(TXBVSkin)

void TXBVSkin::Construct() {
  inherited::Construct();
  fImagesBoxes = Rtl::New<TXImagesBoxes>(false);
  ResetImages();
}

void TXBVSkin::Destroy() {
  Rtl::FreeAndNil(fImagesBoxes);
  inherited::Destroy();
}

void TXBVSkin::ResetImages() {
  SetAppImages(nullptr);
  SetErrorImages(nullptr);
  SetInfoImages(nullptr);
  SetQuestionImages(nullptr);
  SetWarningImages(nullptr);
}

TXImagesBox* TXBVSkin::FindImagesBox(const QString& Name) const {
  TXImagesBox* box = fImagesBoxes->FindByName(Name);
  return box ? box : EmptyBox;
}

void TXBVSkin::SetBox(TXImagesBox*& Box, TXImagesBox* Value) {
  Box = Value ? Value : EmptyBox;
  if (Value) Value->FreeNotification(this);
}

void TXBVSkin::Notification(Rtl::TComponent* AComponent, Rtl::TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != Rtl::opRemove) return;
  for (TXImagesBox** box : {&fAppImages, &fErrorImages, &fInfoImages, &fQuestionImages, &fWarningImages})
    if (*box == AComponent) *box = EmptyBox;
}

TXImagesBox* EmptyImagesBox() { return EmptyBox; }

TXBVSkin* BVSkin() { return Skin; }

TXImageCollection* SkinAppImages() { return Skin->AppImages()->Images(); }
TXImageCollection* SkinErrorImages() { return Skin->ErrorImages()->Images(); }
TXImageCollection* SkinInfoImages() { return Skin->InfoImages()->Images(); }
TXImageCollection* SkinQuestionImages() { return Skin->QuestionImages()->Images(); }
TXImageCollection* SkinWarningImages() { return Skin->WarningImages()->Images(); }

TXImagesBox* SkinImagesBox(const QString& Name) { return Skin->FindImagesBox(Name); }

void InitializeSkin() {
  EmptyBox = Rtl::New<TXImagesBox>(nullptr);
  Skin = Rtl::New<TXBVSkin>(nullptr);
}

void FinalizeSkin() {
  Rtl::FreeAndNil(Skin);
  Rtl::FreeAndNil(EmptyBox);
}

}  // namespace XMorel::Skin

// The built-in data module of the stock message images. Its definition ":/forms/TxmkWinData.form"
// holds the 64-pixel information, question, error and warning images; creating it makes the
// 48, 32 and 16 pixel images from them, adds the application icons and hands every box to
// the global skin.
#pragma once

#include "Rtl.Forms.h"
#include "XMedia.Graphics.Containers.h"

namespace XMorel::Skin::Data::Win {

using XMedia::Graphics::Containers::TXImagesBox;

class TxmkWinData : public Rtl::TDataModule {
  RTL_CLASS(TxmkWinData, Rtl::TDataModule)
public:
  using TDataModule::TDataModule;
  // Reads the definition, then finds its five boxes (raises when one is missing).
  void Construct() override;

  TXImagesBox* InfoImages() const { return fInfoImages; }
  TXImagesBox* QuestionImages() const { return fQuestionImages; }
  TXImagesBox* ErrorImages() const { return fErrorImages; }
  TXImagesBox* WarningImages() const { return fWarningImages; }
  TXImagesBox* AppImages() const { return fAppImages; }

  // The creation event: fills the application icons and the smaller message images, then
  // hands the boxes to the global skin.
  void DataModuleCreate(Rtl::TObject* Sender);

private:
  void AddApplicationIcons();
  void HandToSkin();

  TXImagesBox* fInfoImages = nullptr;
  TXImagesBox* fQuestionImages = nullptr;
  TXImagesBox* fErrorImages = nullptr;
  TXImagesBox* fWarningImages = nullptr;
  TXImagesBox* fAppImages = nullptr;
};

TxmkWinData* xmkWinData();

// Unit start and end: the global data module.
void InitializeSkinData();
void FinalizeSkinData();

}  // namespace XMorel::Skin::Data::Win

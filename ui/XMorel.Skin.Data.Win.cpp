#include "XMorel.Skin.Data.Win.h"

#include "Rtl.Icons.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.Graphics.Filters.h"
#include "XMorel.Skin.h"

#include <QFile>
#include <QtEndian>

namespace XMorel::Skin::Data::Win {

using XMedia::Classes::TXLanczosKernel;
using XMedia::Graphics::Containers::TXImageCollection;
using XMedia::Graphics::Filters::xFilters;

namespace {

TxmkWinData* DataModule = nullptr;

// The sizes made from the 64-pixel image, for the items after it.
constexpr int32_t SmallerSizes[] = {48, 32, 16};

TXImagesBox* FindBox(Rtl::TComponent* Module, const QString& Name) {
  auto* box = dynamic_cast<TXImagesBox*>(Module->FindComponent(Name));
  if (!box) throw Rtl::EComponentError(QStringLiteral("The data module has no images box %1").arg(Name));
  return box;
}

// An icon file holding only the entry Index of Bytes (whose directory was checked).
QByteArray SingleImageIcon(const QByteArray& Bytes, const Rtl::TIconDirectory& Directory, int Index) {
  const Rtl::TIconDirEntry& entry = Directory.Entries[size_t(Index)];
  constexpr int HeaderSize = 6 + 16;
  QByteArray icon(HeaderSize, '\0');
  auto* p = reinterpret_cast<uchar*>(icon.data());
  qToLittleEndian<uint16_t>(1, p + 2);
  qToLittleEndian<uint16_t>(1, p + 4);
  p[6] = entry.Width;
  p[7] = entry.Height;
  p[8] = entry.ColorCount;
  qToLittleEndian<uint16_t>(entry.Planes, p + 10);
  qToLittleEndian<uint16_t>(entry.BitCount, p + 12);
  qToLittleEndian<uint32_t>(entry.BytesInRes, p + 14);
  qToLittleEndian<uint32_t>(HeaderSize, p + 18);
  return icon + Bytes.mid(entry.ImageOffset, entry.BytesInRes);
}

// The program's icon ":/icons/MAINICON.ico" reduced to its image of exactly Size x Size
// pixels (the most colours among several); empty when there is no such icon or image.
Rtl::TOwned<Rtl::TIcon> LoadMainIcon(int32_t Size) {
  QFile file(QStringLiteral(":/icons/MAINICON.ico"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  try {
    Rtl::TIconDirectory directory = Rtl::ReadIconDirectory(bytes);
    int index = Rtl::ChooseIconEntry(directory, Size, Size, Rtl::ScreenColorCount(32));
    const Rtl::TIconDirEntry& entry = directory.Entries[size_t(index)];
    if (entry.PixelWidth() != Size || entry.PixelHeight() != Size) return {};
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(SingleImageIcon(bytes, directory, index));
    Rtl::TOwned<Rtl::TIcon> icon = Rtl::MakeOwned<Rtl::TIcon>();
    icon->SetSize(Size, Size);
    icon->LoadFromStream(stream.get());
    return icon;
  } catch (const Rtl::EInvalidGraphic&) {
    return {};
  }
}

void AddMainIcon(TXImageCollection* Images, int32_t Size) {
  Rtl::TOwned<Rtl::TIcon> icon = LoadMainIcon(Size);
  if (!icon) return;
  auto* item = Images->Add();
  item->SetDisplayName(QStringLiteral("Application%1").arg(Size));
  item->Data()->LoadFromObject(icon.get());
}

// Items 1 to 3 of Box become its item 0 (the 64-pixel image) resampled to 48, 32 and 16
// pixels, each from that source.
void MakeSmallerImages(TXImagesBox* Box, Rtl::TPicture* Picture, Rtl::TPngImage* Png,
                       const XMedia::Classes::TXFilterKernel* Kernel) {
  TXImageCollection* images = Box->Images();
  if (images->Count() == 0) return;
  Picture->SetGraphic(nullptr);  // a failed decode must not leave the previous box's image
  XMedia::Graphics::Converters::ConvertToPicture(images->GetItem(0)->Data(), Picture);
  auto* source = dynamic_cast<Rtl::TPngImage*>(Picture->Graphic());
  if (!source) return;
  for (int i = 1; i < images->Count() && i <= int(std::size(SmallerSizes)); ++i) {
    const int32_t size = SmallerSizes[i - 1];
    xFilters::ResamplePng(source, Png, size, size, Kernel);
    images->GetItem(i)->Data()->LoadFromObject(Png);
  }
}

}  // namespace

RTL_CLASS_IMPL(TxmkWinData, .Method("DataModuleCreate", &TxmkWinData::DataModuleCreate))

void TxmkWinData::Construct() {
  inherited::Construct();
  fInfoImages = FindBox(this, QStringLiteral("InfoImages"));
  fQuestionImages = FindBox(this, QStringLiteral("QuestionImages"));
  fErrorImages = FindBox(this, QStringLiteral("ErrorImages"));
  fWarningImages = FindBox(this, QStringLiteral("WarningImages"));
  fAppImages = FindBox(this, QStringLiteral("AppImages"));
}

void TxmkWinData::DataModuleCreate(Rtl::TObject* Sender) {
  AddApplicationIcons();
  Rtl::TOwned<TXLanczosKernel> kernel = Rtl::MakeOwned<TXLanczosKernel>();
  Rtl::TOwned<Rtl::TPicture> picture = Rtl::MakeOwned<Rtl::TPicture>();
  Rtl::TOwned<Rtl::TPngImage> png = Rtl::MakeOwned<Rtl::TPngImage>();
  png->CreateBlank(Rtl::COLOR_RGBALPHA, 8, 48, 48);
  for (TXImagesBox* box : {fInfoImages, fQuestionImages, fErrorImages, fWarningImages})
    MakeSmallerImages(box, picture.get(), png.get(), kernel.get());
  HandToSkin();
}

void TxmkWinData::AddApplicationIcons() {
  TXImageCollection* images = fAppImages->Images();
  auto* application = images->Add();
  application->SetDisplayName(QStringLiteral("Application"));
  application->Data()->LoadFromObject(Rtl::Application()->Icon());
  AddMainIcon(images, 16);
  AddMainIcon(images, 48);
}

void TxmkWinData::HandToSkin() {
  TXBVSkin* skin = BVSkin();
  skin->SetAppImages(fAppImages);
  skin->SetErrorImages(fErrorImages);
  skin->SetInfoImages(fInfoImages);
  skin->SetQuestionImages(fQuestionImages);
  skin->SetWarningImages(fWarningImages);
}

TxmkWinData* xmkWinData() { return DataModule; }

void InitializeSkinData() {
  Rtl::RegisterClass(TXImagesBox::StaticClass());  // the definition creates its boxes by class name
  DataModule = Rtl::New<TxmkWinData>(nullptr);
}

void FinalizeSkinData() {
  Rtl::FreeAndNil(DataModule);
  Rtl::UnRegisterClass(TXImagesBox::StaticClass());
}

}  // namespace XMorel::Skin::Data::Win

#include "XMedia.Graphics.Containers.h"

#include "Rtl.Graphics.h"
#include "Rtl.Jpeg.h"
#include "Rtl.Streams.h"
#include "XMedia.Graphics.Converters.h"

namespace XMedia::Graphics::Containers {

using Rtl::TPicture;

namespace {

const QString IconClass = QStringLiteral("TIcon");
const QString PngClass = QStringLiteral("TPngImage");

// The name stored for a graphic's class: every JPEG class is stored as the base one.
QString GraphicClassName(const Rtl::TGraphic* Graphic) {
  if (Graphic->InheritsFrom(Rtl::TJPEGImage::StaticClass())) return Rtl::TJPEGImage::StaticClass()->Name;
  return Graphic->ClassName();
}

// Runs Load on the cleared object; an error clears it again and answers false.
template <class Load>
bool LoadCleared(TXImageObject* Object, Load&& Run) {
  Object->Clear();
  try {
    return Run();
  } catch (...) {
    Object->Clear();
    return false;
  }
}

// Target's items replaced by copies of Source's (then sorted when Target is sorted).
template <class C>
void ReplaceItems(C* Target, C* Source) {
  Target->Clear();
  Target->AddItems(Source);
}

}  // namespace

// ---- TXImageObject -------------------------------------------------------------------

RTL_CLASS_IMPL(TXImageObject)

bool TXImageObject::LoadFromObject(Rtl::TPersistent* Source) {
  if (Source == this) return true;
  return LoadCleared(this, [&] {
    if (auto* image = dynamic_cast<TXImageObject*>(Source)) {
      Assign(image);
      return true;
    }
    if (auto* item = dynamic_cast<TXImageItem*>(Source)) {
      Assign(item->Data());
      return true;
    }
    auto* graphic = dynamic_cast<Rtl::TGraphic*>(Source);
    if (!graphic) return false;
    SetDataClass(GraphicClassName(graphic));
    graphic->SaveToStream(DataStream());
    SetSize(DataStream()->Size());
    SetWidth(graphic->Width());
    SetHeight(graphic->Height());
    return true;
  });
}

bool TXImageObject::LoadFromStream(const QString& DataClass, Rtl::TStream* Source) {
  return LoadCleared(this, [&] {
    Rtl::TOwned<TPicture> picture = Rtl::MakeOwned<TPicture>();
    Converters::LoadPictureFromStream(picture.get(), Converters::GraphicClassByName(DataClass), Source);
    if (!inherited::LoadFromStream(DataClass, Source)) return false;
    SetWidth(picture->Width());
    SetHeight(picture->Height());
    return true;
  });
}

bool TXImageObject::LoadFromFile(const QString& FileName, bool Notify) {
  return LoadCleared(this, [&] {
    Rtl::TOwned<TPicture> picture = Rtl::MakeOwned<TPicture>();
    picture->LoadFromFile(FileName);
    if (!inherited::LoadFromFile(FileName, Notify)) return false;
    SetDataClass(GraphicClassName(picture->Graphic()));
    SetWidth(picture->Width());
    SetHeight(picture->Height());
    return true;
  });
}

bool TXImageObject::IsTransparent() const { return DataClass() == IconClass || DataClass() == PngClass; }

bool TXImageObject::IsIcon() const { return DataClass() == IconClass; }

// ---- Items ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXImageItem,
  .Property("Data", &TXImageItem::Data, nullptr))

void TXImageItem::CreateMembers() {
  SetData(Rtl::New<TXImageObject>());
  inherited::CreateMembers();
}

TXImageObject* TXImageItem::Data() const { return static_cast<TXImageObject*>(TXCustomStreamItem::Data()); }

RTL_CLASS_IMPL(TXThnImageItem,
  .Property("Thn", &TXThnImageItem::Thn, nullptr))

void TXThnImageItem::Destroy() {
  Rtl::FreeAndNil(fThn);
  inherited::Destroy();
}

void TXThnImageItem::CreateMembers() {
  inherited::CreateMembers();
  fThn = Rtl::New<TXImageObject>();
}

bool TXThnImageItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXThnImageItem*>(Source)) fThn->Assign(item->fThn);
  return inherited::AssignFrom(Source);
}

void TXThnImageItem::SetStoreData(bool Value) {
  inherited::SetStoreData(Value);
  if (fThn) fThn->SetStoreData(Value);
}

RTL_CLASS_IMPL(TXImageGroupItem,
  .Property("Images", &TXImageGroupItem::Images, nullptr))

void TXImageGroupItem::Destroy() {
  Rtl::FreeAndNil(fImages);
  inherited::Destroy();
}

void TXImageGroupItem::CreateMembers() {
  inherited::CreateMembers();
  fImages = Rtl::New<TXImageCollection>(this);
}

RTL_CLASS_IMPL(TXTemplateItem,
  .Property("Caption", &TXTemplateItem::Caption, nullptr)
  .Property("Description", &TXTemplateItem::Description, nullptr)
  .Property("TemplateData", &TXTemplateItem::TemplateData, nullptr))

void TXTemplateItem::Destroy() {
  Rtl::FreeAndNil(fTemplateData);
  Rtl::FreeAndNil(fCaption);
  Rtl::FreeAndNil(fDescription);
  inherited::Destroy();
}

void TXTemplateItem::CreateMembers() {
  inherited::CreateMembers();
  fTemplateData = Rtl::New<TXStreamObject>();
  fCaption = Rtl::New<TXStringCollection<>>(this);
  fDescription = Rtl::New<TXStringCollection<>>(this);
}

bool TXTemplateItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXTemplateItem*>(Source)) {
    fTemplateData->Assign(item->fTemplateData);
    fCaption->Assign(item->fCaption);
    fDescription->Assign(item->fDescription);
  }
  return inherited::AssignFrom(Source);
}

void TXTemplateItem::SetStoreData(bool Value) {
  inherited::SetStoreData(Value);
  if (fTemplateData) fTemplateData->SetStoreData(Value);
}

// ---- Holders -------------------------------------------------------------------------

RTL_CLASS_IMPL(TXImagesBox,
  .Property("Images", &TXImagesBox::Images, nullptr))

TXImagesBox::TXImagesBox(Rtl::TComponent* AOwner) : TXComponent(AOwner), fImages(Rtl::New<TXImageCollection>(this)) {}

void TXImagesBox::Destroy() {
  Rtl::FreeAndNil(fImages);
  inherited::Destroy();
}

bool TXImagesBox::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* box = dynamic_cast<TXImagesBox*>(Source); box && box != this) ReplaceItems(fImages, box->fImages);
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXImageGroupObject,
  .Property("Groups", &TXImageGroupObject::Groups, nullptr))

void TXImageGroupObject::Destroy() {
  Rtl::FreeAndNil(fGroups);
  inherited::Destroy();
}

void TXImageGroupObject::CreateMembers() {
  inherited::CreateMembers();
  fGroups = Rtl::New<TXImageGroupCollection>(this);
}

RTL_CLASS_IMPL(TXCustomImagesGroupBox)

TXCustomImagesGroupBox::TXCustomImagesGroupBox(Rtl::TComponent* AOwner)
    : TComponent(AOwner), fImages(Rtl::New<TXImageGroupObject>()) {}

void TXCustomImagesGroupBox::Destroy() {
  Rtl::FreeAndNil(fImages);
  inherited::Destroy();
}

RTL_CLASS_IMPL(TXImagesGroupBox,
  .Property("Images", &TXImagesGroupBox::Images, nullptr))

RTL_CLASS_IMPL(TXTemplatesBox,
  .Property("Items", &TXTemplatesBox::Items, nullptr))

TXTemplatesBox::TXTemplatesBox(Rtl::TComponent* AOwner) : TXComponent(AOwner), fItems(Rtl::New<TXTemplateCollection>(this)) {}

void TXTemplatesBox::Destroy() {
  Rtl::FreeAndNil(fItems);
  inherited::Destroy();
}

bool TXTemplatesBox::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* box = dynamic_cast<TXTemplatesBox*>(Source); box && box != this) ReplaceItems(fItems, box->fItems);
  return inherited::AssignFrom(Source);
}

}  // namespace XMedia::Graphics::Containers

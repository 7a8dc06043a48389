#include "XMedia.h"

#include "XCore.Formats.XStream.h"
#include "XMaps.h"
#include "XMedia.Graphics.Containers.h"
#include "XMedia.Html.Containers.h"

namespace XMedia {

using XMedia::Graphics::Containers::TXImageItem;
using XStreamFiler::TXRStreamObjectFilerGroup;

RTL_CLASS_IMPL(TXRContentObjectFiler)

void TXRContentObjectFiler::Declare(Rtl::TClass AObjectClass, Rtl::TClass AGroupClass) {
  ObjectClass = AObjectClass;
  GroupClass = AGroupClass;
  XCore::Formats::XStream::InitStreamType(StreamType, 3000, 0, 0, 0, 0, AObjectClass->Name);
}

void TXRContentObjectFiler::Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  if (AOptions.none()) {
    Options.reset();
    Options.set(LoadMode);
  }
  if (AObj && ObjectClass && AObj->InheritsFrom(ObjectClass)) AddObjectGroup(AObj);
}

void TXRContentObjectFiler::AddObjectGroup(Rtl::TObject* AObj) { Groups()->AddGroup(this, GroupClass, nullptr, AObj); }

RTL_CLASS_IMPL(TXRHtmlObjectFiler)
TXRHtmlObjectFiler::TXRHtmlObjectFiler() {
  Declare(Html::Containers::TXHtmlObject::StaticClass(), TXRStreamObjectFilerGroup::StaticClass());
}

RTL_CLASS_IMPL(TXRFlashObjectFiler)
TXRFlashObjectFiler::TXRFlashObjectFiler() {
  Declare(Html::Containers::TXFlashObject::StaticClass(), TXRStreamObjectFilerGroup::StaticClass());
}

RTL_CLASS_IMPL(TXRSimpleMapObjectFiler)
TXRSimpleMapObjectFiler::TXRSimpleMapObjectFiler() {
  Declare(XMaps::TXSimpleMapObject::StaticClass(), TXRStreamObjectFilerGroup::StaticClass());
}

RTL_CLASS_IMPL(TXRMapObjectFilerGroup)

TXRMapObjectFilerGroup::TXRMapObjectFilerGroup() { GroupKindID = 1000; }

bool TXRMapObjectFilerGroup::LoadGroup(XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress) {
  const bool loaded = inherited::LoadGroup(Container, Progress);
  if (auto* images = dynamic_cast<Rtl::TCollection*>(Collection)) images->Clear();
  return loaded;
}

void TXRMapObjectFilerGroup::DefineItemLoadData(Rtl::TObject* Item) {
  if (auto* image = dynamic_cast<TXImageItem*>(Item)) XStreamFiler::WantBlock(DataIndex(), Name, image->Data()->DataStream());
}

void TXRMapObjectFilerGroup::DefineItemData(Rtl::TObject* Item) {
  if (auto* image = dynamic_cast<TXImageItem*>(Item))
    XStreamFiler::DefineBlock(DataIndex(), Name, image->Data()->DataStream());
}

RTL_CLASS_IMPL(TXRMapObjectFiler)
TXRMapObjectFiler::TXRMapObjectFiler() {
  Declare(XMaps::TXMapObject::StaticClass(), TXRMapObjectFilerGroup::StaticClass());
}

void TXRMapObjectFiler::AddObjectGroup(Rtl::TObject* AObj) {
  Groups()->AddGroup(this, GroupClass, static_cast<XMaps::TXMapObject*>(AObj)->Images(), AObj);
}

namespace {

const std::initializer_list<Rtl::TClass>& MediaClasses() {
  static const std::initializer_list<Rtl::TClass> classes = {
      Html::Containers::TXHtmlObject::StaticClass(), Html::Containers::TXFlashObject::StaticClass(),
      TXRHtmlObjectFiler::StaticClass(),             TXRFlashObjectFiler::StaticClass(),
      TXRSimpleMapObjectFiler::StaticClass(),        TXRMapObjectFiler::StaticClass()};
  return classes;
}

}  // namespace

void InitializeMedia() { Rtl::RegisterClasses(MediaClasses()); }
void FinalizeMedia() { Rtl::UnRegisterClasses(MediaClasses()); }

}  // namespace XMedia

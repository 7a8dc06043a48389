// The container files of content objects: each filer stores only an object of its own
// class, in a container whose stream type (3000, 0, 0, 0, 0) is named after that class.
#pragma once

#include "XStreamFiler.h"

namespace XMedia {

// A stream-object filer bound to one class of content object.
class TXRContentObjectFiler : public XStreamFiler::TXRStreamObjectFiler {
  RTL_CLASS(TXRContentObjectFiler, XStreamFiler::TXRStreamObjectFiler)
public:
  // An object of ObjectClass gets GroupClass's group; an empty option set becomes the set
  // holding the load mode alone.
  void Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override;

protected:
  void Declare(Rtl::TClass AObjectClass, Rtl::TClass AGroupClass);
  virtual void AddObjectGroup(Rtl::TObject* AObj);

  Rtl::TClass ObjectClass = nullptr;
  Rtl::TClass GroupClass = nullptr;
};

class TXRHtmlObjectFiler : public TXRContentObjectFiler {
  RTL_CLASS(TXRHtmlObjectFiler, TXRContentObjectFiler)
public:
  TXRHtmlObjectFiler();
};

class TXRFlashObjectFiler : public TXRContentObjectFiler {
  RTL_CLASS(TXRFlashObjectFiler, TXRContentObjectFiler)
public:
  TXRFlashObjectFiler();
};

class TXRSimpleMapObjectFiler : public TXRContentObjectFiler {
  RTL_CLASS(TXRSimpleMapObjectFiler, TXRContentObjectFiler)
public:
  TXRSimpleMapObjectFiler();
};

// The group "Data" (id 1000) of an image map: the map itself and each of its pictures with
// the picture's bytes as the block "Data".
class TXRMapObjectFilerGroup : public XStreamFiler::TXRStreamObjectFilerGroup {
  RTL_CLASS(TXRMapObjectFilerGroup, XStreamFiler::TXRStreamObjectFilerGroup)
public:
  TXRMapObjectFilerGroup();
  // The pictures come from the group's items alone, not also from the map's own record.
  bool LoadGroup(XStreamFiler::TXRStream* Container, XFiler::TXProgress* Progress) override;
  void DefineItemLoadData(Rtl::TObject* Item) override;
  void DefineItemData(Rtl::TObject* Item) override;
};

class TXRMapObjectFiler : public TXRContentObjectFiler {
  RTL_CLASS(TXRMapObjectFiler, TXRContentObjectFiler)
public:
  TXRMapObjectFiler();

protected:
  void AddObjectGroup(Rtl::TObject* AObj) override;
};

void InitializeMedia();
void FinalizeMedia();

}  // namespace XMedia

// How pictures are kept: an image object holds the encoded bytes of an image file with the
// name of the graphic class that decodes them, its size in pixels and a name; image items
// and their collections, and the components that carry named images, image groups and
// templates on forms and data modules.
#pragma once

#include "XCore.Collections.h"
#include "XCore.Streams.Containers.h"
#include "XCore.Strings.Containers.h"

namespace XMedia::Graphics::Containers {

using XCore::Streams::Containers::TXCustomSizeStreamObject;
using XCore::Streams::Containers::TXCustomStreamItem;
using XCore::Streams::Containers::TXStreamCollection;
using XCore::Streams::Containers::TXStreamObject;
using XCore::Strings::Containers::TXStringCollection;

// An image file's bytes; DataClass names the graphic class that decodes them ("TPngImage",
// "TJPEGImage", "TIcon", "TBitmap", "TMetafile"). Loading proves the bytes decode and
// takes the image's size; a failed load answers false and leaves the object empty.
class TXImageObject : public TXCustomSizeStreamObject {
  RTL_CLASS(TXImageObject, TXCustomSizeStreamObject)
public:
  // Another image object, an image item's image, or a graphic (saved into the bytes).
  bool LoadFromObject(Rtl::TPersistent* Source) override;
  // DataClass is a graphic class name.
  bool LoadFromStream(const QString& DataClass, Rtl::TStream* Source) override;
  // The graphic class follows the file's extension.
  bool LoadFromFile(const QString& FileName, bool Notify) override;

  // Names compared exactly.
  bool IsTransparent() const;
  bool IsIcon() const;
};

// ---- Items and collections -----------------------------------------------------------

class TXImageItem : public TXCustomStreamItem {
  RTL_CLASS(TXImageItem, TXCustomStreamItem)
public:
  using TXCustomStreamItem::TXCustomStreamItem;
  void CreateMembers() override;
  TXImageObject* Data() const;
};

class TXImageCollection : public TXStreamCollection<TXImageItem> {
public:
  using TXStreamCollection::TXStreamCollection;
};

// An image with its thumbnail.
class TXThnImageItem : public TXImageItem {
  RTL_CLASS(TXThnImageItem, TXImageItem)
public:
  using TXImageItem::TXImageItem;
  void Destroy() override;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetStoreData(bool Value) override;
  TXImageObject* Thn() const { return fThn; }

private:
  TXImageObject* fThn = nullptr;
};

class TXThnImageCollection : public TXStreamCollection<TXThnImageItem> {
public:
  using TXStreamCollection::TXStreamCollection;
};

// An image with a nested collection of images; copying an item leaves the nested images.
class TXImageGroupItem : public TXImageItem {
  RTL_CLASS(TXImageGroupItem, TXImageItem)
public:
  using TXImageItem::TXImageItem;
  void Destroy() override;
  void CreateMembers() override;
  TXImageCollection* Images() const { return fImages; }

private:
  TXImageCollection* fImages = nullptr;
};

class TXImageGroupCollection : public TXStreamCollection<TXImageGroupItem> {
public:
  using TXStreamCollection::TXStreamCollection;
};

// A print template or desktop layout: its preview image, its data and its texts per
// language.
class TXTemplateItem : public TXImageItem {
  RTL_CLASS(TXTemplateItem, TXImageItem)
public:
  using TXImageItem::TXImageItem;
  void Destroy() override;
  void CreateMembers() override;
  bool AssignFrom(Rtl::TPersistent* Source) override;
  void SetStoreData(bool Value) override;
  TXStreamObject* TemplateData() const { return fTemplateData; }
  TXStringCollection<>* Caption() const { return fCaption; }
  TXStringCollection<>* Description() const { return fDescription; }

private:
  TXStreamObject* fTemplateData = nullptr;
  TXStringCollection<>* fCaption = nullptr;
  TXStringCollection<>* fDescription = nullptr;
};

class TXTemplateCollection : public TXStreamCollection<TXTemplateItem> {
public:
  using TXStreamCollection::TXStreamCollection;
};

// ---- Holders -------------------------------------------------------------------------

// Named images on a form or data module.
class TXImagesBox : public XCore::Classes::TXComponent {
  RTL_CLASS(TXImagesBox, XCore::Classes::TXComponent)
public:
  using TComponentKind = void;
  explicit TXImagesBox(Rtl::TComponent* AOwner);
  void Destroy() override;
  // From another images box: its images copied in place of these.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  TXImageCollection* Images() const { return fImages; }

private:
  TXImageCollection* fImages;
};

class TXImageGroupObject : public XCore::Locale::TXLocalizedPersistent {
  RTL_CLASS(TXImageGroupObject, XCore::Locale::TXLocalizedPersistent)
public:
  void Destroy() override;
  void CreateMembers() override;
  TXImageGroupCollection* Groups() const { return fGroups; }

private:
  TXImageGroupCollection* fGroups = nullptr;
};

// Groups of named images, each group with its own image.
class TXCustomImagesGroupBox : public Rtl::TComponent {
  RTL_CLASS(TXCustomImagesGroupBox, Rtl::TComponent)
public:
  using TComponentKind = void;
  explicit TXCustomImagesGroupBox(Rtl::TComponent* AOwner);
  void Destroy() override;
  TXImageGroupObject* Images() const { return fImages; }

private:
  TXImageGroupObject* fImages;
};

class TXImagesGroupBox : public TXCustomImagesGroupBox {
  RTL_CLASS(TXImagesGroupBox, TXCustomImagesGroupBox)
public:
  using TXCustomImagesGroupBox::TXCustomImagesGroupBox;
};

// Print templates and desktop layouts.
class TXTemplatesBox : public XCore::Classes::TXComponent {
  RTL_CLASS(TXTemplatesBox, XCore::Classes::TXComponent)
public:
  using TComponentKind = void;
  explicit TXTemplatesBox(Rtl::TComponent* AOwner);
  void Destroy() override;
  // From another templates box: its items copied in place of these.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  TXTemplateCollection* Items() const { return fItems; }

private:
  TXTemplateCollection* fItems;
};

}  // namespace XMedia::Graphics::Containers

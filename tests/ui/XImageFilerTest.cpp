// The image groups of the container filer: image items and thumbnail items keep their
// image bytes through a container, in the stored layout of data blocks beside each item;
// a damaged block stops the load at its item; one image item stored as a group object.
#include "XImageFiler.h"

#include "ImageFixtures.h"
#include "../support/PreparedFiler.h"
#include "../support/ContainerDamage.h"
#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XCore.Formats.XQStream.h"
#include "XMedia.Graphics.Containers.h"

#include <gtest/gtest.h>

#include <random>

using namespace Rtl;
using namespace XImageFiler;
using namespace XMedia::Graphics::Containers;
using ImageFixtures::BytesOf;
using ImageFixtures::ImageOf;
using ImageFixtures::PngBytes;
using XCore::Formats::XQStream::TXQStream;
using XCore::Formats::XStream::smRead;

namespace {

// Stores a collection of image items in one group of GroupClass.
template <class Group>
class TImagesFiler : public XStreamFiler::TXRStreamFiler {
public:
  void Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    XStreamFiler::TXRStreamFiler::Prepare(AObj, AMode, AOptions);
    Groups()->AddGroup(this, Group::StaticClass(), AObj, nullptr);
  }
};

class TThnImagesFiler : public TImagesFiler<TXRThnImageFilerGroup> {
  RTL_CLASS(TThnImagesFiler, TImagesFiler<TXRThnImageFilerGroup>)
};

class TPlainImagesFiler : public TImagesFiler<TXRImageFilerGroup> {
  RTL_CLASS(TPlainImagesFiler, TImagesFiler<TXRImageFilerGroup>)
};

// Stores one image item as the object of the group "Data".
class TImageItemFiler : public XStreamFiler::TXRStreamObjectFiler {
  RTL_CLASS(TImageItemFiler, XStreamFiler::TXRStreamObjectFiler)
public:
  void Prepare(TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) override {
    inherited::Prepare(AObj, AMode, AOptions);
    Groups()->AddGroup(this, TXRImageItemFilerGroup::StaticClass(), nullptr, AObj);
  }
};

}  // namespace

RTL_CLASS_IMPL(TThnImagesFiler)
RTL_CLASS_IMPL(TPlainImagesFiler)
RTL_CLASS_IMPL(TImageItemFiler)

namespace {

using PreparedFilers::PreparedFiler;
using PreparedFilers::SavedWith;

void SetImage(TXImageObject* Target, int W, int H) { Target->Assign(ImageOf(QStringLiteral("TPngImage"), PngBytes(W, H)).get()); }

// Two thumbnail items of different sizes.
TOwned<TXThnImageCollection> ThumbnailItems() {
  TOwned<TXThnImageCollection> items = MakeOwned<TXThnImageCollection>(nullptr);
  for (int i = 1; i <= 2; ++i) {
    TXThnImageItem* item = items->Add();
    item->SetDisplayName(QStringLiteral("photo%1").arg(i));
    SetImage(item->Data(), 40 * i, 30);
    SetImage(item->Thn(), 8 * i, 6);
  }
  return items;
}

void ExpectSameImage(TXImageObject* Actual, TXImageObject* Expected) {
  EXPECT_EQ(BytesOf(Actual), BytesOf(Expected));
  EXPECT_EQ(Actual->DataClass(), Expected->DataClass());
  EXPECT_EQ(Actual->Width(), Expected->Width());
  EXPECT_EQ(Actual->Height(), Expected->Height());
}

// Opens a stored container for reading; the caller resets it.
TOwned<TXQStream> Opened(TBytesStream* File) {
  TOwned<TXQStream> container = MakeOwned<TXQStream>();
  EXPECT_TRUE(container->OpenStream(smRead, File, false, nullptr, 0));
  return container;
}

}  // namespace

TEST(ImageFiler, ThumbnailItemsKeepTheirImagesAndThumbnails) {
  TOwned<TXThnImageCollection> items = ThumbnailItems();
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>(SavedWith<TThnImagesFiler>(items.get()));
  TOwned<TXThnImageCollection> back = MakeOwned<TXThnImageCollection>(nullptr);
  ASSERT_TRUE(PreparedFiler<TThnImagesFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
  ASSERT_EQ(back->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(back->GetItem(i)->GetDisplayName(), items->GetItem(i)->GetDisplayName());
    ExpectSameImage(back->GetItem(i)->Data(), items->GetItem(i)->Data());
    ExpectSameImage(back->GetItem(i)->Thn(), items->GetItem(i)->Thn());
  }
}

TEST(ImageFiler, EachItemStoresItsBytesAsNamedBlocksBesideTheItem) {
  struct Case {
    const char* Group;
    QByteArray Stored;
    std::vector<QString> Blocks;
  };
  TOwned<TXThnImageCollection> items = ThumbnailItems();
  const Case cases[] = {
      {"thumbnails", SavedWith<TThnImagesFiler>(items.get()), {QStringLiteral("Data"), QStringLiteral("ThnData")}},
      {"images", SavedWith<TPlainImagesFiler>(items.get()), {QStringLiteral("Data")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Group);
    TOwned<TBytesStream> file = MakeOwned<TBytesStream>(c.Stored);
    TOwned<TXQStream> container = Opened(file.get());
    auto* group = container->Groups()->FindByName(QStringLiteral("Images"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Headers()->Count(), 3);  // the group's own header, then one per item
    EXPECT_EQ(group->Headers()->GetItem(0)->KindID, 3);
    for (int h = 1; h <= 2; ++h) {
      auto* header = group->Headers()->GetItem(h);
      EXPECT_EQ(header->KindID, 1000);
      ASSERT_EQ(header->Count, 3 + int(c.Blocks.size()));
      EXPECT_EQ(header->Table[0].ID, -1);
      EXPECT_EQ(header->Table[1].ID, -4);
      EXPECT_EQ(header->Table[2].ID, -6);
      TOwned<XFiler::TXDataIndex> index = MakeOwned<XFiler::TXDataIndex>();
      ASSERT_TRUE(XStreamFiler::LoadDataIndex(index.get(), container.get(), QStringLiteral("Images"), h, 2));
      ASSERT_EQ(index->DataIndex()->Count(), int(c.Blocks.size()));
      TXThnImageItem* item = items->GetItem(h - 1);
      for (int b = 0; b < int(c.Blocks.size()); ++b) {
        EXPECT_EQ(index->DataIndex()->GetItem(b)->GetDisplayName(), c.Blocks[size_t(b)]);
        EXPECT_EQ(index->DataIndex()->GetIdx(c.Blocks[size_t(b)]), 3 + b);
        EXPECT_EQ(header->Table[size_t(3 + b)].ID, -2);
        TOwned<TBytesStream> block = MakeOwned<TBytesStream>();
        ASSERT_TRUE(container->ReadResourceByIndex(QStringLiteral("Images"), h, false, nullptr, block.get(), 3 + b));
        EXPECT_EQ(block->Bytes(), BytesOf(b == 0 ? item->Data() : item->Thn()));
      }
      // The item itself is stored without its bytes: they are in the blocks.
      TOwned<TBytesStream> stored = MakeOwned<TBytesStream>();
      ASSERT_TRUE(container->ReadResourceByIndex(QStringLiteral("Images"), h, false, nullptr, stored.get(), 1));
      EXPECT_TRUE(stored->Bytes().contains("TPngImage"));
      EXPECT_FALSE(stored->Bytes().contains("<p name=\"Data\">")) << stored->Bytes().left(600).constData();
    }
    container->Reset();
  }
}

TEST(ImageFiler, ADamagedThumbnailBlockStopsTheLoadAtItsItem) {
  TOwned<TXThnImageCollection> items = ThumbnailItems();
  QByteArray bytes = SavedWith<TThnImagesFiler>(items.get());
  ASSERT_TRUE(ContainerDamage::DamageResource(bytes, QStringLiteral("Images"), 2, 4));
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>(bytes);
  TOwned<TXThnImageCollection> back = MakeOwned<TXThnImageCollection>(nullptr);
  EXPECT_FALSE(PreparedFiler<TThnImagesFiler>(back.get())->LoadFromStream(file.get(), nullptr, false));
  EXPECT_EQ(XCore::Errors::ErrorCode(), 44);
  ASSERT_EQ(back->Count(), 1);
  ExpectSameImage(back->GetItem(0)->Thn(), items->GetItem(0)->Thn());
}

TEST(ImageFiler, AnImageItemIsStoredAsTheGroupObjectWithItsBytesAsABlock) {
  TOwned<TXImageCollection> owner = MakeOwned<TXImageCollection>(nullptr);
  TXImageItem* item = owner->Add();
  item->SetDisplayName(QStringLiteral("cover"));
  SetImage(item->Data(), 24, 12);
  TOwned<TBytesStream> file = MakeOwned<TBytesStream>(SavedWith<TImageItemFiler>(item));
  {
    TOwned<TXQStream> container = Opened(file.get());
    EXPECT_EQ(container->StreamType().FormatID, 3000);
    auto* header = container->Groups()->FindByName(QStringLiteral("Data"))->Headers()->GetItem(0);
    EXPECT_EQ(header->KindID, 3);
    ASSERT_EQ(header->Count, 3);
    EXPECT_EQ(header->Table[0].ID, -3);
    EXPECT_EQ(header->Table[1].ID, -6);
    EXPECT_EQ(header->Table[2].ID, -2);
    container->Reset();
  }
  TXImageItem* back = owner->Add();
  ASSERT_TRUE(PreparedFiler<TImageItemFiler>(back)->LoadFromStream(file.get(), nullptr, false));
  EXPECT_EQ(back->GetDisplayName(), QStringLiteral("cover"));
  ExpectSameImage(back->Data(), item->Data());
}

TEST(ImageFiler, StoredImageClassesAreKnownByName) {
  for (const char* name : {"TXImageItem", "TXThnImageItem", "TXImageGroupItem", "TXImageGroupObject"})
    EXPECT_NE(GetClass(QString::fromLatin1(name)), nullptr) << name;
}

// Stored image files come from disk: damaged ones load as far as they go, or are refused.
TEST(ImageFiler, SurvivesMutatedFiles) {
  TOwned<TXThnImageCollection> items = ThumbnailItems();
  const QByteArray original = SavedWith<TThnImagesFiler>(items.get());
  std::mt19937 random(20261214);
  for (int round = 0; round < 300; ++round) {
    QByteArray bytes = original;
    for (int flips = 1 + int(random() % 4); flips > 0; --flips)
      bytes[qsizetype(random() % bytes.size())] = char(random() % 256);
    TOwned<TBytesStream> file = MakeOwned<TBytesStream>(bytes);
    TOwned<TXThnImageCollection> back = MakeOwned<TXThnImageCollection>(nullptr);
    PreparedFiler<TThnImagesFiler>(back.get())->LoadFromStream(file.get(), nullptr, false);
    EXPECT_LE(back->Count(), 2);
  }
}

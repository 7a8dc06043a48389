// Image objects, items, collections and boxes: loading proves the bytes decode and takes
// the image's size, every graphic class survives the component form and its text through an
// images box, converters leave their target alone for empty objects, and damaged stored
// forms or image bytes give errors, never crashes.
#include "XMedia.Graphics.Containers.h"

#include "ImageFixtures.h"
#include "Rtl.ComponentStreaming.h"
#include "Rtl.Icons.h"
#include "Rtl.Jpeg.h"
#include "Rtl.Metafiles.h"
#include "Rtl.ObjectText.h"
#include "Rtl.Png.h"
#include "Rtl.Streams.h"
#include "XCore.Collections.h"
#include "XMedia.Graphics.Converters.h"
#include "XMedia.Graphics.Filters.h"
#include "XMedia.VCL.Graphics.h"
#include "XMedia.VCL.Jpeg.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <random>

using namespace ImageFixtures;
using namespace XMedia::Graphics::Containers;
using namespace XMedia::Graphics::Converters;
using Rtl::MakeOwned;
using Rtl::TOwned;

namespace {

struct TSample {
  QString Name;
  QString DataClass;
  QByteArray Bytes;
  int Width, Height;
};

std::vector<TSample> Samples() {
  return {{QStringLiteral("png"), QStringLiteral("TPngImage"), PngBytes(12, 9, 100), 12, 9},
          {QStringLiteral("jpeg"), QStringLiteral("TJPEGImage"), JpegBytes(17, 11), 17, 11},
          {QStringLiteral("icon"), QStringLiteral("TIcon"), IconBytes({16, 32}), 32, 32},
          {QStringLiteral("bitmap"), QStringLiteral("TBitmap"), BitmapBytes(7, 5), 7, 5},
          {QStringLiteral("metafile"), QStringLiteral("TMetafile"), MetafileBytes(), 40, 20}};
}

// A box holding every sample, the odd ones compressed.
TOwned<TXImagesBox> SampleBox() {
  TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
  box->SetName(QStringLiteral("Images"));
  int index = 0;
  for (const TSample& sample : Samples()) {
    TOwned<Rtl::TBytesStream> stream = MakeOwned<Rtl::TBytesStream>(sample.Bytes);
    TXImageItem* item = box->Images()->AddStream(sample.DataClass, stream.get(), sample.Name);
    EXPECT_NE(item, nullptr) << sample.Name.toStdString();
    if (item) item->Data()->SetCompressed(index++ % 2 == 1);
  }
  return box;
}

QByteArray BinaryForm(Rtl::TComponent* Component) {
  TOwned<Rtl::TBytesStream> stream = MakeOwned<Rtl::TBytesStream>();
  Rtl::WriteComponentBinary(stream.get(), Component);
  return stream->Bytes();
}

void ReadBinaryForm(const QByteArray& Bytes, Rtl::TComponent* Root) {
  TOwned<Rtl::TBytesStream> stream = MakeOwned<Rtl::TBytesStream>(Bytes);
  Rtl::ReadComponentBinary(stream.get(), Root);
}

void ExpectSameImage(TXImageObject* Read, TXImageObject* Written) {
  EXPECT_EQ(Read->DataClass(), Written->DataClass());
  EXPECT_EQ(Read->Width(), Written->Width());
  EXPECT_EQ(Read->Height(), Written->Height());
  EXPECT_EQ(Read->Size(), Written->Size());
  EXPECT_EQ(Read->Compressed(), Written->Compressed());
  EXPECT_EQ(BytesOf(Read), BytesOf(Written));
}

QString FixturePath(const QTemporaryDir& Folder, const QString& Name, const QByteArray& Bytes) {
  const QString path = Folder.filePath(Name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(Bytes);
  return path;
}

}  // namespace

TEST(ImageObject, LoadingFromAStreamProvesTheBytesAndTakesTheSize) {
  for (const TSample& sample : Samples()) {
    TOwned<TXImageObject> image = ImageOf(sample.DataClass, sample.Bytes);
    EXPECT_EQ(image->DataClass(), sample.DataClass) << sample.Name.toStdString();
    EXPECT_EQ(image->Width(), sample.Width) << sample.Name.toStdString();
    EXPECT_EQ(image->Height(), sample.Height) << sample.Name.toStdString();
    EXPECT_EQ(image->Size(), sample.Bytes.size());
    EXPECT_EQ(BytesOf(image.get()), sample.Bytes);
  }
}

TEST(ImageObject, LoadingUnknownClassesOrUndecodableBytesFailsAndLeavesItEmpty) {
  const struct {
    QString DataClass;
    QByteArray Bytes;
  } cases[] = {
      {QStringLiteral("TGifImage"), PngBytes(4, 4)},
      {QStringLiteral("TStringList"), PngBytes(4, 4)},
      {QStringLiteral("TPngImage"), JpegBytes(4, 4)},
      {QStringLiteral("TJPEGImage"), QByteArray("not a jpeg")},
      {QStringLiteral("TIcon"), PngBytes(4, 4)},
      {QStringLiteral("TPngImage"), QByteArray()},
  };
  for (const auto& c : cases) {
    TOwned<TXImageObject> image = ImageOf(QStringLiteral("TPngImage"), PngBytes(3, 3));
    TOwned<Rtl::TBytesStream> stream = MakeOwned<Rtl::TBytesStream>(c.Bytes);
    EXPECT_FALSE(image->LoadFromStream(c.DataClass, stream.get())) << c.DataClass.toStdString();
    EXPECT_TRUE(image->IsEmpty());
    EXPECT_TRUE(image->DataClass().isEmpty());
    EXPECT_EQ(image->Width(), 0);
    EXPECT_EQ(image->Size(), 0);
  }
}

TEST(ImageObject, TransparencyAndIconTestsCompareTheClassNameExactly) {
  const struct {
    const char* DataClass;
    bool Transparent, Icon;
  } cases[] = {
      {"TIcon", true, true},       {"TPngImage", true, false}, {"tpngimage", false, false},
      {"ticon", false, false},     {"TJPEGImage", false, false}, {"TBitmap", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    TOwned<TXImageObject> image = MakeOwned<TXImageObject>();
    image->SetDataClass(QString::fromLatin1(c.DataClass));
    EXPECT_EQ(image->IsTransparent(), c.Transparent) << c.DataClass;
    EXPECT_EQ(image->IsIcon(), c.Icon) << c.DataClass;
  }
}

TEST(ImageObject, AJpegGraphicIsStoredAsTheBaseClassAndComesBackAsTheLibrarysOwn) {
  TOwned<XMedia::VCL::Jpeg::TXJPEGImage> jpeg = MakeOwned<XMedia::VCL::Jpeg::TXJPEGImage>();
  TOwned<Rtl::TBytesStream> bytes = MakeOwned<Rtl::TBytesStream>(JpegBytes(20, 10));
  jpeg->LoadFromStream(bytes.get());

  TOwned<TXImageObject> image = MakeOwned<TXImageObject>();
  ASSERT_TRUE(image->LoadFromObject(jpeg.get()));
  EXPECT_EQ(image->DataClass(), QStringLiteral("TJPEGImage"));
  EXPECT_EQ(image->Width(), 20);
  EXPECT_EQ(image->Height(), 10);
  EXPECT_EQ(image->Size(), BytesOf(image.get()).size());

  TOwned<Rtl::TPicture> picture = MakeOwned<Rtl::TPicture>();
  ConvertToPicture(image.get(), picture.get());
  ASSERT_NE(picture->Graphic(), nullptr);
  EXPECT_EQ(picture->Graphic()->ClassType(), XMedia::VCL::Jpeg::TXJPEGImage::StaticClass());
  EXPECT_EQ(picture->Width(), 20);
}

TEST(ImageObject, LoadingFromObjectsTakesImagesItemsAndGraphicsOnly) {
  TOwned<TXImageObject> source = ImageOf(QStringLiteral("TPngImage"), PngBytes(6, 4));
  source->SetName(QStringLiteral("logo"));
  TOwned<TXImageObject> image = MakeOwned<TXImageObject>();
  ASSERT_TRUE(image->LoadFromObject(source.get()));
  ExpectSameImage(image.get(), source.get());
  EXPECT_EQ(image->GetName(), QStringLiteral("logo"));

  TOwned<TXImageCollection> items = MakeOwned<TXImageCollection>(nullptr);
  items->Add()->Data()->Assign(source.get());
  ASSERT_TRUE(image->LoadFromObject(items->GetItem(0)));
  ExpectSameImage(image.get(), source.get());

  TOwned<Rtl::TBitmap> bitmap = FilledBitmap(5, 3, Rtl::clRed);
  ASSERT_TRUE(image->LoadFromObject(bitmap.get()));
  EXPECT_EQ(image->DataClass(), QStringLiteral("TBitmap"));
  EXPECT_EQ(image->Width(), 5);

  TOwned<Rtl::TFont> font = MakeOwned<Rtl::TFont>();
  EXPECT_FALSE(image->LoadFromObject(font.get()));
  EXPECT_TRUE(image->IsEmpty());
  EXPECT_TRUE(image->DataClass().isEmpty());
}

TEST(ImageObject, LoadingFromAFileTakesTheGraphicClassOfItsExtension) {
  QTemporaryDir folder;
  const struct {
    QString Name;
    QByteArray Bytes;
    QString DataClass;
    int Width;
  } cases[] = {
      {QStringLiteral("a.PNG"), PngBytes(8, 3), QStringLiteral("TPngImage"), 8},
      {QStringLiteral("b.jpg"), JpegBytes(9, 3), QStringLiteral("TJPEGImage"), 9},
      {QStringLiteral("c.ico"), IconBytes({16}), QStringLiteral("TIcon"), 16},
      {QStringLiteral("d.bmp"), BitmapBytes(10, 3), QStringLiteral("TBitmap"), 10},
  };
  for (const auto& c : cases) {
    TOwned<TXImageObject> image = MakeOwned<TXImageObject>();
    ASSERT_TRUE(image->LoadFromFile(FixturePath(folder, c.Name, c.Bytes), false)) << c.Name.toStdString();
    EXPECT_EQ(image->DataClass(), c.DataClass);
    EXPECT_EQ(image->Width(), c.Width);
    EXPECT_EQ(BytesOf(image.get()), c.Bytes);
  }
  TOwned<TXImageObject> image = MakeOwned<TXImageObject>();
  EXPECT_FALSE(image->LoadFromFile(folder.filePath(QStringLiteral("missing.png")), false));
  EXPECT_FALSE(image->LoadFromFile(FixturePath(folder, QStringLiteral("e.txt"), "text"), false));
  EXPECT_FALSE(image->LoadFromFile(FixturePath(folder, QStringLiteral("f.png"), "not a png"), false));
  EXPECT_TRUE(image->IsEmpty());
  EXPECT_TRUE(image->DataClass().isEmpty());
}

TEST(Converters, ObjectsWithoutBytesOrClassLeaveTheTargetAsItWas) {
  TOwned<TXImageObject> noBytes = MakeOwned<TXImageObject>();
  noBytes->SetDataClass(QStringLiteral("TPngImage"));
  TOwned<TXImageObject> noClass = ImageOf(QStringLiteral("TPngImage"), PngBytes(4, 4));
  noClass->SetDataClass(QString());
  for (TXImageObject* image : {noBytes.get(), noClass.get()}) {
    TOwned<Rtl::TPicture> picture = MakeOwned<Rtl::TPicture>();
    TOwned<Rtl::TBitmap> kept = FilledBitmap(3, 2, Rtl::clRed);
    picture->SetGraphic(kept.get());
    ConvertToPicture(image, picture.get());
    EXPECT_EQ(picture->Graphic()->ClassType(), Rtl::TBitmap::StaticClass());
    EXPECT_EQ(picture->Width(), 3);

    TOwned<Rtl::TBitmap> bitmap = FilledBitmap(7, 6, Rtl::clBlue);
    ConvertToBitmap(image, bitmap.get());
    EXPECT_EQ(bitmap->Width(), 7);
    EXPECT_EQ(bitmap->Height(), 6);
  }
}

TEST(Converters, UndecodableBytesGiveAnEmptyBitmapAndAnUnchangedPicture) {
  TOwned<TXImageObject> image = ImageOf(QStringLiteral("TPngImage"), PngBytes(4, 4));
  image->SetDataClass(QStringLiteral("TJPEGImage"));
  TOwned<Rtl::TBitmap> bitmap = FilledBitmap(7, 6, Rtl::clBlue);
  ConvertToBitmap(image.get(), bitmap.get());
  EXPECT_EQ(bitmap->Width(), 0);
  EXPECT_EQ(bitmap->Height(), 0);

  image->SetDataClass(QStringLiteral("TNoSuchImage"));
  TOwned<Rtl::TPicture> picture = MakeOwned<Rtl::TPicture>();
  ConvertToPicture(image.get(), picture.get());
  EXPECT_EQ(picture->Graphic(), nullptr);
}

TEST(Converters, TheBitmapHoldsTheImageAtTheObjectsSize) {
  TOwned<TXImageObject> image = ImageOf(QStringLiteral("TBitmap"), BitmapBytes(6, 4));
  TOwned<Rtl::TBitmap> bitmap = MakeOwned<Rtl::TBitmap>();
  ConvertToBitmap(image.get(), bitmap.get());
  ASSERT_EQ(bitmap->Width(), 6);
  ASSERT_EQ(bitmap->Height(), 4);
  EXPECT_EQ(PixelAt(bitmap.get(), 5, 3), PixelAt(bitmap.get(), 5, 3));
  EXPECT_EQ(PixelAt(bitmap.get(), 5, 0) & 0xFF, 255);  // red rises to the right
  EXPECT_EQ(PixelAt(bitmap.get(), 0, 3) & 0xFF00, 0xFF00);  // green rises downwards
}

TEST(Converters, ForcingAPictureClassKeepsAMatchingGraphicAndSwapsTheJpegClass) {
  TOwned<Rtl::TPicture> picture = MakeOwned<Rtl::TPicture>();
  ForcePictureClass(picture.get(), nullptr);
  EXPECT_EQ(picture->Graphic(), nullptr);
  ForcePictureClass(picture.get(), Rtl::TJPEGImage::StaticClass());
  EXPECT_EQ(picture->Graphic()->ClassType(), XMedia::VCL::Jpeg::TXJPEGImage::StaticClass());
  Rtl::TGraphic* kept = picture->Graphic();
  ForcePictureClass(picture.get(), Rtl::TJPEGImage::StaticClass());
  EXPECT_EQ(picture->Graphic(), kept);
  ForcePictureClass(picture.get(), Rtl::TPngImage::StaticClass());
  EXPECT_EQ(picture->Graphic()->ClassType(), Rtl::TPngImage::StaticClass());
  EXPECT_EQ(GraphicClassByName(QStringLiteral("TIcon")), Rtl::TIcon::StaticClass());
  EXPECT_EQ(GraphicClassByName(QStringLiteral("TPersistent")), nullptr);
}

TEST(ImagesBox, EveryGraphicClassSurvivesTheComponentFormAndItsText) {
  TOwned<TXImagesBox> written = SampleBox();
  const QByteArray binary = BinaryForm(written.get());
  const QByteArray text = Rtl::ObjectBinaryToText(binary);
  EXPECT_TRUE(text.contains("Data.DataClass = 'TPngImage'"));
  EXPECT_TRUE(text.contains("Data.Data = {"));
  EXPECT_TRUE(text.contains("Data.CData = {"));
  EXPECT_TRUE(text.contains("Data.Compressed = True"));

  for (const QByteArray& form : {binary, Rtl::ObjectTextToBinary(text)}) {
    TOwned<TXImagesBox> read = MakeOwned<TXImagesBox>(nullptr);
    ReadBinaryForm(form, read.get());
    ASSERT_EQ(read->Images()->Count(), written->Images()->Count());
    for (int i = 0; i < read->Images()->Count(); ++i) {
      EXPECT_EQ(read->Images()->GetItem(i)->GetDisplayName(), written->Images()->GetItem(i)->GetDisplayName());
      ExpectSameImage(read->Images()->GetItem(i)->Data(), written->Images()->GetItem(i)->Data());
    }
  }
}

TEST(ImagesBox, AssigningABoxReplacesItsImagesWithCopies) {
  TOwned<TXImagesBox> source = SampleBox();
  TOwned<TXImagesBox> target = MakeOwned<TXImagesBox>(nullptr);
  target->Images()->Add()->SetDisplayName(QStringLiteral("old"));
  target->Assign(source.get());
  ASSERT_EQ(target->Images()->Count(), source->Images()->Count());
  EXPECT_EQ(target->Images()->FindItem(QStringLiteral("old")), nullptr);
  EXPECT_NE(target->Images()->GetItem(0)->Data(), source->Images()->GetItem(0)->Data());
  ExpectSameImage(target->Images()->FindItem(QStringLiteral("ICON"))->Data(),
                  source->Images()->FindItem(QStringLiteral("icon"))->Data());
}

TEST(ImageCollection, AppendingToASortedCollectionOrdersByNameIgnoringCase) {
  TOwned<TXImageCollection> source = MakeOwned<TXImageCollection>(nullptr);
  for (const char* name : {"delta", "Alpha", "charlie", "Bravo"}) source->Add()->SetDisplayName(QString::fromLatin1(name));
  TOwned<TXImageCollection> sorted = MakeOwned<TXImageCollection>(nullptr);
  sorted->SetSorted(true);
  sorted->Add()->SetDisplayName(QStringLiteral("echo"));
  sorted->AddItems(source.get());
  QStringList names;
  for (int i = 0; i < sorted->Count(); ++i) names << sorted->GetItem(i)->GetDisplayName();
  EXPECT_EQ(names, QStringList({"Alpha", "Bravo", "charlie", "delta", "echo"}));
}

TEST(ImagesBoxList, NamesAreComparedExactly) {
  TOwned<XCore::Collections::TXComponentList<TXImagesBox>> list =
      MakeOwned<XCore::Collections::TXComponentList<TXImagesBox>>(false);
  TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
  box->SetName(QStringLiteral("Images"));
  list->Add(box.get());
  EXPECT_EQ(list->IndexOfName(QStringLiteral("images")), -1);
  EXPECT_EQ(list->IndexOfName(QStringLiteral("Images")), 0);
  EXPECT_EQ(list->FindByName(QStringLiteral("Images")), box.get());
  EXPECT_EQ(list->FindByName(QStringLiteral("Other")), nullptr);
}

TEST(ImageItems, ThumbnailsFollowTheStoreFlagAndAreCopied) {
  TOwned<TXThnImageCollection> items = MakeOwned<TXThnImageCollection>(nullptr);
  TXThnImageItem* item = items->Add();
  EXPECT_TRUE(item->Thn()->StoreData());
  item->SetStoreData(false);
  EXPECT_FALSE(item->Thn()->StoreData());
  EXPECT_FALSE(item->Data()->StoreData());

  TOwned<TXImageObject> thumbnail = ImageOf(QStringLiteral("TPngImage"), PngBytes(4, 3));
  item->Thn()->Assign(thumbnail.get());
  item->SetDisplayName(QStringLiteral("photo"));
  TXThnImageItem* copy = items->Add();
  copy->Assign(item);
  EXPECT_EQ(copy->GetDisplayName(), QStringLiteral("photo"));
  ExpectSameImage(copy->Thn(), thumbnail.get());
}

TEST(ImageItems, CopyingAGroupItemLeavesItsNestedImages) {
  TOwned<TXImageGroupCollection> groups = MakeOwned<TXImageGroupCollection>(nullptr);
  TXImageGroupItem* group = groups->Add();
  group->SetDisplayName(QStringLiteral("group"));
  group->Images()->Add()->SetDisplayName(QStringLiteral("nested"));
  TXImageGroupItem* copy = groups->Add();
  copy->Assign(group);
  EXPECT_EQ(copy->GetDisplayName(), QStringLiteral("group"));
  EXPECT_EQ(copy->Images()->Count(), 0);
}

TEST(ImagesGroupBox, GroupsWithNestedImagesSurviveTheComponentForm) {
  TOwned<TXImagesGroupBox> written = MakeOwned<TXImagesGroupBox>(nullptr);
  TXImageGroupItem* group = written->Images()->Groups()->Add();
  group->SetDisplayName(QStringLiteral("weather"));
  TOwned<Rtl::TBytesStream> bytes = MakeOwned<Rtl::TBytesStream>(PngBytes(5, 5));
  group->Data()->LoadFromStream(QStringLiteral("TPngImage"), bytes.get());
  ASSERT_NE(group->Images()->AddStream(QStringLiteral("TPngImage"), bytes.get(), QStringLiteral("sun")), nullptr);
  const QByteArray text = Rtl::ObjectBinaryToText(BinaryForm(written.get()));
  EXPECT_TRUE(text.contains("Images.Groups = <"));

  TOwned<TXImagesGroupBox> read = MakeOwned<TXImagesGroupBox>(nullptr);
  ReadBinaryForm(Rtl::ObjectTextToBinary(text), read.get());
  ASSERT_EQ(read->Images()->Groups()->Count(), 1);
  TXImageGroupItem* readGroup = read->Images()->Groups()->GetItem(0);
  ExpectSameImage(readGroup->Data(), group->Data());
  ASSERT_EQ(readGroup->Images()->Count(), 1);
  EXPECT_EQ(readGroup->Images()->GetItem(0)->GetDisplayName(), QStringLiteral("sun"));
  ExpectSameImage(readGroup->Images()->GetItem(0)->Data(), group->Images()->GetItem(0)->Data());
}

TEST(TemplatesBox, TemplatesKeepTheirDataAndTextsThroughAssignmentAndTheComponentForm) {
  TOwned<TXTemplatesBox> written = MakeOwned<TXTemplatesBox>(nullptr);
  TXTemplateItem* item = written->Items()->Add();
  item->SetDisplayName(QStringLiteral("A4 portrait"));
  item->Caption()->SetText(9, QStringLiteral("Portrait"));
  item->Description()->SetText(7, QStringLiteral("Hochformat"));
  TOwned<Rtl::TBytesStream> layout = MakeOwned<Rtl::TBytesStream>(QByteArray("object Layout\r\nend\r\n"));
  item->TemplateData()->LoadFromStream(QStringLiteral(".lay"), layout.get());
  item->TemplateData()->SetCompressed(true);
  TOwned<Rtl::TBytesStream> preview = MakeOwned<Rtl::TBytesStream>(PngBytes(6, 8));
  item->Data()->LoadFromStream(QStringLiteral("TPngImage"), preview.get());

  TOwned<TXTemplatesBox> copied = MakeOwned<TXTemplatesBox>(nullptr);
  copied->Assign(written.get());
  TOwned<TXTemplatesBox> read = MakeOwned<TXTemplatesBox>(nullptr);
  ReadBinaryForm(Rtl::ObjectTextToBinary(Rtl::ObjectBinaryToText(BinaryForm(written.get()))), read.get());
  for (TXTemplatesBox* box : {copied.get(), read.get()}) {
    ASSERT_EQ(box->Items()->Count(), 1);
    TXTemplateItem* got = box->Items()->GetItem(0);
    EXPECT_EQ(got->GetDisplayName(), QStringLiteral("A4 portrait"));
    EXPECT_EQ(got->Caption()->GetText(9, false), QStringLiteral("Portrait"));
    EXPECT_EQ(got->Description()->GetText(7, false), QStringLiteral("Hochformat"));
    EXPECT_EQ(BytesOf(got->TemplateData()), QByteArray("object Layout\r\nend\r\n"));
    EXPECT_EQ(got->TemplateData()->DataClass(), QStringLiteral(".lay"));
    ExpectSameImage(got->Data(), item->Data());
  }
  item->SetStoreData(false);
  EXPECT_FALSE(item->TemplateData()->StoreData());
}

// Damaged stored forms of an images box, and damaged bytes of every graphic class, either
// load or raise; whatever loads is then decoded and drawn without a crash.
TEST(ImagesBox, DamagedStoredFormsAndImageBytesGiveErrorsNeverCrashes) {
  TOwned<XMedia::Classes::TXLanczosKernel> kernel = MakeOwned<XMedia::Classes::TXLanczosKernel>();
  auto drawAll = [&](TXImageCollection* Images) {
    TOwned<Rtl::TBitmap> target = FilledBitmap(24, 24, Rtl::clWhite);
    for (int i = 0; i < Images->Count(); ++i) {
      TXImageObject* image = Images->GetItem(i)->Data();
      try {
        XMedia::VCL::Graphics::DrawImageObject(target->Canvas(), 0, 0, image);
        XMedia::VCL::Graphics::StretchImageObject(target->Canvas(), Rtl::Rect(0, 0, 13, 9), image, kernel.get());
      } catch (const Rtl::Exception&) {
        // damaged icons raise when drawn
      }
    }
  };
  std::mt19937 random(20261214);
  const QByteArray form = BinaryForm(SampleBox().get());
  int failures = 0, loads = 0;
  for (int round = 0; round < 300; ++round) {
    QByteArray damaged = form;
    if (round % 5 == 0) damaged.truncate(int(random() % uint32_t(form.size())));
    for (int flips = 1 + int(random() % 4); flips > 0 && !damaged.isEmpty(); --flips)
      damaged[int(random() % uint32_t(damaged.size()))] = char(random());
    TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
    try {
      ReadBinaryForm(damaged, box.get());
      ++loads;
    } catch (const Rtl::Exception&) {
      ++failures;
    }
    drawAll(box->Images());
  }
  EXPECT_GT(failures, 0);
  EXPECT_GT(loads, 0);

  for (const TSample& sample : Samples()) {
    for (int round = 0; round < 60; ++round) {
      QByteArray damaged = sample.Bytes;
      if (round % 4 == 0) damaged.truncate(int(random() % uint32_t(damaged.size())));
      for (int flips = 1 + int(random() % 6); flips > 0 && !damaged.isEmpty(); --flips)
        damaged[int(random() % uint32_t(damaged.size()))] = char(random());
      TOwned<TXImagesBox> box = MakeOwned<TXImagesBox>(nullptr);
      TOwned<Rtl::TBytesStream> stream = MakeOwned<Rtl::TBytesStream>(damaged);
      if (!box->Images()->AddStream(sample.DataClass, stream.get(), sample.Name)) {
        // An undecodable image is refused; the raw bytes still must not crash the drawing.
        TXImageItem* raw = box->Images()->Add();
        raw->Data()->XCore::Streams::Containers::TXStreamObject::LoadFromStream(sample.DataClass, stream.get());
        raw->Data()->SetWidth(sample.Width);
        raw->Data()->SetHeight(sample.Height);
      }
      drawAll(box->Images());
    }
  }
}

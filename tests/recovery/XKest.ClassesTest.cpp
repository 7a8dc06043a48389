// Found files and the choice of file types: a new item, paired status setters, copying an
// item, the collection's checked sums and extent lookup, the type choice's defaults.
#include "Rtl.StringList.h"
#include "XCore.Engine.Notifications.h"
#include "XCore.Engine.h"
#include "XCore.Streams.Containers.h"
#include "XKest.Classes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace XKest::Classes;

namespace {

// A found file of a finder that knows more about it.
class TDetailedFileItem : public TXKestFileItem {
  RTL_CLASS(TDetailedFileItem, TXKestFileItem)
public:
  using TXKestFileItem::TXKestFileItem;
};

// Counts the notifications it receives.
class TReceiver : public Rtl::TObject {
  RTL_CLASS(TReceiver, Rtl::TObject)
public:
  int Calls = 0;
  void Received(XCore::Engine::IXNotification<>*) { ++Calls; }
};

QStringList ListOf(Rtl::TStrings* Strings) {
  QStringList list;
  for (int i = 0; i < Strings->Count(); ++i) list << Strings->Strings(i);
  return list;
}

}  // namespace

RTL_CLASS_IMPL(TDetailedFileItem)
RTL_CLASS_IMPL(TReceiver)

TEST(FileItem, ANewItemIsCheckedWithoutSizeImagesOrDates) {
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  TXKestFileItem* item = files->Add();
  EXPECT_TRUE(item->Checked);
  EXPECT_EQ(item->ImageSize, (XMedia::Types::TXSize{0, 0}));
  EXPECT_EQ(item->LargeImageIndex, -1);
  EXPECT_EQ(item->SmallImageIndex, -1);
  EXPECT_EQ(double(item->Created) + double(item->Modified) + double(item->Accessed), 0.0);
  EXPECT_EQ(item->Status, 0);
  EXPECT_TRUE(item->Thumbnail()->IsEmpty());
}

TEST(FileItem, EachStatusSetterClearsItsPartner) {
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  TXKestFileItem* item = files->Add();
  item->SetDeletedEntry();
  item->SetEntry();
  EXPECT_TRUE(item->Has(ksEntry));
  EXPECT_FALSE(item->IsDeletedEntry());
  item->SetDeletedEntry();
  EXPECT_TRUE(item->IsDeletedEntry());
  EXPECT_FALSE(item->Has(ksEntry));
  item->SetThumbnailResult(false);
  item->SetThumbnailResult(true);
  EXPECT_EQ(item->Status, StatusBit(ksDeletedEntry) | StatusBit(ksThnValidated));
  item->Status |= StatusBit(ksScanError);
  item->SetScanValid();
  EXPECT_FALSE(item->Has(ksScanError));
}

TEST(FileItem, AssigningCopiesEveryFieldTheExtentsAndTheThumbnail) {
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  TXKestFileItem* source = files->Add();
  source->Checked = false;
  source->Name = "!HOTO.JPG";
  source->Ext = ".JPG";
  source->Created = Rtl::TDateTime(1.5);
  source->Modified = Rtl::TDateTime(2.5);
  source->Accessed = Rtl::TDateTime(3.0);
  source->Status = 0x55;
  source->LargeImageIndex = 4;
  source->SmallImageIndex = 5;
  source->ImageSize = {640, 480};
  source->Thumbnail()->SetWidth(72);
  source->Blocks().Add(4096, 1000);
  source->Blocks().Add(10000, 24);
  TXKestFileItem* copy = files->Add();
  copy->Assign(source);
  EXPECT_FALSE(copy->Checked);
  EXPECT_EQ(copy->Name, source->Name);
  EXPECT_EQ(copy->Ext, source->Ext);
  EXPECT_EQ(double(copy->Created), 1.5);
  EXPECT_EQ(double(copy->Modified), 2.5);
  EXPECT_EQ(double(copy->Accessed), 3.0);
  EXPECT_EQ(copy->Status, 0x55);
  EXPECT_EQ(copy->LargeImageIndex, 4);
  EXPECT_EQ(copy->SmallImageIndex, 5);
  EXPECT_EQ(copy->ImageSize, (XMedia::Types::TXSize{640, 480}));
  EXPECT_EQ(copy->Thumbnail()->Width(), 72);
  EXPECT_TRUE(copy->Blocks() == source->Blocks());
  EXPECT_EQ(copy->Size(), 1024);
}

TEST(FileItem, ExtensionsCompareWithoutCase) {
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  TXKestFileItem* item = files->Add();
  item->Ext = ".jpg";
  EXPECT_TRUE(item->HasExt(".JPG"));
  EXPECT_FALSE(item->HasExt(".jpeg"));
  EXPECT_TRUE(item->HasAnyExt({".tif", ".Jpg"}));
}

TEST(FileItem, TraceInfoListsNameSizeStatusDatesAndExtents) {
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  TXKestFileItem* item = files->Add();
  item->Name = "PHOTO.JPG";
  item->SetEntry();
  item->SetThumbnailResult(true);
  item->Modified = Rtl::TDateTime(43831.5);  // 1 January 2020, noon
  item->Blocks().Add(512, 100);
  item->ImageSize = {3, 2};
  Rtl::TOwned<Rtl::TStringList> lines(Rtl::New<Rtl::TStringList>());
  item->TraceInfo(lines.get());
  EXPECT_EQ(ListOf(lines.get()), (QStringList{"<file>PHOTO.JPG 100 [ksThnValidated,ksEntry]",
                                              "  <created>30.12.1899 00:00:00</created>",
                                              "  <modified>01.01.2020 12:00:00</modified>",
                                              "  <accessed>30.12.1899 00:00:00</accessed>", "  512-611",
                                              "  <size>3x2</size>", "</file>"}));
}

TEST(FileCollection, CheckedSumsAndExtensionChoices) {
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  EXPECT_FALSE(files->AnyChecked());
  EXPECT_EQ(files->CheckedSize(), 0);
  TXKestFileItem* jpeg = files->Add();
  jpeg->Ext = ".jpg";
  jpeg->Blocks().Add(0, 300);
  TXKestFileItem* video = files->Add();
  video->Ext = ".avi";
  video->Blocks().Add(1000, 700);
  files->Add()->Ext = ".tif";  // no extents: adds nothing
  EXPECT_EQ(files->CheckedSize(), 1000);
  files->SetCheckedWhereExt({".AVI"}, false);
  EXPECT_FALSE(video->Checked);
  EXPECT_EQ(files->CheckedSize(), 300);
  EXPECT_FALSE(files->AnyCheckedWithExt({".avi"}));
  EXPECT_TRUE(files->AnyCheckedWithExt({".avi", ".jpg"}));
  files->SetCheckedWhereExt({".jpg", ".tif"}, false);
  EXPECT_FALSE(files->AnyChecked());
}

TEST(FileCollection, IndexOfExtentsComparesStartsNotOnlyTotals) {
  Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr));
  files->Add()->Blocks().Add(0, 1024);
  files->Add()->Blocks().Add(512, 1024);
  XCore::Intervals::TXBlocks wanted;
  wanted.Add(512, 1024);
  EXPECT_EQ(files->IndexOfExtents(wanted), 1);
  wanted.Add(4096, 10);
  EXPECT_EQ(files->IndexOfExtents(wanted), -1);
}

TEST(FileCollection, ItemsAreOfTheFileClassOrOfTheDescendantGivenAtCreation) {
  const struct {
    Rtl::TClass Given;
    Rtl::TClass Made;
  } cases[] = {
      {nullptr, TXKestFileItem::StaticClass()},
      {TDetailedFileItem::StaticClass(), TDetailedFileItem::StaticClass()},
      {XCore::Streams::Containers::TXSplitItem::StaticClass(), TXKestFileItem::StaticClass()},  // not a file item
  };
  for (const auto& c : cases) {
    Rtl::TOwned<TXKestFileCollection> files(Rtl::New<TXKestFileCollection>(nullptr, c.Given));
    TXKestFileItem* item = files->Add();
    EXPECT_EQ(item->ClassType(), c.Made) << (c.Given ? c.Given->Name.toStdString() : "nil");
    item->Blocks().Add(4096, 512);
    EXPECT_EQ(files->IndexOfExtents(item->Blocks()), 0);
  }
}

TEST(FileTypes, DefaultsAllAndGroupFlags) {
  Rtl::TOwned<TXKestFileTypes> types(Rtl::New<TXKestFileTypes>());
  types->Clear();
  EXPECT_EQ(types->GetExtensions()->Count(), 73);
  const QStringList all = ListOf(types->GetExtensions());
  QStringList sorted = all;
  sorted.sort();
  EXPECT_EQ(all, sorted);

  types->SetDefaults();
  EXPECT_EQ(ListOf(types->GetExtensions()),
            (QStringList{".arw", ".avi", ".cr2", ".dng", ".jpg", ".mov", ".mp3", ".mp4", ".mpg", ".nef", ".orf",
                         ".pef", ".raf", ".raw", ".tif", ".wma"}));

  types->Images = false;
  types->_jpg = true;
  EXPECT_FALSE(ListOf(types->GetExtensions()).contains(".jpg"));

  types->SelectAll();
  EXPECT_TRUE(types->Images && types->_x3f && types->_wmv && types->_wav);
}

TEST(FileTypes, PublishesThreeGroupsAndOnePropertyPerExtension) {
  const Rtl::TClass type = TXKestFileTypes::StaticClass();
  const std::vector<Rtl::TPropInfo>& properties = type->Properties;
  ASSERT_EQ(properties.size(), 76u);
  EXPECT_EQ(properties[0].Name, "Images");
  EXPECT_EQ(properties[3].Name, "_jpg");
  EXPECT_EQ(properties[48].Name, "_x3f");
  EXPECT_EQ(properties[49].Name, "_avi");
  EXPECT_EQ(properties[75].Name, "_wav");
}

TEST(FileAspects, TheFoundFileAspectOwnsItsItemAndTheActionIsCopied) {
  Rtl::TOwned<TXKestFoundFileAspect> found(Rtl::New<TXKestFoundFileAspect>());
  ASSERT_NE(found->Item(), nullptr);
  EXPECT_TRUE(found->Item()->Checked);
  Rtl::TOwned<TXKestSelectedActionAspect> action(Rtl::New<TXKestSelectedActionAspect>(2));
  Rtl::TOwned<TXKestSelectedActionAspect> copy(Rtl::New<TXKestSelectedActionAspect>());
  copy->AssignFrom(action.get());
  EXPECT_EQ(copy->Action, 2);
}

TEST(FileAspects, PageDataAspectsReachTheSubscribersOfTheirAncestorsOnly) {
  using namespace XCore::Engine::Aspects;
  using TMake = std::function<TXCustomAspect*()>;
  using TNotification = XCore::Engine::Notifications::TXNotification<TXCustomAspect>;
  const TMake preview = [] { return Rtl::New<TXKestDialogInitPageDataPreviewAspect>(true); };
  const TMake save = [] { return Rtl::New<TXKestDialogInitPageDataSaveAspect>(1); };
  const TMake initAll = [] { return Rtl::New<TXDialogInitDataAspect>(); };
  const TMake updatePage = [] { return Rtl::New<TXDialogUpdatePageDataAspect>(); };
  const struct {
    const char* Case;
    TMake Make;
    Rtl::TClass Subscribed;
    bool Received;
  } cases[] = {
      {"preview to init data", preview, TXDialogInitDataAspect::StaticClass(), true},
      {"preview to init page data", preview, TXDialogInitPageDataAspect::StaticClass(), true},
      {"preview to itself", preview, TXKestDialogInitPageDataPreviewAspect::StaticClass(), true},
      {"preview to save", preview, TXKestDialogInitPageDataSaveAspect::StaticClass(), false},
      {"preview to update data", preview, TXDialogUpdateDataAspect::StaticClass(), false},
      {"save to init page data", save, TXDialogInitPageDataAspect::StaticClass(), true},
      {"save to preview", save, TXKestDialogInitPageDataPreviewAspect::StaticClass(), false},
      {"whole dialog to init page data", initAll, TXDialogInitPageDataAspect::StaticClass(), false},
      {"update page to update data", updatePage, TXDialogUpdateDataAspect::StaticClass(), true},
      {"update page to init data", updatePage, TXDialogInitDataAspect::StaticClass(), false},
  };
  for (const auto& c : cases) {
    Rtl::TOwned<XCore::Engine::TXObservable> page(Rtl::New<XCore::Engine::TXObservable>());
    Rtl::TOwned<TReceiver> receiver(Rtl::New<TReceiver>());
    page->Subscribe(c.Subscribed, XCore::Engine::TXNotificationMethod::Create<&TReceiver::Received>(receiver.get()));
    page->Notify(Rtl::New<TNotification>(XCore::Classes::cmPlain, nullptr, c.Make()));
    EXPECT_EQ(receiver->Calls, c.Received ? 1 : 0) << c.Case;
  }
}

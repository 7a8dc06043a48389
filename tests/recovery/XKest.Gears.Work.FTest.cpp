// The disk walk and the signature scan over card images made by mkfs.fat and mtools: live
// files come back along their chains, deleted files and the deleted fragmented file come
// back byte-identical, the deleted folder's files are found as a lost folder, photos in
// the free space are carved at sector boundaries only, and nothing is reported twice.
#include "FatCorpus.h"
#include "Rtl.StringList.h"
#include "XCore.IO.Classes.h"
#include "XCore.Search.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Workers.Recovery.h"
#include "XKest.Classes.h"
#include "XKest.Gears.Work.F.h"

#include <gtest/gtest.h>

using namespace XKest::Gears::Work::F;
using namespace XKest::Classes;
using XCore::Intervals::TXBlocks;
using XCore::IO::Classes::TXFileDiskIO;

namespace {

// Collects every found file into a collection, as the scan thread does.
class TCollector : public Rtl::TObject {
  RTL_CLASS(TCollector, Rtl::TObject)
public:
  void Construct() override {
    inherited::Construct();
    Files = Rtl::New<TXKestFileCollection>(nullptr);
  }
  void Destroy() override {
    Rtl::FreeAndNil(Files);
    inherited::Destroy();
  }
  void Found(XCore::Engine::IXNotification<>* Notification) {
    Files->Add()->Assign(static_cast<TXKestFoundFileAspect*>(Notification->GetAspect())->Item());
  }
  TXKestFileItem* Named(const QString& Name) const {
    for (int i = 0; i < Files->Count(); ++i)
      if (Files->GetItem(i)->Name == Name) return Files->GetItem(i);
    return nullptr;
  }
  TXKestFileCollection* Files = nullptr;
};

RTL_CLASS_IMPL(TCollector)

struct TScan {
  explicit TScan(const QString& Image) {
    Source->Open(Image, XCore::Streams::ioRead);
    Worker = Rtl::TIntf<XCore::Workers::IXWorker>(Rtl::New<XCore::Workers::TXWorker>());
    Worker->Subscribe(TXKestFoundFileAspect::StaticClass(),
                      XCore::Engine::TXNotificationMethod::Create<&TCollector::Found>(Collector.get()));
  }
  // The walk, the lost folders, then the signature scan of the free space.
  void Run(bool WholeMedium = false) {
    Valid = Disk->ReadFileSystem(Source.get());
    if (Valid) {
      Disk->ScanEntries(Used, Worker);
      Disk->ScanLostFolders(Worker);
    }
    Used.Normalize();
    const int64_t size = Source->Stream()->Size();
    if (WholeMedium || !Valid) Free.Add(0, size);
    else Free.Complement(Used, size);
    Rtl::TOwned<XCore::Search::TXSearch> search(Rtl::New<XCore::Search::TXSearch>(nullptr));
    search->Worker = Worker;
    ScanForSignatures(search.get(), Source->Stream(), Free, Collector->Files);
  }
  QByteArray Bytes(const TXKestFileItem* Item) {
    Rtl::TOwned<Rtl::TBytesStream> target(Rtl::New<Rtl::TBytesStream>());
    EXPECT_TRUE(Item->Blocks().CopyTo(Source->Stream(), target.get()));
    return target->Bytes();
  }

  Rtl::TOwned<TXFileDiskIO> Source{Rtl::New<TXFileDiskIO>(nullptr)};
  Rtl::TOwned<TXKestDisk> Disk{Rtl::New<TXKestDisk>()};
  Rtl::TOwned<TCollector> Collector{Rtl::New<TCollector>()};
  Rtl::TIntf<XCore::Workers::IXWorker> Worker;
  TXBlocks Used;
  TXBlocks Free;
  bool Valid = false;
};

class DiskWalk : public testing::TestWithParam<int> {
protected:
  void SetUp() override {
    if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
    ASSERT_TRUE(Corpus.Build(GetParam())) << Corpus.Error.toStdString();
  }
  FatCorpus::TCorpus Corpus;
};

}  // namespace

TEST_P(DiskWalk, LiveFilesFollowTheirChains) {
  TScan scan(Corpus.Image);
  scan.Run();
  ASSERT_TRUE(scan.Valid);
  for (auto it = Corpus.Live.cbegin(); it != Corpus.Live.cend(); ++it) {
    const TXKestFileItem* item = scan.Collector->Named(it.key());
    ASSERT_NE(item, nullptr) << it.key().toStdString();
    EXPECT_TRUE(item->Has(ksEntry));
    EXPECT_EQ(scan.Bytes(item), it.value()) << it.key().toStdString();
  }
  EXPECT_EQ(scan.Collector->Named("FRAG.JPG")->Blocks().Count(), 2) << "the live fragmented file has two runs";
  EXPECT_EQ(scan.Collector->Named("A.JPG")->Ext, ".JPG");
  EXPECT_GT(double(scan.Collector->Named("A.JPG")->Modified), 0.0);
}

TEST_P(DiskWalk, DeletedFilesAndTheLostFolderComeBackByteIdentical) {
  TScan scan(Corpus.Image);
  scan.Run();
  for (auto it = Corpus.Deleted.cbegin(); it != Corpus.Deleted.cend(); ++it) {
    const TXKestFileItem* item = scan.Collector->Named(it.key());
    ASSERT_NE(item, nullptr) << it.key().toStdString();
    EXPECT_TRUE(item->IsDeletedEntry());
    EXPECT_EQ(scan.Bytes(item), it.value()) << it.key().toStdString();
  }
  EXPECT_EQ(scan.Collector->Named("!FRAG.JPG")->Blocks().Count(), 2) << "its gap is one live run";
  int lost = 0;
  for (int i = 0; i < scan.Disk->Clusters()->Count(); ++i)
    if (scan.Disk->Clusters()->GetItem(i)->Flags & TXKestDirClusterObject::LostFolder) ++lost;
  EXPECT_EQ(lost, 1);
}

TEST_P(DiskWalk, FreeSpaceIsCarvedAtSectorBoundariesOnlyAndNothingTwice) {
  TScan scan(Corpus.Image);
  scan.Run();
  TXKestFileCollection* files = scan.Collector->Files;
  for (auto it = Corpus.Carved.cbegin(); it != Corpus.Carved.cend(); ++it) {
    TXBlocks expected;
    expected.Add(it.key(), it.value().size());
    const int index = files->IndexOfExtents(expected);
    ASSERT_GE(index, 0) << "photo at " << it.key();
    EXPECT_TRUE(files->GetItem(index)->Has(ksScanValid));
    EXPECT_EQ(files->GetItem(index)->Ext, ".jpg");
    EXPECT_EQ(scan.Bytes(files->GetItem(index)), it.value());
  }
  for (int i = 0; i < files->Count(); ++i) {
    const TXBlocks& blocks = files->GetItem(i)->Blocks();
    ASSERT_GT(blocks.Count(), 0);
    const XCore::Intervals::TXBlock first = *blocks.begin();
    EXPECT_FALSE(first.Start <= Corpus.UnalignedOffset && Corpus.UnalignedOffset < first.Start + 600)
        << "the photo off the sector boundaries is not found";
    for (int j = 0; j < i; ++j)
      EXPECT_FALSE(files->GetItem(j)->Blocks() == blocks && files->GetItem(j)->Ext.toLower() == files->GetItem(i)->Ext.toLower())
          << files->GetItem(i)->Name.toStdString() << " reported twice";
  }
}

TEST_P(DiskWalk, TheWalkedClustersAreSortedAndTheDumpShowsTheTable) {
  TScan scan(Corpus.Image);
  scan.Run();
  TXKestDirClusterList* clusters = scan.Disk->Clusters();
  for (int i = 1; i < clusters->Count(); ++i)
    EXPECT_LT(clusters->GetItem(i - 1)->Cluster, clusters->GetItem(i)->Cluster);
  Rtl::TOwned<Rtl::TStringList> lines(Rtl::New<Rtl::TStringList>());
  scan.Disk->DumpFileSystem(lines.get());
  EXPECT_EQ(lines->Strings(0), "FileSystem Valid: True");
  EXPECT_GE(lines->IndexOf("<FAT>"), 0);
  EXPECT_TRUE(lines->Strings(lines->IndexOf("<FAT>") + 1).startsWith("0 - "));
}

INSTANTIATE_TEST_SUITE_P(Fat, DiskWalk, testing::Values(16, 32), [](const auto& Info) {
  return "FAT" + std::to_string(Info.param);
});

TEST(DiskWalkOther, Fat12AndWholeDiskImagesGetASignatureScanOnly) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  QTemporaryDir folder;
  const QByteArray photo = FatCorpus::MakeJpeg(20, 20, 3);
  const QString fat12 = folder.filePath("fat12.img"), disk = folder.filePath("disk.img");
  ASSERT_TRUE(FatCorpus::MakeImage(fat12, {"-F", "12", "-i", "1234ABCD", "--invariant", fat12}, 1474560, 1400 * 512, photo));
  // A whole disk: the partition table first, the volume 1 MB further on.
  ASSERT_TRUE(FatCorpus::MakeImage(disk, {"-F", "16", "-s", "2", "--offset", "2048", "-i", "1234ABCD", "--invariant", disk, "8192"},
                                   10 * 1024 * 1024, 9 * 1024 * 1024, photo));
  {
    QFile file(disk);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(446));
    const char entry[16] = {0, 0, 0, 0, 0x06, 0, 0, 0, 0, 0x08, 0, 0, 0, 0x40, 0, 0};
    file.write(entry, 16);
    file.seek(510);
    file.write("\x55\xAA", 2);
  }
  for (const QString& image : {fat12, disk}) {
    TScan scan(image);
    scan.Run();
    EXPECT_FALSE(scan.Valid) << image.toStdString();
    ASSERT_EQ(scan.Collector->Files->Count(), 1) << image.toStdString();
    EXPECT_EQ(scan.Bytes(scan.Collector->Files->GetItem(0)), photo);
  }
}

namespace {

// A source whose stream is the medium given; the walk reads what the test wrote.
TXFileDiskIO* OpenBytes(QTemporaryDir& Folder, const QByteArray& Bytes) {
  const QString name = Folder.filePath("damaged.img");
  QFile file(name);
  file.open(QIODevice::WriteOnly);
  file.write(Bytes);
  file.close();
  auto* source = Rtl::New<TXFileDiskIO>(nullptr);
  source->Open(name, XCore::Streams::ioRead);
  return source;
}

}  // namespace

TEST(DiskWalkOther, DirectoriesThatLeadBackEndTheWalk) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  FatCorpus::TCorpus corpus;
  ASSERT_TRUE(corpus.Build(16)) << corpus.Error.toStdString();
  QFile file(corpus.Image);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  // DCIM's cluster (2) chains back to itself, and its first file becomes a subdirectory
  // that points back at DCIM.
  XCore::IO::Disk::FAT::TXBootSector boot;
  std::copy_n(bytes.constData(), 512, reinterpret_cast<char*>(boot.Bytes));
  const int64_t fat = boot.FATOffset(0), dcim = boot.ClusterOffset(2);
  bytes.data()[fat + 4] = 2;
  bytes.data()[fat + 5] = 0;
  const int64_t entry = dcim + 2 * 32;
  bytes.data()[entry + 11] = 0x10;
  bytes.data()[entry + 26] = 2;
  bytes.data()[entry + 27] = 0;
  for (int i = 28; i < 32; ++i) bytes.data()[entry + i] = 0;
  QTemporaryDir folder;
  Rtl::TOwned<TXFileDiskIO> source(OpenBytes(folder, bytes));
  Rtl::TOwned<TXKestDisk> disk(Rtl::New<TXKestDisk>());
  ASSERT_TRUE(disk->ReadFileSystem(source.get()));
  Rtl::TIntf<XCore::Workers::IXWorker> worker(Rtl::New<XCore::Workers::TXWorker>());
  TXBlocks used;
  disk->ScanEntries(used, worker);
  EXPECT_LT(disk->Clusters()->Count(), 10);
}

TEST(DiskWalkOther, Fat32RootStartsAtTheClusterTheBootSectorNames) {
  if (!FatCorpus::ToolsPresent()) GTEST_SKIP() << "mkfs.fat or mtools missing";
  FatCorpus::TCorpus corpus;
  ASSERT_TRUE(corpus.Build(32)) << corpus.Error.toStdString();
  QFile file(corpus.Image);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  XCore::IO::Disk::FAT::TXBootSector boot;
  std::copy_n(bytes.constData(), 512, reinterpret_cast<char*>(boot.Bytes));
  ASSERT_EQ(boot.RootCluster(), 2u);
  // The root moves to a free cluster near the end; cluster 2 is wiped and freed.
  const uint32_t root = uint32_t(boot.ClusterCount() - 100);
  const int64_t from = boot.ClusterOffset(2), to = boot.ClusterOffset(root), bytesPerCluster = boot.ClusterBytes();
  bytes.replace(to, bytesPerCluster, bytes.mid(from, bytesPerCluster));
  bytes.replace(from, bytesPerCluster, QByteArray(bytesPerCluster, 0));
  const auto putLong = [&bytes](int64_t At, uint32_t Value) {
    for (int i = 0; i < 4; ++i) bytes.data()[At + i] = char(Value >> (8 * i));
  };
  putLong(boot.FATOffset(0) + 2 * 4, 0);
  putLong(boot.FATOffset(0) + root * 4, 0x0FFFFFFF);
  putLong(44, root);
  QTemporaryDir folder;
  Rtl::TOwned<TXFileDiskIO> source(OpenBytes(folder, bytes));
  TScan scan(source->Path());
  scan.Run();
  ASSERT_TRUE(scan.Valid);
  ASSERT_NE(scan.Collector->Named("A.JPG"), nullptr);
  EXPECT_EQ(scan.Bytes(scan.Collector->Named("A.JPG")), corpus.Live["A.JPG"]);
}

// The FAT reader: the geometry a boot sector gives, the type from its type text, the
// table's entries as cluster states, directory entries that look valid or not, DOS dates,
// and code page 850 names.
#include "Rtl.Dos.h"
#include "Rtl.StringList.h"
#include "Rtl.Streams.h"
#include "Rtl.SystemTime.h"
#include "XCore.IO.Disk.FAT.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace XCore::IO::Disk::FAT;

namespace {

void PutWord(uint8_t* Bytes, int Offset, uint16_t Value) {
  Bytes[Offset] = uint8_t(Value);
  Bytes[Offset + 1] = uint8_t(Value >> 8);
}

void PutLong(uint8_t* Bytes, int Offset, uint32_t Value) {
  PutWord(Bytes, Offset, uint16_t(Value));
  PutWord(Bytes, Offset + 2, uint16_t(Value >> 16));
}

void PutText(uint8_t* Bytes, int Offset, const char* Text) { std::memcpy(Bytes + Offset, Text, std::strlen(Text)); }

struct TBootFields {
  uint16_t BytesPerSector = 512;
  uint8_t SectorsPerCluster = 4;
  uint16_t Reserved = 4;
  uint8_t FATs = 2;
  uint16_t RootEntries = 512;
  uint32_t TotalSectors = 409600;
  uint16_t SectorsPerFAT16 = 200;
  uint32_t SectorsPerFAT32 = 0;
  const char* Type16 = "FAT16   ";
  const char* Type32 = "        ";
};

TXBootSector MakeBoot(const TBootFields& F) {
  TXBootSector boot;
  PutWord(boot.Bytes, 11, F.BytesPerSector);
  boot.Bytes[13] = F.SectorsPerCluster;
  PutWord(boot.Bytes, 14, F.Reserved);
  boot.Bytes[16] = F.FATs;
  PutWord(boot.Bytes, 17, F.RootEntries);
  if (F.TotalSectors < 65536) PutWord(boot.Bytes, 19, uint16_t(F.TotalSectors));
  else PutLong(boot.Bytes, 32, F.TotalSectors);
  PutWord(boot.Bytes, 22, F.SectorsPerFAT16);
  if (F.SectorsPerFAT32) PutLong(boot.Bytes, 36, F.SectorsPerFAT32);
  PutText(boot.Bytes, 54, F.Type16);
  PutText(boot.Bytes, 82, F.Type32);
  PutWord(boot.Bytes, 510, 0xAA55);
  return boot;
}

TXDirEntry MakeEntry(const char* Name11, uint8_t Attributes, uint32_t Size) {
  TXDirEntry entry;
  std::memcpy(entry.Bytes, Name11, 11);
  entry.Bytes[11] = Attributes;
  PutLong(entry.Bytes, 28, Size);
  return entry;
}

}  // namespace

TEST(BootSector, Fat16GeometryFollowsTheParameterBlock) {
  const TXBootSector boot = MakeBoot({});
  EXPECT_EQ(DetectFATType(boot), ftFAT16);
  EXPECT_EQ(boot.ClusterBytes(), 2048);
  EXPECT_EQ(boot.FATOffset(0), 2048);
  EXPECT_EQ(boot.RootDirOffset(), 206848);
  EXPECT_EQ(boot.DataOffset(), 223232);
  EXPECT_EQ(boot.ClusterOffset(2), 223232);
  EXPECT_EQ(boot.ClusterOffset(10), 239616);
  EXPECT_EQ(boot.ClusterCount(), 102293);
}

TEST(BootSector, TypeComesFromTheTypeTextNotFromTheClusterCount) {
  struct TCase {
    const char* Type16;
    const char* Type32;
    TXFATType Expected;
  } cases[] = {
      {"FAT16   ", "        ", ftFAT16},  // cluster count of the fields below would call for FAT32
      {"        ", "FAT32   ", ftFAT32},
      {"FAT12   ", "        ", ftFAT12},
      {"NTFS    ", "        ", ftUnknown},
      {"FAT16   ", "FAT32   ", ftFAT16},
      // Padded with zero bytes or other control bytes instead of blanks.
      {"FAT16", "", ftFAT16},
      {"", "FAT32", ftFAT32},
      {"FAT12", "", ftFAT12},
      {"FAT16\t\r\n", "", ftFAT16},
      {" \x1F" "FAT32", "", ftUnknown},
      {"", "\x01" "FAT32\x1A", ftFAT32},
  };
  for (const TCase& c : cases) {
    TBootFields fields;
    fields.SectorsPerCluster = 1;
    fields.TotalSectors = 8000000;
    fields.Type16 = c.Type16;
    fields.Type32 = c.Type32;
    EXPECT_EQ(DetectFATType(MakeBoot(fields)), c.Expected) << c.Type16 << "|" << c.Type32;
  }
}

TEST(BootSector, DumpNamesTheFieldsOfItsType) {
  TBootFields fields;
  fields.RootEntries = 0;
  fields.SectorsPerFAT16 = 0;
  fields.SectorsPerFAT32 = 800;
  fields.Type16 = "";
  fields.Type32 = "FAT32   ";
  TXBootSector boot = MakeBoot(fields);
  PutLong(boot.Bytes, 67, 3405648436u);
  PutText(boot.Bytes, 71, "CARD       ");
  Rtl::TOwned<Rtl::TStringList> lines(Rtl::New<Rtl::TStringList>());
  boot.Dump(lines.get());
  const QStringList text = lines->Text().split("\r\n");
  EXPECT_TRUE(text.contains("Volume serial number: 3405648436"));
  EXPECT_TRUE(text.contains("Volume: CARD       "));
  EXPECT_TRUE(text.contains("FAT ID: FAT32   "));
  EXPECT_TRUE(text.contains("Boot end: AA55"));
  EXPECT_TRUE(text.contains("Total Sectors: 409600"));
}

namespace {

// A small FAT volume in memory: one table at 512, entries written by the test.
struct TSmallVolume {
  explicit TSmallVolume(bool FAT32) : FAT32(FAT32) {
    TBootFields fields;
    fields.SectorsPerCluster = 1;
    fields.Reserved = 1;
    fields.FATs = 1;
    fields.TotalSectors = 64;
    if (FAT32) {
      fields.RootEntries = 0;
      fields.SectorsPerFAT16 = 0;
      fields.SectorsPerFAT32 = 1;
      fields.Type16 = "";
      fields.Type32 = "FAT32   ";
    } else {
      fields.RootEntries = 16;
      fields.SectorsPerFAT16 = 1;
    }
    Boot = MakeBoot(fields);
    Bytes.fill(0);
  }
  void SetEntry(int Index, uint32_t Value) {
    if (FAT32) PutLong(Bytes.data(), 512 + Index * 4, Value);
    else PutWord(Bytes.data(), 512 + Index * 2, uint16_t(Value));
  }
  void Load(TXFAT* Fat) {
    Stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray(reinterpret_cast<const char*>(Bytes.data()), int(Bytes.size())));
    Fat->BootSector = Boot;
    ASSERT_TRUE(Fat->Load(Stream.get()));
  }
  bool FAT32;
  TXBootSector Boot;
  std::array<uint8_t, 64 * 512> Bytes;
  Rtl::TOwned<Rtl::TBytesStream> Stream;
};

}  // namespace

TEST(FatTable, EntriesBecomeClusterStates) {
  struct TCase {
    bool FAT32;
    uint32_t Value;
    TXClusterState State;
    uint32_t Next;
  } cases[] = {
      {false, 0x0000, clAvailable, 0}, {false, 0xFFF7, clBad, 0},   {false, 0xFFF8, clLast, 0},
      {false, 0xFFFF, clLast, 0},      {false, 0x0001, clNext, 1},  {false, 0x0007, clNext, 7},
      {true, 0x0FFFFFF7, clBad, 0},    {true, 0x0FFFFFF8, clLast, 0}, {true, 0xFFFFFFFF, clLast, 0},
      {true, 0xF0000005, clNext, 5},  // the upper four bits are reserved
      {true, 0x10000000, clAvailable, 0},
  };
  for (const TCase& c : cases) {
    TSmallVolume volume(c.FAT32);
    volume.SetEntry(0, 0xFFF8);
    volume.SetEntry(5, c.Value);
    Rtl::TOwned<TXFAT> fat(Rtl::New<TXFAT>());
    volume.Load(fat.get());
    EXPECT_EQ(fat->FATType, c.FAT32 ? ftFAT32 : ftFAT16);
    EXPECT_EQ(fat->GetClusterState(0), clStart);
    EXPECT_EQ(fat->GetClusterState(5), c.State) << std::hex << c.Value;
    EXPECT_EQ(fat->GetNextCluster(5), c.Next) << std::hex << c.Value;
  }
}

TEST(FatTable, ClustersBeyondTheTableAreFreeAndHaveNoSuccessor) {
  TSmallVolume volume(false);
  for (int i = 2; i < 63; ++i) volume.SetEntry(i, 0xFFFF);
  volume.SetEntry(40, 0);
  Rtl::TOwned<TXFAT> fat(Rtl::New<TXFAT>());
  volume.Load(fat.get());
  EXPECT_EQ(fat->Clusters.size(), 63u);
  EXPECT_EQ(fat->GetNextAvailableCluster(2), 40u);
  EXPECT_EQ(fat->GetNextAvailableCluster(40), 0u) << "none after the last free cluster";
  EXPECT_EQ(fat->GetClusterState(1000), clAvailable);
  EXPECT_EQ(fat->GetNextCluster(1000), 0u);
  fat->SetClusterState(1000, clBad);  // ignored
  fat->SetClusterState(40, clAvailableFolder);
  EXPECT_EQ(fat->GetClusterState(40), clAvailableFolder);
}

TEST(FatTable, Fat12PairsHoldTwoEntries) {
  const uint8_t pair[] = {0x03, 0x40, 0x00};
  uint16_t first = 0, second = 0;
  ReadUInt12(pair, first, second);
  EXPECT_EQ(first, 0x003);
  EXPECT_EQ(second, 0x004);
}

TEST(FatTable, ADamagedBootSectorCannotAskForMoreEntriesThanTheMediumHolds) {
  TSmallVolume volume(true);
  PutLong(volume.Boot.Bytes, 32, 0xFFFFFFF0u);  // total sectors
  PutLong(volume.Boot.Bytes, 36, 0x00FFFFFFu);  // sectors per table
  Rtl::TOwned<TXFAT> fat(Rtl::New<TXFAT>());
  volume.Load(fat.get());
  EXPECT_LE(fat->Clusters.size(), 66u);
}

TEST(DirEntry, NamesAndAttributesDecideWhatAnEntryIs) {
  struct TCase {
    const char* Name;
    uint8_t First;  // replaces the first byte when not 0
    uint8_t Attributes;
    uint32_t Size;
    bool Valid, ValidName, File, Directory;
  } cases[] = {
      {"PHOTO   JPG", 0, 0x20, 100, true, true, true, false},
      {"photo   jpg", 0, 0x20, 100, false, false, false, false},
      {"PHOTO   JPG", 0xE5, 0x20, 100, true, true, true, false},
      {"PHOTO   JPG", 0, 0x20, 0, true, true, false, false},
      {"A/B     JPG", 0, 0x20, 100, false, false, false, false},
      {"A:B     JPG", 0, 0x20, 100, false, false, false, false},
      {"DCIM       ", 0, 0x10, 0, true, true, false, true},
      {"DCIM       ", 0, 0x10, 100, false, false, false, true},
      {"DCIM       ", 0, 0x10, 1024, true, true, false, true},
      {".          ", 0, 0x10, 0, true, true, false, false},  // a full stop may only come first
      {"..         ", 0, 0x10, 0, true, false, false, false},
      {".          ", 0, 0x30, 0, false, true, false, false},
      {"PHOTO   JPG", 0, 0x40, 100, false, true, true, false},
  };
  for (const TCase& c : cases) {
    TXDirEntry entry = MakeEntry(c.Name, c.Attributes, c.Size);
    if (c.First) entry.Bytes[0] = c.First;
    SCOPED_TRACE(std::string(c.Name) + " attr " + std::to_string(c.Attributes) + " size " + std::to_string(c.Size));
    EXPECT_EQ(entry.IsValid(), c.Valid);
    EXPECT_EQ(entry.IsValidName(), c.ValidName);
    EXPECT_EQ(entry.IsFile(), c.File);
    EXPECT_EQ(entry.IsDirectory(), c.Directory);
  }
}

TEST(DirEntry, AFirstNameByte05StandsForE5AndNoNameHoldsAControlCharacter) {
  const struct {
    uint8_t First;
    const char* Expected;  // the name's first character in code page 850
  } cases[] = {{0x05, "\xE5"}, {0xE5, "\xE5"}, {'P', "P"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.First));
    TXDirEntry entry = MakeEntry("PHOTO   JPG", 0x20, 100);
    entry.Bytes[0] = c.First;
    EXPECT_TRUE(entry.IsFile());
    const QString name = entry.Name();
    EXPECT_EQ(name.left(1), Rtl::OemToText(QByteArray(c.Expected)));
    for (QChar ch : name) EXPECT_NE(ch.category(), QChar::Other_Control);
  }
}

TEST(DirEntry, EndAndLongNameEntries) {
  TXDirEntry zero;
  EXPECT_TRUE(zero.IsValid());
  EXPECT_TRUE(zero.IsEnd());
  TXDirEntry notZero;
  notZero.Bytes[5] = 'X';
  EXPECT_FALSE(notZero.IsValid());

  TXDirEntry longName = MakeEntry("Ap\0h\0o\0t\0o", 0x0F, 0);
  EXPECT_TRUE(longName.IsValid());
  EXPECT_FALSE(longName.IsValidName());
  PutWord(longName.Bytes, 26, 3);
  EXPECT_FALSE(longName.IsValid());
}

TEST(DirEntry, FirstClusterUsesTheHighWordOnlyOnFat32) {
  TXDirEntry entry = MakeEntry("PHOTO   JPG", 0x20, 100);
  PutWord(entry.Bytes, 20, 0x0001);
  PutWord(entry.Bytes, 26, 0x0002);
  EXPECT_EQ(entry.FirstCluster(false), 2u);
  EXPECT_EQ(entry.FirstCluster(true), 0x10002u);
}

TEST(DirEntry, DatesComeFromDosWordsAndAZeroDateIsNone) {
  TXDirEntry entry = MakeEntry("PHOTO   JPG", 0x20, 100);
  EXPECT_EQ(double(entry.Created()), 0.0);
  PutWord(entry.Bytes, 24, uint16_t((2020 - 1980) << 9 | 5 << 5 | 17));  // 17 May 2020
  PutWord(entry.Bytes, 22, uint16_t(13 << 11 | 45 << 5 | 15));          // 13:45:30
  Rtl::TDateTime date, time;
  ASSERT_TRUE(Rtl::TryEncodeDate(2020, 5, 17, date));
  ASSERT_TRUE(Rtl::TryEncodeTime(13, 45, 30, 0, time));
  EXPECT_DOUBLE_EQ(double(entry.Modified()), double(date) + double(time));
  EXPECT_EQ(double(entry.Accessed()), 0.0);
}

TEST(DirEntry, NamesAreReadInCodePage850) {
  TXDirEntry entry = MakeEntry("\x9A" "BER    TXT", 0x20, 1);
  EXPECT_EQ(entry.Name(), QString::fromUtf8("ÜBER    "));
  EXPECT_TRUE(entry.IsValidName());
  EXPECT_EQ(Rtl::OemToText(QByteArray("\x82\xE1\xFF")), QString::fromUtf8("éß\u00A0"));
}

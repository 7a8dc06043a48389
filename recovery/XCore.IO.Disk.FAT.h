// The FAT file system of a medium: the boot sector and the geometry it gives, the first
// allocation table as one state record per cluster, and 32-byte directory entries with the
// tests that tell whether bytes look like a directory.
#pragma once

#include "Rtl.DateTime.h"
#include "XCore.IO.Disk.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace XCore::IO::Disk::FAT {

// 0 not recognised, 2 FAT12, 3 FAT16, 4 FAT32.
using TXFATType = uint8_t;
inline constexpr TXFATType ftUnknown = 0;
inline constexpr TXFATType ftFAT12 = 2;
inline constexpr TXFATType ftFAT16 = 3;
inline constexpr TXFATType ftFAT32 = 4;

enum TXClusterState : uint8_t { clAvailable, clStart, clBad, clNext, clLast, clAvailableFolder };

#pragma pack(push, 1)
struct TXClusterRecord {
  uint32_t Next = 0;  // the following cluster for clNext, else 0
  TXClusterState State = clAvailable;
};
#pragma pack(pop)

using TXClusterArray = std::vector<TXClusterRecord>;

// The 512-byte boot sector as stored (little-endian). Sizes and offsets are in bytes.
struct TXBootSector {
  uint8_t Bytes[512] = {};

  uint16_t BytesPerSector() const { return Word(11); }
  uint8_t SectorsPerCluster() const { return Bytes[13]; }
  uint16_t ReservedSectors() const { return Word(14); }
  uint8_t NumberOfFATs() const { return Bytes[16]; }
  uint16_t MaxRootEntries() const { return Word(17); }
  uint16_t TotalSectors16() const { return Word(19); }
  uint16_t SectorsPerFAT16() const { return Word(22); }
  uint32_t HiddenSectors() const { return Long(28); }
  uint32_t TotalSectors32() const { return Long(32); }
  uint32_t SectorsPerFAT32() const { return Long(36); }
  uint32_t RootCluster() const { return Long(44); }  // FAT32
  uint16_t EndMark() const { return Word(510); }

  // The 16-bit total, or the 32-bit one when that is 0.
  int64_t TotalSectors() const { return TotalSectors16() ? TotalSectors16() : TotalSectors32(); }
  // The bytes of the volume.
  int64_t VolumeBytes() const { return TotalSectors() * BytesPerSector(); }
  int64_t ClusterBytes() const { return int64_t(BytesPerSector()) * SectorsPerCluster(); }
  int64_t FATBytes() const;
  int64_t FATOffset(int K) const;
  int64_t RootDirOffset() const;
  int64_t RootDirBytes() const { return int64_t(MaxRootEntries()) * 32; }
  int64_t DataOffset() const;
  int64_t ClusterOffset(int64_t N) const { return DataOffset() + (N - 2) * ClusterBytes(); }
  int64_t DataClusters() const;
  int64_t ClusterCount() const;
  // Whether the geometry can be used at all: sectors and clusters of some size.
  bool HasGeometry() const { return BytesPerSector() != 0 && SectorsPerCluster() != 0; }

  void Dump(Rtl::TStrings* Lines) const;

  uint16_t Word(int Offset) const { return uint16_t(Bytes[Offset] | Bytes[Offset + 1] << 8); }
  uint32_t Long(int Offset) const { return uint32_t(Word(Offset)) | uint32_t(Word(Offset + 2)) << 16; }
};

// The type from the type text of the boot sector, not from the cluster count.
TXFATType DetectFATType(const TXBootSector& BootSector);

// The two 12-bit entries of a three-byte pair.
void ReadUInt12(const uint8_t* Pair, uint16_t& Value0, uint16_t& Value1);

class TXFAT : public TXFileSystem {
  RTL_CLASS(TXFAT, TXFileSystem)
public:
  TXFATType FATType = ftUnknown;
  TXDiskInfoRecord Info;
  TXBootSector BootSector;
  TXClusterArray Clusters;

  void Clear() override;
  bool IsEmpty() override { return Clusters.empty(); }
  // Type, boot sector and clusters of another table; not the info.
  bool AssignFrom(Rtl::TPersistent* Source) override;
  // Reads the first table of the boot sector already in BootSector. Unread entries stay free.
  bool Load(Rtl::TStream* Stream) override;

  TXClusterRecord GetCluster(int64_t N) const;
  TXClusterState GetClusterState(int64_t N) const;
  void SetClusterState(int64_t N, TXClusterState State);
  uint32_t GetNextCluster(int64_t N) const;
  // The first free cluster after N; 0 when there is none.
  uint32_t GetNextAvailableCluster(int64_t N) const;

private:
  bool Holds(int64_t N) const { return N >= 0 && N < int64_t(Clusters.size()); }
  // Entries the table can hold and the medium can have data for.
  int64_t EntryCount(int64_t EntryBits, int64_t StreamSize) const;
  void LoadEntries(Rtl::TStream* Stream, int EntryBytes, uint32_t Bad, uint32_t LastFrom, uint32_t Mask);
  void LoadFAT12(Rtl::TStream* Stream);
  void SetEntry(int64_t Index, uint32_t Value, uint32_t Bad, uint32_t LastFrom);
};

// A 32-byte directory entry (little-endian).
struct TXDirEntry {
  uint8_t Bytes[32] = {};

  static constexpr uint8_t faReadOnly = 0x01;
  static constexpr uint8_t faHidden = 0x02;
  static constexpr uint8_t faSysFile = 0x04;
  static constexpr uint8_t faVolumeID = 0x08;
  static constexpr uint8_t faDirectory = 0x10;
  static constexpr uint8_t faArchive = 0x20;

  // The 8 name and 3 extension bytes as text (code page 850), blanks kept; a first name
  // byte 0x05 stands for 0xE5.
  QString Name() const;
  QString Ext() const;
  uint8_t AttributeByte() const { return Bytes[11]; }
  // Bits 0 to 5 of the attribute byte.
  uint8_t Attributes() const { return Bytes[11] & 0x3F; }
  uint32_t FileSize() const { return Long(28); }

  bool IsLongName() const { return Bytes[11] == 0x0F; }
  bool IsEnd() const { return Bytes[0] == 0; }
  bool IsDeleted() const { return Bytes[0] == 0xE5; }
  bool IsDot() const { return Bytes[0] == '.'; }
  bool IsValidName() const;
  bool IsValid() const;
  bool IsDirectory() const;
  bool IsFile() const;
  uint32_t FirstCluster(bool FAT32) const;

  Rtl::TDateTime Created() const;
  Rtl::TDateTime Modified() const;
  Rtl::TDateTime Accessed() const;

  uint16_t Word(int Offset) const { return uint16_t(Bytes[Offset] | Bytes[Offset + 1] << 8); }
  uint32_t Long(int Offset) const { return uint32_t(Word(Offset)) | uint32_t(Word(Offset + 2)) << 16; }
};

}  // namespace XCore::IO::Disk::FAT

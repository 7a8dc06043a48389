#include "XCore.IO.Disk.FAT.h"

#include "Rtl.Dos.h"
#include "Rtl.StringList.h"
#include "Rtl.Text.h"
#include "XCore.Streams.Recovery.h"
#include "XCore.Strings.Recovery.h"

#include <algorithm>

namespace XCore::IO::Disk::FAT {

namespace {

QString TypeText(const TXBootSector& Boot, int Offset) {
  return QString::fromLatin1(reinterpret_cast<const char*>(Boot.Bytes + Offset), 8);
}

// The type text without the blanks, zero bytes or other control bytes it is padded with.
QString TrimmedTypeText(const TXBootSector& Boot, int Offset) { return Rtl::Trim(TypeText(Boot, Offset)); }

QString LabelText(const TXBootSector& Boot, int Offset) {
  return Rtl::OemToText(QByteArray(reinterpret_cast<const char*>(Boot.Bytes + Offset), 11));
}

// Bytes of a short name: what every position may hold, and what only the first may.
bool IsNameByte(uint8_t B) {
  return B == 0x20 || B == 0x21 || (B >= 0x23 && B <= 0x29) || B == 0x2D || (B >= 0x30 && B <= 0x39) ||
         (B >= 0x40 && B <= 0x5A) || B == 0x5E || B == 0x5F || B == 0x7B || B == 0x7D || B == 0x7E || B >= 0x80;
}

bool IsFirstNameByte(uint8_t B) { return IsNameByte(B) || B == 0x00 || B == 0x05 || B == 0x2E; }

Rtl::TDateTime DosDateTime(uint16_t Date, uint16_t Time) {
  Rtl::TDateTime result;
  return Rtl::DosDateTimeToDateTime(Date, Time, result) ? result : Rtl::TDateTime();
}

// Entries read from the table at a time.
constexpr int64_t ChunkBytes = 65536;

}  // namespace

// ---- TXBootSector --------------------------------------------------------------------

TXFATType DetectFATType(const TXBootSector& BootSector) {
  const QString small = TrimmedTypeText(BootSector, 54);
  if (small == "FAT12") return ftFAT12;
  if (small == "FAT16") return ftFAT16;
  return TrimmedTypeText(BootSector, 82) == "FAT32" ? ftFAT32 : ftUnknown;
}

int64_t TXBootSector::FATBytes() const {
  const TXFATType type = DetectFATType(*this);
  const int64_t sectors = type == ftFAT12 || type == ftFAT16 ? SectorsPerFAT16() : SectorsPerFAT32();
  return sectors * BytesPerSector();
}

int64_t TXBootSector::FATOffset(int K) const { return K * FATBytes() + int64_t(ReservedSectors()) * BytesPerSector(); }

int64_t TXBootSector::RootDirOffset() const { return FATOffset(0) + FATBytes() * NumberOfFATs(); }

int64_t TXBootSector::DataOffset() const {
  if (MaxRootEntries() == 0) return RootDirOffset();
  const int64_t sector = BytesPerSector();
  const int64_t rootBytes = sector ? (RootDirBytes() + sector - 1) / sector * sector : RootDirBytes();
  return RootDirOffset() + rootBytes;
}

int64_t TXBootSector::DataClusters() const { return ClusterBytes() ? DataOffset() / ClusterBytes() : 0; }

int64_t TXBootSector::ClusterCount() const {
  if (SectorsPerCluster() == 0) return 0;
  return TotalSectors() / SectorsPerCluster() - DataClusters() + 2;
}

void TXBootSector::Dump(Rtl::TStrings* Lines) const {
  const bool small = DetectFATType(*this) == ftFAT12 || DetectFATType(*this) == ftFAT16;
  const int drive = small ? 36 : 64;
  Lines->Add("Jump code: " + Strings::HexBytes(Bytes, 2, " "));
  Lines->Add("OEM ID: " + QString::fromLatin1(reinterpret_cast<const char*>(Bytes + 3), 8));
  Lines->Add(QString("Bytes per sector: %1").arg(BytesPerSector()));
  Lines->Add(QString("Sectors per cluster: %1").arg(SectorsPerCluster()));
  Lines->Add(QString("Reserved sectors: %1").arg(ReservedSectors()));
  Lines->Add(QString("Number of FATs: %1").arg(NumberOfFATs()));
  Lines->Add(QString("Max root entries: %1").arg(MaxRootEntries()));
  Lines->Add(QString("Total Sectors: %1").arg(std::max<uint32_t>(TotalSectors16(), TotalSectors32())));
  Lines->Add(QString("Hidden Sectors: %1").arg(HiddenSectors()));
  Lines->Add(QString("Physical drive number: %1").arg(Bytes[drive]));
  Lines->Add(QString("Reserved: %1").arg(Bytes[drive + 1]));
  Lines->Add(QString("Volume serial number: %1").arg(Long(drive + 3)));
  Lines->Add("Volume: " + LabelText(*this, drive + 7));
  Lines->Add("FAT ID: " + TypeText(*this, drive + 18));
  Lines->Add("Boot end: " + QString::number(EndMark(), 16).toUpper().rightJustified(4, '0'));
}

void ReadUInt12(const uint8_t* Pair, uint16_t& Value0, uint16_t& Value1) {
  Value0 = uint16_t(Pair[0] + (Pair[1] & 0x0F) * 256);
  Value1 = uint16_t((Pair[1] >> 4) + Pair[2] * 16);
}

// ---- TXFAT ---------------------------------------------------------------------------

RTL_CLASS_IMPL(TXFAT)

void TXFAT::Clear() {
  FATType = ftUnknown;
  Info.Clear();
  BootSector = TXBootSector();
  Clusters.clear();
}

bool TXFAT::AssignFrom(Rtl::TPersistent* Source) {
  auto* source = dynamic_cast<TXFAT*>(Source);
  if (!source) return inherited::AssignFrom(Source);
  FATType = source->FATType;
  BootSector = source->BootSector;
  Clusters = source->Clusters;
  return true;
}

int64_t TXFAT::EntryCount(int64_t EntryBits, int64_t StreamSize) const {
  // A damaged boot sector may claim billions of clusters: the table holds no more entries
  // than fit in its sectors, and no more clusters than the medium has room for.
  const int64_t inTable = BootSector.FATBytes() * 8 / EntryBits;
  const int64_t onMedium = BootSector.ClusterBytes() ? StreamSize / BootSector.ClusterBytes() + 2 : 0;
  return std::max<int64_t>(0, std::min({BootSector.ClusterCount(), inTable, onMedium}));
}

void TXFAT::SetEntry(int64_t Index, uint32_t Value, uint32_t Bad, uint32_t LastFrom) {
  TXClusterRecord& record = Clusters[size_t(Index)];
  if (Index < 2) record = {0, clStart};
  else if (Value == 0) record = {0, clAvailable};
  else if (Value == Bad) record = {0, clBad};
  else if (Value >= LastFrom) record = {0, clLast};
  else record = {Value, clNext};
}

void TXFAT::LoadEntries(Rtl::TStream* Stream, int EntryBytes, uint32_t Bad, uint32_t LastFrom, uint32_t Mask) {
  Clusters.assign(size_t(EntryCount(EntryBytes * 8, Stream->Size())), TXClusterRecord());
  const int64_t count = int64_t(Clusters.size());
  std::vector<uint8_t> chunk(ChunkBytes, 0);
  for (int64_t first = 0; first < count; first += ChunkBytes / EntryBytes) {
    const int64_t entries = std::min(ChunkBytes / EntryBytes, count - first);
    const int64_t offset = BootSector.FATOffset(0) + first * EntryBytes;
    const int64_t readable = std::clamp<int64_t>(Stream->Size() - offset, 0, entries * EntryBytes);
    std::fill(chunk.begin(), chunk.end(), 0);
    if (readable > 0) Streams::StreamReadAt(Stream, chunk.data(), int32_t(readable), offset);
    for (int64_t i = 0; i < entries; ++i) {
      const uint8_t* entry = chunk.data() + i * EntryBytes;
      uint32_t value = entry[0] | entry[1] << 8;
      if (EntryBytes == 4) value |= uint32_t(entry[2]) << 16 | uint32_t(entry[3]) << 24;
      SetEntry(first + i, value & Mask, Bad, LastFrom);
    }
  }
}

void TXFAT::LoadFAT12(Rtl::TStream* Stream) {
  const int64_t pairs = EntryCount(12, Stream->Size()) / 2;
  Clusters.assign(size_t(pairs * 2), TXClusterRecord());
  const int64_t offset = BootSector.FATOffset(0);
  const int64_t readable = std::clamp<int64_t>(Stream->Size() - offset, 0, pairs * 3);
  std::vector<uint8_t> table(size_t(pairs * 3), 0);
  if (readable > 0) Streams::StreamReadAt(Stream, table.data(), int32_t(readable), offset);
  for (int64_t p = 0; p < pairs; ++p) {
    uint16_t value0 = 0, value1 = 0;
    ReadUInt12(table.data() + p * 3, value0, value1);
    SetEntry(p * 2, value0, 0xFF7, 0xFF8);
    SetEntry(p * 2 + 1, value1, 0xFF7, 0xFF8);
  }
}

bool TXFAT::Load(Rtl::TStream* Stream) {
  FATType = DetectFATType(BootSector);
  Clusters.clear();
  switch (FATType) {
    case ftFAT16: LoadEntries(Stream, 2, 0xFFF7, 0xFFF8, 0xFFFF); break;
    // FAT32 entries are 28-bit: the upper four bits are reserved.
    case ftFAT32: LoadEntries(Stream, 4, 0x0FFFFFF7, 0x0FFFFFF8, 0x0FFFFFFF); break;
    case ftFAT12: LoadFAT12(Stream); break;
    default:
      Clusters.assign(size_t(std::max<int64_t>(2, Info.DiskSize / 512)), TXClusterRecord());
      Clusters[0].State = Clusters[1].State = clStart;
  }
  return true;
}

TXClusterRecord TXFAT::GetCluster(int64_t N) const { return Holds(N) ? Clusters[size_t(N)] : TXClusterRecord(); }

TXClusterState TXFAT::GetClusterState(int64_t N) const { return GetCluster(N).State; }

void TXFAT::SetClusterState(int64_t N, TXClusterState State) {
  if (Holds(N)) Clusters[size_t(N)].State = State;
}

uint32_t TXFAT::GetNextCluster(int64_t N) const {
  const TXClusterRecord record = GetCluster(N);
  return record.State == clNext ? record.Next : 0;
}

uint32_t TXFAT::GetNextAvailableCluster(int64_t N) const {
  for (int64_t i = std::max<int64_t>(N + 1, 0); i < int64_t(Clusters.size()); ++i)
    if (Clusters[size_t(i)].State == clAvailable) return uint32_t(i);
  return 0;
}

// ---- TXDirEntry ----------------------------------------------------------------------

QString TXDirEntry::Name() const {
  QByteArray name(reinterpret_cast<const char*>(Bytes), 8);
  // A name that begins with the byte 0xE5 stores 0x05 there, as 0xE5 marks a deleted entry.
  if (name[0] == '\x05') name[0] = char(0xE5);
  return Rtl::OemToText(name);
}

QString TXDirEntry::Ext() const { return Rtl::OemToText(QByteArray(reinterpret_cast<const char*>(Bytes + 8), 3)); }

bool TXDirEntry::IsValidName() const {
  if (IsLongName() || !IsFirstNameByte(Bytes[0])) return false;
  for (int i = 1; i < 11; ++i)
    if (!IsNameByte(Bytes[i])) return false;
  if (Bytes[11] & (faVolumeID | faDirectory)) return FileSize() % 512 == 0;
  return true;
}

bool TXDirEntry::IsValid() const {
  if (IsEnd()) return std::all_of(std::begin(Bytes), std::end(Bytes), [](uint8_t B) { return B == 0; });
  if (IsDot()) {
    const QByteArray name(reinterpret_cast<const char*>(Bytes), 11);
    return (name == ".          " || name == "..         ") && FileSize() == 0 && Bytes[11] == faDirectory;
  }
  if (IsLongName()) return Bytes[12] == 0 && Word(26) == 0;
  return IsValidName() && Bytes[13] < 200 && Bytes[11] < 64;
}

bool TXDirEntry::IsDirectory() const { return (Bytes[11] & faDirectory) && !IsDot() && !IsLongName(); }

bool TXDirEntry::IsFile() const { return IsValidName() && !IsDirectory() && !IsDot() && !IsEnd() && FileSize() != 0; }

uint32_t TXDirEntry::FirstCluster(bool FAT32) const {
  return FAT32 ? uint32_t(Word(20)) << 16 | Word(26) : Word(26);
}

Rtl::TDateTime TXDirEntry::Created() const { return IsLongName() ? Rtl::TDateTime() : DosDateTime(Word(16), Word(14)); }

Rtl::TDateTime TXDirEntry::Modified() const { return IsLongName() ? Rtl::TDateTime() : DosDateTime(Word(24), Word(22)); }

Rtl::TDateTime TXDirEntry::Accessed() const { return IsLongName() ? Rtl::TDateTime() : DosDateTime(Word(18), 0); }

}  // namespace XCore::IO::Disk::FAT

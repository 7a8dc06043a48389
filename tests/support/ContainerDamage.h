// Damages one stored resource of a container file in place, for tests of how loading
// handles a block that fails its check; and the damaged copies of a saved file (one byte
// changed in its records, cut short) that a load must refuse.
#pragma once

#include "Rtl.Streams.h"
#include "XCore.Formats.XQStream.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace ContainerDamage {

// Flips the bits of one byte in the middle of resource Resource of header Header of the
// group named Group. Returns false when the file or the group cannot be found.
inline bool DamageResource(QByteArray& Bytes, const QString& Group, int Header, int Resource) {
  using XCore::Formats::XQStream::TXQStream;
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
  Rtl::TOwned<TXQStream> container = Rtl::MakeOwned<TXQStream>();
  if (!container->OpenStream(XCore::Formats::XStream::smRead, file.get(), false, nullptr, 0)) return false;
  auto* group = container->Groups()->FindByName(Group);
  if (!group) return false;
  auto* header = group->Headers()->GetItem(Header);
  const int64_t at = header->Offset + header->HeadSize + header->TableSize() + header->ResourcesSize(Resource);
  Bytes[qsizetype(at + header->Table[Resource].Size / 2)] ^= 0x55;
  container->Reset();
  return true;
}

struct TDamagedCopy {
  const char* What;
  QByteArray Bytes;
};

// Copies of a saved container with one byte of a record changed or cut short: the record
// of the group named Group (its kind and its body), the group's first and last headers
// (kind, body, table), the zero bytes behind the file header's body and in the end record,
// and cuts inside the group record, inside the last header, inside the end record and
// right after the file header. Empty when the group cannot be found.
inline std::vector<TDamagedCopy> DamagedCopies(const QByteArray& Bytes, const QString& Group) {
  using XCore::Formats::XQStream::TXQStream;
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
  Rtl::TOwned<TXQStream> container = Rtl::MakeOwned<TXQStream>();
  if (!container->OpenStream(XCore::Formats::XStream::smRead, file.get(), false, nullptr, 0)) return {};
  auto* group = container->Groups()->FindByName(Group);
  if (!group || group->Headers()->Count() == 0) return {};
  const qsizetype groupAt = qsizetype(group->Offset);
  const qsizetype firstAt = qsizetype(group->Headers()->GetItem(0)->Offset);
  const qsizetype lastAt = qsizetype(group->Headers()->GetItem(group->Headers()->Count() - 1)->Offset);
  container->Reset();
  auto changed = [&](qsizetype At) {
    QByteArray copy = Bytes;
    copy[At] = char(copy[At] ^ 0x20);
    return copy;
  };
  return {
      {"the group record's kind", changed(groupAt + 2)},
      {"the group record's name", changed(groupAt + 17)},
      {"the first header's kind", changed(firstAt + 3)},
      {"the first header's body", changed(firstAt + 12)},
      {"the first header's table", changed(firstAt + 36 + 4)},
      {"the last header's kind", changed(lastAt + 3)},
      {"the last header's body", changed(lastAt + 16)},
      {"the file header's zero bytes", changed(84)},
      {"the end record's zero bytes", changed(Bytes.size() - 5)},
      {"cut inside the group record", Bytes.left(groupAt + 40)},
      {"cut inside the last header", Bytes.left(lastAt + 20)},
      {"cut inside the end record", Bytes.left(Bytes.size() - 8)},
      {"cut after the file header", Bytes.left(107)},
  };
}

}  // namespace ContainerDamage

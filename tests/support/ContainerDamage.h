// Damages one stored resource of a container file in place, for tests of how loading
// handles a block that fails its check.
#pragma once

#include "Rtl.Streams.h"
#include "XCore.Formats.XQStream.h"

#include <QByteArray>
#include <QString>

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

}  // namespace ContainerDamage

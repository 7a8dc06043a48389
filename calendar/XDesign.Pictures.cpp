#include "XDesign.Pictures.h"

#include <algorithm>

namespace XDesign::Pictures {

namespace {

TXDPictureStore* ActiveStore = nullptr;

}  // namespace

bool TXDPlacement::operator==(const TXDPlacement& Other) const {
  return Size == Other.Size && Position == Other.Position && Kernel == Other.Kernel && TileW == Other.TileW &&
         TileH == Other.TileH && DataClass == Other.DataClass && Bytes == Other.Bytes;
}

TXDPictureStore* ActivePictureStore() { return ActiveStore; }

TXDPictureStore::~TXDPictureStore() { Deactivate(); }

void TXDPictureStore::Activate() { ActiveStore = this; }

void TXDPictureStore::Deactivate() {
  if (ActiveStore == this) ActiveStore = nullptr;
}

bool TXDPictureStore::Find(const TXDPlacement& Placement, QImage& Pixels, bool& Full) {
  for (TEntry& entry : fEntries)
    if (entry.Placement == Placement) {
      entry.Used = true;
      Pixels = entry.Pixels;
      Full = entry.Full;
      return true;
    }
  return false;
}

void TXDPictureStore::Keep(const TXDPlacement& Placement, const QImage& Pixels, bool Full) {
  for (TEntry& entry : fEntries)
    if (entry.Placement == Placement) {
      entry = {Placement, Pixels, Full, true};
      return;
    }
  fEntries.push_back({Placement, Pixels, Full, true});
}

bool TXDPictureStore::Holds(const QByteArray& Bytes) const {
  return std::any_of(fEntries.begin(), fEntries.end(), [&Bytes](const TEntry& Entry) { return Entry.Placement.Bytes == Bytes; });
}

void TXDPictureStore::Sweep() {
  std::erase_if(fEntries, [](const TEntry& Entry) { return !Entry.Used; });
  for (TEntry& entry : fEntries) entry.Used = false;
}

}  // namespace XDesign::Pictures

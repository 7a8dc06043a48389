// Placed pictures kept from one render to the next.
#pragma once

#include "Rtl.Graphics.h"
#include "XMedia.Types.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace XMedia::Classes {
class TXFilterKernel;
}

namespace XDesign::Pictures {

// What a placed picture is made from: the image's bytes and kind, and how it is placed.
struct TXDPlacement {
  QByteArray Bytes;
  QString DataClass;
  Rtl::TRect Size;
  XMedia::Types::TXImagePosition Position = XMedia::Types::ipDefault;
  const XMedia::Classes::TXFilterKernel* Kernel = nullptr;
  int32_t TileW = 0;
  int32_t TileH = 0;

  bool operator==(const TXDPlacement& Other) const;
};

// Pictures placed while the store is active, found again by what they were made from: a
// page made anew for each render shows the picture it showed before without decoding it
// again. One store is active at a time, on the main thread.
class TXDPictureStore {
public:
  TXDPictureStore() = default;
  ~TXDPictureStore();
  TXDPictureStore(const TXDPictureStore&) = delete;
  TXDPictureStore& operator=(const TXDPictureStore&) = delete;

  // Placed pictures are found and kept here until Deactivate.
  void Activate();
  void Deactivate();
  // The pixels kept for Placement (shared, not copied) and whether they cover it; false when
  // none are kept.
  bool Find(const TXDPlacement& Placement, QImage& Pixels, bool& Full);
  void Keep(const TXDPlacement& Placement, const QImage& Pixels, bool Full);
  // Whether a picture made from Bytes is kept.
  bool Holds(const QByteArray& Bytes) const;
  // Frees every picture neither found nor kept since the last sweep.
  void Sweep();
  int Count() const { return int(fEntries.size()); }

private:
  struct TEntry {
    TXDPlacement Placement;
    QImage Pixels;
    bool Full = false;
    bool Used = true;
  };
  std::vector<TEntry> fEntries;
};

// The active store, or nil.
TXDPictureStore* ActivePictureStore();

}  // namespace XDesign::Pictures

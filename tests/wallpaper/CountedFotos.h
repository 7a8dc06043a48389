// Stored photo settings that count how often their addresses are read, so that a test sees
// how many stored entries a lookup visits, without a clock.
#pragma once

#include "XBrindlexData.h"

#include <QString>

namespace WallpaperTest {

class TCountedFoto : public XBrindlexData::TXBrindlexIniItem {
  RTL_CLASS(TCountedFoto, XBrindlexData::TXBrindlexIniItem)
public:
  using TXBrindlexIniItem::TXBrindlexIniItem;
  QString GetDisplayName() const override;

  // Reads of an address since the count was last set to 0.
  static inline int64_t Visits = 0;
};

// Stores Count photos "<Prefix><i>", i from 0, each hidden on Monitor.
void AddHiddenFotos(XBrindlexData::TXBrindlexIniCollection* Fotos, const QString& Prefix, int Count, int Monitor);

}  // namespace WallpaperTest

#include "CountedFotos.h"

namespace WallpaperTest {

RTL_CLASS_IMPL(TCountedFoto)

QString TCountedFoto::GetDisplayName() const {
  ++Visits;
  return inherited::GetDisplayName();
}

void AddHiddenFotos(XBrindlexData::TXBrindlexIniCollection* Fotos, const QString& Prefix, int Count, int Monitor) {
  for (int i = 0; i < Count; ++i) {
    auto* foto = Rtl::New<TCountedFoto>(Fotos);
    foto->SetDisplayName(Prefix + QString::number(i));
    foto->Hidden.Include(XFoto::Ini::TXMonitor8(Monitor));
  }
}

}  // namespace WallpaperTest

#include "XMedia.Graphics.Containers.Recovery.h"

namespace XMedia::Graphics::Containers {

TXImageItem* AddImageFromGraphic(TXImageCollection* Collection, Rtl::TPersistent* Graphic, const QString& Name) {
  TXImageItem* item = Collection->Add();
  item->SetDisplayName(Name);
  bool taken = false;
  try {
    taken = item->Data()->LoadFromObject(Graphic);
  } catch (...) {
    taken = false;
  }
  if (taken) return item;
  Collection->Delete(item->Index());
  return nullptr;
}

}  // namespace XMedia::Graphics::Containers

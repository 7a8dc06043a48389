#include "XCore.Strings.Containers.h"

namespace XCore::Strings::Containers {

RTL_CLASS_IMPL(TXStringItem,
  .Property("Name", &TXStringItem::GetDisplayName, &TXStringItem::SetDisplayName)
  .Property("LgID", &TXStringItem::GetLgID, &TXStringItem::SetLgID).Default(0)
  .Property("s", &TXStringItem::s, &TXStringItem::SetS))

bool TXStringItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXStringItem*>(Source)) fS = item->fS;
  return inherited::AssignFrom(Source);
}

void TXStringItem::Clear() {
  inherited::Clear();
  fS.clear();
}

RTL_CLASS_IMPL(TXColorStringItem,
  .Property("Color", &TXColorStringItem::Color, &TXColorStringItem::SetColor))

bool TXColorStringItem::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* item = dynamic_cast<TXColorStringItem*>(Source)) fColor = item->fColor;
  return inherited::AssignFrom(Source);
}

void TXColorStringItem::SetDefaults() {
  inherited::SetDefaults();
  fColor = clNone;
}

RTL_CLASS_IMPL(TXStorableColorStringItem,
  .Implements<Classes::IXDataStorable>())

}  // namespace XCore::Strings::Containers

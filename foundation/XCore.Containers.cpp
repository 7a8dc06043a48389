#include "XCore.Containers.h"

namespace XCore::Containers {

RTL_CLASS_IMPL(TXIntegerItem,
  .Property("Value", &TXIntegerItem::Value, &TXIntegerItem::SetValue))

RTL_CLASS_IMPL(TXNameValueItem,
  .Property("Value", &TXNameValueItem::Value, &TXNameValueItem::SetValue))

}  // namespace XCore::Containers

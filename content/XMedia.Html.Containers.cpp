#include "XMedia.Html.Containers.h"

namespace XMedia::Html::Containers {

RTL_CLASS_IMPL(TXHtmlObject,
  .Property("Link", &TXHtmlObject::Link, &TXHtmlObject::SetLink))

bool TXHtmlObject::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* html = dynamic_cast<TXHtmlObject*>(Source)) fLink = html->fLink;
  return inherited::AssignFrom(Source);
}

void TXHtmlObject::Clear() {
  inherited::Clear();
  fLink.clear();
}

bool TXHtmlObject::IsEmpty() { return fLink.isEmpty() && inherited::IsEmpty(); }

RTL_CLASS_IMPL(TXFlashObject)

}  // namespace XMedia::Html::Containers

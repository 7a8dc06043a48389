#include "XCode.Trek.h"

namespace XCode::Trek {

RTL_CLASS_IMPL(TXCodeTrek,
  .Implements<Rtl::IInterface>()
  .Implements<IXCodeTrek>())

int TXCodeTrek::Add(const QString& Line) {
  fLines.append(Line);
  return int(fLines.size()) - 1;
}

Rtl::HRESULT TXCodeTrek::QueryInterface(const Rtl::TGUID& IID, void** Obj) {
  return GetInterface(IID, Obj) ? Rtl::S_OK : Rtl::E_NOINTERFACE;
}

}  // namespace XCode::Trek

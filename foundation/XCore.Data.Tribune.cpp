#include "XCore.Data.Tribune.h"

namespace XCore::Data::Tribune {

RTL_CLASS_IMPL(TXL,
  .Property("Info", &TXL::Info, nullptr))

void TXL::Destroy() { Rtl::FreeAndNil(fInfo); inherited::Destroy(); }

void TXL::CreateMembers() {
  inherited::CreateMembers();
  if (!fInfo) fInfo = Rtl::New<Containers::TXNameValueCollection>(this);
}

void TXL::Clear() {
  inherited::Clear();
  FilePath.clear();
  if (fInfo) fInfo->Clear();
}

bool TXL::AssignFrom(Rtl::TPersistent* Source) {
  if (auto* source = dynamic_cast<TXL*>(Source); source && source != this) {
    fInfo->Assign(source->fInfo);
    if (FilePath.isEmpty()) FilePath = source->FilePath;
  }
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXLC)

TXLC::TXLC(Rtl::TComponent* AOwner) : TXComponent(AOwner), fXL(Rtl::New<TXL>()) {}

void TXLC::Destroy() { Rtl::FreeAndNil(fXL); inherited::Destroy(); }

RTL_CLASS_IMPL(TXRLStreamFilerGroup)

TXRLStreamFilerGroup::TXRLStreamFilerGroup() {
  Name = QStringLiteral("XXL");
  ItemKindID = 200;
}

RTL_CLASS_IMPL(TXRLStreamFiler)

void TXRLStreamFiler::Prepare(Rtl::TObject* AObj, int32_t AMode, const XFiler::TXFilerOptions& AOptions) {
  inherited::Prepare(AObj, AMode, AOptions);
  TXL* record = dynamic_cast<TXL*>(AObj);
  if (auto* component = dynamic_cast<TXLC*>(AObj)) record = component->XL();
  if (record) Groups()->AddGroup(this, TXRLStreamFilerGroup::StaticClass(), nullptr, record);
}

}  // namespace XCore::Data::Tribune

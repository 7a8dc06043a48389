#include "XFiler.h"

using namespace Rtl;

namespace XFiler {

// ---- Data index ----------------------------------------------------------------------

RTL_CLASS_IMPL(TXDataIndexItem,
  .Property("XFilter", &TXDataIndexItem::XFilter)
  .Property("Idx", &TXDataIndexItem::Idx))

void TXDataIndexItem::Destroy() { FreeAndNil(fStream); inherited::Destroy(); }

void TXDataIndexItem::CreateMembers() {
  inherited::CreateMembers();
  if (!fStream) fStream = New<TMemoryStream>();
}

RTL_CLASS_IMPL(TXDataIndexCollection)

TXDataIndexCollection::TXDataIndexCollection(TPersistent* AOwner)
    : XClasses::TXCollection(AOwner, TXDataIndexItem::StaticClass()) {}

TXDataIndexItem* TXDataIndexCollection::AddData(const QString& Name, const QString& XFilter, uint32_t LgID) {
  auto* item = static_cast<TXDataIndexItem*>(Add());
  item->SetDisplayName(Name);
  item->XFilter = XFilter;
  item->SetLgID(LgID);
  item->Idx = item->Index() + IdxBase;
  return item;
}

int32_t TXDataIndexCollection::GetIdx(const QString& Name) const {
  int index = IndexOfName(Name);
  return index < 0 ? 0 : GetItem(index)->Idx & 0xFFFF;
}

int32_t TXDataIndexCollection::GetIdxLg(const QString& Name, uint32_t LgID) const {
  auto* owner = dynamic_cast<XClasses::TXFilerableObject*>(const_cast<TXDataIndexCollection*>(this)->GetOwner());
  int index = IndexOfNameAndLgID(Name, LgID);
  if (index < 0 && owner) index = IndexOfNameAndLgID(Name, owner->LgID());
  if (index < 0) index = IndexOfNameAndLgID(Name, 0);
  return index < 0 ? 0 : GetItem(index)->Idx & 0xFFFF;
}

RTL_CLASS_IMPL(TXDataIndex,
  .Property("DataIndex", &TXDataIndex::DataIndex, nullptr))

void TXDataIndex::Destroy() { FreeAndNil(fDataIndex); inherited::Destroy(); }

void TXDataIndex::CreateMembers() {
  inherited::CreateMembers();
  if (!fDataIndex) fDataIndex = New<TXDataIndexCollection>(this);
}

void TXDataIndex::Clear() {
  inherited::Clear();
  SetLgID(0);
  Enabled = false;
  fDataIndex->Clear();
}

bool TXDataIndex::AssignFrom(TPersistent* Source) {
  if (auto* source = dynamic_cast<TXDataIndex*>(Source)) {
    Enabled = source->Enabled;
    fDataIndex->Assign(source->fDataIndex);
  }
  return inherited::AssignFrom(Source);
}

void TXDataIndex::SetLgID(uint32_t Value) {
  inherited::SetLgID(Value);
  if (fDataIndex) fDataIndex->LgObject()->SetLgID(Value);
}

// ---- Unit ----------------------------------------------------------------------------

void InitializeFiler() { RegisterClass(TXDataIndex::StaticClass()); }
void FinalizeFiler() { UnRegisterClass(TXDataIndex::StaticClass()); }

}  // namespace XFiler

#include "XMorel.VCL.Lists.Recovery.h"

namespace XMorel::VCL::Lists {

namespace {

int32_t Direction(intptr_t Data) { return int16_t(uint32_t(Data) >> 16) < 0 ? -1 : 1; }

int32_t CompareTexts(const QString& Text1, const QString& Text2, intptr_t Data) {
  const int order = QString::compare(Text1, Text2, Qt::CaseInsensitive);
  return (order < 0 ? -1 : order > 0 ? 1 : 0) * Direction(Data);
}

}  // namespace

int32_t CompareItemCaptions(Rtl::TListItem* Item1, Rtl::TListItem* Item2, intptr_t Data) {
  if (!Item1 || !Item2) return 0;
  return CompareTexts(Item1->Caption(), Item2->Caption(), Data);
}

int32_t CompareItemSubItems(Rtl::TListItem* Item1, Rtl::TListItem* Item2, intptr_t Data) {
  const int index = int(uint16_t(uint32_t(Data))) - 1;
  if (!Item1 || !Item2 || index < 0 || index >= Item1->SubItems().size() || index >= Item2->SubItems().size())
    return 0;
  return CompareTexts(Item1->SubItems().at(index), Item2->SubItems().at(index), Data);
}

}  // namespace XMorel::VCL::Lists

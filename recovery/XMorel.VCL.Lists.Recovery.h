// Ready-made compare functions for the list view's column sorting. Both compare texts
// without regard to case, times the direction in the sort parameter's high 16 bits; a
// comparison that cannot be made (a missing sub-item) counts as equal.
#pragma once

#include "XMorel.VCL.Lists.h"

namespace XMorel::VCL::Lists {

int32_t CompareItemCaptions(Rtl::TListItem* Item1, Rtl::TListItem* Item2, intptr_t Data);
// The sub-items at the sort column's index less 1.
int32_t CompareItemSubItems(Rtl::TListItem* Item1, Rtl::TListItem* Item2, intptr_t Data);

}  // namespace XMorel::VCL::Lists

// Lists of whole day numbers (the integer part of a date-time).
#pragma once

#include "XCore.Collections.h"

#include <cstdint>

namespace XCore::DateTime::Containers {

class TXDatesList : public XCore::Collections::TXList<int32_t> {
public:
  // Sorts the list and keeps exactly the days from Low to High.
  void KeepRange(int32_t Low, int32_t High);
};

}  // namespace XCore::DateTime::Containers

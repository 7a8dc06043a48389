#include "XCore.DateTime.Containers.h"

#include <vector>

namespace XCore::DateTime::Containers {

void TXDatesList::KeepRange(int32_t Low, int32_t High) {
  Sort();
  std::vector<int32_t> kept;
  for (int32_t day : *this)
    if (Low <= day && day <= High) kept.push_back(day);
  Clear();
  for (int32_t day : kept) Add(day);
}

}  // namespace XCore::DateTime::Containers

#include "XCore.Engine.Recovery.h"

#include <compare>
#include <functional>

namespace XCore::Engine {

namespace {

int Ordered(std::strong_ordering Order) { return Order < 0 ? -1 : Order > 0 ? 1 : 0; }

template <class P>
std::strong_ordering CompareAddresses(P Left, P Right) {
  return std::compare_three_way()(reinterpret_cast<uintptr_t>(Left), reinterpret_cast<uintptr_t>(Right));
}

}  // namespace

RTL_CLASS_IMPL(TXObserverPairs)

TXObserverPairs::TXObserverPairs()
    : TXObserverDataList(Rtl::TComparer<TXObserverData>::Construct(&TXObserverPairs::ComparePairs)) {}

int TXObserverPairs::ComparePairs(const TXObserverData& Left, const TXObserverData& Right) {
  if (auto order = CompareAddresses(Left.AspectClass, Right.AspectClass); order != 0) return Ordered(order);
  if (auto order = CompareAddresses(Left.Method.Code, Right.Method.Code); order != 0) return Ordered(order);
  return Ordered(CompareAddresses(Left.Method.Data, Right.Method.Data));
}

}  // namespace XCore::Engine

// Small value types passed around the whole library, and the bit and unit routines.
#pragma once

#include "Rtl.Objects.h"
#include "Rtl.TypInfo.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace XCore::Types {

// A callback: a method (code run on the object in Data) or, with Data empty, a plain
// parameterless procedure. Two callbacks are the same when code and data are.
struct TXAnyProcedure {
  using TMethodCode = void (*)(void* Data);
  using TProcedureCode = void (*)();

  void* Code = nullptr;
  void* Data = nullptr;

  template <auto Method, class C>
  static TXAnyProcedure Create(C* Object) {
    return {reinterpret_cast<void*>(&MethodThunk<Method, C>), Object};
  }
  static TXAnyProcedure Create(TProcedureCode Procedure) { return {reinterpret_cast<void*>(Procedure), nullptr}; }

  void Invoke() const;
  bool operator==(const TXAnyProcedure&) const = default;

private:
  template <auto Method, class C>
  static void MethodThunk(void* Data) {
    (static_cast<C*>(Data)->*Method)();
  }
};

// Orders callbacks by code, then by data; only the sign of the result counts.
struct TXAnyProcedureComparer {
  int Compare(const TXAnyProcedure& Left, const TXAnyProcedure& Right) const;
};

// An update bracket: open while the shared sentinel is held.
struct TXUpdateCounter {
  int32_t Count = 0;
  Rtl::TIntf<Rtl::IInterface> Sentinel;

  void BeginUpdate();
  void EndUpdate();
  bool IsIdle() const { return !Sentinel; }
};

// The sentinel every open update counter holds; its reference counting does nothing.
Rtl::IInterface* UpdateSentinel();

template <class K, class V>
struct TXPair {
  K Key{};
  V Value{};
  static TXPair Create(const K& Key, const V& Value) { return {Key, Value}; }
  bool operator==(const TXPair&) const = default;
};

using TXPercent = uint8_t;  // 0..100
using TXHandleArray = std::vector<uintptr_t>;

RTL_ENUM(TXUnits, muPixels, muHiMetric, muHiEnglish, muMilimeters, muCenimeters, muInches, muTwips, muPoints,
         muScreen)
using TXDocumentUnits = Rtl::TEnumRange<TXUnits, muPixels, muHiMetric>;

template <class T>
using TXConstMonadicFunction = std::function<T(const T& aValue)>;

uint32_t SetBit(uint32_t Value, uint32_t Bit, bool On);
uint32_t SetBits(uint32_t Value, std::initializer_list<int32_t> Bits, bool On);
bool GetBit(uint32_t Value, uint32_t Bit);
uint64_t SetBit64(uint32_t Bit, bool On, uint64_t Value);
int32_t HiMetricToPixels(uint16_t DPI, int32_t Value);

}  // namespace XCore::Types

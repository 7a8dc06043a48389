#include "XCore.Types.h"

#include "Rtl.Math.h"

namespace XCore::Types {

namespace {

class TXUpdateSentinel : public Rtl::IInterface {
public:
  Rtl::HRESULT QueryInterface(const Rtl::TGUID&, void** Obj) override {
    *Obj = nullptr;
    return Rtl::E_NOINTERFACE;
  }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
};

}  // namespace

void TXAnyProcedure::Invoke() const {
  if (Data) reinterpret_cast<TMethodCode>(Code)(Data);
  else reinterpret_cast<TProcedureCode>(Code)();
}

int TXAnyProcedureComparer::Compare(const TXAnyProcedure& Left, const TXAnyProcedure& Right) const {
  auto sign = [](const void* a, const void* b) { return std::less<const void*>()(a, b) ? -1 : (a == b ? 0 : 1); };
  int byCode = sign(Left.Code, Right.Code);
  return byCode != 0 ? byCode : sign(Left.Data, Right.Data);
}

Rtl::IInterface* UpdateSentinel() {
  static TXUpdateSentinel sentinel;
  return &sentinel;
}

void TXUpdateCounter::BeginUpdate() {
  if (Sentinel) {
    ++Count;
  } else {
    Count = 1;
    Sentinel = UpdateSentinel();
  }
}

void TXUpdateCounter::EndUpdate() {
  if (--Count == 0) Sentinel.reset();
}

uint32_t SetBit(uint32_t Value, uint32_t Bit, bool On) {
  if (Bit >= 32) return Value;
  return On ? Value | (1u << Bit) : Value & ~(1u << Bit);
}

uint32_t SetBits(uint32_t Value, std::initializer_list<int32_t> Bits, bool On) {
  for (int32_t bit : Bits) Value = SetBit(Value, uint32_t(bit), On);
  return Value;
}

bool GetBit(uint32_t Value, uint32_t Bit) { return Bit < 32 && ((Value >> Bit) & 1u); }

uint64_t SetBit64(uint32_t Bit, bool On, uint64_t Value) {
  if (Bit >= 64) return Value;
  return On ? Value | (uint64_t(1) << Bit) : Value & ~(uint64_t(1) << Bit);
}

int32_t HiMetricToPixels(uint16_t DPI, int32_t Value) {
  if (DPI == 0) return Value;
  int32_t product = int32_t(uint32_t(DPI) * uint32_t(Value));
  return int32_t(Rtl::Round(product / 2540.0));
}

}  // namespace XCore::Types

// Bit and unit routines, the update counter and the callback record.
#include "XCore.Types.h"

#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"

#include <gtest/gtest.h>

using namespace XCore::Types;

TEST(BitRoutines, SetAndReadBitsWithinTheirWidth) {
  struct Case { uint32_t Value; uint32_t Bit; bool On; uint32_t Expected; };
  const Case cases[] = {
      {0, 0, true, 1},           {0, 31, true, 0x80000000u}, {0xFF, 3, false, 0xF7},
      {0x1234, 32, true, 0x1234}, {0x1234, 99, false, 0x1234},
  };
  for (const Case& c : cases) EXPECT_EQ(SetBit(c.Value, c.Bit, c.On), c.Expected) << c.Bit;

  EXPECT_EQ(SetBits(0, {0, 2, 40, -1}, true), 5u);
  EXPECT_EQ(SetBits(7, {0, 1, -5}, false), 4u);
  EXPECT_TRUE(GetBit(0x80000000u, 31));
  EXPECT_FALSE(GetBit(0xFFFFFFFFu, 40));
  EXPECT_EQ(SetBit64(63, true, 0), uint64_t(1) << 63);
  EXPECT_EQ(SetBit64(64, true, 12), 12u);
}

TEST(BitRoutines, HiMetricToPixelsRoundsHalvesToEven) {
  struct Case { uint16_t DPI; int32_t Value; int32_t Expected; };
  const Case cases[] = {
      {96, 2540, 96}, {0, 1234, 1234}, {1, 1270, 0} /* 0.5 -> 0 */, {1, 3810, 2} /* 1.5 -> 2 */,
      {1, 6350, 2} /* 2.5 -> 2 */, {96, -2540, -96},
  };
  for (const Case& c : cases) EXPECT_EQ(HiMetricToPixels(c.DPI, c.Value), c.Expected) << c.DPI << " " << c.Value;
}

TEST(UpdateCounter, OpensOnFirstBeginAndClosesOnMatchingEnd) {
  TXUpdateCounter counter;
  EXPECT_TRUE(counter.IsIdle());
  counter.Count = 17;  // a fresh counter is idle whatever its count
  EXPECT_TRUE(counter.IsIdle());

  counter.BeginUpdate();
  EXPECT_EQ(counter.Count, 1);
  counter.BeginUpdate();
  counter.EndUpdate();
  EXPECT_FALSE(counter.IsIdle());
  counter.EndUpdate();
  EXPECT_TRUE(counter.IsIdle());

  counter.EndUpdate();  // unmatched: stays idle, the count goes negative
  EXPECT_TRUE(counter.IsIdle());
  EXPECT_EQ(counter.Count, -1);
  counter.BeginUpdate();
  EXPECT_EQ(counter.Count, 1);
  EXPECT_FALSE(counter.IsIdle());
}

namespace {
int procedureCalls = 0;
void CountCall() { ++procedureCalls; }
struct Counter {
  int Calls = 0;
  void Hit() { ++Calls; }
  void Other() {}
};
}  // namespace

TEST(AnyProcedure, InvokesMethodsAndProceduresAndComparesByIdentity) {
  Counter a, b;
  TXAnyProcedure method = TXAnyProcedure::Create<&Counter::Hit>(&a);
  method.Invoke();
  EXPECT_EQ(a.Calls, 1);
  TXAnyProcedure::Create(&CountCall).Invoke();
  EXPECT_EQ(procedureCalls, 1);

  TXAnyProcedureComparer comparer;
  EXPECT_EQ(comparer.Compare(method, TXAnyProcedure::Create<&Counter::Hit>(&a)), 0);
  EXPECT_NE(comparer.Compare(method, TXAnyProcedure::Create<&Counter::Hit>(&b)), 0);
  EXPECT_NE(comparer.Compare(method, TXAnyProcedure::Create<&Counter::Other>(&a)), 0);
  EXPECT_EQ(comparer.Compare(method, TXAnyProcedure::Create<&Counter::Hit>(&b)),
            -comparer.Compare(TXAnyProcedure::Create<&Counter::Hit>(&b), method));
}

namespace {

class TDocumentPage : public Rtl::TPersistent {
  RTL_CLASS(TDocumentPage, Rtl::TPersistent)
public:
  TXDocumentUnits Units() const { return fUnits; }
  void SetUnits(TXDocumentUnits Value) { fUnits = Value; }

private:
  TXDocumentUnits fUnits;
};

RTL_CLASS_IMPL(TDocumentPage, .Property("Units", &TDocumentPage::Units, &TDocumentPage::SetUnits).Default(muPixels))

}  // namespace

// The document units are muPixels and muHiMetric only: in code and in a stored property.
TEST(DocumentUnits, AreTheTwoValuesPixelsAndHiMetric) {
  const Rtl::TTypeInfo* info = Rtl::TypeInfoOf(static_cast<TXDocumentUnits*>(nullptr));
  EXPECT_EQ(info->Kind, Rtl::tkEnumeration);
  EXPECT_EQ(info->MinValue, muPixels);
  EXPECT_EQ(info->MaxValue, muHiMetric);
  EXPECT_EQ(TXUnits(TXDocumentUnits(muHiMetric)), muHiMetric);
  EXPECT_THROW(TXDocumentUnits{muInches}, Rtl::EArgumentOutOfRangeException);

  Rtl::TOwned page(Rtl::New<TDocumentPage>());
  const Rtl::TPropInfo* units = Rtl::GetPropInfo(TDocumentPage::StaticClass(), QStringLiteral("Units"));
  Rtl::SetEnumProp(page.get(), units, QStringLiteral("muHiMetric"));
  EXPECT_EQ(TXUnits(page->Units()), muHiMetric);
  EXPECT_THROW(Rtl::SetEnumProp(page.get(), units, QStringLiteral("muTwips")), Rtl::EPropertyError);
  EXPECT_EQ(Rtl::GetEnumProp(page.get(), units), QStringLiteral("muHiMetric"));
}

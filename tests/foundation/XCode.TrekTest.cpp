// The debugging trace.
#include "XCode.Trek.h"

#include "XCore.Classes.h"

#include <gtest/gtest.h>

using namespace XCode::Trek;

TEST(CodeTrek, AddsLinesThroughItsInterface) {
  Rtl::TOwned trek(Rtl::New<TXCodeTrek>());
  Rtl::TIntf<IXCodeTrek> trace;
  ASSERT_TRUE(XCore::Classes::xSupports(trek.get(), trace));
  EXPECT_EQ(trace->Add("first"), 0);
  EXPECT_EQ(trace->Add("second"), 1);
  EXPECT_EQ(trek->Lines(), QStringList({"first", "second"}));
  trace->Clear();
  EXPECT_TRUE(trek->Lines().isEmpty());
  trace.reset();  // references do not free it
  EXPECT_EQ(trek->Add("again"), 0);
}

TEST(CodeTrek, TheLibrarysTraceTakesLinesOnlyWhileTracing) {
  ASSERT_NE(CodeTrek(), nullptr);
  CodeTrek()->Clear();
  Trace({"off"});
  SetTracing(true);
  Trace({"one", "two"});
  SetTracing(false);
  Trace({"off again"});
  EXPECT_EQ(CodeTrek()->Lines(), QStringList({"one", "two"}));
  CodeTrek()->Clear();
}

// Published-property tables: declaration, inheritance order, defaults, stored rules,
// access by kind, enumeration and set names, events bound by method name.
#include "Rtl.Classes.h"
#include "Rtl.Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

RTL_ENUM(TShape, shCircle, shSquare, shTriangle)
using TShapes = TSet<TShape>;

class TBase : public TPersistent {
  RTL_CLASS(TBase, TPersistent)
public:
  QString Caption;
  int32_t Width = 5;
};

class TMiddle : public TBase {
  RTL_CLASS(TMiddle, TBase)
public:
  TShape GetShape() const { return fShape; }
  void SetShape(TShape Value) { fShape = Value; }
  bool IsShapeStored() const { return fShape != shTriangle; }
  TShapes Shapes;
  bool Visible = true;

private:
  TShape fShape = shSquare;
};

class TLeaf : public TMiddle {
  RTL_CLASS(TLeaf, TMiddle)
public:
  int64_t Big = 0;
  uint32_t Color = 0;
  double Ratio = 0;
  TDateTime When;
  TBase* Child = nullptr;
  TNotifyEvent OnChange;
  void Handler(TObject*) { ++Calls; }
  int Calls = 0;
};

// A class that publishes a property of its own class type.
class TChainLink : public TPersistent {
  RTL_CLASS(TChainLink, TPersistent)
public:
  TChainLink* Next = nullptr;
  int32_t Size = 0;
};

}  // namespace

RTL_CLASS_IMPL(TChainLink,
  .Property("Next", &TChainLink::Next)
  .Property("Size", &TChainLink::Size))

RTL_CLASS_IMPL(TBase,
  .Property("Caption", &TBase::Caption)
  .Property("Width", &TBase::Width).Default(5))
RTL_CLASS_IMPL(TMiddle,
  .Property("Shape", &TMiddle::GetShape, &TMiddle::SetShape).Default(shSquare).Stored(&TMiddle::IsShapeStored)
  .Property("Shapes", &TMiddle::Shapes).Default(TShapes{shCircle})
  .Property("Visible", &TMiddle::Visible).Default(true))
RTL_CLASS_IMPL(TLeaf,
  .Property("Big", &TLeaf::Big)
  .Property("Color", &TLeaf::Color).Stored(false)
  .Property("Ratio", &TLeaf::Ratio)
  .Property("When", &TLeaf::When)
  .Property("Child", &TLeaf::Child)
  .Property("OnChange", &TLeaf::OnChange)
  .Method("Handler", &TLeaf::Handler))

TEST(PublishedProperties, ListedBaseFirstWithTypesDefaultsAndStoredRules) {
  struct Expected { const char* Name; TTypeKind Kind; const char* Type; std::optional<int64_t> Default; };
  const Expected expected[] = {
      {"Caption", tkUString, "string", {}},   {"Width", tkInteger, "Integer", 5},
      {"Shape", tkEnumeration, "TShape", 1},  {"Shapes", tkSet, "set of TShape", 1},
      {"Visible", tkEnumeration, "Boolean", 1}, {"Big", tkInt64, "Int64", {}},
      {"Color", tkInteger, "Cardinal", {}},   {"Ratio", tkFloat, "Double", {}},
      {"When", tkFloat, "TDateTime", {}},     {"Child", tkClass, "TBase", {}},
      {"OnChange", tkMethod, "TMethod", {}},
  };
  auto props = GetPropInfos(TLeaf::StaticClass());
  ASSERT_EQ(props.size(), std::size(expected));
  for (size_t i = 0; i < props.size(); ++i) {
    SCOPED_TRACE(expected[i].Name);
    EXPECT_EQ(props[i]->Name, QString::fromLatin1(expected[i].Name));
    EXPECT_EQ(props[i]->PropType->Kind, expected[i].Kind);
    EXPECT_EQ(props[i]->PropType->Name, QString::fromLatin1(expected[i].Type));
    EXPECT_EQ(props[i]->Default, expected[i].Default);
  }

  TOwned leaf(New<TLeaf>());
  const TPropInfo* shape = GetPropInfo(TLeaf::StaticClass(), "shape");
  EXPECT_TRUE(shape->IsStored(leaf.get()));
  leaf->SetShape(shTriangle);
  EXPECT_FALSE(shape->IsStored(leaf.get()));
  EXPECT_FALSE(GetPropInfo(TLeaf::StaticClass(), "Color")->IsStored(leaf.get()));
  EXPECT_EQ(GetPropInfo(TBase::StaticClass(), "Shape"), nullptr);
}

TEST(PublishedProperties, ReadAndWrittenByKind) {
  TOwned leaf(New<TLeaf>());
  TOwned child(New<TBase>());
  TClass c = TLeaf::StaticClass();

  SetStrProp(leaf.get(), GetPropInfo(c, "Caption"), "Hello");
  SetOrdProp(leaf.get(), GetPropInfo(c, "Width"), 42);
  SetEnumProp(leaf.get(), GetPropInfo(c, "Shape"), "SHCIRCLE");
  SetSetProp(leaf.get(), GetPropInfo(c, "Shapes"), "[shSquare, shTriangle]");
  SetOrdProp(leaf.get(), GetPropInfo(c, "Big"), int64_t(1) << 40);
  SetOrdProp(leaf.get(), GetPropInfo(c, "Color"), 0xFFFFFFFF);
  SetFloatProp(leaf.get(), GetPropInfo(c, "When"), 45000.5);
  SetObjectProp(leaf.get(), GetPropInfo(c, "Child"), child.get());

  EXPECT_EQ(leaf->Caption, "Hello");
  EXPECT_EQ(leaf->Width, 42);
  EXPECT_EQ(leaf->GetShape(), shCircle);
  EXPECT_EQ(GetEnumProp(leaf.get(), GetPropInfo(c, "Shape")), "shCircle");
  EXPECT_EQ(GetSetProp(leaf.get(), GetPropInfo(c, "Shapes"), true), "[shSquare,shTriangle]");
  EXPECT_EQ(leaf->Big, int64_t(1) << 40);
  EXPECT_EQ(leaf->Color, 0xFFFFFFFFu);
  EXPECT_DOUBLE_EQ(double(leaf->When), 45000.5);
  EXPECT_EQ(GetObjectProp(leaf.get(), GetPropInfo(c, "Child")), child.get());

  EXPECT_THROW(SetEnumProp(leaf.get(), GetPropInfo(c, "Shape"), "shHexagon"), EPropertyError);
  EXPECT_THROW(SetSetProp(leaf.get(), GetPropInfo(c, "Shapes"), "[shHexagon]"), EPropertyError);
  EXPECT_THROW(SetStrProp(leaf.get(), GetPropInfo(c, "Width"), "x"), EPropertyError);
}

TEST(PublishedProperties, EventsBindByPublishedMethodName) {
  TOwned leaf(New<TLeaf>());
  const TPropInfo* onChange = GetPropInfo(TLeaf::StaticClass(), "OnChange");
  EXPECT_TRUE(GetMethodProp(leaf.get(), onChange).IsEmpty());

  SetMethodProp(leaf.get(), onChange, TMethod{leaf.get(), "handler"});
  ASSERT_TRUE(leaf->OnChange);
  leaf->OnChange(leaf.get());
  EXPECT_EQ(leaf->Calls, 1);
  EXPECT_EQ(GetMethodProp(leaf.get(), onChange), (TMethod{leaf.get(), "Handler"}));

  leaf->OnChange = TNotifyEvent(leaf.get(), &TLeaf::Handler);
  EXPECT_EQ(leaf->OnChange.MethodName(), "Handler");
  EXPECT_THROW(SetMethodProp(leaf.get(), onChange, TMethod{leaf.get(), "Missing"}), EPropertyError);
}

TEST(PublishedProperties, AccessOnAnInstanceOfAnotherClassRaises) {
  TOwned base(New<TBase>());
  const TPropInfo* big = GetPropInfo(TLeaf::StaticClass(), "Big");
  EXPECT_EQ(big->DeclaredIn(), TLeaf::StaticClass());
  // TBase has no Big: every accessor refuses instead of reaching into the smaller object.
  EXPECT_THAT([&] { SetOrdProp(base.get(), big, 1); },
              testing::ThrowsMessage<EPropertyError>(testing::HasSubstr("Big of TLeaf used on an instance of TBase")));
  EXPECT_THROW(GetOrdProp(base.get(), big), EPropertyError);
  EXPECT_THROW(big->Get(base.get()), EPropertyError);
  EXPECT_THROW(GetPropInfo(TLeaf::StaticClass(), "Shape")->IsStored(base.get()), EPropertyError);
  EXPECT_THROW(GetOrdProp(nullptr, big), EPropertyError);

  TOwned leaf(New<TLeaf>());  // a descendant's instance has its ancestors' properties
  SetOrdProp(leaf.get(), GetPropInfo(TBase::StaticClass(), "Width"), 9);
  EXPECT_EQ(leaf->Width, 9);
}

TEST(PublishedProperties, WrongClassObjectsAndOutOfRangeOrdinalsRaise) {
  TOwned leaf(New<TLeaf>());
  TOwned stranger(New<TPersistent>());
  TClass c = TLeaf::StaticClass();
  EXPECT_THAT([&] { SetObjectProp(leaf.get(), GetPropInfo(c, "Child"), stranger.get()); },
              testing::ThrowsMessage<EPropertyError>(testing::HasSubstr("Child")));
  TOwned descendant(New<TMiddle>());
  SetObjectProp(leaf.get(), GetPropInfo(c, "Child"), descendant.get());
  EXPECT_EQ(leaf->Child, descendant.get());
  SetObjectProp(leaf.get(), GetPropInfo(c, "Child"), nullptr);
  EXPECT_EQ(leaf->Child, nullptr);

  struct Case { const char* Prop; int64_t Value; };
  const Case outOfRange[] = {
      {"Width", int64_t(INT32_MAX) + 1}, {"Width", int64_t(INT32_MIN) - 1}, {"Color", -1},
      {"Color", int64_t(UINT32_MAX) + 1}, {"Shape", 3}, {"Shape", -1}, {"Visible", 2}, {"Shapes", 8},
  };
  for (const Case& bad : outOfRange) {
    SCOPED_TRACE(bad.Prop);
    EXPECT_THAT([&] { SetOrdProp(leaf.get(), GetPropInfo(c, bad.Prop), bad.Value); },
                testing::ThrowsMessage<EPropertyError>(testing::HasSubstr(bad.Prop)));
  }
  EXPECT_EQ(leaf->Width, 5);
  EXPECT_EQ(leaf->GetShape(), shSquare);
  SetOrdProp(leaf.get(), GetPropInfo(c, "Shapes"), 7);
  EXPECT_EQ(leaf->Shapes, TShapes({shCircle, shSquare, shTriangle}));
}

TEST(Sets, OrdinalsAbove63AreRefused) {
  enum TWide : uint8_t { wdLow = 0, wdTop = 63, wdBeyond = 64, wdFar = 200 };
  TSet<TWide> set;
  set.Include(wdTop);
  EXPECT_TRUE(set.Contains(wdTop));
  EXPECT_THROW(set.Include(wdBeyond), EPropertyError);
  EXPECT_THROW(set.Include(wdFar), EPropertyError);
  EXPECT_FALSE(set.Contains(wdFar));
  set.Exclude(wdFar);
  EXPECT_EQ(set.Bits(), uint64_t(1) << 63);
}

TEST(PublishedProperties, AClassMayPublishAPropertyOfItsOwnClass) {
  const TPropInfo* next = GetPropInfo(TChainLink::StaticClass(), QStringLiteral("Next"));
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->PropType->Kind, tkClass);
  EXPECT_EQ(next->PropType->ClassType, TChainLink::StaticClass());
  EXPECT_EQ(next->PropType->Name, QStringLiteral("TChainLink"));
  EXPECT_EQ(TChainLink::StaticClass()->Name, QStringLiteral("TChainLink"));
  ASSERT_EQ(GetPropInfos(TChainLink::StaticClass()).size(), 2u);

  TOwned<TChainLink> first = MakeOwned<TChainLink>();
  TOwned<TChainLink> second = MakeOwned<TChainLink>();
  SetObjectProp(first.get(), next, second.get());
  EXPECT_EQ(GetObjectProp(first.get(), next), second.get());
}

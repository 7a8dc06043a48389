// The life of a runtime object: construction and destruction steps, the owned-object
// holder, and the ways of ending an object that must not compile.
#include "Rtl.Exceptions.h"
#include "Rtl.Objects.h"
#include "Rtl.TypInfo.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Rtl;

namespace {

QStringList steps;  // the life steps the objects below went through, in order

class TStepsBase : public TObject {
  RTL_CLASS(TStepsBase, TObject)
public:
  void BeforeDestruction() override { steps << "before"; }
  void Destroy() override {
    steps << "base destroy";
    inherited::Destroy();
  }
};

class TStepsDerived : public TStepsBase {
  RTL_CLASS(TStepsDerived, TStepsBase)
public:
  // Raises in the step named by Failing ("construct", "after", "before").
  explicit TStepsDerived(QString Failing = {}) : fFailing(std::move(Failing)) {}
  void Construct() override {
    inherited::Construct();
    fBuffer = std::make_unique<char[]>(64);  // a leak checker sees it when the object is lost
    FailIn("construct");
  }
  void AfterConstruction() override { FailIn("after"); }
  void BeforeDestruction() override {
    inherited::BeforeDestruction();
    FailIn("before");
  }
  void Destroy() override {
    steps << "derived destroy " + ClassName();
    inherited::Destroy();
  }
  void Allow() { fFailing.clear(); }

private:
  void FailIn(const char* Step) {
    if (fFailing == QLatin1String(Step)) throw EInvalidOperation(QStringLiteral("refused in %1").arg(Step));
  }
  QString fFailing;
  std::unique_ptr<char[]> fBuffer;
};

// Without RTL_CLASS its destructor is public, so it can be built on the stack.
class TUnprotected : public TObject {};

// Captures the debug log lines written while it lives.
class TLogCapture {
public:
  TLogCapture() : fPrevious(qInstallMessageHandler(&Capture)) { Lines().clear(); }
  ~TLogCapture() { qInstallMessageHandler(fPrevious); }
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }

private:
  static void Capture(QtMsgType, const QMessageLogContext&, const QString& Message) { Lines() << Message; }
  QtMessageHandler fPrevious;
};

template <class T>
concept Deletable = requires(T* Object) { delete Object; };
template <class T>
concept StackBuildable = requires { T(); };

}  // namespace

RTL_CLASS_IMPL(TStepsBase)
RTL_CLASS_IMPL(TStepsDerived)

TEST(ObjectLife, WrongWaysToMakeOrEndAnObjectDoNotCompile) {
  static_assert(!Deletable<TObject>);
  static_assert(!Deletable<TStepsDerived>);
  static_assert(!StackBuildable<TObject>);
  static_assert(!StackBuildable<TStepsDerived>);
  static_assert(!std::is_convertible_v<TOwned<TObject>, TObject*>);
  static_assert(std::is_nothrow_destructible_v<TOwned<TObject>>);
}

TEST(ObjectLife, FreeRunsBeforeDestructionThenTheDestroyStepsDerivedFirst) {
  steps.clear();
  New<TStepsDerived>()->Free();
  EXPECT_EQ(steps, QStringList({"before", "derived destroy TStepsDerived", "base destroy"}));
}

TEST(ObjectLife, FailingConstructionStepDestroysTheObjectWithoutBeforeDestruction) {
  for (const char* step : {"construct", "after"}) {
    SCOPED_TRACE(step);
    steps.clear();
    EXPECT_THROW(New<TStepsDerived>(QString::fromLatin1(step)), EInvalidOperation);
    // The buffer made in Construct is released: the leak checker of a sanitizer build sees it.
    EXPECT_EQ(steps, QStringList({"derived destroy TStepsDerived", "base destroy"}));
  }
}

TEST(ObjectLife, RefusingBeforeDestructionKeepsTheObjectAlive) {
  steps.clear();
  auto* object = New<TStepsDerived>("before");
  EXPECT_THROW(object->Free(), EInvalidOperation);
  EXPECT_EQ(steps, QStringList({"before"}));
  object->Allow();
  object->Free();
  EXPECT_EQ(steps.last(), "base destroy");
}

TEST(OwnedHolder, ObjectThatRefusesToDieStaysAliveAndIsReported) {
  steps.clear();
  TLogCapture log;
  TStepsDerived* object = New<TStepsDerived>("before");
  {
    TOwned owned(object);
    EXPECT_EQ(owned.get(), object);
  }  // the holder's destructor must not let the refusal out
  EXPECT_EQ(steps, QStringList({"before"}));
  ASSERT_EQ(TLogCapture::Lines().size(), 1);
  EXPECT_TRUE(TLogCapture::Lines().first().contains("refused in before"));

  object->Allow();
  TOwned owned(object);
}

TEST(ObjectLife, DebugBuildCatchesAnObjectEndedWithoutFree) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check runs in debug builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH({ TUnprotected onTheStack; }, "ended without Free");
#endif
}

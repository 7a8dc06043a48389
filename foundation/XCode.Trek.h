// A debugging trace: lines added through IXCodeTrek.
#pragma once

#include "Rtl.Classes.h"

#include <QStringList>
#include <mutex>

namespace Rtl {
class TStrings;
}

namespace XCode::Trek {

class IXCodeTrek : public virtual Rtl::IInterface {
public:
  static constexpr Rtl::TGUID IID{0x3B7D52A2, 0x0E6C, 0x4F48, {0xA2, 0x5D, 0x91, 0x0C, 0x6E, 0x33, 0x18, 0x02}};
  virtual void Clear() = 0;
  // Appends a line and answers its index.
  virtual int Add(const QString& Line) = 0;
};

// Its interfaces are not reference counted: the trace lives until it is freed. Lines may
// come from any thread.
class TXCodeTrek : public Rtl::TInterfacedPersistent, public virtual IXCodeTrek {
  RTL_CLASS(TXCodeTrek, Rtl::TInterfacedPersistent)
public:
  void Clear() override;
  int Add(const QString& Line) override;
  QStringList Lines() const;

private:
  mutable std::mutex fLock;
  QStringList fLines;
};

// The library's trace, from the unit's start to its end; nil outside.
TXCodeTrek* CodeTrek();
// Lines reach the trace only while tracing is on (off at start).
bool Tracing();
void SetTracing(bool Value);
// Adds each line to the trace while tracing is on.
void Trace(const QStringList& Lines);
void Trace(Rtl::TStrings* Lines);

void InitializeTrek();
void FinalizeTrek();

}  // namespace XCode::Trek

#include "XCore.Errors.h"

#include "Rtl.Threads.h"
#include "XCore.Collections.Lite.h"

#include <atomic>
#include <mutex>

namespace XCore::Errors {

namespace {

inline constexpr int32_t UnspecificError = 3;

using TErrorTable = Collections::Lite::TXLitePairs<uint32_t, TXErrorData>;

// The table exists between the unit's start-up and shut-down; every use holds tableLock,
// so shut-down waits for the calls inside the table and later calls find no table.
std::recursive_mutex tableLock;  // re-entrant: a call inside the table may call another
TErrorTable* errorTable = nullptr;
std::atomic<uint32_t> substituteThreadID = 0;

// The bit of a code in the code sets: codes 1 to 63 their own, 64 and above bit 3.
int CodeBit(int32_t Code) {
  if (Code <= 0) return -1;
  return Code < 64 ? Code : UnspecificError;
}

bool Holds(uint64_t Set, int Bit) { return Bit >= 0 && ((Set >> Bit) & 1u); }

[[noreturn]] void RaiseCode(int32_t Code) { throw EXError(QString::number(Code)); }

int ErrorIndexOf(uint32_t ThreadID) {
  for (int i = 0; i < errorTable->Count(); ++i)
    if (errorTable->GetPItem(i)->Key == ThreadID) return i;
  return -1;
}

int ErrorAddEntry(uint32_t ThreadID) { return errorTable->Add({ThreadID, TXErrorData()}); }

// The index of the entry the calling thread works on; the main thread's entry comes into
// being here.
int ErrorThreadIndex() {
  uint32_t thread = Rtl::GetCurrentThreadId();
  uint32_t substitute = substituteThreadID.load();
  if (thread == Rtl::MainThreadID() && substitute != 0) thread = substitute;
  int index = ErrorIndexOf(thread);
  if (index < 0) index = ErrorIndexOf(Rtl::MainThreadID());
  if (index < 0) index = ErrorAddEntry(Rtl::MainThreadID());
  return index;
}

TXErrorData& ThreadEntry() { return errorTable->GetPItem(ErrorThreadIndex())->Value; }

// Runs Action on the table under its lock, unless the library has shut down.
template <class Action>
void WithTable(Action action) {
  std::lock_guard guard(tableLock);
  if (errorTable) action();
}

template <class Action>
void WithEntry(Action action) {
  WithTable([&] { action(ThreadEntry()); });
}

}  // namespace

// ---- TXErrorData ---------------------------------------------------------------------

TXErrorData TXErrorData::Create(int32_t Code, int32_t SubCode, const QString& Text) {
  TXErrorData data;
  data.Code = Code;
  data.SubCode = SubCode;
  data.Text = Text;
  return data;
}

void TXErrorData::Reset() {
  Code = 0;
  SubCode = 0;
  Text.clear();
}

void TXErrorData::SetError(int32_t aCode, int32_t aSubCode, const QString& aText, uint8_t RaiseNow) {
  Code = aCode;
  SubCode = aSubCode;
  Text = aText;
  if (RaiseNow == 1) RaiseCode(Code);
}

void TXErrorData::SetFirst(int32_t aCode, int32_t aSubCode, const QString& aText, uint8_t RaiseNow) {
  if (Code == 0) {
    Code = aCode;
    SubCode = aSubCode;
    Text = aText;
  }
  if (RaiseNow == 1) RaiseCode(Code);
}

void TXErrorData::Report(uint8_t Success, int32_t aCode, int32_t aSubCode, const QString& aText, uint8_t RaiseNow) {
  if (Success) Reset();
  else SetError(aCode, aSubCode, aText, RaiseNow);
}

void TXErrorData::ReportFirst(uint8_t Success, int32_t aCode, int32_t aSubCode, const QString& aText,
                              uint8_t RaiseNow) {
  if (!Success) SetFirst(aCode, aSubCode, aText, RaiseNow);
}

void TXErrorData::Check() {
  if (Code == 0) return;
  int bit = CodeBit(Code);
  if (bit >= 0) OccurredSet |= uint64_t(1) << bit;
  if (Holds(RaiseSet, 0) || Holds(RaiseSet, bit)) Raise();
}

void TXErrorData::Raise() {
  if (Code == 0) Code = UnspecificError;
  RaiseCode(Code);
}

QString TXErrorData::ToText() const { return QString("%1 %2 %3").arg(Code).arg(SubCode).arg(Text); }

// ---- Thread-level functions ----------------------------------------------------------

int32_t ErrorCode() {
  int32_t code = UnspecificError;
  WithEntry([&](TXErrorData& entry) { code = entry.Code; });
  return code;
}

QString ErrorText() {
  QString text;
  WithEntry([&](TXErrorData& entry) { text = entry.Text; });
  return text;
}

void ErrorAddThread(uint32_t ThreadID) {
  WithTable([&] {
    if (ErrorIndexOf(ThreadID) < 0) ErrorAddEntry(ThreadID);
  });
}

void ErrorRemoveThread(uint32_t ThreadID) {
  WithTable([&] {
    int index = ErrorIndexOf(ThreadID);
    if (index >= 0) errorTable->Delete(index);
  });
}

void ErrorSetThreadID(uint32_t ThreadID) { substituteThreadID = ThreadID; }
void ErrorResetThreadID() { substituteThreadID = 0; }

void ErrorReset() {
  WithEntry([](TXErrorData& entry) { entry.Reset(); });
}

void ErrorCheck() {
  WithEntry([](TXErrorData& entry) { entry.Check(); });
}

void ErrorRaise() {
  WithEntry([](TXErrorData& entry) { entry.Raise(); });
}

void ErrorReportFirst(uint8_t Success, int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow) {
  WithEntry([&](TXErrorData& entry) { entry.ReportFirst(Success, Code, SubCode, Text, RaiseNow); });
}

void ErrorReport(uint8_t Success, int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow) {
  WithEntry([&](TXErrorData& entry) { entry.Report(Success, Code, SubCode, Text, RaiseNow); });
}

void ErrorSetFirst(int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow) {
  WithEntry([&](TXErrorData& entry) { entry.SetFirst(Code, SubCode, Text, RaiseNow); });
}

void ErrorSet(int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow) {
  WithEntry([&](TXErrorData& entry) { entry.SetError(Code, SubCode, Text, RaiseNow); });
}

TXErrorData ErrorGetData() {
  TXErrorData data = TXErrorData::Create(UnspecificError, 0, QString());
  WithEntry([&](TXErrorData& entry) { data = entry; });
  return data;
}

void ErrorSetData(const TXErrorData& Options) {
  WithEntry([&](TXErrorData& entry) {
    entry.RaiseSet = Options.RaiseSet;
    entry.Reserved = Options.Reserved;
    entry.OccurredSet = Options.OccurredSet;
  });
}

// ---- Unit start-up and shut-down -----------------------------------------------------

void InitializeErrors() {
  auto* table = Rtl::New<TErrorTable>();
  std::lock_guard guard(tableLock);
  errorTable = table;
  substituteThreadID = 0;
}

void FinalizeErrors() {
  TErrorTable* table;
  {
    std::lock_guard guard(tableLock);  // waits for the calls inside the table
    table = std::exchange(errorTable, nullptr);
  }
  Rtl::FreeAndNil(table);
}

}  // namespace XCore::Errors

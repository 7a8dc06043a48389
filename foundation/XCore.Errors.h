// The per-thread error state: library routines return a success flag and leave a code, a
// sub-code and a text in the calling thread's error record (or raise EXError on request).
#pragma once

#include "Rtl.Exceptions.h"

#include <QString>
#include <cstdint>

namespace XCore::Errors {

// Raised from an error record; its message is the decimal error code.
RTL_EXCEPTION(EXError, Rtl::Exception)

struct TXErrorData {
  int32_t Code = 0;
  int32_t SubCode = 0;
  QString Text;
  uint64_t RaiseSet = 0;  // codes that make Check raise; bit 0 stands for every code
  uint64_t Reserved = 0;
  uint64_t OccurredSet = 0;  // codes Check has seen

  static TXErrorData Create(int32_t Code, int32_t SubCode, const QString& Text);
  void Reset();
  // Store the values (SetFirst: only while no error is stored); RaiseNow 1 then raises the
  // stored code.
  void SetError(int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
  void SetFirst(int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
  // Success resets (ReportFirst: keeps); failure stores as SetError (SetFirst).
  void Report(uint8_t Success, int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
  void ReportFirst(uint8_t Success, int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
  // Marks the code as occurred; raises when RaiseSet asks for it.
  void Check();
  // Raises the stored code, 3 when none is stored.
  [[noreturn]] void Raise();
  // Code, sub-code and text separated by single blanks.
  QString ToText() const;

  bool operator==(const TXErrorData&) const = default;
};

// Every function works on the calling thread's entry: its own when it registered one, else
// the main thread's; the main thread works on the substitute thread's entry while one is set.
int32_t ErrorCode();
QString ErrorText();
void ErrorAddThread(uint32_t ThreadID);
void ErrorRemoveThread(uint32_t ThreadID);
void ErrorSetThreadID(uint32_t ThreadID);
void ErrorResetThreadID();
void ErrorReset();
void ErrorCheck();
void ErrorRaise();
void ErrorReportFirst(uint8_t Success, int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
void ErrorReport(uint8_t Success, int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
void ErrorSetFirst(int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
void ErrorSet(int32_t Code, int32_t SubCode, const QString& Text, uint8_t RaiseNow);
// A copy of the calling thread's record; code 3 once the unit has ended.
TXErrorData ErrorGetData();
// Takes the three code sets of Options into the calling thread's record; code, sub-code
// and text stay.
void ErrorSetData(const TXErrorData& Options);

// Runs Work and answers its result, or false when it raised; the caller then reports the code.
template <class Work>
bool Guarded(Work&& Run) {
  try {
    return Run();
  } catch (...) {
    return false;
  }
}

// Unit start-up and shut-down.
void InitializeErrors();
void FinalizeErrors();

}  // namespace XCore::Errors

// The runtime's exception classes: a message text and a class name, raised as C++ exceptions.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace Rtl {

class Exception : public std::exception {
public:
  explicit Exception(const QString& Message);
  virtual ~Exception() = default;

  const QString& Message() const { return fMessage; }
  virtual const char* ClassName() const { return "Exception"; }
  const char* what() const noexcept override { return fUtf8.constData(); }

private:
  QString fMessage;
  QByteArray fUtf8;
};

// Declares an exception class with its name; constructors take the message.
#define RTL_EXCEPTION(Name, Base)                                   \
  class Name : public Base {                                        \
  public:                                                           \
    using TBaseException = Base;                                    \
    using TBaseException::TBaseException;                           \
    const char* ClassName() const override { return #Name; }        \
  };

RTL_EXCEPTION(EAbort, Exception)
RTL_EXCEPTION(EConvertError, Exception)
RTL_EXCEPTION(EInvalidOperation, Exception)
RTL_EXCEPTION(EOutOfMemory, Exception)
RTL_EXCEPTION(EArgumentException, Exception)
RTL_EXCEPTION(EArgumentOutOfRangeException, EArgumentException)
RTL_EXCEPTION(EListError, Exception)
RTL_EXCEPTION(EStringListError, Exception)
RTL_EXCEPTION(EComponentError, Exception)
RTL_EXCEPTION(EClassNotFound, Exception)
RTL_EXCEPTION(EPropertyError, Exception)
RTL_EXCEPTION(EStreamError, Exception)
RTL_EXCEPTION(EReadError, EStreamError)
RTL_EXCEPTION(EWriteError, EStreamError)
RTL_EXCEPTION(EFileStreamError, EStreamError)
RTL_EXCEPTION(EFOpenError, EFileStreamError)
RTL_EXCEPTION(EFCreateError, EFileStreamError)

// The standard texts of the runtime's own errors.
namespace Messages {
inline constexpr const char* ListIndexError = "List index out of bounds (%1)";
inline constexpr const char* ArgumentOutOfRange = "Argument out of range";
inline constexpr const char* AssignError = "Cannot assign a %1 to a %2";
inline constexpr const char* DuplicateName = "A component named %1 already exists";
inline constexpr const char* InvalidName = "'%1' is not a valid component name";
inline constexpr const char* ReadError = "Stream read error";
inline constexpr const char* WriteError = "Stream write error";
inline constexpr const char* PositionRange = "Stream position out of range";
inline constexpr const char* FOpenError = "Cannot open file \"%1\". %2";
inline constexpr const char* FCreateError = "Cannot create file \"%1\". %2";
inline constexpr const char* ClassNotFound = "Class %1 not found";
inline constexpr const char* DuplicateString = "String list does not allow duplicates";
inline constexpr const char* SortedListError = "Operation not allowed on sorted list";
inline constexpr const char* OutOfMemory = "Out of memory";
}  // namespace Messages

}  // namespace Rtl

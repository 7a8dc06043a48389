#include "Rtl.Exceptions.h"

namespace Rtl {

Exception::Exception(const QString& Message) : fMessage(Message), fUtf8(Message.toUtf8()) {}

}  // namespace Rtl

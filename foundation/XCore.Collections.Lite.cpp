#include "XCore.Collections.Lite.h"

#include "Rtl.Exceptions.h"

namespace XCore::Collections::Lite {

void OutOfMemoryError() { throw Rtl::EOutOfMemory(QString::fromLatin1(Rtl::Messages::OutOfMemory)); }

void RaiseListError(const QString& Message, intptr_t Data) { throw Rtl::EListError(QString(Message).arg(Data)); }

}  // namespace XCore::Collections::Lite

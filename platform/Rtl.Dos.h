// What FAT media keep in the system's old forms: short names in the OEM code page (850)
// and DOS date and time words.
#pragma once

#include "Rtl.DateTime.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace Rtl {

// The text of bytes in code page 850.
QString OemToText(const QByteArray& Bytes);

// The date-time of a DOS date and time word (local time, no time-zone conversion); False
// (Result unchanged) when a field is out of range, as for a date word of 0.
bool DosDateTimeToDateTime(uint16_t Date, uint16_t Time, TDateTime& Result);

}  // namespace Rtl

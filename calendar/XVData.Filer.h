// The filers of the calendar files: each kind of calendar object in its own CRC-guarded
// container (stream type 3000, 0, 0, 0, 0 and the kind's name) with the header group "XXL"
// and the kind's group; entries add the data blocks "Description" and "Image".
#pragma once

#include <QString>

namespace XVData::Filer {

// The value "Class" of the header record of a calendar file; empty when it cannot be read.
QString ReadHeaderClassName(const QString& FileName);

void InitializeFiler();
void FinalizeFiler();

}  // namespace XVData::Filer

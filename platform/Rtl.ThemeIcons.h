// Icons of the desktop's icon theme put into image lists.
#pragma once

#include <QString>

namespace Rtl {

class TCustomImageList;

// Appends the theme's icon Name at the list's size (a blank image when the theme lacks it);
// answers its index.
int AddThemeIcon(TCustomImageList* Images, const QString& Name);

}  // namespace Rtl

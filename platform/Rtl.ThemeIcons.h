// Icons of the desktop's icon theme put into image lists.
#pragma once

#include <QString>

namespace Rtl {

class TCustomImageList;

// Appends the theme's icon Name at the list's size; a theme without it gives the style's own
// icon of the drive kinds (drive-harddisk, drive-removable-media, drive-optical,
// folder-remote), else a blank image. Answers its index.
int AddThemeIcon(TCustomImageList* Images, const QString& Name);

}  // namespace Rtl

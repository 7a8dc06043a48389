// Sizes of pictures as the recovery program shows them.
#pragma once

#include "XMedia.Types.h"

#include <QString>

namespace XMedia::Types {

// "1920x1080".
QString SizeToText(const TXSize& Size);

}  // namespace XMedia::Types

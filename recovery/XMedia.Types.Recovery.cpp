#include "XMedia.Types.Recovery.h"

namespace XMedia::Types {

QString SizeToText(const TXSize& Size) { return QStringLiteral("%1x%2").arg(Size.CX).arg(Size.CY); }

}  // namespace XMedia::Types

// Design defaults filled from a pack's current photograph: its picture with its copyright
// line and the ads beside it, and the month colours of the calendar shown over it.
#pragma once

#include "Rtl.Graphics.h"
#include "XMedia.Types.h"

namespace XAdv::Classes {
class TXAdvData;
}
namespace XDesignDef {
class TXDDefaultList;
}
namespace XFoto::Pack {
class TXFotoPack;
}
namespace XMedia::Colors::Containers {
class TXCalendarColors;
}

namespace XFoto::Pack::DesignEngine {

// Where an ad is placed: the sub-categories of ads that may show there (bit 1 plain
// ads, bit 2 live ones); a printed page shows no live ads.
inline constexpr uint8_t DesktopAdPlacement = (1u << 1) | (1u << 2);
inline constexpr uint8_t PrintAdPlacement = 1u << 1;

// "DefaultFoto" with the photograph (the list emptied first), then "DefaultAd0" to
// "DefaultAd4" with the next ad of the billboards "Desktop0" to "Desktop4" of the photo's
// ads data (Ads being the program's), each from the pack's own when the first has none;
// without ads data "DefaultAd1" to "DefaultAd4" hidden. Nothing without a pack.
void SetLiveImages(XFoto::Pack::TXFotoPack* Pack, XAdv::Classes::TXAdvData* Ads, uint8_t Placement,
                   XDesignDef::TXDDefaultList* List, XMedia::Types::TXImagePosition Position);
// "DefaultMonth" with the photograph's colours (else the pack's) when UsePackColors is set
// or the pack is a folder or list pack, else with UserColors; replaces the one in List.
void SetMonthColors(XFoto::Pack::TXFotoPack* Pack, bool UsePackColors, XDesignDef::TXDDefaultList* List,
                    XMedia::Colors::Containers::TXCalendarColors* UserColors);

}  // namespace XFoto::Pack::DesignEngine

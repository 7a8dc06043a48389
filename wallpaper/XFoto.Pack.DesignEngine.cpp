#include "XFoto.Pack.DesignEngine.h"

#include "XAdv.Classes.h"
#include "XControls.h"
#include "XDesignDef.h"
#include "XFoto.Pack.Headers.h"
#include "XFoto.Pack.h"
#include "XMaps.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Actions.Hit.h"
#include "XMorel.Lg.h"

using namespace Rtl;
using namespace XDesignDef;
using namespace XAdv::Classes;

namespace XFoto::Pack::DesignEngine {

namespace {

constexpr uint8_t FlatImage = 0, BlendRaisedImage = 2;  // isFlat, isBlendRaised

// Adds a new default of class T named Name.
template <class T>
T* AddDefault(TXDDefaultList* List, const QString& Name) {
  T* item = New<T>();
  item->SetName(Name);
  List->Add(item);
  return item;
}

constexpr TXAdCategories AdCategories = (1u << adcStandard) | (1u << adcAlert) | (1u << adcUpdate);

// The next ad of the billboard named Billboard in Ads for the client and placement.
TXAdItem* ChooseAd(TXAdvData* Ads, const QString& Billboard, const QString& ClientID, TXAdCategories Placement) {
  TXBillboardItem* billboard = Ads->Billboards()->FindItem(Billboard);
  return billboard ? FindNextAdOrDefault(billboard->Ads(), ClientID, AdCategories, Placement) : nullptr;
}

// The ad's picture with its action on Slot, blended raised or flat as the picture asks;
// a slot without a picture is hidden.
void ShowAd(TXDDefaultLiveImage* Slot, TXAdItem* Ad) {
  auto* map = Ad && Ad->ChosenPart ? dynamic_cast<XMaps::TXSimpleMapObject*>(Ad->ChosenPart->Content()) : nullptr;
  if (!map || map->IsEmpty()) {
    Slot->Visible = false;
    return;
  }
  Slot->ImagePosition = XMedia::Types::ipStretch;
  Slot->Image()->Assign(map);
  XMorel::Actions::Hit::TXHitItem* action = map->Hit();
  XControls::TXHitItem* hit = Slot->Hit();
  hit->SetHit(action->Hit());
  hit->SetCaption(action->Caption());
  hit->SetCommand(action->Command());
  hit->SetArgs(action->Args());
  hit->SetHint(action->Hint());
  if (map->Blend()) {
    Slot->ImageStyle = BlendRaisedImage;
    Slot->BlendContrast = map->BlendContrast();
    Slot->Alpha = 255;
  } else {
    Slot->ImageStyle = FlatImage;
    Slot->Alpha = map->Alpha();
  }
}

}  // namespace

void SetLiveImages(TXFotoPack* Pack, XAdv::Classes::TXAdvData* Ads, uint8_t Placement, TXDDefaultList* List,
                   XMedia::Types::TXImagePosition Position) {
  if (!Pack) return;
  TXFotoItem* photo = Pack->CurrentFoto();
  List->Clear();
  auto* foto = AddDefault<TXDDefaultImage>(List, QStringLiteral("DefaultFoto"));
  foto->ImageStyle = FlatImage;
  foto->BlendContrast = 0;
  foto->Alpha = 255;
  if (photo->Display() && photo->Display()->ImageCopyright)
    foto->Copyright = photo->Display()->Copyright()->GetText(XMorel::Lg::CurrentLgID(), true);
  foto->ImagePosition = Position;
  foto->Image()->Assign(photo->Data());
  const Headers::TXFotoPackAdvData ads = Headers::ChoosePackDisplayAds(Pack, Ads);
  if (!ads.Data) {
    // Without ads the first slot keeps the layout's own look and the others are hidden.
    for (int k = 1; k <= 4; ++k) AddDefault<TXDDefaultLiveImage>(List, QStringLiteral("DefaultAd%1").arg(k))->Visible = false;
    return;
  }
  for (int k = 0; k <= 4; ++k) {
    const QString billboard = QStringLiteral("Desktop%1").arg(k);
    TXAdItem* ad = ChooseAd(ads.Data, billboard, ads.ClientID, Placement);
    if (!ad && ads.PackData) ad = ChooseAd(ads.PackData, billboard, ads.ClientID, Placement);
    ShowAd(AddDefault<TXDDefaultLiveImage>(List, QStringLiteral("DefaultAd%1").arg(k)), ad);
  }
}

void SetMonthColors(TXFotoPack* Pack, bool UsePackColors, TXDDefaultList* List,
                    XMedia::Colors::Containers::TXCalendarColors* UserColors) {
  if (!Pack) return;
  TOwned<TXDDefaultMonthColor> month(New<TXDDefaultMonthColor>());
  month->SetName(QStringLiteral("DefaultMonth"));
  const TXFotoPackType kind = Pack->Header()->FotoPackType;
  XMedia::Colors::Containers::TXCalendarColors* colors = UserColors;
  if (UsePackColors || kind < fpDFoto) {
    TXFotoItem* photo = Pack->CurrentFoto();
    XMedia::Colors::Containers::TXCalendarColors* own = photo->Display() ? photo->Display()->Colors() : nullptr;
    // The photo's set, else the pack's; a pack without a whole set of its own keeps the
    // default colours, so the day grid stays visible.
    if (own && !own->IsEmpty()) colors = own;
    else if (!Pack->Display()->Colors()->IsEmpty()) colors = Pack->Display()->Colors();
  }
  month->CalendarColors()->Assign(colors);
  month->BorderColor = month->CalendarColors()->BgColor();
  if (auto* existing = List->FindByName(QStringLiteral("DefaultMonth"))) existing->Assign(month.get());
  else List->Add(month.release());
}

}  // namespace XFoto::Pack::DesignEngine

#include "XFoto.Pack.DesignEngine.h"

#include "XAdv.Classes.h"
#include "XDesignDef.h"
#include "XFoto.Pack.h"
#include "XMedia.Colors.Containers.h"
#include "XMedia.Graphics.Containers.h"
#include "XMorel.Lg.h"

using namespace Rtl;
using namespace XDesignDef;

namespace XFoto::Pack::DesignEngine {

namespace {

constexpr uint8_t FlatImage = 0;  // isFlat

// Adds a new default of class T named Name.
template <class T>
T* AddDefault(TXDDefaultList* List, const QString& Name) {
  T* item = New<T>();
  item->SetName(Name);
  List->Add(item);
  return item;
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
  // The ads of the desktop's billboards: this program carries no ads data of its own for
  // them, so their slots are hidden and the first keeps the layout's own look.
  if (!Ads || Ads->Billboards()->Count() == 0)
    for (int k = 1; k <= 4; ++k) AddDefault<TXDDefaultLiveImage>(List, QStringLiteral("DefaultAd%1").arg(k))->Visible = false;
}

void SetMonthColors(TXFotoPack* Pack, bool UsePackColors, TXDDefaultList* List,
                    XMedia::Colors::Containers::TXCalendarColors* UserColors) {
  if (!Pack) return;
  TOwned<TXDDefaultMonthColor> month(New<TXDDefaultMonthColor>());
  month->SetName(QStringLiteral("DefaultMonth"));
  const TXFotoPackType kind = Pack->Header()->FotoPackType;
  if (UsePackColors || kind < fpDFoto) {
    TXFotoItem* photo = Pack->CurrentFoto();
    XMedia::Colors::Containers::TXCalendarColors* own = photo->Display() ? photo->Display()->Colors() : nullptr;
    month->CalendarColors()->Assign(own && !own->IsEmpty() ? own : Pack->Display()->Colors());
  } else {
    month->CalendarColors()->Assign(UserColors);
  }
  month->BorderColor = month->CalendarColors()->BgColor();
  if (auto* existing = List->FindByName(QStringLiteral("DefaultMonth"))) existing->Assign(month.get());
  else List->Add(month.release());
}

}  // namespace XFoto::Pack::DesignEngine

// Small ads data for the ad panels and the composition: billboards holding picture ads
// (simple maps) that the content panels can show.
#pragma once

#include "Rtl.Streams.h"
#include "XAdv.Classes.h"
#include "XFiler.h"
#include "XMaps.h"
#include "XMorel.Actions.Hit.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace AdsFixture {

// A picture of one colour in the file format Format ("PNG", "ICO").
inline QByteArray Picture(int Width, int Height, QColor Color, const char* Format) {
  QImage image(Width, Height, QImage::Format_RGB32);
  image.fill(Color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, Format);
  return bytes;
}

inline QByteArray Png(int Width, int Height, QColor Color) { return Picture(Width, Height, Color, "PNG"); }

struct TAdSpec {
  const char* Name;
  const char* Category = "Standard";
  int Width = 40, Height = 20;
  QColor Color = Qt::green;
  bool Blend = false;
  uint8_t Alpha = 255;
};

// An eligible ad of Billboard showing a picture of the given size and colour; a click on
// it runs the command "open_" and its name.
inline XAdv::Classes::TXAdItem* AddAd(XAdv::Classes::TXBillboardItem* Billboard, const TAdSpec& Spec) {
  XAdv::Classes::TXAdItem* ad = Billboard->Ads()->Add();
  ad->SetDisplayName(QString::fromLatin1(Spec.Name));
  ad->SetCategoryText(QString::fromLatin1(Spec.Category));
  ad->Part()->SetFormat(1);
  Rtl::TOwned<XMaps::TXSimpleMapObject> map(Rtl::New<XMaps::TXSimpleMapObject>());
  Rtl::TOwned<Rtl::TBytesStream> png = Rtl::MakeOwned<Rtl::TBytesStream>(Png(Spec.Width, Spec.Height, Spec.Color));
  EXPECT_TRUE(map->LoadFromStream("TPngImage", png.get()));
  map->Hit()->SetCommand(QStringLiteral("open_") + QString::fromLatin1(Spec.Name));
  map->SetBlend(Spec.Blend);
  map->SetAlpha(Spec.Alpha);
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  EXPECT_TRUE(XFiler::SaveObjectToStream(file.get(), ad->Part()->FilerClass(), map.get(), 0, {}, nullptr, false));
  file->SetPosition(0);
  EXPECT_TRUE(ad->Part()->LoadContent(file.get()));
  ad->ChooseParts();
  EXPECT_TRUE(ad->IsEligible()) << Spec.Name;
  return ad;
}

// A billboard named Name (made when missing) with one ad per spec.
inline XAdv::Classes::TXBillboardItem* Billboard(XAdv::Classes::TXAdvData* Data, const QString& Name,
                                                 std::initializer_list<TAdSpec> Ads) {
  XAdv::Classes::TXBillboardItem* billboard = Data->Billboards()->FindItem(Name);
  if (!billboard) billboard = Data->AddBillboard(Name, false);
  for (const TAdSpec& spec : Ads) AddAd(billboard, spec);
  return billboard;
}

}  // namespace AdsFixture

// Builds photo packs for tests and benchmarks: JPEG photographs made by cjpeg from small
// generated pictures, written through the pack filer.
#pragma once

#include "Rtl.Streams.h"
#include "Rtl.StringList.h"
#include "XFoto.Pack.Filer.h"
#include "XFoto.Pack.h"
#include "XAdv.Classes.h"
#include "XFiler.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <vector>

namespace PackWriter {

using namespace XFoto::Pack;

// A picture in the PPM format encoded by cjpeg.
inline QByteArray EncodeJpeg(const QByteArray& Ppm) {
  QProcess cjpeg;
  cjpeg.start(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("80")});
  cjpeg.write(Ppm);
  cjpeg.closeWriteChannel();
  cjpeg.waitForFinished(10000);
  return cjpeg.readAllStandardOutput();
}

// A JPEG of Width x Height pixels in one colour made of Seed, encoded by cjpeg.
inline QByteArray MakeJpeg(int Width, int Height, int Seed) {
  static QMap<QString, QByteArray> made;
  const QString key = QStringLiteral("%1x%2/%3").arg(Width).arg(Height).arg(Seed);
  if (made.contains(key)) return made[key];
  QByteArray ppm = QStringLiteral("P6\n%1 %2\n255\n").arg(Width).arg(Height).toLatin1();
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      ppm.append(char(Seed * 40 + x)).append(char(Seed * 70 + y)).append(char(x ^ y));
  return made[key] = EncodeJpeg(ppm);
}

inline void SetBytes(XCore::Streams::Containers::TXStreamObject* Object, const QByteArray& Bytes,
                     const QString& DataClass = QString()) {
  Object->DataStream()->Clear();
  if (!Bytes.isEmpty()) Object->DataStream()->Write(Bytes.constData(), Bytes.size());
  if (!DataClass.isEmpty()) Object->SetDataClass(DataClass);
}

inline QByteArray Bytes(XCore::Streams::Containers::TXStreamObject* Object) {
  Rtl::TMemoryStream* stream = Object->DataStream();
  return QByteArray(static_cast<const char*>(stream->Memory()), qsizetype(stream->Size()));
}

struct TPhoto {
  QString Name;
  bool Info = false;
  bool Vorn = false;
  QList<std::pair<uint32_t, QString>> Licenses;  // language id, text
  int Size = 16;  // the picture's edge in pixels
  QByteArray Jpeg;  // the picture's bytes; when empty, made of its index and Size
  bool InfoFlagOff = false;  // the information record is written, UseInfo is False
};

// What a pack is made of. Ads bytes name which record they belong to.
struct TPackSpec {
  QString ID;
  QString Title = QStringLiteral("Sea");
  double PackDate = 46000;
  TXFotoPackType Type = fpFoto;
  std::vector<TPhoto> Photos;
  bool WithVornGroup = true;
  QString GroupName;
  bool ForceCopyright = false;
  XFoto::Pack::TXFotoPackUseAdv UseAdv = XFoto::Pack::fpaUnknown;
};

// Photo i's picture bytes, thumbnail bytes and ads bytes: distinct per photo.
inline QByteArray PhotoJpeg(int Index, int Size = 16) { return MakeJpeg(Size, Size, Index + 1); }
inline QByteArray ThumbJpeg(int Index) { return MakeJpeg(4, 4, Index + 1); }
// Ads with one billboard named Owner holding a language-neutral ad and a Croatian one,
// which preparing the ads for showing drops (tests run in another language).
inline void FillAds(XAdv::Classes::TXAdvData* Ads, const QString& Owner) {
  Ads->Clear();
  XAdv::Classes::TXBillboardItem* board = Ads->AddBillboard(Owner, true);
  for (uint32_t lgID : {0u, 0x41Au}) {
    XAdv::Classes::TXAdItem* ad = board->Ads()->Add();
    ad->SetDisplayName(QStringLiteral("ad%1").arg(lgID));
    ad->SetLgID(lgID);
    ad->Part()->SetFormat(1);
    ad->ChooseParts();
  }
}
// The name of the first billboard; empty when there is none.
inline QString AdsOwner(XAdv::Classes::TXAdvData* Ads) {
  return Ads->Billboards()->Count() ? Ads->Billboards()->GetItem(0)->GetDisplayName() : QString();
}
inline int AdCount(XAdv::Classes::TXAdvData* Ads) {
  return Ads->Billboards()->Count() ? Ads->Billboards()->GetItem(0)->Ads()->Count() : 0;
}

// Fills Pack as Spec says.
inline void FillPack(TXFotoPack* Pack, const TPackSpec& Spec) {
  Pack->Clear();
  TXFotoPackHeader* header = Pack->Header();
  header->FotoPackType = Spec.Type;
  header->ID = Spec.ID;
  header->GroupName = Spec.GroupName;
  header->ForceCopyright = Spec.ForceCopyright;
  header->UseAdv = Spec.UseAdv;
  header->PackDate = Rtl::TDateTime(Spec.PackDate);
  header->Title()->SetText(9, Spec.Title);
  SetBytes(header->Thn(), ThumbJpeg(99), QStringLiteral("TJPEGImage"));
  header->FotoCount = int32_t(Spec.Photos.size());
  FillAds(Pack->Display()->AdvData(), "Display");
  for (int c = 0; c < TXCalendarColors::ColorCount; ++c) Pack->Display()->Colors()->SetColor(c, 0x101010 * c);
  FillAds(Pack->Info()->AdvData(), "Info");
  FillAds(Pack->Vorn()->AdvData(), "Vorn");
  for (size_t i = 0; i < Spec.Photos.size(); ++i) {
    const TPhoto& photo = Spec.Photos[i];
    header->FotoNames()->Add(photo.Name);
    TXFotoItem* item = Pack->Fotos()->Add();
    item->SetDisplayName(photo.Name);
    SetBytes(item->Data(), photo.Jpeg.isEmpty() ? PhotoJpeg(int(i), photo.Size) : photo.Jpeg, QStringLiteral("TJPEGImage"));
    SetBytes(item->Thn(), ThumbJpeg(int(i)), QStringLiteral("TJPEGImage"));
    item->NewDisplay();
    item->Display()->Copyright()->SetText(9, "(c) " + photo.Name);
    item->Display()->Colors()->SetColor(0, 0x0000FF + int(i));
    FillAds(item->Display()->AdvData(), photo.Name + "/Display");
    item->UseInfo = photo.Info;
    item->UseVorn = photo.Vorn;
    item->NewInfo();
    item->NewVorn();
    if (TXFotoInfoObject* info = item->Info()) {
      info->Author()->SetText(9, "Author of " + photo.Name);
      FillAds(info->AdvData(), photo.Name + "/Info");
      for (const auto& [lgID, text] : photo.Licenses) info->License()->SetText(lgID, text);
    }
    if (photo.InfoFlagOff) item->UseInfo = false;
    if (TXFotoVornObject* vorn = item->Vorn()) {
      vorn->AdvEmpty = true;
      FillAds(vorn->AdvData(), photo.Name + "/Vorn");
    }
  }
}

// Writes the pack; false when the filer fails.
inline bool WritePack(const QString& FileName, const TPackSpec& Spec) {
  Rtl::TOwned<TXFotoPack> pack(Rtl::New<TXFotoPack>(nullptr));
  FillPack(pack.get(), Spec);
  return XFiler::SaveObjectToFile(FileName, XFoto::Pack::Filer::TXFotoPackFiler::StaticClass(), pack.get(), 0, {},
                                  nullptr, false);
}

inline TPhoto Photo(const QString& Name, bool Info = false, bool Vorn = false) {
  TPhoto photo;
  photo.Name = Name;
  photo.Info = Info;
  photo.Vorn = Vorn;
  return photo;
}

// Three photographs: "img01" with information and Vorn records and the licences 9 and
// 26, "img02" with neither, "img03" with an information record stored while UseInfo is
// False.
inline TPackSpec ThreePhotoSpec() {
  TPackSpec spec;
  spec.ID = QStringLiteral("sea");
  spec.Photos = {Photo(QStringLiteral("img01"), true, true), Photo(QStringLiteral("img02")),
                 Photo(QStringLiteral("img03"), true)};
  spec.Photos[0].Licenses = {{9, QStringLiteral("licence en")}, {26, QStringLiteral("licence hr")}};
  spec.Photos[2].InfoFlagOff = true;
  return spec;
}

}  // namespace PackWriter

// Damaged ads files and ads replies (fixed seed, bounded count): reading flipped, cut,
// repeated or spliced bytes of valid ones ends with the data read or refused, and never
// makes more billboards or ads than the bytes could hold.
#include "Rtl.Streams.h"
#include "XAdv.Classes.h"
#include "XAdv.h"
#include "XMLFiler.h"
#include "XCore.Errors.h"

#include "../support/ByteMutation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <random>

using namespace XAdv::Classes;

namespace {

constexpr unsigned Seed = 4108;
constexpr int Mutants = 1200;

QByteArray ValidFile() {
  Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
  data->Clients()->Add()->SetDisplayName("client");
  for (const char* name : {"left", "top"}) {
    TXBillboardItem* billboard = data->AddBillboard(name, true);
    for (int i = 0; i < 2; ++i) {
      TXAdItem* ad = billboard->Ads()->Add();
      ad->SetDisplayName(QStringLiteral("ad%1").arg(i));
      ad->Part()->SetFormat(3);
      ad->Part()->SetURL("/ads/a.html");
    }
  }
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  SaveAdvDataStream(file.get(), TXAdvFiler::StaticClass(), data.get());
  return file->Bytes();
}

}  // namespace

TEST(AdvMutation, DamagedAdsFilesReadOrFailWithoutHarm) {
  const QByteArray valid = ValidFile();
  ASSERT_FALSE(valid.isEmpty());
  std::mt19937 random(Seed);
  int read = 0;
  for (int n = 0; n < Mutants; ++n) {
    const QByteArray mutant = ByteMutation::MutateBytes(valid, random);
    SCOPED_TRACE(n);
    Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(mutant);
    // As a photo pack reads its ads: the parts chosen, then only what shows kept.
    if (ReadAdvDataRecord(stream.get(), data.get(), TXAdvFiler::StaticClass())) ++read;
    data->PrepareAds();
    int ads = 0;
    for (int b = 0; b < data->Billboards()->Count(); ++b) ads += data->Billboards()->GetItem(b)->Ads()->Count();
    ASSERT_LE(data->Billboards()->Count() + ads, mutant.size() / 16 + 1);
    XCore::Errors::ErrorReset();
  }
  EXPECT_LT(read, Mutants / 2);
}

TEST(AdvMutation, DamagedAdsRepliesReadOrFailWithoutHarm) {
  QFile fixture(QStringLiteral(BREVANE_FIXTURES "/content/ads_reply.xml"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QByteArray valid = fixture.readAll();
  std::mt19937 random(Seed + 1);
  int read = 0;
  for (int n = 0; n < Mutants; ++n) {
    const QByteArray mutant = ByteMutation::MutateBytes(valid, random);
    SCOPED_TRACE(n);
    Rtl::TOwned<XAdv::TXMLAdvData> reply = Rtl::MakeOwned<XAdv::TXMLAdvData>();
    Rtl::TOwned<XMLFiler::TXMLFiler> filer = Rtl::MakeOwned<XMLFiler::TXMLFiler>();
    filer->Prepare(reply.get(), 0, {});
    if (filer->LoadFromRawString(mutant, nullptr, false)) ++read;
    ASSERT_LE(reply->Ads()->Count(), mutant.size() / 8 + 1);
    XCore::Errors::ErrorReset();
  }
  // Most damage to text leaves it readable: the reader takes what it understands.
  EXPECT_GT(read, 0);
}

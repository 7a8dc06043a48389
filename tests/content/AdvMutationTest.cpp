// Damaged ads files (fixed seed, bounded count): reading flipped, cut, repeated or spliced
// bytes of a valid file ends with the data read or refused, and never makes more
// billboards or ads than the bytes could hold.
#include "Rtl.Streams.h"
#include "XAdv.Classes.h"
#include "XCore.Errors.h"

#include <gtest/gtest.h>

#include <random>

using namespace XAdv::Classes;

namespace {

constexpr unsigned Seed = 4108;
constexpr int Mutants = 1200;

QByteArray Mutate(QByteArray Bytes, std::mt19937& Random) {
  const int edits = 1 + int(Random() % 4);
  for (int e = 0; e < edits && !Bytes.isEmpty(); ++e) {
    const qsizetype at = qsizetype(Random() % Bytes.size());
    switch (Random() % 4) {
      case 0: Bytes[at] = char(Bytes[at] ^ (1 << (Random() % 8))); break;
      case 1: Bytes.truncate(at); break;
      case 2: Bytes.insert(at, Bytes.mid(at, qsizetype(Random() % 64))); break;
      default: Bytes.remove(at, qsizetype(Random() % 16));
    }
  }
  return Bytes;
}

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
    const QByteArray mutant = Mutate(valid, random);
    SCOPED_TRACE(n);
    Rtl::TOwned<TXAdvData> data = Rtl::MakeOwned<TXAdvData>();
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(mutant);
    if (ReadAdvData(stream.get(), TXAdvFiler::StaticClass(), data.get())) ++read;
    int ads = 0;
    for (int b = 0; b < data->Billboards()->Count(); ++b) ads += data->Billboards()->GetItem(b)->Ads()->Count();
    ASSERT_LE(data->Billboards()->Count() + ads, mutant.size() / 16 + 1);
    XCore::Errors::ErrorReset();
  }
  EXPECT_LT(read, Mutants / 2);
}

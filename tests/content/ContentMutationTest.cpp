// Damaged content object files (fixed seed, bounded count): reading a simple map or an
// image map from flipped, cut, repeated or spliced bytes ends with the object read or
// refused, never with more pictures or areas than the bytes could hold.
#include "ContentFixtures.h"
#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XMaps.h"
#include "XMedia.h"

#include "../support/ByteMutation.h"

#include <gtest/gtest.h>

#include <random>

using namespace XMaps;

namespace {

constexpr unsigned Seed = 4130;
constexpr int Mutants = 1200;

QByteArray SavedMap() {
  Rtl::TOwned<TXMapObject> map = Rtl::MakeOwned<TXMapObject>();
  map->SetWidth(8);
  map->SetHeight(6);
  map->Areas()->Add();
  for (int i = 0; i < 2; ++i) {
    const QByteArray png = ContentFixtures::PngBytes(8, 6);
    Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(png);
    map->Images()->Add()->Data()->LoadFromStream(QStringLiteral("TPngImage"), stream.get());
  }
  Rtl::TOwned<Rtl::TBytesStream> file = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  XFiler::SaveObjectToStream(file.get(), XMedia::TXRMapObjectFiler::StaticClass(), map.get(), 0, {}, nullptr, false);
  return file->Bytes();
}

}  // namespace

TEST(ContentMutation, DamagedMapFilesReadOrFailWithoutHarm) {
  const QByteArray valid = SavedMap();
  ASSERT_FALSE(valid.isEmpty());
  std::mt19937 random(Seed);
  int read = 0;
  for (int n = 0; n < Mutants; ++n) {
    const QByteArray mutant = ByteMutation::MutateBytes(valid, random);
    SCOPED_TRACE(n);
    Rtl::TOwned<TXMapObject> map = Rtl::MakeOwned<TXMapObject>();
    if (XFiler::LoadObjectFromRawString(mutant, XMedia::TXRMapObjectFiler::StaticClass(), map.get(), 0, {}, nullptr,
                                        false))
      ++read;
    ASSERT_LE(map->Images()->Count() + map->Areas()->Count(), mutant.size() / 16 + 1);
    Rtl::TOwned<TXSimpleMapObject> simple = Rtl::MakeOwned<TXSimpleMapObject>();
    XFiler::LoadObjectFromRawString(mutant, XMedia::TXRSimpleMapObjectFiler::StaticClass(), simple.get(), 0, {},
                                    nullptr, false);
    XCore::Errors::ErrorReset();
  }
  EXPECT_LT(read, Mutants / 2);
}

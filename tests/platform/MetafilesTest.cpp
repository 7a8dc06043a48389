// Metafiles: recorded drawing replayed stretched onto bitmaps, stored and read back.
#include "Rtl.Metafiles.h"
#include "Rtl.Streams.h"

#include <gtest/gtest.h>

#include <random>

using namespace Rtl;

namespace {

// A 40 x 40 picture: a black square from (10, 10) to (30, 30).
TOwned<TMetafile> SquareMetafile() {
  TOwned<TMetafile> metafile = MakeOwned<TMetafile>();
  metafile->SetWidth(40);
  metafile->SetHeight(40);
  TMetafileCanvas* canvas = New<TMetafileCanvas>(metafile.get());
  canvas->Brush()->SetColor(clBlack);
  canvas->FillRect(Rect(10, 10, 30, 30));
  canvas->Free();
  return metafile;
}

int RedAt(TBitmap* Bitmap, int X, int Y) { return Bitmap->ScanLine(Y)[X * 3 + 2]; }

TOwned<TBitmap> DrawnAt(TMetafile* Metafile, int Side) {
  TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(Side, Side);
  bitmap->Canvas()->Brush()->SetColor(clWhite);
  bitmap->Canvas()->FillRect(Rect(0, 0, Side, Side));
  bitmap->Canvas()->StretchDraw(Rect(0, 0, Side, Side), Metafile);
  return bitmap;
}

}  // namespace

TEST(Metafile, RecordedStepsReplayStretchedToTheTarget) {
  TOwned<TMetafile> metafile = SquareMetafile();
  TOwned<TBitmap> bitmap = DrawnAt(metafile.get(), 80);
  EXPECT_EQ(RedAt(bitmap.get(), 19, 40), 255);
  EXPECT_EQ(RedAt(bitmap.get(), 20, 20), 0);
  EXPECT_EQ(RedAt(bitmap.get(), 59, 59), 0);
  EXPECT_EQ(RedAt(bitmap.get(), 60, 40), 255);
}

TEST(Metafile, StoredStepsReadBackAndDamagedOnesRaise) {
  TOwned<TMetafile> metafile = SquareMetafile();
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  metafile->SaveToStream(stream.get());
  QByteArray stored = stream->Bytes();
  stream->SetPosition(0);
  TOwned<TMetafile> loaded = MakeOwned<TMetafile>();
  loaded->LoadFromStream(stream.get());
  EXPECT_EQ(loaded->Width(), 40);
  TOwned<TBitmap> bitmap = DrawnAt(loaded.get(), 40);
  EXPECT_EQ(RedAt(bitmap.get(), 15, 15), 0);
  EXPECT_EQ(RedAt(bitmap.get(), 5, 15), 255);

  for (QByteArray damaged : {stored.left(10), QByteArray("XXXX") + stored.mid(4), stored.left(stored.size() - 1)}) {
    TOwned<TBytesStream> input = MakeOwned<TBytesStream>(damaged);
    EXPECT_THROW(MakeOwned<TMetafile>()->LoadFromStream(input.get()), EInvalidGraphic);
  }
}

TEST(Metafile, RandomDamageNeverCrashes) {
  TOwned<TMetafile> metafile = SquareMetafile();
  TOwned<TBytesStream> stream = MakeOwned<TBytesStream>();
  metafile->SaveToStream(stream.get());
  const QByteArray good = stream->Bytes();
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    QByteArray bytes = good;
    if (round % 3 == 0) bytes.truncate(1 + int(random() % uint32_t(good.size() - 1)));
    for (int flips = 0; flips < 1 + round % 3; ++flips) bytes[int(random() % uint32_t(bytes.size()))] = char(random());
    TOwned<TBytesStream> input = MakeOwned<TBytesStream>(bytes);
    TOwned<TMetafile> loaded = MakeOwned<TMetafile>();
    try {
      loaded->LoadFromStream(input.get());
      if (loaded->Width() <= 4096 && loaded->Height() <= 4096) DrawnAt(loaded.get(), 20);
    } catch (const EInvalidGraphic&) {
    }
  }
}

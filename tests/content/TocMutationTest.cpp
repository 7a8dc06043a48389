// Damaged server lists and entry files (fixed seed, bounded count): bytes of valid ones
// flipped, cut, repeated and spliced with tags. Reading always ends, never makes more
// entries than the text could hold, and an entry that reads keeps a usable state.
#include "ContentFixtures.h"
#include "Rtl.Streams.h"
#include "XCore.Errors.h"
#include "XToc.Classes.h"
#include "XToc.Filer.h"

#include "../support/ByteMutation.h"

#include <gtest/gtest.h>

#include <random>

using namespace XToc::Classes;
using namespace XToc::Filer;

namespace {

QByteArray Mutate(const QByteArray& Bytes, std::mt19937& Random) {
  return ByteMutation::MutateBytes(Bytes, Random,
                                   {"<toc>", "</toc>", "<toc_item name=\"", "</toc_item>", "<bin>", "</bin>", "\"",
                                    QByteArray("\0", 1)});
}

constexpr unsigned Seed = 35;
constexpr int Mutants = 1500;

QByteArray ValidEntryBytes() {
  Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
  TXTocItem* entry = entries->Add();
  entry->SetDisplayName(QStringLiteral("pack"));
  entry->SetTocData(QStringLiteral("<version>6.1.0.0</version>"));
  entry->Caption()->SetText(9, QStringLiteral("Caption"));
  entry->Actions()->Add()->SetDisplayName(QStringLiteral("download"));
  const QByteArray png = ContentFixtures::PngBytes(4, 3);
  Rtl::TOwned<Rtl::TBytesStream> picture = Rtl::MakeOwned<Rtl::TBytesStream>(png);
  entry->Data()->LoadFromStream(QStringLiteral("TPngImage"), picture.get());
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(QByteArray());
  XFiler::SaveObjectToStream(stream.get(), TXTocItemFiler::StaticClass(), entry, 0, {}, nullptr, false);
  return stream->Bytes();
}

}  // namespace

TEST(TocMutation, DamagedServerListsAndEntryFilesReadSafely) {
  const QByteArray entry = ValidEntryBytes();
  ASSERT_FALSE(entry.isEmpty());
  const QByteArray list = "<toc>\r\n<toc_item name=\"a\">\r\n<bin>" + entry + "</bin>\r\n</toc_item>\r\n" +
                          "<toc_item name=\"b\">\r\n</toc_item>\r\n</toc>\r\n";
  std::mt19937 random(Seed);
  int entriesRead = 0;
  for (int n = 0; n < Mutants; ++n) {
    const bool asList = n % 2 == 0;
    const QByteArray mutant = Mutate(asList ? list : entry, random);
    SCOPED_TRACE(n);
    Rtl::TOwned<TXTocCollection> entries = Rtl::MakeOwned<TXTocCollection>();
    if (asList) {
      Rtl::TOwned<TXTocItemTagFiler> filer = Rtl::MakeOwned<TXTocItemTagFiler>();
      filer->Prepare(entries.get(), 0, {});
      filer->LoadFromRawString(mutant, nullptr, false);
      ASSERT_LE(entries->Count(), mutant.size() / 20 + 1);
    } else if (XFiler::LoadObjectFromRawString(mutant, TXTocItemFiler::StaticClass(), entries->Add(), 0, {}, nullptr,
                                               false)) {
      ++entriesRead;
      ASSERT_LE(entries->GetItem(0)->Actions()->Count(), mutant.size());
    }
    XCore::Errors::ErrorReset();
  }
  // Some damage leaves an entry file readable (a flipped bit in padding, say); most does not.
  EXPECT_LT(entriesRead, Mutants / 2);
}

// Damaged stored pages (fixed seed, bounded count): the page text and its binary form with
// bytes flipped, cut, repeated and the format's own markers inserted. Every mutant loads what
// it can, hands only design items to the working page, and lays out and renders.
#include "../support/ByteMutation.h"
#include "DesignTestSupport.h"
#include "StoredPageFixture.h"
#include "XDesignFiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace XDesignFiler;
using namespace XDesign;

namespace {

constexpr unsigned Seed = 39;
constexpr int Mutants = 400;

void LoadAndRender(const QByteArray& Bytes) {
  Rtl::TOwned<TXStoredPage> stored = Rtl::MakeOwned<TXStoredPage>(nullptr);
  Rtl::TOwned<Rtl::TBytesStream> stream = Rtl::MakeOwned<Rtl::TBytesStream>(Bytes);
  stored->LoadFromStream(stream.get());
  EXPECT_EQ(stored->Page()->Items()->Count(), 0);

  Rtl::TOwned<TXPageObject> page = Rtl::MakeOwned<TXPageObject>();
  page->Assign(stored->Page());
  const std::vector<Rtl::TClass>& allowed = StoredPageClasses();
  for (int i = 0; i < page->ItemList()->Count(); ++i) {
    TXDesignItem* item = page->ItemList()->Item(i);
    EXPECT_NE(std::find(allowed.begin(), allowed.end() - 1, item->ClassType()), allowed.end() - 1);
    EXPECT_EQ(item->Page(), page.get());
  }
  page->GetBgItem();
  page->SetPageScale(1);
  page->Layout(0, 0);
  Rtl::TOwned<Rtl::TBitmap> target = DesignTest::Target(64, 48);
  page->Render(target.get(), dfPreview);
}

}  // namespace

TEST(StoredPageMutation, DamagedTextAndBinaryPagesLoadWhatTheyCanAndRender) {
  std::mt19937 random(Seed);
  const struct {
    const char* Form;
    QByteArray Bytes;
  } forms[] = {{"text", StoredPageFixture::PageText()}, {"binary", StoredPageFixture::PageBinary()}};
  for (const auto& form : forms) {
    SCOPED_TRACE(form.Form);
    LoadAndRender(form.Bytes);
    for (int i = 0; i < Mutants; ++i) {
      const QByteArray mutant = ByteMutation::MutateBytes(
          form.Bytes, random,
          {"item\r\n", "end\r\n", ">", "<", "ObjClassName = 'TXPageObject'\r\n", "Obj.Width = 2147483647\r\n",
           "Obj.Height = -2147483648\r\n", QByteArray("\x0e\x01", 2)});
      SCOPED_TRACE(i);
      LoadAndRender(mutant);
      if (HasFatalFailure()) return;
    }
  }
}

// The design background form: its preview takes the form's client area (the screen's with a
// full-screen preview) and the page and its background item take the preview's size; a form
// with a page is saved as a picture for a person to look at.
#include "DesignTestSupport.h"
#include "Rtl.Forms.h"
#include "XDesignBgF.h"
#include "XDesignCtrls.h"
#include "XDesign.TextItems.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace XDesign;
using XDesignBgF::TXDesignBgForm;

namespace {

void ExpectPageSize(XDesignCtrls::TXPagePreview* Preview, int W, int H) {
  EXPECT_EQ(Preview->Width(), W);
  EXPECT_EQ(Preview->Height(), H);
  EXPECT_EQ(Preview->Page()->Width(), W);
  EXPECT_EQ(Preview->Page()->Height(), H);
  TXDBgItem* bg = Preview->Page()->GetBgItem();
  EXPECT_EQ(bg->Width(), W);
  EXPECT_EQ(bg->Height(), H);
  EXPECT_TRUE(bg->FullPage());
}

}  // namespace

TEST(DesignBgForm, ThePreviewAndItsPageTakeTheClientAreaOrTheScreen) {
  Rtl::TOwned<TXDesignBgForm> dialog = Rtl::MakeOwned<TXDesignBgForm>(nullptr);
  dialog->SetFormBounds(Rtl::Rect(0, 0, 320, 240));
  ASSERT_TRUE(dialog->Show());
  XDesignCtrls::TXPagePreview* preview = dialog->Preview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->Name(), QStringLiteral("Preview"));
  EXPECT_EQ(preview->Zoom(), XDesignCtrls::zoPixels);
  EXPECT_EQ(preview->BorderWidth(), 0);
  EXPECT_TRUE(preview->AutoCenter());
  ExpectPageSize(preview, 320, 240);
  EXPECT_EQ(preview->Page()->DPI(), 0);
  EXPECT_EQ(preview->Bitmap()->Width(), 320);

  dialog->SetFormBounds(Rtl::Rect(0, 0, 200, 150));
  ExpectPageSize(preview, 200, 150);

  dialog->SetFullScreenPreview(true);
  dialog->SetFormBounds(Rtl::Rect(0, 0, 200, 150));
  ExpectPageSize(preview, Rtl::Screen()->Width(), Rtl::Screen()->Height());
}

TEST(DesignBgForm, AFormWithAPageIsSavedForViewing) {
  Rtl::TOwned<TXDesignBgForm> dialog = Rtl::MakeOwned<TXDesignBgForm>(nullptr);
  dialog->SetFormBounds(Rtl::Rect(0, 0, 480, 320));
  ASSERT_TRUE(dialog->Show());
  XDesignCtrls::TXPagePreview* preview = dialog->Preview();
  TXPageObject* page = preview->Page();
  page->GetBgItem()->SetBgColor(0x6A3A1E);
  auto* box = Rtl::New<TXDBorderItem>();
  box->SetPage(page);
  box->SetLeft(40);
  box->SetTop(40);
  box->TXDesignItem::SetWidth(220);
  box->TXDesignItem::SetHeight(140);
  box->SetBgColor(0xF0E0C0);
  box->SetBorderWidth(4);
  box->SetBorderColor(0x2060C0);
  box->SetAlpha(220);
  auto* title = Rtl::New<XDesign::TextItems::TXDTextItem>();
  title->SetPage(page);
  title->SetLeft(60);
  title->SetTop(80);
  title->TXDesignItem::SetWidth(200);
  title->TXDesignItem::SetHeight(40);
  title->Font()->SetName(QStringLiteral("DejaVu Sans"));
  title->Font()->SetHeight(-24);
  title->SetText(QStringLiteral("July 2013"));
  preview->Render();

  EXPECT_EQ(DesignTest::PixelAt(preview->Bitmap(), 5, 5), DesignTest::Px(0x6A3A1E));
  const QImage shot = dialog->Form()->Widget()->grab().toImage();
  EXPECT_EQ(shot.size(), QSize(480, 320));
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFF, DesignTest::Px(0x6A3A1E));
  const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("design-bg-form.png"));
  EXPECT_TRUE(shot.save(file));
}

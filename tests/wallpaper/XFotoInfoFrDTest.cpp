// The photo information dialog offscreen at 96 DPI: the thumbnail's size, what a photo
// without author or link captions hides, the print and licence links, and links of a pack
// that open only as web or mail links.
#include "../support/LauncherDouble.h"
#include "PackWriter.h"
#include "WallpaperTestSupport.h"
#include "XFoto.Pack.h"
#include "XFotoInfoFrD.h"
#include "XForms.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.Dlgs.Help.h"
#include "XMorel.VCL.Images.h"
#include "XMorel.VCL.Labels.h"

#include <QTimer>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace XFotoInfoFrD;

namespace {

int32_t NoBox(const QString&, const QString&, const XForms::TXMessageIcon&, int32_t, Rtl::TClass) { return 1; }

class FotoInfo : public testing::Test {
protected:
  void SetUp() override {
    fBox = std::exchange(XForms::MessageDlgProc, &NoBox);
    item->UseInfo = true;
    item->NewInfo();
    item->SetDisplayName("img07");
    PackWriter::SetBytes(item->Thn(), PackWriter::MakeJpeg(96, 64, 1), "TXJPEGImage");
    item->Thn()->SetWidth(96);
    item->Thn()->SetHeight(64);
    info()->ImageName()->SetText(0, "Harbour");
  }
  void TearDown() override { XForms::MessageDlgProc = fBox; }
  XFoto::Pack::TXFotoInfoObject* info() const { return item->Info(); }
  // A frame filled with the item, without a dialog.
  Rtl::TOwned<TXFotoInfoFre> Shown() {
    Rtl::TOwned<TXFotoInfoFre> frame = Rtl::MakeOwned<TXFotoInfoFre>(nullptr);
    frame->ShowFoto(item.get());
    return frame;
  }

  Rtl::TOwned<XFoto::Pack::TXFotoItem> item = Rtl::MakeOwned<XFoto::Pack::TXFotoItem>(nullptr);
  XForms::TXMessageDlgProc fBox = nullptr;
};

TEST_F(FotoInfo, TheThumbnailIsTheDesignedWidthAtItsProportionsWithItsFrame) {
  Rtl::TOwned<TXFotoInfoFre> frame = Shown();
  EXPECT_EQ(frame->ThnImage()->Width(), 194);
  EXPECT_EQ(frame->ThnImage()->Height(), 130);
  EXPECT_EQ(frame->Label("NameLabel")->Caption(), "Harbour");
}

TEST_F(FotoInfo, MissingAuthorAndLinkCaptionsHideTheirLabels) {
  const struct {
    const char* Name;
    const char* Author;
    const char* WebCaption;
    const char* AuthorWebCaption;
  } cases[] = {{"nothing", "", "", ""}, {"author only", "Ann", "", ""}, {"links only", "", "Site", "Ann's page"}};
  for (const auto& c : cases) {
    info()->Author()->Clear();
    info()->WebCaption()->Clear();
    info()->AuthorWebCaption()->Clear();
    if (*c.Author) info()->Author()->SetText(0, c.Author);
    if (*c.WebCaption) info()->WebCaption()->SetText(0, c.WebCaption);
    if (*c.AuthorWebCaption) info()->AuthorWebCaption()->SetText(0, c.AuthorWebCaption);
    Rtl::TOwned<TXFotoInfoFre> frame = Shown();
    EXPECT_EQ(frame->Label("Label1")->Visible(), *c.Author != 0) << c.Name;
    EXPECT_EQ(frame->LinkLabel("CopyLinkLabel")->Visible(), *c.WebCaption != 0) << c.Name;
    EXPECT_EQ(frame->LinkLabel("AuthorLinkLabel")->Visible(), *c.AuthorWebCaption != 0) << c.Name;
    // Every shown part lies inside its group box.
    for (const char* name : {"Label1", "AuthorLabel", "CopyLabel", "CopyLinkLabel", "AuthorLinkLabel"}) {
      Rtl::TControl* control = frame->Label(name) ? static_cast<Rtl::TControl*>(frame->Label(name))
                                                  : static_cast<Rtl::TControl*>(frame->LinkLabel(name));
      if (!control->Visible()) continue;
      EXPECT_LE(control->Top() + control->Height(), control->Parent()->Height()) << c.Name << " " << name;
    }
  }
}

TEST_F(FotoInfo, PrintAndLicenceLinksFollowThePackAndItsEmptyFlags) {
  Rtl::TOwned<TXFotoInfoFre> built = Shown();
  const QUrl url(built->PrintLink());
  EXPECT_EQ(url.toString(QUrl::RemoveQuery), PrintLinkBase);
  EXPECT_EQ(QUrlQuery(url).queryItemValue("idw"), "img07");
  EXPECT_TRUE(QUrlQuery(url).hasQueryItem("lg"));
  EXPECT_TRUE(built->Button("PrintLinkBtn")->Enabled());

  info()->PrintLink()->SetText(XMorel::Lg::CurrentLgID(), "https://prints.example/img07");
  info()->PrintEmpty = true;
  info()->CommercialEmpty = true;
  Rtl::TOwned<TXFotoInfoFre> own = Shown();
  EXPECT_EQ(own->PrintLink(), "https://prints.example/img07");
  EXPECT_TRUE(own->LicenseLink().startsWith(LicenseLinkBase));
  EXPECT_FALSE(own->Button("PrintLinkBtn")->Enabled());
  EXPECT_FALSE(own->Button("LicenseLinkBtn")->Enabled());
}

TEST_F(FotoInfo, LinksOfAPackOpenOnlyAsWebOrMailLinks) {
  const struct {
    const char* Link;
    const char* Opened;  // what the desktop's opener gets; empty: nothing opens
  } cases[] = {
      {"https://author.example/", "https://author.example/"},
      {"mailto:ann@example.org", "mailto:ann@example.org"},
      {"file:///etc/passwd", ""},
      {"/usr/bin/xterm", ""},
      {"javascript:alert(1)", ""},
  };
  for (const auto& c : cases) {
    TLauncherDouble launcher;
    launcher.OpenSucceeds = true;
    info()->Web()->SetText(0, c.Link);
    info()->WebCaption()->SetText(0, "Site");
    Rtl::TOwned<TXFotoInfoFre> frame = Shown();
    frame->LinkLabel("CopyLinkLabel")->Click();
    const QStringList opened = launcher.Requests.empty() ? QStringList() : launcher.Requests.front();
    EXPECT_EQ(opened.value(1), QString::fromLatin1(c.Opened)) << c.Link;
  }
}

TEST_F(FotoInfo, TheDialogShowsThePhotoAndTheLicenceText) {
  info()->License()->SetText(0, "Use at home only.");
  Rtl::TOwned<TXFotoInfoDialog> dialog = Rtl::MakeOwned<TXFotoInfoDialog>(nullptr);
  dialog->FotoItem()->Assign(item.get());
  QTimer::singleShot(0, [&] {
    TXFotoInfoFre* frame = dialog->Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Label("NameLabel")->Caption(), "Harbour");
    EXPECT_EQ(PackWriter::Bytes(frame->LicenseDlg()->Data()), QByteArray("Use at home only."));
    // The frame ends just below the licence box, and the form's client area holds it.
    Rtl::TControl* license = dynamic_cast<Rtl::TControl*>(frame->FindComponent("LicenseBox"));
    EXPECT_EQ(frame->Height(), license->Top() + license->Height() + 8);
    dialog->Close(1);
  });
  EXPECT_TRUE(dialog->Execute());
}

}  // namespace

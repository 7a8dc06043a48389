// The help dialog, offscreen, with doubles for the link openers: its caption, its text,
// the links it opens and the close button, Escape and Return that end a run.
#include "XMorel.VCL.Dlgs.Help.h"

#include "Rtl.Streams.h"
#include "XMorel.Lg.h"
#include "XMorel.VCL.Buttons.h"
#include "XMorel.VCL.RichEdit.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace XMorel::VCL::Dlgs::Help;

namespace {

class HelpDialog : public testing::Test {
protected:
  void SetUp() override {
    fSaved = HelpLinkOpeners();
    HelpLinkOpeners() = {[this](const QString& URL) { fWeb << URL; return true; },
                         [this](const QString& Address) { fMail << Address; return true; }};
  }
  void TearDown() override { HelpLinkOpeners() = fSaved; }

  TXHelpFrm* ShownForm() {
    EXPECT_TRUE(fDialog->Show());
    return fDialog->Form();
  }

  Rtl::TOwned<TXHelpDialog> fDialog = Rtl::MakeOwned<TXHelpDialog>(nullptr);
  QStringList fWeb, fMail;
  TXHelpLinkOpeners fSaved;
};

TEST_F(HelpDialog, AnEmptyCaptionShowsTheLanguagesText) {
  const QString standard = XMorel::Lg::CurrentLg ? XMorel::Lg::CurrentLg->GetText(0x81007E5A) : QString();
  EXPECT_EQ(ShownForm()->Caption(), standard);
  fDialog->Close(2);
  fDialog->Options()->Caption = QStringLiteral("Licence");
  EXPECT_EQ(ShownForm()->Caption(), QStringLiteral("Licence"));
  fDialog->Close(2);
}

TEST_F(HelpDialog, ShowsTheDocumentReadOnlyAndNothingForEmptyData) {
  TXHelpFrm* form = ShownForm();
  EXPECT_TRUE(form->HelpRichEdit()->ReadOnly());
  EXPECT_EQ(form->HelpRichEdit()->Lines()->Text(), QString());
  EXPECT_FALSE(form->SaveBtn()->Visible());
  fDialog->Close(2);
  const QByteArray rtf = "{\\rtf1\\ansi Help text}";
  Rtl::TMemoryStream* stream = fDialog->Data()->DataStream();
  stream->Write(rtf.constData(), rtf.size());  // left at its end: the form rewinds it
  EXPECT_TRUE(ShownForm()->HelpRichEdit()->Lines()->Text().contains(QStringLiteral("Help text")));
  fDialog->Close(2);
}

TEST_F(HelpDialog, OnlyLeftClicksOnWebAndMailLinksOpenThem) {
  TXHelpFrm* form = ShownForm();
  const struct {
    const char* Link;
    Rtl::TMouseButton Button;
    QStringList Web, Mail;
  } cases[] = {
      {"mailto:help@example.org", Rtl::mbLeft, {}, {"mailto:help@example.org"}},
      {"https://example.org/help", Rtl::mbLeft, {"https://example.org/help"}, {}},
      {"http://example.org", Rtl::mbLeft, {"http://example.org"}, {}},
      {"https://example.org/help", Rtl::mbRight, {}, {}},
      {"file:///etc/passwd", Rtl::mbLeft, {}, {}},
      {"/usr/bin/xterm", Rtl::mbLeft, {}, {}},
      {"javascript:open('mailto:x')", Rtl::mbLeft, {}, {}},
  };
  for (const auto& c : cases) {
    fWeb.clear();
    fMail.clear();
    form->HelpRichEdit()->OnURLClick(form->HelpRichEdit(), QString::fromLatin1(c.Link), c.Button);
    EXPECT_EQ(fWeb, c.Web) << c.Link;
    EXPECT_EQ(fMail, c.Mail) << c.Link;
  }
  fDialog->Close(2);
}

TEST_F(HelpDialog, TheCloseButtonEndsTheRun) {
  TXHelpDialog* running = fDialog.get();
  QTimer::singleShot(0, [=] { QTest::mouseClick(running->Form()->CloseBtn()->Widget(), Qt::LeftButton); });
  EXPECT_FALSE(fDialog->Execute());
  EXPECT_EQ(fDialog->ModalResult(), 2);
  EXPECT_FALSE(fDialog->HasForm());
}

// Escape and Return in the document end the run as the close button does.
TEST_F(HelpDialog, EscapeAndReturnEndTheRunAsTheCloseButtonDoes) {
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Return");
    TXHelpDialog* running = fDialog.get();
    QTimer::singleShot(0, [=] {
      QWidget* text = running->Form()->HelpRichEdit()->Widget();
      QTest::keyClick(text->focusProxy() ? text->focusProxy() : text, key);
    });
    QTimer::singleShot(2000, [=] {
      if (running->HasForm() && running->Form()->Visible()) running->Close(99);
    });
    EXPECT_FALSE(fDialog->Execute());
    EXPECT_EQ(fDialog->ModalResult(), 2);
  }
}

}  // namespace

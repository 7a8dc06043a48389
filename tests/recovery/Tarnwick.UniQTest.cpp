// The recovery program's data modules: the built-in language pack, the settings (defaults,
// written when the program ends), and the application actions of the wizard window.
#include "ProgramFixture.h"

#include "Rtl.Messages.h"
#include "Rtl.Streams.h"
#include "Tarnwick.LgData.h"
#include "XAppW.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.h"
#include "XFiler.h"
#include "XKest.Classes.h"
#include "XKest.Ini.h"
#include "XKest.Texts.h"
#include "XMorel.Lg.h"
#include "XMorel.Wiz.Pages.h"

#include <QApplication>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using ProgramTest::TProgramFixture;

namespace {

void RunAction(int32_t Action) {
  XCore::App::BVCoreApp()->Engine()->Notify(
      XMorel::Wiz::Pages::NewNotification<XCore::Engine::Aspects::TXActionAspect>(nullptr, Action));
}

// The title and document text of the modal window that Action opens; the window is closed.
std::pair<QString, QString> ModalText(int32_t Action) {
  std::pair<QString, QString> seen;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    seen.first = modal->windowTitle();
    if (auto* text = modal->findChild<QTextEdit*>()) seen.second = text->toPlainText();
    modal->close();
  });
  poll.start();
  RunAction(Action);
  return seen;
}

}  // namespace

TEST(TarnwickLanguage, TheBuiltInPackHoldsTheEnglishWordsAndTheHelpDocuments) {
  TProgramFixture program;
  Rtl::TOwned<XMorel::Lg::TXLgProject> pack(Rtl::New<XMorel::Lg::TXLgProject>());
  pack->AppID = 7000;
  pack->AppVer = 500;
  Rtl::TMemoryStream* stream = Tarnwick::LgData::lgData->LanguageStream();
  stream->SetPosition(0);
  ASSERT_TRUE(XFiler::LoadObjectFromStream(stream, XAppW::TXLgFiler::StaticClass(), pack.get(), 0, {}, nullptr, false));
  EXPECT_EQ(pack->GetName(), "English");
  EXPECT_EQ(pack->LgID, 9u);

  XMorel::Lg::TXLg* current = XMorel::Lg::CurrentLg;
  EXPECT_EQ(current->GetLgID(), 9u);
  EXPECT_EQ(current->GetText(XKest::Texts::TextOpenFolder), "Open Folder");
  EXPECT_EQ(current->GetText(0x0061240A), "Yes");
  for (const char* item : {"vqyhelp", "vqylicense", "vqycardhelp"}) {
    Rtl::TStream* data = current->GetBinaryItem(QString::fromLatin1(item));
    QByteArray head(5, '\0');
    data->SetPosition(0);
    ASSERT_EQ(data->Read(head.data(), 5), 5) << item;
    EXPECT_EQ(head, "{\\rtf") << item;
  }
}

TEST(TarnwickSettings, StartFromTheDefaultTypesAndAreWrittenWhenTheProgramEnds) {
  QTemporaryDir config;
  {
    TProgramFixture program(config.path());
    XKest::Classes::TXKestFileTypes* types = program.UniQ->Ini()->FileTypes();
    EXPECT_TRUE(types->_jpg);
    EXPECT_TRUE(types->_tif);
    EXPECT_FALSE(types->_3fr);  // an "Other" image type
    EXPECT_TRUE(types->_mp4);
    EXPECT_TRUE(types->_mpg);
    EXPECT_FALSE(types->_3g2);
    EXPECT_TRUE(types->_wma);
    EXPECT_FALSE(types->_aif);
    types->_3fr = true;

    Rtl::TOwned<XKest::Ini::TXVQYIni> stored(Rtl::New<XKest::Ini::TXVQYIni>(nullptr));
    stored->Clear();
    stored->LoadFromRegistry(QString::fromLatin1(XKest::Ini::RegistryKey));
    EXPECT_FALSE(stored->FileTypes()->_3fr) << "written before the program ends";
  }
  TProgramFixture next(config.path());
  EXPECT_TRUE(next.UniQ->Ini()->FileTypes()->_3fr);
  EXPECT_FALSE(next.UniQ->Ini()->FileTypes()->_3g2);
}

TEST(TarnwickActions, HelpAndLicenceShowTheirDocuments) {
  TProgramFixture program;
  const auto help = ModalText(Tarnwick::UniQ::ActionHelp);
  EXPECT_TRUE(help.second.contains("How to restore your photos")) << help.second.toStdString();
  const auto licence = ModalText(Tarnwick::UniQ::ActionLicense);
  EXPECT_EQ(licence.first, "License Agreement");
  EXPECT_TRUE(licence.second.contains("without warranty")) << licence.second.toStdString();
}

TEST(TarnwickActions, SupportOpensTheSupportAddressWithTheOpener) {
  TProgramFixture program;
  RunAction(Tarnwick::UniQ::ActionSupport);
  EXPECT_EQ(program.Launcher.Opened, QStringList{Tarnwick::UniQ::SupportURL()});
  EXPECT_TRUE(Tarnwick::UniQ::SupportURL().startsWith("https://"));
}

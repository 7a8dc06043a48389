// The wizard window of the whole program: its layout on every page (kept as pictures for a
// person to look at), its minimum size, the header's progress bar and what its buttons send.
#include "ProgramFixture.h"
#include "../layout/FormLayout.h"

#include "Rtl.Messages.h"
#include "XCore.App.h"
#include "XCore.Engine.Aspects.Recovery.h"
#include "XKest.Classes.h"
#include "XKest.Dlgs.Images.h"
#include "XKest.Dlgs.VQY.h"
#include "XKest.Frames.VQYShare.h"
#include "XMorel.VCL.Buttons.h"
#include "Rtl.Images.h"
#include "XMorel.VCL.Indicators.h"
#include "XMorel.VCL.Labels.Recovery.h"
#include "XMorel.VCL.Panels.h"
#include "XMorel.VCL.Wiz.h"
#include "XMorel.Wiz.Pages.h"
#include "XPlatform.System.h"

#include <QDir>
#include <QImage>
#include <QAbstractButton>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace XKest::View::Pages;
using ProgramTest::TProgramFixture;
using XMorel::VCL::Panels::TXPanel;

namespace {

struct TPage {
  TXVQYPageID Page;
  const char* Name;
};
const TPage Pages[] = {{wpWelcome, "welcome"},     {wpAction, "action"},       {wpDisk, "drive"},
                       {wpImageFile, "card-copy"}, {wpFileTypes, "file-types"}, {wpImages, "found-files"},
                       {wpRestoring, "restoring"}, {wpFinish, "finish"},        {wpScanning, "scanning"}};

template <class T>
T* PartOf(Rtl::TComponent* Owner, const char* Name) {
  auto* part = dynamic_cast<T*>(Owner->FindComponent(QString::fromLatin1(Name)));
  EXPECT_NE(part, nullptr) << Name;
  return part;
}

QString ScreenshotFolder() {
  const QString folder = QStringLiteral(BREVANE_TEST_OUTPUT "/tarnwick-pages");
  QDir().mkpath(folder);
  return folder;
}

QRgb RgbOf(Rtl::TColor Color) {
  const Rtl::TColor rgb = Rtl::ColorToRGB(Color);
  return qRgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void ExpectDesignedLayout(XKest::Dlgs::VQY::TXVQYFrm* Window, const char* Page) {
  SCOPED_TRACE(Page);
  EXPECT_EQ(Window->ClientWidth(), 624);
  EXPECT_EQ(Window->ClientHeight(), 448);
  EXPECT_EQ(Window->Font()->Height(), -11);
  EXPECT_EQ(Window->TopPanel()->Height(), 60);
  EXPECT_EQ(PartOf<TXPanel>(Window, "CommandPanel")->Height(), 32);
  const std::pair<const char*, int32_t> buttons[] = {
      {"AboutBtn", 8}, {"BackBtn", 294}, {"NextBtn", 375}, {"CancelBtn", 458}, {"HelpBtn", 541}};
  for (const auto& [name, left] : buttons) {
    const Rtl::TRect bounds = Window->Button(name)->BoundsRect();
    EXPECT_EQ(bounds, Rtl::Bounds(left, bounds.Top, 75, 23)) << name;
  }
  const Rtl::TRect composer = Window->ComposerPanel()->BoundsRect();
  EXPECT_EQ(composer, Rtl::Bounds(89, composer.Top, 200, 30));
  ASSERT_EQ(Window->ComposerPanel()->ControlCount(), 1);  // the share bar
  EXPECT_TRUE(dynamic_cast<XKest::Frames::VQYShare::TXVQYShareFrm*>(Window->ComposerPanel()->Controls(0)));
  // The progress bar at 220, or after a caption that reaches there, to 8 from the right edge.
  const auto* caption = Window->TopPanel()->SubLabel();
  const int32_t progressLeft = std::max(220, caption->Left() + caption->Width() + 8);
  EXPECT_EQ(Window->TopPanel()->SubProgress()->Left(), progressLeft);
  EXPECT_EQ(Window->TopPanel()->SubProgress()->Width(), Window->TopPanel()->Width() - progressLeft - 8);
}

}  // namespace

TEST(WizardWindow, ShowsEveryPageInTheDesignedLayoutAndKeepsAPictureOfEach) {
  ASSERT_EQ(XPlatform::System::ScreenDPIX, 96);
  TProgramFixture program;
  XKest::Dlgs::VQY::TXVQYFrm* window = program.Window();
  ASSERT_NE(window, nullptr);
  for (const TPage& page : Pages) {
    program.Gear()->GoTo(page.Page);
    Rtl::TControl* frame = dynamic_cast<Rtl::TControl*>(program.FrameOf(page.Page));
    ASSERT_NE(frame, nullptr) << page.Name;
    if (page.Page == wpScanning) {
      // The scan page makes room for the files it finds.
      EXPECT_EQ(window->WindowState(), Rtl::wsMaximized);
    } else {
      ExpectDesignedLayout(window, page.Name);
      EXPECT_EQ(frame->BoundsRect(), Rtl::Bounds(0, 0, 624, 356)) << page.Name;
    }
    // Each shown button and tab shows a caption or an image, and no caption is a raw text id.
    EXPECT_EQ(FormLayout::Faults(window, FormLayout::TCheck::Captions).join(u'\n').toStdString(), "") << page.Name;
    QWidget* widget = window->Widget();
    widget->repaint();
    EXPECT_TRUE(widget->grab().save(ScreenshotFolder() + u'/' + QString::fromLatin1(page.Name) + QStringLiteral(".png")));
  }
  program.Answers = {1, 1};  // the messages of a scan without a drive
  Rtl::ProcessMessagesUntil([&] { return program.Page() == wpDisk; }, 10000);
}

TEST(WizardWindow, IsTheMainWindowOfAWizardDialogThatTheEngineOwnsAndThatOutlivesIt) {
  TProgramFixture program;
  XKest::Dlgs::VQY::TXVQYDialog* dialog = program.UniQ->WizardDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Owner(), Rtl::Application());
  EXPECT_EQ(dialog->Form(), program.Window()) << "the view gear keeps the dialog's form";
  EXPECT_EQ(Rtl::Application()->MainForm(), program.Window());
  EXPECT_TRUE(dialog->IsVisible()) << "opened without waiting";
  EXPECT_FALSE(dialog->IsModal());
  EXPECT_NE(dialog->Options(), nullptr);
  EXPECT_NE(dialog->GetData(), nullptr);
  auto* observable = dynamic_cast<XCore::Engine::TXObservable*>(dialog->Observable());
  ASSERT_NE(observable, nullptr);
  EXPECT_EQ(observable->GetOwner().get(), static_cast<XCore::Engine::IXEngine*>(program.Engine()));
  EXPECT_EQ(dialog->KestEngine(), program.Engine());
  EXPECT_EQ(program.Window()->KestEngine(), program.Engine());

  program.Window()->Hide();
  EXPECT_EQ(dialog->Form(), program.Window()) << "a hidden wizard window stays";
  program.Window()->Show();
  dialog->LinkEngine(nullptr);
  EXPECT_EQ(program.Window()->KestEngine(), nullptr) << "an engine that goes first leaves both unlinked";
  dialog->LinkEngine(program.Engine());
}

TEST(WizardWindow, TheHeadlineIsDrawnOnTheBannerWithoutABoxOfItsOwn) {
  TProgramFixture program;
  XKest::Dlgs::VQY::TXVQYFrm* window = program.Window();
  for (const TPage& page : Pages) {
    if (page.Page == wpScanning) continue;
    program.Gear()->GoTo(page.Page);
    XMorel::VCL::Wiz::TXWizTopPanel* header = window->TopPanel();
    window->Widget()->repaint();
    const QImage shown = header->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Rtl::TBitmap* banner = header->SubImage()->Picture()->Bitmap();
    ASSERT_EQ(banner->Width(), header->Width()) << page.Name;
    const Rtl::TRect label = header->SubLabel()->BoundsRect();
    ASSERT_GT(label.Width() * label.Height(), 0) << page.Name;
    // Around the letters the banner shows through: most of the label's pixels are the banner's.
    int same = 0, all = 0;
    for (int y = label.Top; y < label.Bottom; ++y)
      for (int x = label.Left; x < label.Right; ++x, ++all)
        if (shown.pixel(x, y) == RgbOf(banner->Canvas()->Pixel(x, y))) ++same;
    EXPECT_GT(same * 2, all) << page.Name << ": " << same << " of " << all;
  }
}

TEST(WizardWindow, EveryCheckBoxAndRadioButtonShowsItsWholeCaption) {
  TProgramFixture program;
  program.Engine()->DataGear()->Items->Add()->Blocks().Add(0, 4096);  // so the found files stay
  for (const TPage& page : Pages) {
    program.Gear()->GoTo(page.Page);
    Rtl::ProcessMessages();
    for (QAbstractButton* button : program.Window()->Widget()->findChildren<QAbstractButton*>()) {
      if (!button->isVisible() || button->text().isEmpty() || qobject_cast<QPushButton*>(button)) continue;
      EXPECT_LE(button->sizeHint().width(), button->width())
          << page.Name << ": " << button->objectName().toStdString() << " \"" << button->text().toStdString() << '"';
    }
  }
}

TEST(WizardWindow, IsNeverSmallerThanItsDesignedClientArea) {
  TProgramFixture program;
  XKest::Dlgs::VQY::TXVQYFrm* window = program.Window();
  window->SetClientWidth(300);
  window->SetClientHeight(200);
  Rtl::ProcessMessages();
  EXPECT_EQ(window->ClientWidth(), 624);
  EXPECT_EQ(window->ClientHeight(), 448);
}

TEST(WizardWindow, TheFoundFilesPreviewTakesTheWidthItsBoxLeaves) {
  TProgramFixture program;
  auto* frame = program.Frame<XKest::Dlgs::Images::TXKestImagesFrm>(wpImages);
  program.Engine()->DataGear()->Items->Add()->Blocks().Add(0, 4096);  // so the page stays
  program.Gear()->GoTo(wpImages);
  auto* box = PartOf<Rtl::TControl>(frame, "FoundGroupBox");
  auto* preview = PartOf<TXPanel>(frame, "ImagePanel");
  ASSERT_TRUE(preview->Visible());
  struct TRow {
    int32_t WindowWidth;
    int32_t Expected(int32_t Box) const { return Box >= 832 ? 624 : Box - 208; }
  } rows[] = {{624}, {800}, {856}, {1000}};
  for (const TRow& row : rows) {
    program.Window()->SetClientWidth(row.WindowWidth);
    Rtl::ProcessMessages();
    SCOPED_TRACE(row.WindowWidth);
    EXPECT_EQ(box->Width(), row.WindowWidth - 16);
    EXPECT_EQ(preview->Width(), row.Expected(box->Width()));
  }
}

namespace {

// Records the actions and requests that reach the window's and the application's observers.
class TWindowLog : public Rtl::TObject {
  RTL_CLASS(TWindowLog, Rtl::TObject)
public:
  QStringList Seen;
  void Request(XCore::Engine::IXNotification<>* N) {
    Seen << QStringLiteral("request %1").arg(static_cast<XCore::Engine::Aspects::TXRequestActionAspect*>(N->GetAspect())->Action);
  }
  void Action(XCore::Engine::IXNotification<>* N) {
    Seen << QStringLiteral("action %1").arg(static_cast<XCore::Engine::Aspects::TXActionAspect*>(N->GetAspect())->Action);
  }
};

}  // namespace

RTL_CLASS_IMPL(TWindowLog)

TEST(WizardWindow, ButtonsSendTheirActionsAndCancelOnlyWhenThePageAllowsIt) {
  TProgramFixture program;
  XKest::Dlgs::VQY::TXVQYFrm* window = program.Window();
  Rtl::TOwned<TWindowLog> log(Rtl::New<TWindowLog>());
  using XCore::Engine::TXNotificationMethod;
  XCore::Engine::TXObservable* application = XCore::App::BVCoreApp()->Engine();
  application->UnsubscribeObject(program.UniQ);  // no about and help boxes
  window->GetObservable()->Subscribe(XCore::Engine::Aspects::TXRequestActionAspect::StaticClass(),
                                     TXNotificationMethod::Create<&TWindowLog::Request>(log.get()));
  window->GetObservable()->Subscribe(XCore::Engine::Aspects::TXActionAspect::StaticClass(),
                                     TXNotificationMethod::Create<&TWindowLog::Action>(log.get()));
  application->Subscribe(XCore::Engine::Aspects::TXActionAspect::StaticClass(),
                         TXNotificationMethod::Create<&TWindowLog::Action>(log.get()));

  program.Gear()->GoTo(wpAction);
  window->AboutBtnClick(nullptr);
  window->HelpBtnClick(nullptr);
  window->BackBtnClick(nullptr);
  EXPECT_EQ(log->Seen, (QStringList{"action -200", "action -100", "action -20"}));
  EXPECT_EQ(program.Page(), wpWelcome);

  // While the files are restored, Cancel asks first; "Continue" keeps the work going.
  program.Gear()->GoTo(wpRestoring);
  log->Seen.clear();
  program.Answers = {7};
  window->CancelBtnClick(nullptr);
  EXPECT_EQ(log->Seen, QStringList{"request -10"});
  EXPECT_EQ(program.Messages.size(), 1);

  window->GetObservable()->UnsubscribeObject(log.get());
  application->UnsubscribeObject(log.get());
  Rtl::ProcessMessagesUntil([&] { return program.Page() == wpAction; }, 10000);
}

TEST(WizardWindow, AHeaderChangeResetsAShownProgressBarBeforeTheNewCaption) {
  TProgramFixture program;
  XMorel::VCL::Wiz::TXWizTopPanel* header = program.Window()->TopPanel();
  program.Gear()->GoTo(wpRestoring);
  ASSERT_TRUE(header->ShowProgress());
  program.View()->Notify(XMorel::Wiz::Pages::NewNotification<XCore::Engine::Aspects::TXProgressChangedAspect>(nullptr, 700));
  EXPECT_EQ(header->Progress(), 700);
  program.Gear()->Current()->SetHeader(QStringLiteral("Next step"), true);
  EXPECT_EQ(header->Progress(), 0);
  EXPECT_EQ(header->PageCaption(), "Next step");
  program.Gear()->Current()->SetHeader(QStringLiteral("Done"), false);
  EXPECT_FALSE(header->ShowProgress());
}

// Shows desktop panels on the X display it is given and reports, one line each, what they
// did: the hit panel's window id, the command raised by a click on a custom hit, what a web
// hit opened, and where a hot panel popped its control up. Saves a screenshot at argv[1].
#include "../../support/LauncherDouble.h"
#include "Foundation.Units.h"
#include "Rtl.Forms.h"
#include "Rtl.Messages.h"
#include "Rtl.Screen.h"
#include "Rtl.StdCtrls.h"
#include "UI.Units.h"
#include "XControls.h"
#include "XExtCtrls.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdio>

using namespace Rtl;
using namespace XExtCtrls;

namespace {

class TProbe : public TComponent {
  RTL_CLASS(TProbe, TComponent)
public:
  using TComponent::TComponent;
  void Command(TObject* Sender, int32_t Monitor, XEngine::TXHitType Hit, const QString& HitName, const QString& Command,
               const QString&) {
    std::printf("command %d %d %s %s after %lld\n", Monitor, int(Hit), qPrintable(HitName), qPrintable(Command),
                Clicked.elapsed());
    Commands++;
  }
  QElapsedTimer Clicked;
  int Commands = 0;
};

TXHitDesktopPanel* HitPanel(TComponent* Owner, XEngine::TXHitType Hit, const QString& Name, const QString& Args,
                            const TRect& Rect, TProbe* Probe) {
  auto* panel = New<TXHitDesktopPanel>(Owner);
  TOwned<XControls::TXHitItem> item(New<XControls::TXHitItem>(nullptr));
  item->SetHit(Hit);
  item->SetDisplayName(Name);
  item->SetCommand(QStringLiteral("slideshow"));
  item->SetArgs(Args);
  item->SetHint(Name);
  panel->SetHit(item.get(), Rect);
  panel->OnCommand = XEngine::TXCommandEvent(Probe, &TProbe::Command);
  panel->Show();
  return panel;
}

void Click(TWinControl* Panel) {
  QTest::mouseClick(Panel->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
}

}  // namespace

RTL_CLASS_IMPL(TProbe)

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TLibrary library({&PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits()});
  TLauncherDouble launcher;
  TOwned<TProbe> probe(New<TProbe>(nullptr));
  TXHitDesktopPanel* custom =
      HitPanel(probe.get(), XEngine::xhtCustom, QStringLiteral("Show"), {}, Rect(100, 120, 260, 200), probe.get());
  TXHitDesktopPanel* web = HitPanel(probe.get(), XEngine::xhtWeb, QStringLiteral("Site"),
                                    QStringLiteral("www.example.com"), Rect(300, 120, 400, 160), probe.get());
  ProcessMessagesUntil([&] { return custom->Widget()->isVisible() && web->Widget()->isVisible(); }, 3000);
  QTest::qWait(300);  // the window manager-less server maps at once; let the events settle
  std::printf("window %llu\n", static_cast<unsigned long long>(custom->Widget()->winId()));
  std::printf("active %d\n", QApplication::activeWindow() != nullptr);
  std::fflush(stdout);
  char line[16];
  if (!std::fgets(line, sizeof line, stdin)) return 1;  // the test has looked at the window

  probe->Clicked.start();
  Click(custom);
  std::printf("commands at once %d\n", probe->Commands);
  ProcessMessagesUntil([&] { return probe->Commands > 0; }, 2000);
  Click(web);
  ProcessMessagesUntil([] { return false; }, 200);
  for (const auto& request : launcher.Requests) std::printf("launch %s\n", qPrintable(request.join(u' ')));
  std::printf("commands %d\n", probe->Commands);

  auto* hot = New<TXHotDesktopPanel>(probe.get());
  TOwned<XControls::TXHitItem> item(New<XControls::TXHitItem>(nullptr));
  item->SetHit(XEngine::xhtCustom);
  hot->SetHit(item.get(), Rect(700, 500, 790, 590));
  auto* popup = New<TForm>(probe.get());
  popup->SetBorderStyle(bsNone);
  popup->SetBounds(0, 0, 120, 80);
  popup->SetColor(clYellow);
  hot->SetPopupControl(popup);
  hot->Show();
  QCursor::setPos(750, 560);
  ProcessMessagesUntil([] { return QCursor::pos() == QPoint(750, 560); }, 2000);
  hot->Perform(CM_MOUSEENTER);
  const QRect area = Monitors().value(0).WorkareaRect;
  std::printf("popup %d %d %d visible %d area %d %d\n", popup->Left(), popup->Top(), popup->Width(), popup->Visible(),
              area.right() + 1, area.bottom() + 1);

  ProcessMessagesUntil([] { return false; }, 300);  // the pop-up paints before the picture is taken
  if (argc > 1) QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[1]));
  std::fflush(stdout);
  return 0;
}

// Every wallpaper dialog shown on a real X server (Xvfb at 96 DPI, started here) and saved
// as a PNG for a person to look at; each shown control has a size and lies inside its parent.
#include "AdsFixture.h"
#include "EngineCommands.h"
#include "Rtl.Forms.h"
#include "XBrindlexData.h"
#include "XCalColorFrD.h"
#include "XDesignDef.h"
#include "XDoubleColorFrD.h"
#include "XFavIconFrD.h"
#include "XFoto.Pack.h"
#include "XFotoConfirmPackDeleteFrD.h"
#include "XFotoEditionsFrD.h"
#include "XFotoImagesFrD.h"
#include "XFotoInfoFrD.h"
#include "XFotoLEOptionsFrD.h"
#include "XFotoPrintD.h"
#include "XFotoThnFrD.h"
#include "XMedia.Graphics.Containers.h"
#include "XSlideShowOptionsD.h"
#include "XFoto.Pack.NetFiler.Wallpaper.h"
#include "XToc.Classes.h"
#include "WallpaperTestSupport.h"
#include "XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr char ChildMarker[] = "BREVANE_DIALOG_SHOTS_CHILD";
constexpr char ShotFolder[] = "BREVANE_DIALOG_SHOTS";

// A landscape print template: a framed page with a month grid and the month's name.
constexpr char PrintTemplate[] =
    "object TXStoredPage\r\n  Page.Units = muHiMetric\r\n  Page.Width = 29700\r\n  Page.Height = 21000\r\n"
    "  Page.Items = <\r\n    item\r\n      ObjClassName = 'TXDBgItem'\r\n      Obj.Width = 29700\r\n"
    "      Obj.Height = 21000\r\n      Obj.BgColor = clWhite\r\n      Obj.BorderWidth = 1\r\n"
    "      Obj.ImagePosition = ipColorOnly\r\n    end\r\n    item\r\n      ObjClassName = 'TXDMonthTextItem'\r\n"
    "      Obj.Name = 'MonthText'\r\n      Obj.DefaultName = 'DefaultCalendar'\r\n      Obj.Left = 2000\r\n"
    "      Obj.Top = 1500\r\n      Obj.Width = 25700\r\n      Obj.Height = 3000\r\n    end\r\n    item\r\n"
    "      ObjClassName = 'TXDMonthItem'\r\n      Obj.Name = 'Month'\r\n"
    "      Obj.DefaultName = 'DefaultMonth'#13#10'DefaultCalendar'\r\n      Obj.Left = 2000\r\n      Obj.Top = 5000\r\n      Obj.Width = 25700\r\n      Obj.Height = 14000\r\n"
    "    end>\r\nend\r\n";

// Shows the dialog, checks its form and saves its picture as Name.png.
void Shoot(const QString& Name, Rtl::TCustomForm* Form) {
  ASSERT_NE(Form, nullptr) << Name.toStdString();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  WallpaperTest::ExpectInsideParents(Form, Name);
  const QString file = QDir(qEnvironmentVariable(ShotFolder)).filePath(Name + QStringLiteral(".png"));
  EXPECT_TRUE(Form->Widget()->grab().save(file)) << file.toStdString();
}

TEST(DialogShotsOnX11, EveryDialogIsShownAndSaved) {
  if (qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "the part run on the X display";
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  Driver::TXvfbServer xvfb(QStringLiteral("1280x1024x24"), {QStringLiteral("-dpi"), QStringLiteral("96")});
  ASSERT_FALSE(xvfb.Display().isEmpty());
  QTemporaryDir home;
  const QString folder = QDir::current().absoluteFilePath(QStringLiteral("dialog-shots"));
  QDir().mkpath(folder);
  QString output;
  EXPECT_TRUE(xvfb.RunOwnTests(QStringLiteral("DialogShotsOnX11Child.*"),
                               {{QStringLiteral("QT_FONT_DPI"), QStringLiteral("96")},
                                {QStringLiteral("HOME"), home.path()},
                                {QString::fromLatin1(ChildMarker), QStringLiteral("1")},
                                {QString::fromLatin1(ShotFolder), folder}},
                               output))
      << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
  EXPECT_GE(QDir(folder).entryList({QStringLiteral("*.png")}).size(), 10);
  std::cout << "Pictures of the dialogs: " << folder.toStdString() << std::endl;
}

TEST(DialogShotsOnX11Child, ShowAndSave) {
  if (!qEnvironmentVariableIsSet(ChildMarker)) GTEST_SKIP() << "run by DialogShotsOnX11 under Xvfb";
  EngineCommands commands;
  Rtl::TOwned<XBrindlexData::TXBrindlexIniObject> desktop = Rtl::MakeOwned<XBrindlexData::TXBrindlexIniObject>();
  Rtl::TOwned<XBrindlexData::TXFotoEditionsIniObject> editionSettings =
      Rtl::MakeOwned<XBrindlexData::TXFotoEditionsIniObject>();
  auto* monitor = desktop->Monitors()->Add();
  monitor->Design()->BeginEdit();
  for (const char* name : {"calendar", "music"}) monitor->DeskIcons()->Controls()->Add()->SetDisplayName(name);

  const auto shoot = [](const QString& Name, XDlg::TXCustomDialog* Dialog) {
    ASSERT_TRUE(Dialog->Show()) << Name.toStdString();
    Shoot(Name, Dialog->Form());
    Dialog->Close(2);
  };

  auto* colors = Rtl::New<XCalColorFrD::TXCalendarColorsDialog>(commands.Engine());
  colors->optDefaultColors = true;
  colors->optAllowFiles = true;
  shoot("calendar-colors", colors);

  auto* images = Rtl::New<XFotoImagesFrD::TXFotoImagesDialog>(commands.Engine());
  images->SetDesktop(desktop.get());
  shoot("images", images);

  auto* info = Rtl::New<XFotoInfoFrD::TXFotoInfoDialog>(commands.Engine());
  info->FotoItem()->Thn()->SetWidth(96);
  info->FotoItem()->Thn()->SetHeight(64);
  shoot("photo-info", info);

  // Landscape and portrait photos, the keys' frame moved onto the second one.
  auto* thumbnails = Rtl::New<XFotoThnFrD::TXFotoThnDialog>(commands.Engine());
  for (int i = 0; i < 7; ++i) {
    XMedia::Graphics::Containers::TXImageItem* item = thumbnails->Images()->Add();
    item->SetDisplayName(QStringLiteral("p%1").arg(i));
    const QColor color = QColor::fromHsv(i * 50, 160, 220);
    Rtl::TOwned<Rtl::TBytesStream> png = Rtl::MakeOwned<Rtl::TBytesStream>(i % 2 ? AdsFixture::Png(40, 60, color) : AdsFixture::Png(90, 60, color));
    ASSERT_TRUE(item->Data()->LoadFromStream("TPngImage", png.get()));
  }
  ASSERT_TRUE(thumbnails->Show());
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right}) QTest::keyClick(thumbnails->Form()->Widget(), key);
  Shoot("thumbnails", thumbnails->Form());
  thumbnails->Close(2);

  auto* options = Rtl::New<XFotoLEOptionsFrD::TXFotoLEOptionsDialog>(commands.Engine());
  options->Desktop = desktop.get();
  shoot("options", options);

  auto* twoColors = Rtl::New<XDoubleColorFrD::TXDoubleColorDialog>(commands.Engine());
  shoot("two-colors", twoColors);

  Rtl::TOwned<XMedia::Graphics::Containers::TXImageGroupObject> icons =
      Rtl::MakeOwned<XMedia::Graphics::Containers::TXImageGroupObject>();
  XMedia::Graphics::Containers::TXImageCollection* iconImages = icons->Groups()->Add()->Images();
  for (QColor color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow), QColor(Qt::cyan)}) {
    Rtl::TOwned<Rtl::TBytesStream> png = Rtl::MakeOwned<Rtl::TBytesStream>(AdsFixture::Png(24, 24, color));
    ASSERT_TRUE(iconImages->Add()->Data()->LoadFromStream("TPngImage", png.get()));
  }
  auto* favIcons = Rtl::New<XFavIconFrD::TXFavIconDialog>(commands.Engine());
  favIcons->SetImageGroup(icons.get());
  shoot("fav-icons", favIcons);

  auto* slides = Rtl::New<XSlideShowOptionsD::TXSlideShowOptionsDialog>(commands.Engine());
  shoot("slide-show", slides);

  auto* editions = Rtl::New<XFotoEditionsFrD::TXFotoEditionsDialog>(commands.Engine());
  editions->Editions = editionSettings.get();
  for (const char* name : {"Alpine Lakes", "Coastlines", "City Lights"}) {
    XToc::Classes::TXTocItem* item = editions->Items()->Add();
    item->SetDisplayName(name);
    item->Caption()->SetText(0, name);
  }
  XFoto::Pack::NetFiler::PrepareEditionItems(editions->Items());
  shoot("editions", editions);

  Rtl::TOwned<XMedia::Graphics::Containers::TXTemplatesBox> templates =
      Rtl::MakeOwned<XMedia::Graphics::Containers::TXTemplatesBox>(nullptr);
  XMedia::Graphics::Containers::TXTemplateItem* printTemplate = templates->Items()->Add();
  printTemplate->SetDisplayName("Month");
  printTemplate->TemplateData()->DataStream()->Write(PrintTemplate, qint64(sizeof(PrintTemplate) - 1));
  Rtl::TOwned<XFotoPrintD::TXFotoPrintDialog> print = Rtl::MakeOwned<XFotoPrintD::TXFotoPrintDialog>(nullptr);
  print->SetTemplates(templates.get());
  // The month grid's look as the settings give it, and the photograph's colours.
  Rtl::TOwned<XBrindlexData::TXFotoPrintDesignIniObject> printDesign =
      Rtl::MakeOwned<XBrindlexData::TXFotoPrintDesignIniObject>();
  printDesign->Clear();
  print->MonthStyle()->Assign(printDesign->prnMonthStyle());
  print->MonthColors()->Assign(printDesign->prnMonthColors());
  print->Alpha()->Assign(printDesign->prnMonthAlpha());
  print->FontStyle()->Assign(printDesign->prnMonthFontStyle());
  auto* photoColors = Rtl::New<XDesignDef::TXDDefaultMonthColor>();
  photoColors->Assign(printDesign->prnMonthColors());
  print->DesignDefaults()->Add(photoColors);
  ASSERT_TRUE(print->Show());
  Shoot("print", print->Form());
  print->Close(1);

  Rtl::TOwned<XFotoConfirmPackDeleteFrD::TXFotoConfirmPackDeleteDialog> question =
      Rtl::MakeOwned<XFotoConfirmPackDeleteFrD::TXFotoConfirmPackDeleteDialog>(nullptr);
  for (int i = 0; i < 7; ++i) question->Options()->Images()->Add();
  ASSERT_TRUE(question->Show());
  Shoot("pack-delete", dynamic_cast<Rtl::TCustomForm*>(question->Form()));
  question->Close(7);
}

}  // namespace

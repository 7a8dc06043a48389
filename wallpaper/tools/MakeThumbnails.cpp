// Renders the thumbnails of the wallpaper program's built-in pages: each page text is laid
// out and drawn at its own size (no photograph, the calendar of January 2026 in English), then
// scaled in its own aspect to fit 160 x 120 and written as PNG.
//
//   vorn_thumbnails OUTFOLDER PAGE...
#include "Calendar.Units.h"
#include "Foundation.Units.h"
#include "UI.Units.h"
#include "XDesign.h"
#include "XDesignDef.h"
#include "XDesignFiler.h"
#include "XCore.Locale.h"

#include "Rtl.Graphics.h"
#include "Rtl.Streams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

bool Render(const QString& PageFile, const QString& OutFolder) {
  QFile file(PageFile);
  if (!file.open(QIODevice::ReadOnly)) return false;
  Rtl::TOwned<Rtl::TBytesStream> text = Rtl::MakeOwned<Rtl::TBytesStream>(file.readAll());
  Rtl::TOwned<XDesignFiler::TXStoredPage> stored(Rtl::New<XDesignFiler::TXStoredPage>(nullptr));
  stored->LoadFromStream(text.get());
  Rtl::TOwned<XDesign::TXPageObject> page(Rtl::New<XDesign::TXPageObject>());
  page->Assign(stored->Page());
  page->SetDPI(0);
  page->SetPageScale(1);
  // A fixed month in English, so that every build draws the same thumbnails.
  XCore::Locale::TXFormatSettings format;
  static_cast<Rtl::TFormatSettings&>(format) = Rtl::TFormatSettings::Create(QLocale(QLocale::English, QLocale::UnitedKingdom));
  page->DefaultList()->SetFormat(format);
  page->DefaultList()->SetDate(1, 1, 2026);
  page->ApplyDataDefaults();
  const int32_t width = page->Width(), height = page->Height();
  if (width <= 0 || height <= 0) return false;
  Rtl::TOwned<Rtl::TBitmap> picture(Rtl::New<Rtl::TBitmap>());
  picture->SetPixelFormat(Rtl::pf32bit);
  picture->SetSize(width, height);
  page->Layout(0, 0);
  page->Render(picture.get(), 0);
  const QImage thumbnail =
      picture->Image().convertToFormat(QImage::Format_RGB32).scaled(160, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return thumbnail.save(QDir(OutFolder).filePath(QFileInfo(PageFile).completeBaseName() + QStringLiteral(".png")), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: %s OUTFOLDER PAGE...\n", argv[0]);
    return 2;
  }
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits(), &UI::UIUnits(),
                         &Calendar::CalendarUnits()});
  QDir().mkpath(args[1]);
  for (int i = 2; i < args.size(); ++i)
    if (!Render(args[i], args[1])) {
      std::fprintf(stderr, "cannot render %s\n", qPrintable(args[i]));
      return 1;
    }
  return 0;
}

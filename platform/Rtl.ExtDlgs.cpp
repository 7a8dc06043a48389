#include "Rtl.ExtDlgs.h"

#include "Rtl.Graphics.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>

namespace Rtl {

namespace {

struct TFormat {
  const char* Description;
  QStringList Extensions;
};

// The formats a picture reads by extension, in the order the filter lists them.
const QList<TFormat>& Formats() {
  static const QList<TFormat> formats = {
      {"JPEG Image File", {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif")}},
      {"Portable Network Graphics", {QStringLiteral("png")}},
      {"Bitmaps", {QStringLiteral("bmp")}},
      {"Icons", {QStringLiteral("ico")}},
      {"Enhanced Metafiles", {QStringLiteral("emf")}},
      {"Metafiles", {QStringLiteral("wmf")}},
  };
  return formats;
}

QString Masks(const QStringList& Extensions) {
  QStringList masks;
  for (const QString& extension : Extensions) masks << QStringLiteral("*.") + extension;
  return masks.join(u';');
}

constexpr int PreviewSize = 160;

}  // namespace

QString GraphicFilter(TClass GraphicClass) {
  QStringList all;
  QStringList entries;
  for (const TFormat& format : Formats()) {
    QStringList extensions;
    for (const QString& extension : format.Extensions) {
      const TClass graphicClass = TPicture::GraphicClassOfExtension(extension);
      if (graphicClass && graphicClass->InheritsFrom(GraphicClass)) extensions << extension;
    }
    if (extensions.isEmpty()) continue;
    all << extensions;
    const QString masks = Masks(extensions);
    entries << QStringLiteral("%1 (%2)|%2").arg(QLatin1String(format.Description), masks);
  }
  if (all.isEmpty()) return {};
  const QString masks = Masks(all);
  entries.prepend(QStringLiteral("All (%1)|%1").arg(masks));
  return entries.join(u'|');
}

void TOpenPictureDialog::Construct() {
  inherited::Construct();
  Filter = GraphicFilter(TGraphic::StaticClass());
}

void TOpenPictureDialog::Customize(QFileDialog& Dialog) {
  auto* grid = qobject_cast<QGridLayout*>(Dialog.layout());
  if (!grid) return;
  auto* preview = new QLabel(&Dialog);
  preview->setObjectName(QStringLiteral("PicturePreview"));
  preview->setFixedSize(PreviewSize, PreviewSize);
  preview->setAlignment(Qt::AlignCenter);
  preview->setFrameShape(QFrame::StyledPanel);
  grid->addWidget(preview, 1, grid->columnCount(), grid->rowCount() - 1, 1);
  QObject::connect(&Dialog, &QFileDialog::currentChanged, preview,
                   [preview](const QString& FileName) { ShowPreview(preview, FileName); });
}

// The picture shrunk into the preview with its aspect kept, a photo as its camera meant it
// (turned by its orientation tag); only its scaled size is decoded.
void TOpenPictureDialog::ShowPreview(QLabel* Preview, const QString& FileName) {
  QImageReader reader(FileName);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid()) reader.setScaledSize(size.scaled(QSize(PreviewSize, PreviewSize), Qt::KeepAspectRatio));
  const QImage image = reader.canRead() ? reader.read() : QImage();
  if (image.isNull()) Preview->clear();
  else Preview->setPixmap(QPixmap::fromImage(image));
}

void InitializeExtDlgs() { RegisterClasses({TOpenPictureDialog::StaticClass()}); }
void FinalizeExtDlgs() { UnRegisterClasses({TOpenPictureDialog::StaticClass()}); }

RTL_CLASS_IMPL(TOpenPictureDialog)

}  // namespace Rtl

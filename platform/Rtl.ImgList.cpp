#include "Rtl.ImgList.h"

#include "Rtl.Exceptions.h"
#include "Rtl.Icons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <memory>
#include <set>

namespace Rtl {

namespace {

struct TImageListData {
  QList<QIcon> Images;
};

// The lists alive, so that a handle from outside is checked before it is used.
std::set<TImageListData*>& Lists() {
  static std::set<TImageListData*> lists;
  return lists;
}

TImageListData* DataOf(HIMAGELIST Handle) {
  auto* data = reinterpret_cast<TImageListData*>(Handle);
  return Lists().contains(data) ? data : nullptr;
}

HIMAGELIST NewList() {
  auto* data = new TImageListData;
  Lists().insert(data);
  return reinterpret_cast<HIMAGELIST>(data);
}

void FreeList(HIMAGELIST Handle) {
  if (TImageListData* data = DataOf(Handle)) {
    Lists().erase(data);
    delete data;
  }
}

// The system list and the index of each file type's icon in it.
struct TSystemIcons {
  HIMAGELIST Handle = 0;
  QHash<QString, int> IndexOfType;
};

TSystemIcons& SystemIcons() {
  static TSystemIcons icons;
  return icons;
}

// A 32-bit image whose alpha is zero everywhere was drawn without alpha: it is opaque.
QImage OpaqueUnlessAlpha(const QImage& Image) {
  QImage image = Image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(row[x]) != 0) return image;
  }
  if (Image.hasAlphaChannel() || Image.format() == QImage::Format_RGB32)
    for (int y = 0; y < image.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
    }
  return image;
}

// The piece of Image at X of Size, as an icon.
QIcon Piece(const QImage& Image, int32_t X, const QSize& Size) {
  QImage piece(Size, QImage::Format_ARGB32);
  piece.fill(Qt::transparent);
  QPainter painter(&piece);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(0, 0), Image, QRect(QPoint(X, 0), Size));
  painter.end();
  return QIcon(QPixmap::fromImage(piece));
}

// An image drawn the first time it is shown, then kept; every copy of the icon shares it.
class TDrawnIconEngine : public QIconEngine {
public:
  struct TDrawing {
    std::function<QIcon()> Draw;
    QIcon Drawn;
    QSize Size;
  };
  explicit TDrawnIconEngine(std::shared_ptr<TDrawing> Drawing) : fDrawing(std::move(Drawing)) {}

  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
    Drawn().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
  }
  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override { return Drawn().pixmap(Size, Mode, State); }
  // Asked whenever a row is laid out: answered without drawing.
  QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override {
    QSize size = fDrawing->Size;
    if (size.width() > Size.width() || size.height() > Size.height()) size.scale(Size, Qt::KeepAspectRatio);
    return size;
  }
  QIconEngine* clone() const override { return new TDrawnIconEngine(fDrawing); }
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("brevane-drawn"); }

private:
  const QIcon& Drawn() {
    if (fDrawing->Draw) fDrawing->Drawn = std::exchange(fDrawing->Draw, nullptr)();
    return fDrawing->Drawn;
  }

  std::shared_ptr<TDrawing> fDrawing;
};

void ApplyMask(QImage& Image, const QImage& Mask) {
  for (int y = 0; y < std::min(Image.height(), Mask.height()); ++y) {
    auto* row = reinterpret_cast<QRgb*>(Image.scanLine(y));
    for (int x = 0; x < std::min(Image.width(), Mask.width()); ++x)
      if ((Mask.pixel(x, y) & 0xFFFFFF) != 0) row[x] = 0;
  }
}

}  // namespace

// ---- TCustomImageList ----------------------------------------------------------------

RTL_CLASS_IMPL(TCustomImageList)
RTL_CLASS_IMPL(TImageList,
  .Property("ColorDepth", &TImageList::ColorDepth, &TImageList::SetColorDepth).Default(cd24Bit)
  .Property("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle).Default(dsNormal)
  .Property("Height", &TImageList::Height, &TImageList::SetHeight).Default(16)
  .Property("ShareImages", &TImageList::ShareImages, &TImageList::SetShareImages).Default(false)
  .Property("Width", &TImageList::Width, &TImageList::SetWidth).Default(16))

void TCustomImageList::Destroy() {
  FreeHandle();
  inherited::Destroy();
}

void TCustomImageList::FreeHandle() {
  if (!fShareImages) FreeList(fHandle);
  fHandle = 0;
}

HIMAGELIST TCustomImageList::Handle() {
  if (!fHandle) fHandle = NewList();
  return fHandle;
}

void TCustomImageList::SetHandle(HIMAGELIST Value) {
  if (Value == fHandle) return;
  if (Value && !DataOf(Value)) throw EInvalidOperation(QStringLiteral("Invalid image list"));
  FreeHandle();
  fHandle = Value;
}

void TCustomImageList::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth == fWidth && AHeight == fHeight) return;
  fWidth = AWidth;
  fHeight = AHeight;
  if (!fShareImages) Clear();
}

int TCustomImageList::Count() const {
  const TImageListData* data = DataOf(fHandle);
  return data ? int(data->Images.size()) : 0;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (fWidth <= 0 || fHeight <= 0 || !Image || Image->Width() < fWidth)
    throw EInvalidOperation(QStringLiteral("Failed to add the image to the image list"));
  TImageListData* data = DataOf(Handle());
  const int first = int(data->Images.size());
  const QImage image = MaskedImage(Image, Mask);
  for (int x = 0; x + fWidth <= image.width(); x += fWidth) data->Images.append(Piece(image, x, QSize(fWidth, fHeight)));
  return first;
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  TImageListData* data = DataOf(fHandle);
  if (!data || Index < 0 || Index >= data->Images.size() || !Image || Image->Width() < fWidth)
    throw EInvalidOperation(QStringLiteral("Failed to replace the image of the image list"));
  data->Images[Index] = Piece(MaskedImage(Image, Mask), 0, QSize(fWidth, fHeight));
}

QImage TCustomImageList::MaskedImage(TBitmap* Image, TBitmap* Mask) const {
  QImage image = OpaqueUnlessAlpha(Image->Image());
  if (Mask) ApplyMask(image, Mask->Image());
  return image;
}

int TCustomImageList::AddDrawn(std::function<bool(TBitmap* Image)> Draw, int Fallback) {
  if (fWidth <= 0 || fHeight <= 0) throw EInvalidOperation(QStringLiteral("Failed to add the image to the image list"));
  TImageListData* data = DataOf(Handle());
  auto drawing = std::make_shared<TDrawnIconEngine::TDrawing>();
  drawing->Size = QSize(fWidth, fHeight);
  const QIcon fallback = Fallback >= 0 && Fallback < data->Images.size() ? data->Images[Fallback] : QIcon();
  drawing->Draw = [Draw = std::move(Draw), fallback, size = drawing->Size] {
    try {
      TOwned<TBitmap> image(New<TBitmap>());
      image->SetPixelFormat(pf32bit);
      image->SetSize(size.width(), size.height());
      if (Draw(image.get())) return Piece(OpaqueUnlessAlpha(image->Image()), 0, size);
    } catch (...) {
    }
    return fallback;
  };
  data->Images.append(QIcon(new TDrawnIconEngine(drawing)));
  return int(data->Images.size()) - 1;
}

int TCustomImageList::AddIcon(TIcon* Icon) {
  if (!Icon || Icon->Empty()) throw EInvalidOperation(QStringLiteral("Failed to add the icon to the image list"));
  TImageListData* data = DataOf(Handle());
  data->Images.append(QIcon(QPixmap::fromImage(Icon->Image())));
  return int(data->Images.size()) - 1;
}

void TCustomImageList::Clear() {
  if (TImageListData* data = DataOf(fHandle)) data->Images.clear();
}

void TCustomImageList::Draw(TCanvas* Canvas, int32_t X, int32_t Y, int Index, bool Enabled) {
  const TImageListData* data = DataOf(fHandle);
  if (!data || Index < 0 || Index >= data->Images.size()) return;
  const QIcon& icon = data->Images[Index];
  const QImage image = icon.pixmap(QSize(fWidth, fHeight), Enabled ? QIcon::Normal : QIcon::Disabled).toImage();
  DrawImageOnCanvas(Canvas, Bounds(X, Y, fWidth, fHeight), image);
}

// The entry itself: drawn through a canvas, a 32-bit bitmap keeps alpha 0 and the icon
// would show nothing.
QIcon ImageListIcon(TCustomImageList* Images, int32_t Index) {
  if (!Images || Index < 0 || Index >= Images->Count()) return {};
  const TImageListData* data = DataOf(Images->Handle());
  return data ? data->Images[Index] : QIcon();
}

// ---- System image list ---------------------------------------------------------------

HIMAGELIST SystemImageList() {
  TSystemIcons& icons = SystemIcons();
  if (!icons.Handle) icons.Handle = NewList();
  return icons.Handle;
}

int SystemIconIndex(const QString& Path) {
  if (Path.isEmpty()) return -1;
  const QFileInfo info(Path);
  const QString type = info.isDir() ? QStringLiteral("inode/directory") : QMimeDatabase().mimeTypeForFile(info).name();
  TSystemIcons& icons = SystemIcons();
  TImageListData* data = DataOf(SystemImageList());
  if (auto known = icons.IndexOfType.constFind(type); known != icons.IndexOfType.cend()) return *known;
  data->Images.append(QFileIconProvider().icon(info));
  const int index = int(data->Images.size()) - 1;
  icons.IndexOfType.insert(type, index);
  return index;
}

void InitializeImageLists() { RegisterClasses({TImageList::StaticClass()}); }

void FinalizeImageLists() {
  UnRegisterClasses({TImageList::StaticClass()});
  TSystemIcons& icons = SystemIcons();
  FreeList(std::exchange(icons.Handle, 0));
  icons.IndexOfType.clear();
}

}  // namespace Rtl

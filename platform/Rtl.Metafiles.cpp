#include "Rtl.Metafiles.h"

#include "Rtl.Streams.h"

#include <QBuffer>
#include <QPainter>
#include <cstring>

namespace Rtl {

namespace {

constexpr char Signature[4] = {'B', 'V', 'M', 'F'};
constexpr int HeaderSize = 16;

void WriteInt(char* p, int32_t Value) {
  for (int i = 0; i < 4; ++i) p[i] = char(uint32_t(Value) >> (8 * i));
}

int32_t ReadInt(const char* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(p[i])) << (8 * i);
  return int32_t(v);
}

}  // namespace

void TMetafile::Assign(TPersistent* Source) {
  auto* metafile = dynamic_cast<TMetafile*>(Source);
  if (!metafile) return inherited::Assign(Source);
  fSteps = metafile->fSteps;
  fWidth = metafile->fWidth;
  fHeight = metafile->fHeight;
}

void TMetafile::Draw(TCanvas* Canvas, const TRect& R) {
  if (Empty() || R.Width() <= 0 || R.Height() <= 0) return;
  QRect target(R.Left, R.Top, R.Width(), R.Height());
  double sx = double(R.Width()) / fWidth, sy = double(R.Height()) / fHeight;
  Canvas->Paint(target, [&](QPainter& p) {
    p.setClipRect(target, Qt::IntersectClip);
    p.translate(R.Left, R.Top);
    p.scale(sx, sy);
    p.drawPicture(0, 0, fSteps);
  });
}

void TMetafile::LoadFromStream(TStream* Stream) {
  char header[HeaderSize];
  if (Stream->Read(header, HeaderSize) != HeaderSize || std::memcmp(header, Signature, 4) != 0)
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
  int32_t width = ReadInt(header + 4), height = ReadInt(header + 8), length = ReadInt(header + 12);
  if (width < 0 || height < 0 || length < 0 || length > Stream->Size() - Stream->Position())
    throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
  QByteArray bytes(length, Qt::Uninitialized);
  Stream->ReadBuffer(bytes.data(), length);
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QPicture steps;
  if (!steps.load(&buffer)) throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
  fSteps = steps;
  fWidth = width;
  fHeight = height;
}

void TMetafile::SaveToStream(TStream* Stream) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  fSteps.save(&buffer);
  char header[HeaderSize];
  std::memcpy(header, Signature, 4);
  WriteInt(header + 4, fWidth);
  WriteInt(header + 8, fHeight);
  WriteInt(header + 12, int32_t(bytes.size()));
  Stream->WriteBuffer(header, HeaderSize);
  Stream->WriteBuffer(bytes.constData(), int32_t(bytes.size()));
}

void TMetafile::Clear() {
  fSteps = QPicture();
  fWidth = fHeight = 0;
}

void TMetafile::SetSteps(const QPicture& Steps) {
  fSteps = Steps;
  if (fWidth > 0 && fHeight > 0) return;
  QRect extent = Steps.boundingRect();
  fWidth = std::max(extent.right() + 1, 0);
  fHeight = std::max(extent.bottom() + 1, 0);
}

TMetafileCanvas::TMetafileCanvas(TMetafile* Metafile)
    : fMetafile(Metafile), fPainter(std::make_unique<QPainter>(&fSteps)) {}


void TMetafileCanvas::BeforeDestruction() {
  fPainter->end();
  fMetafile->SetSteps(fSteps);
  inherited::BeforeDestruction();
}

void TMetafileCanvas::Paint(const QRect& Bounds, const std::function<void(QPainter&)>& Draw) {
  fPainter->save();
  fPainter->setTransform(Transform());
  Draw(*fPainter);
  fPainter->restore();
}

RTL_CLASS_IMPL(TMetafile)
RTL_CLASS_IMPL(TMetafileCanvas)

}  // namespace Rtl

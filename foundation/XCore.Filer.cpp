#include "XCore.Filer.h"

#include "Rtl.Streams.h"
#include "Rtl.Text.h"

using namespace Rtl;

namespace XCore::Filer {

QString FormatDuration(const QString& HoursWord, const QString& MinutesWord, const QString& SecondsWord,
                       int64_t Seconds) {
  int64_t hours = Seconds / 3600;
  if (hours > 0) Seconds %= 3600;
  int64_t minutes = Seconds / 60;
  int64_t seconds = Seconds % 60;
  if (hours != 0) {
    if (hours > 24) hours = minutes = 0;
    return QStringLiteral("%1 %2 %3 %4").arg(hours).arg(HoursWord).arg(minutes).arg(MinutesWord);
  }
  return QStringLiteral("%1 %2 %3 %4").arg(minutes).arg(MinutesWord).arg(seconds).arg(SecondsWord);
}

void ReadStreamText(TStream* Stream, int64_t Count, QString& Text) {
  Text.clear();
  try {
    if (Count == -1) Count = std::max<int64_t>(0, Stream->Size() - Stream->Position());
    if (Count <= 0) return;
    QByteArray bytes(Count, Qt::Uninitialized);
    Stream->ReadBuffer(bytes.data(), int32_t(Count));
    Text = FromAnsi(bytes);
  } catch (const std::exception&) {
    Text.clear();
  }
}

void SaveStringToFile(const QString& FileName, const QString& Text) {
  QByteArray bytes = ToAnsi(Text);
  WithFileStream(FileName, fmCreate | fmShareExclusive,
                 [&](TStream* file) { file->WriteBuffer(bytes.constData(), int32_t(bytes.size())); });
}

void LoadStringFromFile(const QString& FileName, QString& Text) {
  WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [&](TStream* file) { ReadStreamText(file, -1, Text); });
}

bool TextToBool(const QString& Text) {
  if (Text.isEmpty()) return false;
  QChar first = Text[0];
  if (first == u'T' || first == u't') return true;
  if (first == u'F' || first == u'f') return false;
  return Text.toInt() != 0;
}

QString FormatSizeWxH(int32_t W, int32_t H) { return QStringLiteral("%1x%2").arg(W).arg(H); }

QString InterleaveEnds(const QString& Text) {
  QString result;
  for (qsizetype front = 0, back = Text.size() - 1; front <= back; ++front, --back) {
    result += Text[front];
    if (front != back) result += Text[back];
  }
  return result;
}

QString DeinterleaveEnds(const QString& Text) {
  QString front;
  QString back;
  for (qsizetype i = 0; i < Text.size(); ++i) (i % 2 == 0 ? front : back) += Text[i];
  std::reverse(back.begin(), back.end());
  return front + back;
}

void ChangeOptionSet(uint32_t& Set, std::initializer_list<int> Elements, bool Include) {
  for (int element : Elements) {
    if (element < 0 || element >= 32) continue;
    if (Include) Set |= uint32_t(1) << element;
    else Set &= ~(uint32_t(1) << element);
  }
}

bool HasOption5(uint32_t Set) { return Set & (uint32_t(1) << 5); }

// ---- Filerable bases -----------------------------------------------------------------

void TXFilerPlace::ClearPlace() {
  FilerID = -1;
  FilerName.clear();
}

void TXFilerPlace::AssignPlace(TPersistent* Source) {
  if (auto* source = dynamic_cast<IXFilerable*>(Source)) {
    FilerID = source->GetFilerID();
    FilerName = source->GetFilerName();
  }
}

RTL_CLASS_IMPL(TXFilerablePersistent,
  .Implements<IXFilerable>())

void TXFilerablePersistent::Clear() {
  inherited::Clear();
  ClearPlace();
}

bool TXFilerablePersistent::AssignFrom(TPersistent* Source) {
  AssignPlace(Source);
  return inherited::AssignFrom(Source);
}

RTL_CLASS_IMPL(TXFilerableItem,
  .Implements<IXFilerable>())

void TXFilerableItem::Clear() {
  inherited::Clear();
  ClearPlace();
}

bool TXFilerableItem::AssignFrom(TPersistent* Source) {
  AssignPlace(Source);
  return inherited::AssignFrom(Source);
}

}  // namespace XCore::Filer

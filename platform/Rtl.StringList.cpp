#include "Rtl.StringList.h"

#include "Rtl.ComponentStreaming.h"
#include "Rtl.Exceptions.h"
#include "Rtl.Streams.h"
#include "Rtl.Text.h"
#include "Rtl.Updates.h"

#include <QStringConverter>
#include <QStringList>
#include <numeric>

namespace Rtl {

namespace {

const QString LineBreak = QStringLiteral("\r\n");
constexpr QChar CommaDelimiter = u',';
constexpr QChar DoubleQuote = u'"';

constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

struct TByteOrderMark {
  QByteArrayView Bytes;
  QStringConverter::Encoding Encoding;
};

const TByteOrderMark ByteOrderMarks[] = {
    {Utf8Bom, QStringConverter::Utf8},
    {"\xFF\xFE", QStringConverter::Utf16LE},
    {"\xFE\xFF", QStringConverter::Utf16BE},
};

// Text of a file's bytes: the encoding of its byte-order mark, else the ANSI code page.
QString DecodeText(const QByteArray& Bytes) {
  for (const TByteOrderMark& mark : ByteOrderMarks) {
    if (!Bytes.startsWith(mark.Bytes)) continue;
    QStringDecoder decoder(mark.Encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(Bytes).sliced(mark.Bytes.size()));
  }
  return FromAnsi(Bytes);
}

QByteArray ReadToEnd(TStream* Stream) {
  QByteArray bytes;
  char buffer[0x10000];
  while (int32_t count = Stream->Read(buffer, sizeof buffer)) bytes.append(buffer, count);
  return bytes;
}

bool IsBlank(QChar C) { return C <= u' '; }

bool NeedsQuotes(const QString& S, QChar Delimiter, QChar Quote) {
  return std::any_of(S.begin(), S.end(), [&](QChar c) { return IsBlank(c) || c == Delimiter || c == Quote; });
}

// The text from Pos up to a blank or the delimiter; Pos moves behind it.
QString ExtractWord(const QString& Text, qsizetype& Pos, QChar Delimiter) {
  qsizetype start = Pos;
  while (Pos < Text.size() && !IsBlank(Text[Pos]) && Text[Pos] != Delimiter) ++Pos;
  return Text.mid(start, Pos - start);
}

}  // namespace

QByteArray TextPreamble(TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::Utf8: return QByteArray(Utf8Bom);
    case TTextEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TTextEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    default: return {};
  }
}

QByteArray EncodeText(const QString& Text, TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::Utf8: return Text.toUtf8();
    case TTextEncoding::Utf16LE: return QStringEncoder(QStringConverter::Utf16LE).encode(Text);
    case TTextEncoding::Utf16BE: return QStringEncoder(QStringConverter::Utf16BE).encode(Text);
    default: return ToAnsi(Text);
  }
}

// ---- TStrings ------------------------------------------------------------------------

RTL_CLASS_IMPL(TStrings)

int TStrings::Add(const QString& S) {
  int index = Count();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const QString& S, TObject* AObject) {
  int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::AddStrings(TStrings* Strings) {
  InUpdate(this, [&] {
    for (int i = 0, count = Strings->Count(); i < count; ++i) AddObject(Strings->Strings(i), Strings->Objects(i));
  });
}

void TStrings::InsertObject(int Index, const QString& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Exchange(int Index1, int Index2) {
  InUpdate(this, [&] {
    QString string1 = Strings(Index1);
    TObject* object1 = Objects(Index1);
    Put(Index1, Strings(Index2));
    PutObject(Index1, Objects(Index2));
    Put(Index2, string1);
    PutObject(Index2, object1);
  });
}

// Both indexes are checked before the line leaves its place, so that a bad target loses
// nothing; the object is detached first so that an owning list does not free it.
void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (NewIndex < 0 || NewIndex >= Count()) ListIndexError(NewIndex);
  InUpdate(this, [&] {
    QString line = Strings(CurIndex);
    TObject* object = Objects(CurIndex);
    PutObject(CurIndex, nullptr);
    Delete(CurIndex);
    InsertObject(NewIndex, line, object);
  });
}

void TStrings::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TStrings*>(Source);
  if (!source) return inherited::Assign(Source);
  if (source == this) return;
  InUpdate(this, [&] {
    Clear();
    fNameValueSeparator = source->fNameValueSeparator;
    fDelimiter = source->fDelimiter;
    fQuoteChar = source->fQuoteChar;
    AddStrings(source);
  });
}

void TStrings::Put(int Index, const QString& S) {
  InUpdate(this, [&] {
    TObject* object = Objects(Index);
    Delete(Index);
    InsertObject(Index, S, object);
  });
}

int TStrings::IndexOf(const QString& S) const {
  for (int i = 0, count = Count(); i < count; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const QString& Name) const {
  for (int i = 0, count = Count(); i < count; ++i) {
    QString line = Get(i);
    qsizetype separator = line.indexOf(fNameValueSeparator);
    if (separator >= 0 && CompareStrings(line.left(separator), Name) == 0) return i;
  }
  return -1;
}

QString TStrings::Names(int Index) const {
  QString line = Get(Index);
  qsizetype separator = line.indexOf(fNameValueSeparator);
  return separator >= 0 ? line.left(separator) : QString();
}

// A negative index (IndexOfName found nothing) gives an empty value.
QString TStrings::ValueFromIndex(int Index) const {
  if (Index < 0) return QString();
  QString line = Get(Index);
  qsizetype separator = line.indexOf(fNameValueSeparator);
  return separator >= 0 ? line.mid(separator + 1) : QString();
}

QString TStrings::Values(const QString& Name) const { return ValueFromIndex(IndexOfName(Name)); }

// A new name is added with Add, so that a sorted list puts it at its place.
void TStrings::SetValue(const QString& Name, const QString& Value) {
  int index = IndexOfName(Name);
  if (Value.isEmpty()) {
    if (index >= 0) Delete(index);
    return;
  }
  QString line = Name + fNameValueSeparator + Value;
  if (index < 0) Add(line);
  else Put(index, line);
}

QString TStrings::GetTextStr() const {
  QString text;
  for (int i = 0, count = Count(); i < count; ++i) text += Get(i) + LineBreak;
  return text;
}

void TStrings::SetTextStr(const QString& Value) {
  InUpdate(this, [&] {
    Clear();
    for (qsizetype pos = 0; pos < Value.size();) {
      qsizetype end = pos;
      while (end < Value.size() && Value[end] != u'\r' && Value[end] != u'\n') ++end;
      Add(Value.mid(pos, end - pos));
      if (end < Value.size() && Value[end] == u'\r') ++end;
      if (end < Value.size() && Value[end] == u'\n') ++end;
      pos = end;
    }
  });
}

QString TStrings::DelimitedText() const { return DelimitedWith(fDelimiter, fQuoteChar); }

void TStrings::SetDelimitedText(const QString& Value) { SetDelimitedWith(Value, fDelimiter, fQuoteChar); }

QString TStrings::CommaText() const { return DelimitedWith(CommaDelimiter, DoubleQuote); }

void TStrings::SetCommaText(const QString& Value) { SetDelimitedWith(Value, CommaDelimiter, DoubleQuote); }

// A list of one empty line is written as two quotes, which reads back as that line.
QString TStrings::DelimitedWith(QChar Delimiter, QChar Quote) const {
  int count = Count();
  if (count == 1 && Get(0).isEmpty()) return QString(2, Quote);
  QStringList fields;
  for (int i = 0; i < count; ++i) {
    QString line = Get(i);
    fields += NeedsQuotes(line, Delimiter, Quote) ? QuotedStr(line, Quote) : line;
  }
  return fields.join(Delimiter);
}

// Fields are separated by the delimiter or by blanks outside quotes; a delimiter at the
// very end adds an empty last line.
void TStrings::SetDelimitedWith(const QString& Value, QChar Delimiter, QChar Quote) {
  InUpdate(this, [&] {
    Clear();
    qsizetype pos = 0;
    auto skipBlanks = [&] { while (pos < Value.size() && IsBlank(Value[pos])) ++pos; };
    skipBlanks();
    while (pos < Value.size()) {
      bool closed;  // an unclosed quote takes the rest of the text
      Add(Value[pos] == Quote ? ExtractQuotedStr(Value, pos, Quote, closed) : ExtractWord(Value, pos, Delimiter));
      skipBlanks();
      if (pos < Value.size() && Value[pos] == Delimiter) {
        if (++pos == Value.size()) Add(QString());
        skipBlanks();
      }
    }
  });
}

void TStrings::BeginUpdate() {
  if (fUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (fUpdateCount > 0 && --fUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream* Stream) { SetTextStr(DecodeText(ReadToEnd(Stream))); }

void TStrings::SaveToStream(TStream* Stream, bool Utf8) {
  SaveToStreamEncoded(Stream, Utf8 ? TTextEncoding::Utf8 : TTextEncoding::Ansi);
}

void TStrings::SaveToStreamEncoded(TStream* Stream, TTextEncoding Encoding) {
  QByteArray bytes = TextPreamble(Encoding) + EncodeText(GetTextStr(), Encoding);
  Stream->WriteBuffer(bytes.constData(), bytes.size());
}

void TStrings::SaveToFileEncoded(const QString& FileName, TTextEncoding Encoding) {
  WithFileStream(FileName, fmCreate, [&](TStream* File) { SaveToStreamEncoded(File, Encoding); });
}

void TStrings::LoadFromFile(const QString& FileName) {
  WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [this](TStream* File) { LoadFromStream(File); });
}

void TStrings::SaveToFile(const QString& FileName, bool Utf8) {
  WithFileStream(FileName, fmCreate, [&](TStream* File) { SaveToStream(File, Utf8); });
}

int TStrings::CompareStrings(const QString& S1, const QString& S2) const {
  return QString::compare(S1, S2, Qt::CaseInsensitive);
}

void TStrings::ListIndexError(int Index) {
  throw EStringListError(QString::fromLatin1(Messages::ListIndexError).arg(Index));
}

// ---- TStringList ---------------------------------------------------------------------

RTL_CLASS_IMPL(TStringList)

void TStringList::Destroy() {
  for (const TStringItem& item : fItems) FreeOwned(item.Object);
  inherited::Destroy();
}

int TStringList::AddObject(const QString& S, TObject* AObject) {
  int index = Count();
  if (fSorted && Find(S, index)) {
    if (fDuplicates == dupIgnore) return index;
    if (fDuplicates == dupError) throw EStringListError(QString::fromLatin1(Messages::DuplicateString));
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::Clear() {
  if (fItems.empty()) return;
  Changing();
  std::vector<TStringItem> removed = std::exchange(fItems, {});
  for (const TStringItem& item : removed) FreeOwned(item.Object);
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index);
  Changing();
  TObject* object = fItems[size_t(Index)].Object;
  fItems.erase(fItems.begin() + Index);
  FreeOwned(object);
  Changed();
}

void TStringList::Insert(int Index, const QString& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const QString& S, TObject* AObject) {
  CheckNotSorted();
  if (Index < 0 || Index > Count()) ListIndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(fItems[size_t(Index1)], fItems[size_t(Index2)]);
  Changed();
}

void TStringList::Move(int CurIndex, int NewIndex) {
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  CheckNotSorted();
  Changing();
  auto from = fItems.begin() + CurIndex;
  auto to = fItems.begin() + NewIndex;
  if (CurIndex < NewIndex) std::rotate(from, from + 1, to + 1);
  else std::rotate(to, from, from + 1);
  Changed();
}

void TStringList::Put(int Index, const QString& S) {
  CheckNotSorted();
  CheckIndex(Index);
  Changing();
  fItems[size_t(Index)].String = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index);
  Changing();
  fItems[size_t(Index)].Object = AObject;
  Changed();
}

int TStringList::IndexOf(const QString& S) const {
  if (!fSorted) return inherited::IndexOf(S);
  int index;
  return Find(S, index) ? index : -1;
}

bool TStringList::Find(const QString& S, int& Index) const {
  auto first = std::partition_point(fItems.begin(), fItems.end(),
                                    [&](const TStringItem& item) { return CompareStrings(item.String, S) < 0; });
  Index = int(first - fItems.begin());
  return first != fItems.end() && CompareStrings(first->String, S) == 0;
}

void TStringList::Sort() { CustomSort(&TStringList::CompareItems); }

// A sorted list is already in order; sort it by another rule after clearing Sorted.
void TStringList::CustomSort(const TStringListSortCompare& Compare) {
  if (!fSorted) SortItems(Compare);
}

void TStringList::SetSorted(bool Value) {
  if (Value == fSorted) return;
  if (Value) Sort();
  fSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == fCaseSensitive) return;
  fCaseSensitive = Value;
  if (fSorted) SortItems(&TStringList::CompareItems);
}

QString TStringList::Get(int Index) const {
  CheckIndex(Index);
  return fItems[size_t(Index)].String;
}

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return fItems[size_t(Index)].Object;
}

// Inside an update OnChanging fires before the first change and OnChange once at its end,
// and only when something changed.
void TStringList::SetUpdateState(bool Updating) {
  if (!Updating && std::exchange(fChangePending, false)) Changed();
}

int TStringList::CompareStrings(const QString& S1, const QString& S2) const {
  return QString::compare(S1, S2, fCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TStringList::Changing() {
  if (fChangePending) return;
  if (OnChanging) OnChanging(this);
  fChangePending = UpdateCount() > 0;
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) ListIndexError(Index);
}

void TStringList::CheckNotSorted() const {
  if (fSorted) throw EStringListError(QString::fromLatin1(Messages::SortedListError));
}

void TStringList::InsertItem(int Index, const QString& S, TObject* AObject) {
  Changing();
  fItems.insert(fItems.begin() + Index, TStringItem{S, AObject});
  Changed();
}

// Stable: lines that compare equal keep their order. The list stays as it was when
// Compare raises.
void TStringList::SortItems(const TStringListSortCompare& Compare) {
  if (Count() < 2) return;
  Changing();
  std::vector<int> order(fItems.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return Compare(this, a, b) < 0; });
  std::vector<TStringItem> sorted;
  sorted.reserve(order.size());
  for (int index : order) sorted.push_back(std::move(fItems[size_t(index)]));
  fItems = std::move(sorted);
  Changed();
}

int TStringList::CompareItems(TStringList* List, int Index1, int Index2) {
  return List->CompareStrings(List->fItems[size_t(Index1)].String, List->fItems[size_t(Index2)].String);
}

void TStringList::FreeOwned(TObject* AObject) {
  if (fOwnsObjects && AObject) AObject->Free();
}

// ---- Component streaming ---------------------------------------------------------------

void TStrings::DefineProperties(TFiler* Filer) {
  auto read = [this](TReader* Reader) {
    BeginUpdate();
    try {
      Clear();
      Reader->ReadListBegin();
      while (!Reader->EndOfList()) Add(Reader->ReadString());
      Reader->ReadListEnd();
    } catch (...) {
      EndUpdate();
      throw;
    }
    EndUpdate();
  };
  auto write = [this](TWriter* Writer) {
    Writer->WriteListBegin();
    for (int i = 0; i < Count(); ++i) Writer->WriteString(Strings(i));
    Writer->WriteListEnd();
  };
  Filer->DefineProperty(QStringLiteral("Strings"), read, write, Count() > 0);
}

}  // namespace Rtl

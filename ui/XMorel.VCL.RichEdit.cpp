#include "XMorel.VCL.RichEdit.h"

#include "Rtl.Forms.h"
#include "Rtl.Menus.h"
#include "Rtl.Metafiles.h"
#include "Rtl.Printers.h"
#include "Rtl.Streams.h"
#include "Rtl.Text.h"
#include "XCore.Engine.Notifications.h"
#include "XMorel.VCL.OLE.h"
#include "XPlatform.System.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QWidget>
#include <QPrinter>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

namespace XMorel::VCL::RichEdit {

using namespace Rtl;
using XCore::Engine::Notifications::TXNotification;

namespace {

const QString FailedToLoadStream = QStringLiteral("Failed to Load Stream");
const QString FailedToSaveStream = QStringLiteral("Failed to Save Stream");
const QString LineInsertionError = QStringLiteral("RichEdit line insertion error");

constexpr int32_t MaxTextAfterFileLoad = 0x7FFFFFF0;
constexpr uint16_t VirtualKeyC = 67, VirtualKeyV = 86, VirtualKeyX = 88;
constexpr uint32_t ConsistentMaskBits[] = {CFM_BOLD,      CFM_COLOR,   CFM_FACE,    CFM_ITALIC,  CFM_SIZE,
                                           CFM_STRIKEOUT, CFM_UNDERLINE, CFM_PROTECTED, CFM_OFFSET, CFM_HIDDEN,
                                           CFM_CHARSET,   CFM_LINK,    CFM_BACKCOLOR, 0x2000,     CFM_WEIGHT,
                                           CFM_SUPERSCRIPT, 0x8000};

bool IsPaintingRichEdit = false;

struct TConversionFormat {
  QString Extension;
  TClass ConversionClass;
};
std::vector<TConversionFormat>& ConversionFormats() {
  static std::vector<TConversionFormat> formats;
  return formats;
}

int32_t MulDiv(int32_t Number, int32_t Numerator, int32_t Denominator) {
  if (Denominator == 0) return -1;
  return int32_t(std::llround(double(Number) * Numerator / Denominator));
}

QStringConverter::Encoding QtEncodingOf(TTextEncoding Encoding) {
  switch (Encoding) {
    case TTextEncoding::Utf8: return QStringConverter::Utf8;
    case TTextEncoding::Utf16LE: return QStringConverter::Utf16LE;
    case TTextEncoding::Utf16BE: return QStringConverter::Utf16BE;
    default: return QStringConverter::Latin1;
  }
}

// The encoding named by a byte-order mark at the stream's position; none without one.
TXEncoding DetectEncoding(TStream* Stream) {
  if (TXRichEditStrings::ContainsPreamble(Stream, TextPreamble(TTextEncoding::Utf16LE))) return TTextEncoding::Utf16LE;
  if (TXRichEditStrings::ContainsPreamble(Stream, TextPreamble(TTextEncoding::Utf16BE))) return TTextEncoding::Utf16BE;
  if (TXRichEditStrings::ContainsPreamble(Stream, TextPreamble(TTextEncoding::Utf8))) return TTextEncoding::Utf8;
  return std::nullopt;
}

// Feeds the window while it reads: the bytes of the stream through the converter, for
// plain text decoded into UTF-16 with every line break a CR LF pair. The decoder and the
// line-break state live across reads, so that a multi-byte sequence, a UTF-16 unit or a
// CR LF pair split by a read boundary arrives whole; the decoded text waits in a queue, so
// that a read never gives the window more than it asked for.
class TLoadFeeder {
public:
  TLoadFeeder(TConversion* Converter, TStream* Stream, bool PlainText, TXEncoding Encoding)
      : fConverter(Converter), fStream(Stream), fPlainText(PlainText), fEncoding(Encoding),
        fDecoder(QtEncodingOf(Encoding.value_or(TTextEncoding::Utf8))) {}

  uint32_t operator()(uint8_t* Buffer, int32_t Count, int32_t& Done) {
    try {
      Done = fPlainText ? ReadText(Buffer, Count) : ReadBytes(Buffer, Count);
      return 0;
    } catch (...) {
      Done = 0;
      return 1;
    }
  }

private:
  int32_t ReadBytes(uint8_t* Buffer, int32_t Count) { return fConverter->ConvertReadStream(fStream, Buffer, Count); }

  int32_t ReadText(uint8_t* Buffer, int32_t Count) {
    while (fPending.size() * 2 < Count && !fEnded) Decode(Count);
    int32_t units = std::min<int32_t>(int32_t(fPending.size()), Count / 2);
    std::memcpy(Buffer, fPending.constData(), size_t(units) * 2);
    fPending.remove(0, units);
    return units * 2;
  }

  void Decode(int32_t Count) {
    QByteArray bytes(std::max(Count / 2, 2), Qt::Uninitialized);
    int32_t read = fConverter->ConvertReadStream(fStream, reinterpret_cast<uint8_t*>(bytes.data()), int32_t(bytes.size()));
    if (read <= 0) {
      fEnded = true;
      return;
    }
    bytes.truncate(read);
    QString text = fEncoding ? fDecoder.decode(bytes) : FromAnsi(bytes);
    if (fAtStart && fEncoding && text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (!text.isEmpty()) fAtStart = false;
    for (QChar c : text) {
      if (c == u'\n' && fAfterCR) {
        fAfterCR = false;
        continue;
      }
      fAfterCR = c == u'\r';
      if (c == u'\r' || c == u'\n') fPending.append(QStringLiteral("\r\n"));
      else fPending.append(c);
    }
  }

  TConversion* fConverter;
  TStream* fStream;
  bool fPlainText;
  TXEncoding fEncoding;
  QStringDecoder fDecoder;
  QString fPending;
  bool fAfterCR = false;
  bool fAtStart = true;
  bool fEnded = false;
};

// Takes what the window writes: rich text as it is; plain text (UTF-16) encoded, with a
// decoder that keeps a surrogate pair split between two writes whole.
class TSaveSink {
public:
  TSaveSink(TConversion* Converter, TStream* Stream, bool PlainText, TXEncoding Encoding)
      : fConverter(Converter), fStream(Stream), fPlainText(PlainText), fEncoding(Encoding),
        fDecoder(QStringConverter::Utf16LE) {}

  uint32_t operator()(uint8_t* Buffer, int32_t Count, int32_t& Done) {
    try {
      QByteArray bytes(reinterpret_cast<const char*>(Buffer), Count);
      if (fPlainText && fEncoding != TTextEncoding::Utf16LE) {
        QString text = fDecoder.decode(bytes);
        bytes = EncodeText(text, fEncoding.value_or(TTextEncoding::Ansi));
      }
      int32_t written = bytes.isEmpty() ? 0 : fConverter->ConvertWriteStream(
                                                  fStream, reinterpret_cast<const uint8_t*>(bytes.constData()), int32_t(bytes.size()));
      Done = written == bytes.size() ? Count : 0;
      return Done == Count ? 0 : 2;
    } catch (...) {
      Done = 0;
      return 2;
    }
  }

private:
  TConversion* fConverter;
  TStream* fStream;
  bool fPlainText;
  TXEncoding fEncoding;
  QStringDecoder fDecoder;
};

// A converter: the lines object's own, or a new one of the control's default class.
struct TConverterUse {
  TConverterUse(TConversion* Own, TClass Default) : Converter(Own) {
    if (!Converter) {
      Converter = static_cast<TConversion*>(Default->NewObject());
      Made.reset(Converter);
    }
  }
  TConversion* Converter;
  TOwned<TConversion> Made;
};

// A stream callback over a feeder or sink that keeps state (and cannot be copied).
template <class F, class... Args>
TEditStreamCallback CallbackOf(Args&&... Arguments) {
  auto state = std::make_shared<F>(std::forward<Args>(Arguments)...);
  return [state](uint8_t* Buffer, int32_t Count, int32_t& Done) { return (*state)(Buffer, Count, Done); };
}

uint32_t StreamFlags(bool PlainText, TXRichStreamMode Mode) {
  uint32_t flags = PlainText ? SF_TEXT | SF_UNICODE : Mode.Contains(smNoObjects) ? SF_RTFNOOBJS : SF_RTF;
  if (!PlainText && Mode.Contains(smPlainRtf)) flags |= SFF_PLAINRTF;
  if (Mode.Contains(smSelection)) flags |= SFF_SELECTION;
  return flags;
}

}  // namespace

// ---- TXTextAttributes ----------------------------------------------------------------

uint32_t TXTextAttributes::Scope() const {
  switch (fKind) {
    case atSelected: return SCF_SELECTION;
    case atWord: return SCF_SELECTION | SCF_WORD;
    default: return SCF_DEFAULT;
  }
}

TCharFormat TXTextAttributes::Read(uint32_t* Mask) const {
  TCharFormat format;
  uint32_t mask = 0;
  if (fRichEdit->HandleAllocated()) mask = fRichEdit->GetCharFormat(Scope(), format);
  else format = {};
  if (Mask) *Mask = mask;
  return format;
}

void TXTextAttributes::SetAttributes(const TCharFormat& Format) {
  if (!fRichEdit->HandleAllocated()) return;
  TCharFormat format = Format;
  fRichEdit->Perform(EM_SETCHARFORMAT, Scope(), LPARAM(&format));
}

uint8_t TXTextAttributes::Charset() const { return Read().Charset; }

void TXTextAttributes::SetCharset(uint8_t Value) {
  TCharFormat f;
  f.Mask = CFM_CHARSET;
  f.Charset = Value;
  SetAttributes(f);
}

TColor TXTextAttributes::Color() const {
  TCharFormat f = Read();
  return f.Effects & CFE_AUTOCOLOR ? clWindowText : TColor(f.TextColor);
}

void TXTextAttributes::SetColor(TColor Value) {
  TCharFormat f;
  f.Mask = CFM_COLOR;
  if (Value == clWindowText || Value == clDefault) f.Effects = CFE_AUTOCOLOR;
  else f.TextColor = uint32_t(ColorToRGB(Value));
  SetAttributes(f);
}

QString TXTextAttributes::Name() const { return Read().FaceName.left(32); }

void TXTextAttributes::SetName(const QString& Value) {
  TCharFormat f;
  f.Mask = CFM_FACE;
  f.FaceName = Value.left(31);
  SetAttributes(f);
}

TFontPitch TXTextAttributes::Pitch() const {
  switch (Read().PitchAndFamily & 3) {
    case 1: return fpFixed;
    case 2: return fpVariable;
    default: return fpDefault;
  }
}

int32_t TXTextAttributes::Size() const { return Read().Height / 20; }

void TXTextAttributes::SetSize(int32_t Value) {
  TCharFormat f;
  f.Mask = CFM_SIZE;
  f.Height = Value * 20;
  SetAttributes(f);
}

TFontStyles TXTextAttributes::Style() const {
  uint32_t effects = Read().Effects;
  TFontStyles style;
  if (effects & CFE_BOLD) style.Include(fsBold);
  if (effects & CFE_ITALIC) style.Include(fsItalic);
  if (effects & CFE_UNDERLINE) style.Include(fsUnderline);
  if (effects & CFE_STRIKEOUT) style.Include(fsStrikeOut);
  return style;
}

namespace {
uint32_t EffectsOf(TFontStyles Style) {
  return (Style.Contains(fsBold) ? CFE_BOLD : 0) | (Style.Contains(fsItalic) ? CFE_ITALIC : 0) |
         (Style.Contains(fsUnderline) ? CFE_UNDERLINE : 0) | (Style.Contains(fsStrikeOut) ? CFE_STRIKEOUT : 0);
}
}  // namespace

void TXTextAttributes::SetStyle(TFontStyles Value) {
  TCharFormat f;
  f.Mask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
  f.Effects = EffectsOf(Value);
  SetAttributes(f);
}

TXConsistentAttributes TXTextAttributes::ConsistentAttributes() const {
  TXConsistentAttributes result;
  if (fKind == atDefaultText || !fRichEdit->HandleAllocated()) return result;
  uint32_t mask = 0;
  Read(&mask);
  for (size_t i = 0; i < std::size(ConsistentMaskBits); ++i)
    if (mask & ConsistentMaskBits[i]) result.Include(TXConsistentAttribute(i));
  return result;
}

void TXTextAttributes::Assign(TPersistent* Source) {
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    TCharFormat f;
    f.Mask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET |
             CFM_WEIGHT;
    f.Height = font->Size() * 20;
    if (font->Color() == clWindowText || font->Color() == clDefault) f.Effects |= CFE_AUTOCOLOR;
    else f.TextColor = uint32_t(ColorToRGB(font->Color()));
    f.Effects |= EffectsOf(font->Style());
    f.FaceName = font->Name().left(31);
    f.Charset = font->Charset();
    f.Weight = font->Style().Contains(fsBold) ? 700 : 400;
    return SetAttributes(f);
  }
  if (auto* other = dynamic_cast<TXTextAttributes*>(Source)) {
    uint32_t mask = 0;
    TCharFormat f = other->Read(&mask);
    f.Mask = other->fKind == atDefaultText ? f.Mask : mask;
    return SetAttributes(f);
  }
  inherited::Assign(Source);
}

void TXTextAttributes::AssignTo(TPersistent* Dest) {
  auto* font = dynamic_cast<TFont*>(Dest);
  if (!font) return inherited::AssignTo(Dest);
  font->SetColor(Color());
  font->SetName(Name());
  font->SetCharset(Charset());
  font->SetStyle(Style());
  font->SetSize(Size());
}

// ---- TXParaAttributes ----------------------------------------------------------------

TParaFormat TXParaAttributes::Read(uint32_t* Mask) const {
  TParaFormat format;
  uint32_t mask = 0;
  if (fRichEdit->HandleAllocated()) mask = fRichEdit->GetParaFormat(format);
  if (Mask) *Mask = mask;
  return format;
}

void TXParaAttributes::SetAttributes(TParaFormat Format) {
  fRichEdit->HandleNeeded();
  if (Format.Mask & PFM_ALIGNMENT && fRichEdit->UseRightToLeftReading()) {
    if (Format.Alignment == PFA_LEFT) Format.Alignment = PFA_RIGHT;
    else if (Format.Alignment == PFA_RIGHT) Format.Alignment = PFA_LEFT;
  }
  fRichEdit->SetParaFormat(Format);
}

TXParaAlignment TXParaAttributes::Alignment() const {
  int value = Read().Alignment - 1;
  return TXParaAlignment(std::clamp(value, 0, int(paJustify)));
}

void TXParaAttributes::SetAlignment(TXParaAlignment Value) {
  TParaFormat f;
  f.Mask = PFM_ALIGNMENT;
  f.Alignment = uint16_t(Value + 1);
  SetAttributes(f);
}

int32_t TXParaAttributes::FirstIndent() const { return Read().StartIndent / 20; }

void TXParaAttributes::SetFirstIndent(int32_t Value) {
  TParaFormat f;
  f.Mask = PFM_STARTINDENT;
  f.StartIndent = Value * 20;
  SetAttributes(f);
}

int32_t TXParaAttributes::LeftIndent() const { return Read().Offset / 20; }

void TXParaAttributes::SetLeftIndent(int32_t Value) {
  TParaFormat f;
  f.Mask = PFM_OFFSET;
  f.Offset = Value * 20;
  SetAttributes(f);
}

int32_t TXParaAttributes::RightIndent() const { return Read().RightIndent / 20; }

void TXParaAttributes::SetRightIndent(int32_t Value) {
  TParaFormat f;
  f.Mask = PFM_RIGHTINDENT;
  f.RightIndent = Value * 20;
  SetAttributes(f);
}

TNumberingStyle TXParaAttributes::Numbering() const { return (Read().Numbering & 0xFF) == PFN_BULLET ? nsBullet : nsNone; }

void TXParaAttributes::SetNumbering(TNumberingStyle Value) {
  if (Value == nsNone) SetLeftIndent(0);
  else if (LeftIndent() < 10) SetLeftIndent(10);
  TParaFormat f;
  f.Mask = PFM_NUMBERING;
  f.Numbering = Value == nsBullet ? PFN_BULLET : 0;
  SetAttributes(f);
}

int32_t TXParaAttributes::GetTab(int Index) const {
  if (Index < 0 || Index >= MaxTabStops) return 0;
  return (Read().Tabs[size_t(Index)] & 0xFFFFFF) / 20;
}

void TXParaAttributes::SetTab(int Index, int32_t Value) {
  if (Index < 0 || Index >= MaxTabStops) return;
  fRichEdit->HandleNeeded();
  TParaFormat f = Read();
  if (Index >= f.TabCount) {
    f.TabCount = int16_t(Index + 1);
    f.Tabs[size_t(Index)] = 0;
  }
  int32_t& tab = f.Tabs[size_t(Index)];
  tab = int32_t((uint32_t(tab) & 0xFF000000u) | (uint32_t(Value * 20) & 0xFFFFFF));
  f.Mask = PFM_TABSTOPS;
  SetAttributes(f);
}

TXParaConsistentAttributes TXParaAttributes::ConsistentAttributes() const {
  TXParaConsistentAttributes result;
  if (!fRichEdit->HandleAllocated()) return result;
  uint32_t mask = 0;
  Read(&mask);
  if (mask & PFM_ALIGNMENT) result.Include(pcaAlignment);
  if (mask & PFM_NUMBERING) result.Include(pcaNumbering);
  return result;
}

void TXParaAttributes::Assign(TPersistent* Source) {
  auto* other = dynamic_cast<TXParaAttributes*>(Source);
  if (!other) return inherited::Assign(Source);
  TParaFormat f = other->Read();
  f.Mask = PFM_STARTINDENT | PFM_RIGHTINDENT | PFM_OFFSET | PFM_ALIGNMENT | PFM_TABSTOPS | PFM_NUMBERING;
  SetAttributes(f);
}

// ---- TXRichEditStrings ---------------------------------------------------------------

void TXRichEditStrings::Destroy() {
  FreeAndNil(fConverter);
  inherited::Destroy();
}

template <class F>
void TXRichEditStrings::InLinesOperation(F Body) {
  ++fRichEdit->LinesOperation;
  try {
    Body();
  } catch (...) {
    --fRichEdit->LinesOperation;
    throw;
  }
  --fRichEdit->LinesOperation;
}

void TXRichEditStrings::ReplaceRange(int Start, int End, const QString& Text) {
  InLinesOperation([&] {
    fRichEdit->SetSel(Start, End);
    fRichEdit->SetSelText(Text);
  });
}

int TXRichEditStrings::GetCount() const {
  int count = fRichEdit->GetLineCount();
  if (count > 0 && fRichEdit->LineLength(fRichEdit->LineIndex(count - 1)) == 0) --count;
  return count;
}

QString TXRichEditStrings::Get(int Index) const {
  QString line = fRichEdit->GetLine(Index);
  if (line.endsWith(u'\r')) line.chop(1);
  return line;
}

void TXRichEditStrings::Put(int Index, const QString& S) {
  if (Index < 0) return;
  int start = fRichEdit->LineIndex(Index);
  if (start < 0) return;
  ReplaceRange(start, start + fRichEdit->LineLength(start), S);
}

void TXRichEditStrings::Insert(int Index, const QString& S) {
  if (Index < 0) return;
  int start = fRichEdit->LineIndex(Index);
  QString text;
  if (start >= 0) {
    text = S + u'\r';
  } else {
    start = fRichEdit->LineIndex(Index - 1);
    if (start < 0) return;
    int length = fRichEdit->LineLength(start);
    if (length == 0) return;
    start += length;
    text = u'\r' + S;
  }
  ReplaceRange(start, start, text);
  if (fRichEdit->SelStart() != start + text.size() - text.count(QStringLiteral("\r\n")))
    throw EOutOfResources(LineInsertionError);
}

void TXRichEditStrings::Delete(int Index) {
  int start = fRichEdit->LineIndex(Index);
  if (Index < 0 || start < 0) return;
  int next = fRichEdit->LineIndex(Index + 1);
  ReplaceRange(start, next >= 0 ? next : start + fRichEdit->LineLength(start), QString());
}

void TXRichEditStrings::Clear() { fRichEdit->Clear(); }

void TXRichEditStrings::SetUpdateState(bool Updating) {
  if (!fRichEdit->Showing()) return;
  if (QWidget* widget = fRichEdit->WidgetIfAllocated()) widget->setUpdatesEnabled(!Updating);
  if (!Updating) {
    fRichEdit->Invalidate();
    fRichEdit->Perform(CM_TEXTCHANGED);
  }
}

void TXRichEditStrings::SetTextStr(const QString& Value) {
  uint32_t mask = fRichEdit->EventMask();
  fRichEdit->SetEventMask(mask & ~ENM_CHANGE);
  try {
    ReplaceRange(0, -1, Value);
  } catch (...) {
    fRichEdit->SetEventMask(mask);
    throw;
  }
  fRichEdit->SetEventMask(mask);
}

void TXRichEditStrings::AddStrings(TStrings* Strings) {
  TNotifyEvent handler = std::exchange(fRichEdit->OnSelectionChange, TNotifyEvent());
  try {
    inherited::AddStrings(Strings);
  } catch (...) {
    fRichEdit->OnSelectionChange = handler;
    throw;
  }
  fRichEdit->OnSelectionChange = handler;
}

bool TXRichEditStrings::ContainsPreamble(TStream* Stream, const QByteArray& Bytes) {
  int64_t position = Stream->Position();
  QByteArray head(Bytes.size(), Qt::Uninitialized);
  int32_t read = Stream->Read(head.data(), int32_t(head.size()));
  Stream->SetPosition(position);
  return !Bytes.isEmpty() && read == Bytes.size() && head == Bytes;
}

void TXRichEditStrings::LoadFromStreamEncoded(TStream* Stream, TXEncoding Encoding) {
  if (!Encoding) Encoding = DetectEncoding(Stream);
  TConverterUse use(fConverter, fRichEdit->DefaultConverter);
  uint32_t flags = StreamFlags(fPlainText, fStreamMode);
  int64_t start = Stream->Position();
  bool failed = fRichEdit->StreamIn(flags, CallbackOf<TLoadFeeder>(use.Converter, Stream, fPlainText, Encoding));
  if (failed && (flags & 0xFFF) == SF_RTF) {
    Stream->SetPosition(start);
    uint32_t plain = SF_TEXT | SF_UNICODE | (flags & SFF_SELECTION);
    if (fRichEdit->StreamIn(plain, CallbackOf<TLoadFeeder>(use.Converter, Stream, true, Encoding)))
      throw EOutOfResources(FailedToLoadStream);
  } else if (failed) {
    throw EOutOfResources(FailedToLoadStream);
  }
  fRichEdit->NotifyChanged();
}

void TXRichEditStrings::SaveToStream(TStream* Stream, bool Utf8) {
  SaveToStreamEncoded(Stream, Utf8 ? TXEncoding(TTextEncoding::Utf8) : std::nullopt);
}

void TXRichEditStrings::SaveToStreamEncoded(TStream* Stream, TXEncoding Encoding) {
  TConverterUse use(fConverter, fRichEdit->DefaultConverter);
  if (fPlainText && Encoding) {
    QByteArray mark = TextPreamble(*Encoding);
    if (!mark.isEmpty())
      use.Converter->ConvertWriteStream(Stream, reinterpret_cast<const uint8_t*>(mark.constData()), int32_t(mark.size()));
  }
  if (fRichEdit->StreamOut(StreamFlags(fPlainText, fStreamMode), CallbackOf<TSaveSink>(use.Converter, Stream, fPlainText, Encoding)))
    throw EOutOfResources(FailedToSaveStream);
}

template <class F>
void TXRichEditStrings::WithFileConverter(const QString& FileName, F Body) {
  if (!fConverter) fConverter = static_cast<TConversion*>(ConversionClassOf(QFileInfo(FileName).suffix())->NewObject());
  try {
    Body();
  } catch (...) {
    FreeAndNil(fConverter);
    throw;
  }
}

void TXRichEditStrings::LoadFromFileEncoded(const QString& FileName, TXEncoding Encoding) {
  WithFileConverter(FileName, [&] {
    WithFileStream(FileName, fmOpenRead | fmShareDenyWrite, [&](TStream* File) { LoadFromStreamEncoded(File, Encoding); });
  });
  fRichEdit->ExLimitText(MaxTextAfterFileLoad);
  fRichEdit->NotifyChanged();
}

void TXRichEditStrings::SaveToFile(const QString& FileName, bool Utf8) {
  SaveToFileEncoded(FileName, Utf8 ? TXEncoding(TTextEncoding::Utf8) : std::nullopt);
}

void TXRichEditStrings::SaveToFileEncoded(const QString& FileName, TXEncoding Encoding) {
  WithFileConverter(FileName, [&] {
    WithFileStream(FileName, fmCreate, [&](TStream* File) { SaveToStreamEncoded(File, Encoding); });
  });
}

TClass ConversionClassOf(const QString& Extension) {
  const auto& formats = ConversionFormats();
  QString key = Extension.toLower();
  if (key.startsWith(u'.')) key.remove(0, 1);
  for (const TConversionFormat& format : formats)
    if (format.Extension == key) return format.ConversionClass;
  return formats.empty() ? TConversion::StaticClass() : formats.front().ConversionClass;
}

// ---- TXCustomRichEdit ----------------------------------------------------------------

template <class A, class... Args>
void TXCustomRichEdit::NotifyAspect(Args... Arguments) {
  if (Skin()) Skin()->Notify(New<TXNotification<A>>(XCore::Classes::cmPlain, this, New<A>(this, Arguments...)));
}

void TXCustomRichEdit::NotifyChanged() { NotifyAspect<TXRichEditChangedAspect>(); }

void TXCustomRichEdit::Construct() {
  inherited::Construct();
  TControlStyle style = ControlStyle();
  SetControlStyle(style.Exclude(csSetCaption).Include(csNeedsBorderPaint));
  fDefAttributes = New<TXTextAttributes>(this, atDefaultText);
  fSelAttributes = New<TXTextAttributes>(this, atSelected);
  fWordAttributes = New<TXTextAttributes>(this, atWord);
  fParagraph = New<TXParaAttributes>(this);
  fLines = New<TXRichEditStrings>(this);
  SetTabStop(true);
  SetBounds(Left(), Top(), 185, 89);
  SetScrollBars(ssBoth);
  SetParentColor(false);
}

void TXCustomRichEdit::Destroy() {
  FreeAndNil(fDefAttributes);
  FreeAndNil(fSelAttributes);
  FreeAndNil(fWordAttributes);
  FreeAndNil(fParagraph);
  FreeAndNil(fSavedStream);
  inherited::Destroy();
  FreeAndNil(fLines);
}

void TXCustomRichEdit::ApplyWindowOptions() {
  SetEventMask(ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE | ENM_PROTECTED | ENM_LINK);
  Perform(EM_SETBKGNDCOLOR, 0, LPARAM(Color()));
  ExLimitText(MaxLength());
  TCustomRichMemo::SetOptions(fWordSelection ? ECO_AUTOWORDSELECTION : 0);
  TCustomRichMemo::SetAutoURLDetect(fAutoURLDetect);
  fUndoLimit = int32_t(TCustomRichMemo::SetUndoLimit(uint32_t(std::max(fUndoLimit, 0))));
  SetTextMode((PlainText() ? TM_PLAINTEXT : TM_RICHTEXT) | (fUndoLimit < 2 ? TM_SINGLELEVELUNDO : TM_MULTILEVELUNDO));
  TCustomRichMemo::SetLangOptions(uint32_t(fLangOptions.Bits()));
  TCustomRichMemo::SetHideSelection(fHideSelection);
  SetDisableNoScroll(!fHideScrollBars);
  SetSelectionBarShown(fSelectionBar);
}

void TXCustomRichEdit::CreateWnd() {
  inherited::CreateWnd();  // the new window takes the modified flag of the old one
  bool modified = Modified();
  fDefAttributes->Assign(Font());
  ApplyWindowOptions();
  if (fSavedStream) {
    uint8_t designing = 0;
    fSavedStream->ReadBuffer(&designing, 1);
    bool plain = PlainText();
    fLines->SetPlainText(designing != 0 || plain);
    try {
      fLines->LoadFromStreamEncoded(fSavedStream, TTextEncoding::Utf16LE);
    } catch (...) {
      fLines->SetPlainText(plain);
      FreeAndNil(fSavedStream);
      throw;
    }
    FreeAndNil(fSavedStream);
    fLines->SetPlainText(plain);
    SetSel(fSavedSelStart, fSavedSelStart + fSavedSelLength);
  }
  SetModified(modified);
}

void TXCustomRichEdit::DestroyWnd() {
  if (ControlState().Contains(csRecreating) && HandleAllocated()) {
    fSavedSelStart = SelStart();
    fSavedSelLength = SelLength();
    bool modified = Modified();
    FreeAndNil(fSavedStream);
    fSavedStream = New<TMemoryStream>();
    // The first byte marks design mode, which has no counterpart here: 0.
    const uint8_t designing = 0;
    fSavedStream->WriteBuffer(&designing, 1);
    fLines->SaveToStreamEncoded(fSavedStream, TTextEncoding::Utf16LE);
    fSavedStream->SetPosition(0);
    SetModified(modified);
  }
  inherited::DestroyWnd();
}

void TXCustomRichEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: return CNNotify(Message);
    case CM_BIDIMODECHANGED:
      // Left and right alignments swap with the reading order.
      if (ComponentState().Contains(csLoading)) return inherited::Dispatch(Message);
      HandleNeeded();
      inherited::Dispatch(Message);
      return fParagraph->SetAlignment(TXParaAlignment(Alignment()));
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE: return WrapClipboard(Message, Message.Msg);
    case WM_KEYDOWN: {
      bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
      UINT kind = Message.WParam == VirtualKeyC ? WM_COPY : Message.WParam == VirtualKeyV ? WM_PASTE
                  : Message.WParam == VirtualKeyX                                       ? WM_CUT
                                                                                        : 0;
      if (ctrl && kind) return WrapClipboard(Message, kind);
      return inherited::Dispatch(Message);
    }
    case WM_LBUTTONUP:
      // A link click needs its press and its release on the same link: any release ends
      // the press, also one off every link.
      inherited::Dispatch(Message);
      fLink = {-1, -1};
      return;
    case WM_RBUTTONUP: {
      TPoint screen = ClientToScreen(LParamToPoint(Message.LParam));
      Perform(WM_CONTEXTMENU, WPARAM(Handle()), PointToLParam(screen.X, screen.Y));
      return inherited::Dispatch(Message);
    }
    case EM_REPLACESEL: return ReplaceSelection(Message);
    case WM_PAINT: {
      if (IsPaintingRichEdit) return Invalidate();
      IsPaintingRichEdit = true;
      try {
        inherited::Dispatch(Message);
        NotifyAspect<TXPaintAspect>();
      } catch (...) {
        IsPaintingRichEdit = false;
        throw;
      }
      IsPaintingRichEdit = false;
      return;
    }
    default: inherited::Dispatch(Message);
  }
}

void TXCustomRichEdit::WrapClipboard(TMessage& Message, UINT Kind) {
  switch (Kind) {
    case WM_CUT: NotifyAspect<TXBeforeClipboardCutAspect>(); break;
    case WM_COPY: NotifyAspect<TXBeforeClipboardCopyAspect>(); break;
    default: NotifyAspect<TXBeforeClipboardPasteAspect>();
  }
  inherited::Dispatch(Message);
  switch (Kind) {
    case WM_CUT: NotifyAspect<TXAfterClipboardCutAspect>(); break;
    case WM_COPY: NotifyAspect<TXAfterClipboardCopyAspect>(); break;
    default: NotifyAspect<TXAfterClipboardPasteAspect>();
  }
}

void TXCustomRichEdit::ReplaceSelection(TMessage& Message) {
  const auto& text = *reinterpret_cast<const QString*>(Message.LParam);
  int32_t start = SelStart();
  QString stored = text;
  stored.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  int32_t end = start + int32_t(stored.size());
  if (fUndoLimit > 1 && LinesOperation == 0) Message.WParam = 1;
  inherited::Dispatch(Message);
  if (LinesOperation == 0) {
    SetSel(start, end);
    ScrollCaret();
  }
}

void TXCustomRichEdit::CNNotify(TMessage& Message) {
  auto& n = *reinterpret_cast<TRichEditNotify*>(Message.LParam);
  switch (n.Code) {
    case EN_REQUESTRESIZE: RequestSize(n.Rect); break;
    case EN_SELCHANGE: SelectionChange(); break;
    case EN_PROTECTED:
      if (!ProtectChange(TMessage{n.Msg, n.WParam, n.LParam, 0}, n.Range.Min, n.Range.Max)) Message.Result = 1;
      break;
    case EN_SAVECLIPBOARD:
      if (!SaveClipboard(n.ObjectCount, n.CharCount)) Message.Result = 1;
      break;
    case EN_LINK:
      if (n.Msg == WM_LBUTTONDOWN) {
        fLink = n.Range;
      } else if (n.Msg == WM_LBUTTONUP || n.Msg == WM_RBUTTONUP || n.Msg == WM_MBUTTONUP) {
        if (n.Msg == WM_LBUTTONUP && n.Range == fLink) URLClick(GetTextRange(n.Range.Min, n.Range.Max), mbLeft);
        fLink = {-1, -1};
      }
      break;
    default: break;
  }
}

void TXCustomRichEdit::Change() {
  inherited::Change();
  NotifyChanged();
}

void TXCustomRichEdit::DoContextPopup(const TPoint& MousePos, bool& Handled) {
  inherited::DoContextPopup(MousePos, Handled);
  NotifyAspect<TXContextPopUpAspect>(MousePos);
}

void TXCustomRichEdit::DoSetMaxLength(int32_t Value) {
  if (HandleAllocated()) ExLimitText(Value == 0 ? 0xFFFFFF : Value);
}

void TXCustomRichEdit::FontChanged() {
  inherited::FontChanged();
  if (HandleAllocated() && fDefAttributes) fDefAttributes->Assign(Font());
}

void TXCustomRichEdit::SelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}

bool TXCustomRichEdit::ProtectChange(const TMessage& Message, int32_t StartPos, int32_t EndPos) {
  bool allow = false;
  if (OnProtectChangeEx) OnProtectChangeEx(this, Message, StartPos, EndPos, allow);
  else if (OnProtectChange) OnProtectChange(this, StartPos, EndPos, allow);
  return allow;
}

bool TXCustomRichEdit::SaveClipboard(int32_t NumObjects, int32_t NumChars) {
  bool save = true;
  if (OnSaveClipboard) OnSaveClipboard(this, NumObjects, NumChars, save);
  return save;
}

void TXCustomRichEdit::URLClick(const QString& URLText, TMouseButton Button) {
  if (OnURLClick) OnURLClick(this, URLText, Button);
}

void TXCustomRichEdit::RequestSize(const TRect& Rect) {
  if (OnResizeRequest) OnResizeRequest(this, Rect);
}

void TXCustomRichEdit::TextNotFound(TObject* Dialog, const QString& FindText) {
  if (OnTextNotFound) OnTextNotFound(this, FindText);
}

void TXCustomRichEdit::CloseFindDialog(TObject* Dialog) {
  if (OnCloseFindDialog) OnCloseFindDialog(this, Dialog);
}

void TXCustomRichEdit::Clear() {
  inherited::Clear();
  SetModified(false);
}

void TXCustomRichEdit::PasteRichText() {
  // Rich text only: a clipboard without it and without text (a picture alone) pastes nothing.
  if (CanPasteRTF() || (!CanPasteText() && CanPaste())) {
    PasteSpecial(CF_RTF);
    ScrollCaret();
  } else if (CanPasteText()) {
    PasteFromClipboard();
  }
}

TXSelectionType TXCustomRichEdit::SelectionType() {
  uint32_t bits = TCustomRichMemo::SelectionType();
  TXSelectionType type;
  if (bits & SEL_TEXT) type.Include(stText);
  if (bits & SEL_OBJECT) type.Include(stObject);
  if (bits & SEL_MULTICHAR) type.Include(stMultiChar);
  if (bits & SEL_MULTIOBJECT) type.Include(stMultiObject);
  return type;
}

void TXCustomRichEdit::ToggleFontStyle(TFontStyle Style) {
  bool on = fSelAttributes->Style().Contains(Style);
  auto toggled = [&](TFontStyles Styles) { return on ? Styles.Exclude(Style) : Styles.Include(Style); };
  if (SelLength() == 0) return fSelAttributes->SetStyle(toggled(fSelAttributes->Style()));
  int32_t s = SelStart(), e = s + SelLength();
  const TXConsistentAttributes styles{caBold, caItalic, caUnderline, caStrikeOut};
  for (;;) {
    int32_t start = SelStart();
    while (SelLength() > 1 && (fSelAttributes->ConsistentAttributes() * styles) != styles) SetSel(start, start + SelLength() - 1);
    fSelAttributes->SetStyle(toggled(fSelAttributes->Style()));
    int32_t runEnd = start + SelLength();
    if (runEnd >= e || runEnd >= GetTextLength() || runEnd == start) break;
    SetSel(runEnd, e);
  }
  SetSel(s, e);
}

int32_t TXCustomRichEdit::GetSelTextBuf(QChar* Buffer, int32_t BufSize) {
  if (!Buffer || BufSize <= 0) return 0;
  const QString text = SelText();
  const int32_t count = std::min<int32_t>(int32_t(text.size()), BufSize - 1);
  std::copy_n(text.constData(), count, Buffer);
  Buffer[count] = QChar();
  return count;
}

TPoint TXCustomRichEdit::CaretPos() {
  int32_t start, end;
  GetSel(start, end);
  int32_t line = LineFromChar(end);
  return {end - LineIndex(line), line};
}

void TXCustomRichEdit::SetCaretPos(const TPoint& Value) {
  int32_t position = LineIndex(Value.Y) + Value.X;
  SetSel(position, position);
}

void TXCustomRichEdit::Print(const QString& Title) {
  TPrinter* printer = Rtl::Printer();
  printer->SetTitle(Title);
  printer->BeginDoc();
  try {
    QPrinter* device = printer->Device();
    int32_t dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    TRect page = (PageRect.Width() <= 0 || PageRect.Height() <= 0) ? Rect(0, 0, device->width(), device->height()) : PageRect;
    page = Rect(MulDiv(page.Left, 1440, dpiX), MulDiv(page.Top, 1440, dpiY), MulDiv(page.Right, 1440, dpiX),
                MulDiv(page.Bottom, 1440, dpiY));
    int32_t length = GetTextLength();
    FormatRange(nullptr, false);
    int32_t start = 0;
    for (;;) {
      TFormatRange range;
      range.Hdc = printer->Canvas();
      range.HdcTarget = device;
      range.Rc = page;
      range.RcPage = page;
      range.Chrg = {start, -1};
      int32_t next = FormatRange(&range, true);
      if (next >= length || next == -1) break;
      printer->NewPage();
      start = next;
    }
    FormatRange(nullptr, false);
  } catch (...) {
    FormatRange(nullptr, false);
    printer->Abort();
    throw;
  }
  printer->EndDoc();
}

void TXCustomRichEdit::SetRTFText(const QString& Text) {
  // RTF is 7-bit text; any other text keeps every character as UTF-8 with its mark.
  QByteArray bytes = Text.startsWith(QStringLiteral("{\\rtf")) ? ToAnsi(Text)
                                                               : TextPreamble(TTextEncoding::Utf8) + Text.toUtf8();
  TOwned<TBytesStream> stream(New<TBytesStream>(bytes));
  fLines->Clear();
  if (!Text.isEmpty()) fLines->LoadFromStream(stream.get());
}

QString TXCustomRichEdit::GetRTFText() {
  TOwned<TBytesStream> stream(New<TBytesStream>());
  fLines->SaveToStream(stream.get());
  QString text = FromAnsi(stream->Bytes());
  while (text.endsWith(QChar(0))) text.chop(1);
  return text;
}

namespace {

// What pasting an object kept whole gives, by the object's own type.
QString ObjectResult(const QByteArray& Group, bool Linked) {
  if (Group.isEmpty()) return {};
  const TRichTextObjectInfo object = RichTextObjectInfo(Group);
  if (Linked)
    return QStringLiteral("Inserts a link to %1 (%2) into your document.")
        .arg(OLE::LinkSourceName(object), OLE::OleObjectUserType(object));
  return QStringLiteral("Inserts the contents of the clipboard into your document as %1, kept whole.")
      .arg(OLE::OleObjectUserType(object));
}

QString FormatResult(const char* What) {
  return QStringLiteral("Inserts the contents of the clipboard into your document as %1.").arg(QLatin1String(What));
}

}  // namespace

bool TXCustomRichEdit::PasteSpecialDialog() {
  if (!CanPaste() || ReadOnly()) return false;
  static const uint32_t formats[] = {CF_EMBEDDEDOBJECT, CF_LINKSOURCE, CF_RTF, CF_RTFNOOBJS, CF_TEXT, CF_BITMAP};
  const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
  std::vector<TPasteSpecialEntry> entries = {
      {QStringLiteral("Embedded Object"), ObjectResult(clipboard->data(EmbeddedObjectMimeType), false), false, true},
      {QStringLiteral("Link Source"), ObjectResult(clipboard->data(LinkSourceMimeType), true), false, true},
      {QStringLiteral("Rich Text Format"), FormatResult("Rich Text Format"), false, false},
      {QStringLiteral("Rich Text Format Without Objects"), FormatResult("Rich Text Format Without Objects"), false, false},
      {QStringLiteral("Unformatted text"), FormatResult("text without any formatting"), false, false},
      {QStringLiteral("Windows Bitmap"), FormatResult("bitmap image"), false, false}};
  for (size_t i = 0; i < entries.size(); ++i) entries[i].Available = TCustomRichMemo::CanPaste(formats[i]);
  bool asIcon = false;
  int choice = RunPasteSpecialDialog(this, entries, asIcon);
  if (choice < 0) return false;
  PasteSpecial(formats[choice], asIcon);
  ScrollCaret();
  return true;
}

void TXCustomRichEdit::SetAllowObjects(bool Value) {
  if (fAllowObjects == Value) return;
  fAllowObjects = Value;
  SetObjectsAccepted(Value);
  RecreateWnd();
}

bool TXCustomRichEdit::ObjectPropertiesDialog() {
  QByteArray group = SelectedObject();
  if (group.isEmpty()) return false;
  TRichTextObjectInfo object = RichTextObjectInfo(group);
  TOwned<OLE::TXRichEditOleUIObjInfo> info(New<OLE::TXRichEditOleUIObjInfo>(this, object));
  int32_t size = 0;
  QString label, type, shortType, location;
  info->GetObjectInfo(size, label, type, shortType, location);
  QString kind = object.Kind == TRichTextObjectKind::Embedded ? QStringLiteral("Embedded")
                 : object.Kind == TRichTextObjectKind::Linked ? QStringLiteral("Linked")
                                                               : QStringLiteral("Other");
  TObjectProperties properties;
  properties.Rows = {
      {QStringLiteral("Type:"), type},
      {QStringLiteral("Kind:"), kind},
      {QStringLiteral("Size:"), QStringLiteral("%1 x %2 cm").arg(object.Width * 2.54 / 1440, 0, 'f', 2)
                                    .arg(object.Height * 2.54 / 1440, 0, 'f', 2)},
      {QStringLiteral("Location:"), location}};
  uint32_t aspect = OLE::DVASPECT_CONTENT;
  info->GetViewInfo(aspect);
  properties.Iconic = aspect == OLE::DVASPECT_ICON;
  TOwned<OLE::TXRichEditOleUILinkInfo> link;
  uint32_t options = 0;
  if (object.Kind == TRichTextObjectKind::Linked) {
    link.reset(New<OLE::TXRichEditOleUILinkInfo>(this, object));
    link->GetLinkUpdateOptions(link->GetNextLink(0), options);
    properties.Rows.append({QStringLiteral("Link source:"), OLE::LinkSourceName(object)});
    properties.IsLink = true;
    properties.AutomaticUpdate = options == OLE::OLEUPDATE_ALWAYS;
  }
  if (!RunObjectPropertiesDialog(this, QStringLiteral("%1 Properties").arg(type), properties)) return false;
  const uint32_t chosenAspect = properties.Iconic ? OLE::DVASPECT_ICON : OLE::DVASPECT_CONTENT;
  if (chosenAspect != aspect) info->SetViewInfo(chosenAspect);
  const uint32_t chosenOptions = properties.AutomaticUpdate ? OLE::OLEUPDATE_ALWAYS : OLE::OLEUPDATE_ONCALL;
  if (link && chosenOptions != options) link->SetLinkUpdateOptions(link->GetNextLink(0), chosenOptions);
  return true;
}

TComponent* TXCustomRichEdit::GetPopupMenu() {
  FreeAndNil(fObjectMenu);
  TComponent* menu = inherited::GetPopupMenu();
  QByteArray group = fAutoVerbMenu ? SelectedObject() : QByteArray();
  if (group.isEmpty()) return menu;
  fObjectMenu = New<TPopupMenu>(this);
  auto* properties = New<TMenuItem>(fObjectMenu);
  properties->SetCaption(QStringLiteral("%1 Properties").arg(OLE::OleObjectUserType(RichTextObjectInfo(group))));
  properties->OnClick = TNotifyEvent(this, &TXCustomRichEdit::ObjectPropertiesClick);
  auto* popup = dynamic_cast<TPopupMenu*>(menu);
  if (!popup || popup->Items()->Count() == 0) {
    fObjectMenu->Items()->Add(properties);
    return fObjectMenu;
  }
  auto* separator = New<TMenuItem>(fObjectMenu);
  separator->SetCaption(QStringLiteral("-"));
  popup->Items()->Add(separator);
  popup->Items()->Add(properties);
  return popup;
}

bool TXCustomRichEdit::AutoURLDetect() const { return HandleAllocated() ? GetAutoURLDetect() : fAutoURLDetect; }

void TXCustomRichEdit::SetAutoURLDetect(bool Value) {
  fAutoURLDetect = Value;
  if (HandleAllocated()) TCustomRichMemo::SetAutoURLDetect(Value);
}

void TXCustomRichEdit::SetHideScrollBars(bool Value) {
  if (fHideScrollBars == Value) return;
  fHideScrollBars = Value;
  RecreateWnd();
}

void TXCustomRichEdit::SetHideSelection(bool Value) {
  fHideSelection = Value;
  if (HandleAllocated()) TCustomRichMemo::SetHideSelection(Value);
}

TXRichEditLangOptions TXCustomRichEdit::LangOptions() const {
  if (!HandleAllocated()) return fLangOptions;
  return TXRichEditLangOptions::FromBits(GetLangOptions());
}

void TXCustomRichEdit::SetLangOptions(TXRichEditLangOptions Value) {
  fLangOptions = Value;
  if (HandleAllocated()) TCustomRichMemo::SetLangOptions(uint32_t(Value.Bits()));
}

void TXCustomRichEdit::SetPlainText(bool Value) {
  fLines->SetPlainText(Value);
  if (HandleAllocated())
    SetTextMode((Value ? TM_PLAINTEXT : TM_RICHTEXT) | (fUndoLimit < 2 ? TM_SINGLELEVELUNDO : TM_MULTILEVELUNDO));
}

void TXCustomRichEdit::SetSelectionBar(bool Value) {
  if (fSelectionBar == Value) return;
  fSelectionBar = Value;
  RecreateWnd();
}

void TXCustomRichEdit::SetUndoLimit(int32_t Value) {
  fUndoLimit = Value;
  if (!HandleAllocated()) return;
  fUndoLimit = int32_t(TCustomRichMemo::SetUndoLimit(uint32_t(std::max(Value, 0))));
  SetTextMode((PlainText() ? TM_PLAINTEXT : TM_RICHTEXT) | (fUndoLimit < 2 ? TM_SINGLELEVELUNDO : TM_MULTILEVELUNDO));
}

bool TXCustomRichEdit::WordSelection() const {
  return HandleAllocated() ? (GetOptions() & ECO_AUTOWORDSELECTION) != 0 : fWordSelection;
}

void TXCustomRichEdit::SetWordSelection(bool Value) {
  fWordSelection = Value;
  if (HandleAllocated()) SetOptions(Value ? GetOptions() | ECO_AUTOWORDSELECTION : GetOptions() & ~ECO_AUTOWORDSELECTION);
}

// ---- TXRichEdit ----------------------------------------------------------------------

int32_t TXRichEdit::RenderInto(TMetafile* Metafile, int32_t W, int32_t H, int32_t Left, int32_t Top, int32_t Right,
                               int32_t Bottom, bool Transparent, int32_t& UsedHeight) {
  int32_t dpiX = XPlatform::System::ScreenDPIX, dpiY = XPlatform::System::ScreenDPIY;
  int32_t width = MulDiv(W, 1440, dpiX), height = MulDiv(H, 1440, dpiY);
  FormatRange(nullptr, false);
  Metafile->SetWidth(W);
  Metafile->SetHeight(H);
  TFormatRange range;
  range.RcPage = Rect(0, 0, width, height);
  range.Rc = Rect(MulDiv(Left, 1440, dpiX), MulDiv(Top, 1440, dpiY), width - MulDiv(Right, 1440, dpiX),
                  height - MulDiv(Bottom, 1440, dpiY));
  range.Chrg = {0, -1};
  int32_t last = 0;
  {
    TOwned<TMetafileCanvas> canvas(New<TMetafileCanvas>(Metafile));
    canvas->Brush()->SetStyle(Transparent ? bsClear : bsSolid);
    if (Transparent) canvas->Brush()->SetColor(clNone);
    try {
      canvas->Paint(QRect(0, 0, W, H), [&](QPainter& Painter) {
        range.Hdc = &Painter;
        range.HdcTarget = Painter.device();
        last = FormatRange(&range, true);
      });
    } catch (...) {
      FormatRange(nullptr, false);
      throw;
    }
    FormatRange(nullptr, false);
  }
  UsedHeight = MulDiv(range.Rc.Bottom, dpiY, 1440);
  return last;
}

bool TXRichEdit::RenderToBitmap(TBitmap* Bitmap, int32_t W, int32_t H, int32_t Left, int32_t Top, int32_t Right,
                                int32_t Bottom) {
  if (W <= 0) W = ClientWidth();
  if (H <= 0) H = ClientHeight();
  bool result = true;
  TOwned<TMetafile> metafile(New<TMetafile>());
  int32_t used = 0;
  int32_t last = RenderInto(metafile.get(), W, H, Left, Top, Right, Bottom, false, used);
  Bitmap->Canvas()->Brush()->SetStyle(bsSolid);
  Bitmap->Canvas()->Brush()->SetColor(Color());
  if (last < 1) {
    Bitmap->SetSize(W, 0);
    return result;
  }
  if (last < GetTextLength()) result = false;
  Bitmap->SetSize(W, used);
  Bitmap->Canvas()->FillRect(Rect(0, 0, W, used));
  Bitmap->Canvas()->Draw(0, 0, metafile.get());
  return result;
}

bool TXRichEdit::RenderToMetafile(TMetafile* Metafile, int32_t W, int32_t& H, int32_t Left, int32_t Top, int32_t Right,
                                  int32_t Bottom) {
  if (W <= 0) W = ClientWidth();
  if (H <= 0) H = ClientHeight();
  int32_t used = 0;
  int32_t last = RenderInto(Metafile, W, H, Left, Top, Right, Bottom, true, used);
  if (last < 1) {
    Metafile->SetHeight(0);
    H = 0;
    return true;
  }
  Metafile->SetHeight(used);
  H = used;
  return last >= GetTextLength();
}

// ---- Actions -------------------------------------------------------------------------

void TXRichEditAction::Destroy() {
  SetControl(nullptr);
  inherited::Destroy();
}

void TXRichEditAction::SetControl(TXRichEdit* Value) {
  if (fControl) fControl->RemoveFreeNotification(this);
  fControl = Value;
  if (fControl) fControl->FreeNotification(this);
}

void TXRichEditAction::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == fControl) fControl = nullptr;
}

TXRichEdit* TXRichEditAction::Target() const {
  TXRichEdit* target = fControl;
  if (!target) {
    TCustomForm* form = Screen()->ActiveForm();
    target = form ? dynamic_cast<TXRichEdit*>(form->ActiveControl()) : nullptr;
  }
  return target && target->Visible() ? target : nullptr;
}

bool TXRichEditAction::Update() {
  if (inherited::Update()) return true;
  TXRichEdit* target = Target();
  fEnabled = target && EnabledFor(target);
  return target != nullptr;
}

bool TXRichEditAction::Execute() {
  if (inherited::Execute()) return true;
  TXRichEdit* target = Target();
  if (!target || !EnabledFor(target)) return false;
  ExecuteTarget(target);
  return true;
}

bool TactXRECanEdit::EnabledFor(TXRichEdit* Edit) { return !Edit->ReadOnly(); }
void TactXRECanEdit::ExecuteTarget(TXRichEdit*) {}
bool TactXRESelectAll::EnabledFor(TXRichEdit*) { return true; }
void TactXRESelectAll::ExecuteTarget(TXRichEdit* Edit) { Edit->SelectAll(); }
void TactXREBold::ExecuteTarget(TXRichEdit* Edit) { Edit->ToggleFontStyle(fsBold); }
void TactXREItalic::ExecuteTarget(TXRichEdit* Edit) { Edit->ToggleFontStyle(fsItalic); }
void TactXREUnderline::ExecuteTarget(TXRichEdit* Edit) { Edit->ToggleFontStyle(fsUnderline); }
void TactXREStrikeOut::ExecuteTarget(TXRichEdit* Edit) { Edit->ToggleFontStyle(fsStrikeOut); }
void TactXREAlignLeft::ExecuteTarget(TXRichEdit* Edit) { Edit->Paragraph()->SetAlignment(paLeftJustify); }
void TactXREAlignCenter::ExecuteTarget(TXRichEdit* Edit) { Edit->Paragraph()->SetAlignment(paCenter); }
void TactXREAlignRight::ExecuteTarget(TXRichEdit* Edit) { Edit->Paragraph()->SetAlignment(paRightJustify); }
void TactXREBullets::ExecuteTarget(TXRichEdit* Edit) {
  Edit->Paragraph()->SetNumbering(Edit->Paragraph()->Numbering() == nsNone ? nsBullet : nsNone);
}
bool TactXREUndo::EnabledFor(TXRichEdit* Edit) { return Edit->CanUndo(); }
void TactXREUndo::ExecuteTarget(TXRichEdit* Edit) { Edit->Undo(); }
bool TactXRECopy::EnabledFor(TXRichEdit* Edit) { return Edit->SelLength() > 0; }
void TactXRECopy::ExecuteTarget(TXRichEdit* Edit) { Edit->CopyToClipboard(); }
bool TactXRECut::EnabledFor(TXRichEdit* Edit) { return Edit->SelLength() > 0 && !Edit->ReadOnly(); }
void TactXRECut::ExecuteTarget(TXRichEdit* Edit) { Edit->CutToClipboard(); }
bool TactXREPaste::EnabledFor(TXRichEdit* Edit) { return Edit->CanPaste() && !Edit->ReadOnly(); }
void TactXREPaste::ExecuteTarget(TXRichEdit* Edit) { Edit->PasteRichText(); }
bool TactXREPasteSpecial::EnabledFor(TXRichEdit* Edit) { return Edit->CanPaste() && !Edit->ReadOnly(); }
void TactXREPasteSpecial::ExecuteTarget(TXRichEdit* Edit) { Edit->PasteSpecialDialog(); }

// ---- Rendering through a hidden control ----------------------------------------------

namespace {

template <class Load>
bool RenderHidden(TWinControl* Owner, TBitmap* Bitmap, int32_t Width, int32_t Height, int32_t Left, int32_t Top,
                  int32_t Right, int32_t Bottom, Load LoadText) {
  try {
    TOwned<TXRichEdit> edit(New<TXRichEdit>(Owner));
    edit->SetVisible(false);
    edit->SetParent(Owner);
    edit->SetBounds(0, 0, Width, 600);
    LoadText(edit.get());
    return edit->RenderToBitmap(Bitmap, Width, Height, Left, Top, Right, Bottom);
  } catch (...) {
    return false;
  }
}

}  // namespace

bool RenderRichTextToBitmap(TWinControl* Owner, const QString& RichText, TBitmap* Bitmap, int32_t Width, int32_t Height,
                            int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return RenderHidden(Owner, Bitmap, Width, Height, Left, Top, Right, Bottom,
                      [&](TXRichEdit* Edit) { Edit->SetRTFText(RichText); });
}

bool RenderRichStreamToBitmap(TWinControl* Owner, TStream* Stream, TBitmap* Bitmap, int32_t Width, int32_t Height,
                              int32_t Left, int32_t Top, int32_t Right, int32_t Bottom) {
  return RenderHidden(Owner, Bitmap, Width, Height, Left, Top, Right, Bottom, [&](TXRichEdit* Edit) {
    Stream->SetPosition(0);
    Edit->Lines()->LoadFromStream(Stream);
  });
}

// ---- Unit ----------------------------------------------------------------------------

namespace {

const std::initializer_list<TClass>& RichEditClasses() {
  static const std::initializer_list<TClass> classes = {TXRichEdit::StaticClass(),          TactXRESelectAll::StaticClass(),   TactXREBold::StaticClass(),
          TactXREItalic::StaticClass(),       TactXREUnderline::StaticClass(),   TactXREStrikeOut::StaticClass(),
          TactXREAlignLeft::StaticClass(),    TactXREAlignCenter::StaticClass(), TactXREAlignRight::StaticClass(),
          TactXREBullets::StaticClass(),      TactXREUndo::StaticClass(),        TactXRECopy::StaticClass(),
          TactXRECut::StaticClass(),          TactXREPaste::StaticClass(),       TactXREPasteSpecial::StaticClass()};
  return classes;
}

}  // namespace

// ---- TXRichEditStyleHook -------------------------------------------------------------

// The hook is registered for TXCustomRichEdit only, so the control always has a skin.
TXRichEditStyleHook::TXRichEditStyleHook(TWinControl* Control)
    : TScrollingStyleHook(Control), fSkin(dynamic_cast<TXCustomRichEdit*>(Control)->Skin()) {}

bool TXRichEditStyleHook::HandleMessage(TMessage& Message) {
  TCustomStyleServices* services = StyleServices();
  const TStyleElements elements = Control()->StyleElements();
  if (!services || !services->Available() || !elements.Contains(seClient)) return inherited::HandleMessage(Message);
  const bool enabled = Control()->Enabled();
  if (Message.Msg == EM_SETBKGNDCOLOR) {
    if (const TColor edit = services->GetStyleColor(scEdit); edit != clNone) Message.LParam = LPARAM(edit);
    return false;
  }
  if (Message.Msg == EM_SETCHARFORMAT && elements.Contains(seFont) &&
      static_cast<TXCustomRichEdit*>(Control())->PlainText()) {
    auto* format = reinterpret_cast<TCharFormat*>(Message.LParam);
    if (!(format->Mask & CFM_COLOR)) return false;
    const TColor text = services->GetStyleFontColor(enabled ? sfEditBoxTextNormal : sfEditBoxTextDisabled);
    const TColor back = services->GetStyleColor(enabled ? scEdit : scEditDisabled);
    if (text != clNone) {
      format->TextColor = uint32_t(ColorToRGB(text));
      format->Effects &= ~CFE_AUTOCOLOR;
    }
    if (back != clNone) {
      format->Mask |= CFM_BACKCOLOR;
      format->BackColor = uint32_t(ColorToRGB(back));
      format->Effects &= ~CFE_AUTOBACKCOLOR;
    }
    return false;
  }
  return inherited::HandleMessage(Message);
}

void InitializeRichEdit() {
  ConversionFormats() = {{QStringLiteral("txt"), TConversion::StaticClass()},
                         {QStringLiteral("rtf"), TConversion::StaticClass()}};
  RegisterClasses(RichEditClasses());
  TStyleEngine::RegisterStyleHook<TXRichEditStyleHook>(TXCustomRichEdit::StaticClass());
}

void FinalizeRichEdit() {
  TStyleEngine::UnRegisterStyleHook(TXCustomRichEdit::StaticClass(), TXRichEditStyleHook::StaticClass());
  UnRegisterClasses(RichEditClasses());
  ConversionFormats().clear();
}

RTL_CLASS_IMPL(TXRichEditAction, .Property("Control", &TXRichEditAction::Control, &TXRichEditAction::SetControl))
RTL_CLASS_IMPL(TactXRECanEdit)
RTL_CLASS_IMPL(TactXRESelectAll)
RTL_CLASS_IMPL(TactXREBold)
RTL_CLASS_IMPL(TactXREItalic)
RTL_CLASS_IMPL(TactXREUnderline)
RTL_CLASS_IMPL(TactXREStrikeOut)
RTL_CLASS_IMPL(TactXREAlignLeft)
RTL_CLASS_IMPL(TactXREAlignCenter)
RTL_CLASS_IMPL(TactXREAlignRight)
RTL_CLASS_IMPL(TactXREBullets)
RTL_CLASS_IMPL(TactXREUndo)
RTL_CLASS_IMPL(TactXRECopy)
RTL_CLASS_IMPL(TactXRECut)
RTL_CLASS_IMPL(TactXREPaste)
RTL_CLASS_IMPL(TactXREPasteSpecial)
RTL_CLASS_IMPL(TXRichEditAspect)
RTL_CLASS_IMPL(TXRichEditChangedAspect)
RTL_CLASS_IMPL(TXBeforeClipboardCopyAspect)
RTL_CLASS_IMPL(TXAfterClipboardCopyAspect)
RTL_CLASS_IMPL(TXBeforeClipboardCutAspect)
RTL_CLASS_IMPL(TXAfterClipboardCutAspect)
RTL_CLASS_IMPL(TXBeforeClipboardPasteAspect)
RTL_CLASS_IMPL(TXAfterClipboardPasteAspect)
RTL_CLASS_IMPL(TXPaintAspect)
RTL_CLASS_IMPL(TXContextPopUpAspect)
RTL_CLASS_IMPL(TXTextAttributes)
RTL_CLASS_IMPL(TXParaAttributes)
RTL_CLASS_IMPL(TXRichEditStrings)
RTL_CLASS_IMPL(TXRichEditStyleHook)
RTL_CLASS_IMPL(TXCustomRichEdit)
RTL_CLASS_IMPL(TXRichEdit,
  .Property("AllowInPlace", &TXRichEdit::AllowInPlace, &TXRichEdit::SetAllowInPlace).Default(true)
  .Property("AllowObjects", &TXRichEdit::AllowObjects, &TXRichEdit::SetAllowObjects).Default(true)
  .Property("AutoURLDetect", &TXRichEdit::AutoURLDetect, &TXRichEdit::SetAutoURLDetect).Default(true)
  .Property("AutoVerbMenu", &TXRichEdit::AutoVerbMenu, &TXRichEdit::SetAutoVerbMenu).Default(true)
  .Property("HideScrollBars", &TXRichEdit::HideScrollBars, &TXRichEdit::SetHideScrollBars).Default(true)
  .Property("HideSelection", &TXRichEdit::HideSelection, &TXRichEdit::SetHideSelection).Default(true)
  .Property("LangOptions", &TXRichEdit::LangOptions, &TXRichEdit::SetLangOptions).Default(TXRichEditLangOptions{rlAutoFont})
  .Property("PlainText", &TXRichEdit::PlainText, &TXRichEdit::SetPlainText).Default(false)
  .Property("SelectionBar", &TXRichEdit::SelectionBar, &TXRichEdit::SetSelectionBar).Default(true)
  .Property("StreamMode", &TXRichEdit::StreamMode, &TXRichEdit::SetStreamMode).Default(TXRichStreamMode{})
  .Property("Title", &TXRichEdit::Title, &TXRichEdit::SetTitle)
  .Property("UndoLimit", &TXRichEdit::UndoLimit, &TXRichEdit::SetUndoLimit).Default(100)
  .Property("WordSelection", &TXRichEdit::WordSelection, &TXRichEdit::SetWordSelection).Default(true)
  .Property("OnURLClick", &TXRichEdit::OnURLClick)
  .Property("OnProtectChangeEx", &TXRichEdit::OnProtectChangeEx)
  .Property("OnTextNotFound", &TXRichEdit::OnTextNotFound)
  .Property("OnCloseFindDialog", &TXRichEdit::OnCloseFindDialog)
  .Property("Lines", &TXRichEdit::Lines, &TXRichEdit::SetLines)
  .Property("MaxLength", &TXRichEdit::MaxLength, &TXRichEdit::SetMaxLength).Default(0)
  .Property("ReadOnly", &TXRichEdit::ReadOnly, &TXRichEdit::SetReadOnly).Default(false)
  .Property("ScrollBars", &TXRichEdit::ScrollBars, &TXRichEdit::SetScrollBars).Default(ssBoth)
  .Property("TabStop", &TXRichEdit::TabStop, &TXRichEdit::SetTabStop).Default(true)
  .Property("WantTabs", &TXRichEdit::WantTabs, &TXRichEdit::SetWantTabs).Default(false)
  .Property("WantReturns", &TXRichEdit::WantReturns, &TXRichEdit::SetWantReturns).Default(true)
  .Property("WordWrap", &TXRichEdit::WordWrap, &TXRichEdit::SetWordWrap).Default(true)
  .Property("OnChange", &TXRichEdit::OnChange)
  .Property("OnProtectChange", &TXRichEdit::OnProtectChange)
  .Property("OnResizeRequest", &TXRichEdit::OnResizeRequest)
  .Property("OnSaveClipboard", &TXRichEdit::OnSaveClipboard)
  .Property("OnSelectionChange", &TXRichEdit::OnSelectionChange))

}  // namespace XMorel::VCL::RichEdit

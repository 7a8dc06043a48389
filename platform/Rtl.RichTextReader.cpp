#include "Rtl.RichTextReader.h"

#include "Rtl.RichText.h"
#include "Rtl.RichTextObject.h"
#include "Rtl.Text.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QSysInfo>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <iconv.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_map>

namespace Rtl {

namespace {

constexpr int MaxGroupDepth = 512;
constexpr int DefaultFontSize = 24;  // half points
constexpr int MaxFontSize = 3276;
constexpr double TwipsPerPixel = 15;  // 1440 twips per inch shown at 96 pixels per inch
constexpr double HundredthsMmPerPixel = 2540.0 / 96;
constexpr int MaxTwips = 31680;  // 22 inches
constexpr double MaxPictureSide = 32767;  // pixels, as shown
constexpr int MaxTabs = 32;
constexpr int MaxUnicodeSkip = 255;
constexpr int AnsiCodePage = 1252;
constexpr char16_t LineSeparator = 0x2028;

// ---- Code pages

int CodePageOfCharset(int Charset, int DocumentCodePage) {
  switch (Charset) {
    case 0: return AnsiCodePage;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return DocumentCodePage;
  }
}

// Bytes of a Windows code page to text: the ANSI page through the runtime, the others through
// iconv; a page iconv does not know is read as the ANSI page.
class TCodePages {
public:
  TCodePages() = default;
  TCodePages(const TCodePages&) = delete;
  TCodePages& operator=(const TCodePages&) = delete;
  ~TCodePages() {
    for (auto& [page, converter] : fConverters)
      if (converter != Unavailable()) iconv_close(converter);
  }

  QString Decode(const QByteArray& Bytes, int CodePage) {
    iconv_t converter = CodePage == AnsiCodePage ? Unavailable() : Converter(CodePage);
    return converter == Unavailable() ? FromAnsi(Bytes) : Convert(converter, Bytes);
  }

private:
  static iconv_t Unavailable() { return iconv_t(-1); }

  iconv_t Converter(int CodePage) {
    auto found = fConverters.find(CodePage);
    if (found != fConverters.end()) return found->second;
    const char* utf16 = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
    std::string name = "CP" + std::to_string(CodePage);
    return fConverters[CodePage] = iconv_open(utf16, name.c_str());
  }

  static QString Convert(iconv_t Converter, const QByteArray& Bytes);

  std::map<int, iconv_t> fConverters;
};

// Bytes that are no character of the page become U+FFFD; the rest goes on.
QString TCodePages::Convert(iconv_t Converter, const QByteArray& Bytes) {
  QString text;
  std::vector<char16_t> buffer(size_t(Bytes.size()) + 16);
  char* in = const_cast<char*>(Bytes.constData());
  size_t inLeft = size_t(Bytes.size());
  iconv(Converter, nullptr, nullptr, nullptr, nullptr);
  auto convert = [&](char** In, size_t* InLeft) {
    char* out = reinterpret_cast<char*>(buffer.data());
    size_t outLeft = buffer.size() * sizeof(char16_t);
    size_t result = iconv(Converter, In, InLeft, &out, &outLeft);
    int error = errno;
    text += QStringView(buffer.data(), (out - reinterpret_cast<char*>(buffer.data())) / qsizetype(sizeof(char16_t)));
    return result == size_t(-1) ? error : 0;
  };
  while (inLeft > 0) {
    int error = convert(&in, &inLeft);
    if (error == 0 || error == E2BIG) continue;
    text += QChar::ReplacementCharacter;
    if (error != EILSEQ) break;  // an incomplete last character
    ++in;
    --inLeft;
  }
  convert(nullptr, nullptr);  // a character the page still holds back
  return text;
}

// ---- What a group sets

enum class TDestination : uint8_t { Text, Skip, FontTable, ColorTable, FieldInstruction, Picture, ListProperties, Object };

struct TCharState {
  int Font = 0;
  int Size = DefaultFontSize;
  int Fore = 0;
  int Back = 0;
  int Link = -1;
  int8_t Vertical = 0;  // 1 superscript, -1 subscript
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  bool Protected = false;
  bool Hidden = false;
  bool operator==(const TCharState&) const = default;
};

enum class TListKind : uint8_t { None, Bullet, Decimal, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman };

struct TParaState {
  int Alignment = 0;  // Qt alignment; 0 is left
  int Left = 0;
  int Right = 0;
  int First = 0;
  int Before = 0;
  int After = 0;
  int TabCount = 0;
  std::array<int, MaxTabs> Tabs{};
  TListKind List = TListKind::None;
};

struct TGroup {
  const char* Start = nullptr;  // the group's "{"
  TCharState Char;
  TParaState Para;
  TDestination Destination = TDestination::Text;
  int UnicodeSkip = 1;
  int Field = -1;
};

struct TFont {
  QString Name;
  int Charset = -1;  // -1: not given
  int Pitch = 0;
};

struct TFontEntry {
  bool Open = false;
  int Number = 0;
  TFont Font;
  QByteArray NameBytes;
};

struct TColorEntry {
  bool Given = false;
  int Red = 0;
  int Green = 0;
  int Blue = 0;
};

enum class TPictureKind : uint8_t { Unknown, Png, Jpeg, Dib, DeviceBitmap, Metafile };

struct TPicture {
  TPictureKind Kind = TPictureKind::Unknown;
  int Width = 0;
  int Height = 0;
  int GoalWidth = 0;
  int GoalHeight = 0;
  int ScaleX = 100;
  int ScaleY = 100;
  int BitsPerPixel = 0;
  int BytesPerLine = 0;
  QByteArray Data;
  int HighNibble = -1;
  size_t Depth = 0;  // the group that holds the picture
  const char* Word = nullptr;  // its \pict
};

// ---- Control words

enum class TWord : uint8_t {
  Ansicpg, Deff, Uc, U, Bin,
  FontTable, ColorTable, SkipDestination, Picture, Field, FieldInstruction, FieldResult, ListProperties, Object,
  ObjectResult, ShapePicture,
  Charset, Pitch, Red, Green, Blue,
  Plain, Bold, Italic, Underline, UnderlineNone, Strike, FontSize, Font, Foreground, Background, Super, Sub,
  NoSuperSub, Protect, Hidden,
  Pard, Par, Line, Tab, AlignLeft, AlignRight, AlignCenter, AlignJustify, LeftIndent, RightIndent, FirstIndent,
  SpaceBefore, SpaceAfter, TabStop,
  ListBullet, ListDecimal, ListLowerAlpha, ListUpperAlpha, ListLowerRoman, ListUpperRoman,
  EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote,
  PngBlip, JpegBlip, Dib, DeviceBitmap, Metafile, PicWidth, PicHeight, PicGoalWidth, PicGoalHeight, PicScaleX,
  PicScaleY, BitsPerPixel, BytesPerLine,
};

const std::unordered_map<std::string_view, TWord>& Words() {
  static const std::unordered_map<std::string_view, TWord> words = {
      {"ansicpg", TWord::Ansicpg}, {"deff", TWord::Deff}, {"uc", TWord::Uc}, {"u", TWord::U}, {"bin", TWord::Bin},
      {"fonttbl", TWord::FontTable}, {"colortbl", TWord::ColorTable}, {"pict", TWord::Picture},
      {"field", TWord::Field}, {"fldinst", TWord::FieldInstruction}, {"fldrslt", TWord::FieldResult},
      {"pn", TWord::ListProperties}, {"object", TWord::Object}, {"result", TWord::ObjectResult},
      {"shppict", TWord::ShapePicture},
      // destinations whose text is no part of the document
      {"pntext", TWord::SkipDestination}, {"pntxta", TWord::SkipDestination}, {"pntxtb", TWord::SkipDestination},
      {"stylesheet", TWord::SkipDestination}, {"info", TWord::SkipDestination}, {"header", TWord::SkipDestination},
      {"headerl", TWord::SkipDestination}, {"headerr", TWord::SkipDestination}, {"headerf", TWord::SkipDestination},
      {"footer", TWord::SkipDestination}, {"footerl", TWord::SkipDestination}, {"footerr", TWord::SkipDestination},
      {"footerf", TWord::SkipDestination}, {"footnote", TWord::SkipDestination}, {"listtable", TWord::SkipDestination},
      {"listoverridetable", TWord::SkipDestination}, {"revtbl", TWord::SkipDestination},
      {"filetbl", TWord::SkipDestination}, {"xe", TWord::SkipDestination}, {"tc", TWord::SkipDestination},
      {"txe", TWord::SkipDestination}, {"nonshppict", TWord::SkipDestination}, {"objdata", TWord::SkipDestination},
      {"fcharset", TWord::Charset}, {"fprq", TWord::Pitch},
      {"red", TWord::Red}, {"green", TWord::Green}, {"blue", TWord::Blue},
      {"plain", TWord::Plain}, {"b", TWord::Bold}, {"i", TWord::Italic}, {"ul", TWord::Underline},
      {"uld", TWord::Underline}, {"uldb", TWord::Underline}, {"uldash", TWord::Underline},
      {"ulth", TWord::Underline}, {"ulw", TWord::Underline}, {"ulwave", TWord::Underline},
      {"ulnone", TWord::UnderlineNone}, {"strike", TWord::Strike}, {"fs", TWord::FontSize}, {"f", TWord::Font},
      {"cf", TWord::Foreground}, {"highlight", TWord::Background}, {"cb", TWord::Background},
      {"super", TWord::Super}, {"sub", TWord::Sub}, {"nosupersub", TWord::NoSuperSub},
      {"protect", TWord::Protect}, {"v", TWord::Hidden},
      {"pard", TWord::Pard}, {"par", TWord::Par}, {"page", TWord::Par}, {"line", TWord::Line}, {"tab", TWord::Tab},
      {"ql", TWord::AlignLeft}, {"qr", TWord::AlignRight}, {"qc", TWord::AlignCenter}, {"qj", TWord::AlignJustify},
      {"li", TWord::LeftIndent}, {"ri", TWord::RightIndent}, {"fi", TWord::FirstIndent},
      {"sb", TWord::SpaceBefore}, {"sa", TWord::SpaceAfter}, {"tx", TWord::TabStop},
      {"pnlvlblt", TWord::ListBullet}, {"pnlvlbody", TWord::ListDecimal}, {"pndec", TWord::ListDecimal},
      {"pnlcltr", TWord::ListLowerAlpha}, {"pnucltr", TWord::ListUpperAlpha}, {"pnlcrm", TWord::ListLowerRoman},
      {"pnucrm", TWord::ListUpperRoman},
      {"emdash", TWord::EmDash}, {"endash", TWord::EnDash}, {"bullet", TWord::Bullet}, {"lquote", TWord::LeftQuote},
      {"rquote", TWord::RightQuote}, {"ldblquote", TWord::LeftDoubleQuote},
      {"rdblquote", TWord::RightDoubleQuote},
      {"pngblip", TWord::PngBlip}, {"jpegblip", TWord::JpegBlip}, {"dibitmap", TWord::Dib},
      {"wbitmap", TWord::DeviceBitmap}, {"wmetafile", TWord::Metafile}, {"emfblip", TWord::Metafile},
      {"picw", TWord::PicWidth}, {"pich", TWord::PicHeight}, {"picwgoal", TWord::PicGoalWidth},
      {"pichgoal", TWord::PicGoalHeight}, {"picscalex", TWord::PicScaleX}, {"picscaley", TWord::PicScaleY},
      {"wbmbitspixel", TWord::BitsPerPixel}, {"wbmwidthbytes", TWord::BytesPerLine},
  };
  return words;
}

// Words that keep their meaning behind \*; every other \* destination is skipped.
bool KnownAfterStar(TWord Word) {
  return Word == TWord::FieldInstruction || Word == TWord::ListProperties || Word == TWord::ShapePicture;
}

bool IsLetter(char C) { return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z'); }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsIgnoredByte(char C) { return uint8_t(C) < 0x20 && C != '\t'; }
bool EndsText(char C) { return C == '{' || C == '}' || C == '\\' || IsIgnoredByte(C); }

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

int Twips(int Value) { return std::clamp(Value, -MaxTwips, MaxTwips); }

uint32_t LittleEndian(const QByteArray& Bytes, qsizetype Offset, int Size) {
  uint32_t value = 0;
  for (int i = Size - 1; i >= 0; --i) value = value << 8 | uint8_t(Bytes[Offset + i]);
  return value;
}

void AppendLittleEndian32(QByteArray& Bytes, uint32_t Value) {
  for (int i = 0; i < 4; ++i) Bytes.append(char(Value >> (8 * i)));
}

// A device-independent bitmap as stored in RTF (no file header) made into a BMP file.
QByteArray BitmapFileOfDib(const QByteArray& Dib) {
  constexpr qsizetype InfoHeaderSize = 40;
  constexpr qsizetype FileHeaderSize = 14;
  if (Dib.size() < InfoHeaderSize) return {};
  uint32_t headerSize = LittleEndian(Dib, 0, 4);
  uint32_t bitCount = LittleEndian(Dib, 14, 2);
  uint32_t compression = LittleEndian(Dib, 16, 4);
  uint32_t colorsUsed = std::min<uint32_t>(LittleEndian(Dib, 32, 4), 256);
  if (headerSize < InfoHeaderSize || headerSize > uint32_t(Dib.size())) return {};
  uint32_t colors = bitCount <= 8 && colorsUsed == 0 ? 1u << bitCount : colorsUsed;
  uint32_t masks = compression == 3 && headerSize == InfoHeaderSize ? 12 : 0;  // BI_BITFIELDS
  QByteArray file("BM");
  AppendLittleEndian32(file, uint32_t(FileHeaderSize + Dib.size()));
  AppendLittleEndian32(file, 0);
  AppendLittleEndian32(file, uint32_t(FileHeaderSize) + headerSize + colors * 4 + masks);
  return file + Dib;
}

// A device-dependent bitmap of at most MaxPixels pixels: rows of raw pixels, 1, 24 or 32
// bits each.
QImage DeviceBitmapImage(const TPicture& Picture, qint64 MaxPixels) {
  QImage::Format format = Picture.BitsPerPixel == 1    ? QImage::Format_Mono
                          : Picture.BitsPerPixel == 24 ? QImage::Format_BGR888
                          : Picture.BitsPerPixel == 32 ? QImage::Format_RGB32
                                                       : QImage::Format_Invalid;
  qint64 width = Picture.Width, height = Picture.Height;
  qint64 rowBytes = (width * Picture.BitsPerPixel + 7) / 8;
  bool fits = format != QImage::Format_Invalid && width > 0 && height > 0 &&
              width * height <= MaxPixels && Picture.BytesPerLine >= rowBytes &&
              qint64(Picture.BytesPerLine) * height <= Picture.Data.size();
  if (!fits) return {};
  QImage image(int(width), int(height), format);
  if (image.isNull()) return {};
  if (format == QImage::Format_Mono) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < image.height(); ++y)
    memcpy(image.scanLine(y), Picture.Data.constData() + qint64(y) * Picture.BytesPerLine, size_t(rowBytes));
  return image;
}

QImage DecodePicture(const TPicture& Picture, qint64 MaxPixels) {
  switch (Picture.Kind) {
    case TPictureKind::Png:
    case TPictureKind::Jpeg: return DecodeRichTextPicture(Picture.Data, MaxPixels);
    case TPictureKind::Dib: return DecodeRichTextPicture(BitmapFileOfDib(Picture.Data), MaxPixels);
    case TPictureKind::DeviceBitmap: return DeviceBitmapImage(Picture, MaxPixels);
    default: return {};
  }
}

// The size the picture is shown at, in pixels; empty when the RTF does not give it.
QSizeF ShownSize(const TPicture& Picture) {
  auto side = [&](int Goal, int Natural, int Scale) {
    double units = Picture.Kind == TPictureKind::Metafile ? HundredthsMmPerPixel : 1;
    double pixels = Goal > 0 ? Goal / TwipsPerPixel : std::max(Natural, 0) / units;
    return std::clamp(pixels * (Scale > 0 ? Scale : 100) / 100, 0.0, MaxPictureSide);
  };
  return {side(Picture.GoalWidth, Picture.Width, Picture.ScaleX),
          side(Picture.GoalHeight, Picture.Height, Picture.ScaleY)};
}

QString NextPictureName() {
  static std::atomic<quint64> serial{0};
  return QStringLiteral("rtf-picture:%1").arg(++serial);
}

// The picture of a box whose own picture cannot be shown.
QImage BlankPicture() {
  QImage image(1, 1, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QString AddPicture(QTextDocument& Document, const QImage& Image) {
  QString name = NextPictureName();
  Document.addResource(QTextDocument::ImageResource, QUrl(name), Image);
  return name;
}

// The target of a HYPERLINK field instruction; empty for other fields.
QString HyperlinkTarget(const QString& Instruction) {
  QStringView text = QStringView(Instruction).trimmed();
  constexpr QStringView keyword = u"HYPERLINK";
  if (!text.startsWith(keyword, Qt::CaseInsensitive)) return {};
  text = text.mid(keyword.size()).trimmed();
  QString prefix;
  if (text.startsWith(u"\\l")) {  // a place inside the document
    prefix = QStringLiteral("#");
    text = text.mid(2).trimmed();
  }
  if (text.startsWith(u'"')) {
    qsizetype close = text.indexOf(u'"', 1);
    text = close < 0 ? text.mid(1) : text.mid(1, close - 1);
  } else {
    text = text.left(text.indexOf(u' '));
  }
  return text.isEmpty() ? QString() : prefix + text.toString();
}

QTextListFormat::Style ListStyleOf(TListKind Kind) {
  switch (Kind) {
    case TListKind::Decimal: return QTextListFormat::ListDecimal;
    case TListKind::LowerAlpha: return QTextListFormat::ListLowerAlpha;
    case TListKind::UpperAlpha: return QTextListFormat::ListUpperAlpha;
    case TListKind::LowerRoman: return QTextListFormat::ListLowerRoman;
    case TListKind::UpperRoman: return QTextListFormat::ListUpperRoman;
    default: return QTextListFormat::ListDisc;
  }
}

QTextBlockFormat BlockFormatOf(const TParaState& Para) {
  QTextBlockFormat format;
  if (Para.Alignment != 0) format.setAlignment(Qt::Alignment(Para.Alignment));
  if (Para.Left != 0) format.setLeftMargin(Para.Left / TwipsPerPixel);
  if (Para.Right != 0) format.setRightMargin(Para.Right / TwipsPerPixel);
  if (Para.First != 0) format.setTextIndent(Para.First / TwipsPerPixel);
  if (Para.Before != 0) format.setTopMargin(Para.Before / TwipsPerPixel);
  if (Para.After != 0) format.setBottomMargin(Para.After / TwipsPerPixel);
  if (Para.TabCount > 0) {
    QList<QTextOption::Tab> tabs;
    for (int i = 0; i < Para.TabCount; ++i) tabs.append(QTextOption::Tab(Para.Tabs[i] / TwipsPerPixel, QTextOption::LeftTab));
    format.setTabPositions(tabs);
  }
  return format;
}

// ---- The reader

class TReader {
public:
  TReader(const QByteArray& Rtf, QTextCursor& Cursor, TRichTextObjects Objects)
      : fPos(Rtf.constData()), fEnd(Rtf.constData() + Rtf.size()), fCursor(Cursor), fGroups(1), fObjects(Objects) {}
  void Read();

private:
  TGroup& State() { return fGroups.back(); }
  void SetDestination(TDestination Destination) { State().Destination = Destination; }

  void OpenGroup();
  void CloseGroup();
  void EndDocument();
  void ReadControl();
  void ReadControlWord();
  void ReadControlSymbol(char Symbol);
  void ReadHexByte();
  void ReadText();
  void Text(const char* Begin, const char* End);
  void SkipBinary(int Count);

  void Apply(TWord Word, bool HasParam, int Param);
  void ApplyCharacterWord(TWord Word, bool On, bool HasParam, int Param);
  void ApplyParagraphWord(TWord Word, int Param);
  void ApplyFontTableWord(TWord Word, int Param);
  void ApplyColorTableWord(TWord Word, int Param);
  void ApplyPictureWord(TWord Word, int Param);

  void AddTextBytes(const char* Begin, const char* End);
  void AddChar(char16_t Char);
  void AddUnicode(int Param);
  int CodePage();
  void StartRun();
  void DecodePending();
  void FlushRun();
  const QTextCharFormat& FormatOf(const TCharState& State);
  QTextCharFormat MakeFormat(const TCharState& State) const;
  QColor ColorAt(int Index) const;
  void EndParagraph(bool StartNext);
  void AddToList(TListKind Kind);

  void StartFontEntry(int Number);
  void FinishFontEntry();
  void ColorTableText(const char* Begin, const char* End);
  void StartFieldResult();
  void StartPicture();
  void PictureHex(const char* Begin, const char* End);
  void InsertPicture();
  void StartObject();
  void FinishObject();
  // The group being closed from the control word at Word on: what its text before that word
  // gave the document stays out.
  QByteArray GroupFrom(const char* Word) const;

  const char* fPos;
  const char* fEnd;
  QTextCursor& fCursor;
  std::vector<TGroup> fGroups;
  int fFlattened = 0;  // groups deeper than the limit, read as part of their parent
  bool fDone = false;
  bool fStar = false;  // the last token was \*
  const char* fWord = nullptr;  // the backslash of the control word being applied
  int fSkip = 0;       // characters still to skip after \u
  int fDocumentCodePage = AnsiCodePage;
  int fDefaultFont = 0;
  std::unordered_map<int, TFont> fFonts;
  TFontEntry fFontEntry;
  std::vector<QColor> fColors;
  TColorEntry fColorEntry;
  std::vector<QString> fFieldInstructions;
  std::vector<QString> fLinks;
  TPicture fPicture;
  TRichTextObjects fObjects;
  size_t fObjectDepth = 0;  // the group that holds the object being read; 0: none
  int fObjectPosition = 0;  // where its result starts in the document
  const char* fObjectWord = nullptr;  // its \object
  qint64 fPixelsLeft = MaxRichTextDocumentPixels;  // what further decoded pictures may hold
  TCodePages fCodePages;
  TCharState fRunState;
  QString fRunText;
  QByteArray fPendingBytes;
  int fPendingCodePage = AnsiCodePage;
  bool fFormatCached = false;
  TCharState fFormatState;
  QTextCharFormat fFormat;
  QPointer<QTextList> fList;  // the document deletes a list whose paragraphs an object's result took away
  TListKind fListKind = TListKind::None;
  qint64 fListParagraph = -2;
  qint64 fParagraph = 0;
};

void TReader::Read() {
  fCursor.beginEditBlock();
  while (fPos < fEnd && !fDone) {
    char c = *fPos;
    if (c == '{') {
      ++fPos;
      OpenGroup();
    } else if (c == '}') {
      ++fPos;
      CloseGroup();
    } else if (c == '\\') {
      ++fPos;
      ReadControl();
    } else if (IsIgnoredByte(c)) {
      ++fPos;
    } else {
      ReadText();
    }
  }
  if (!fDone) EndDocument();  // damaged: the root group never closed
  fCursor.endEditBlock();
}

void TReader::OpenGroup() {
  fSkip = 0;
  fStar = false;
  if (fGroups.size() >= MaxGroupDepth) {
    ++fFlattened;
    return;
  }
  TGroup inner = fGroups.back();
  inner.Start = fPos - 1;
  fGroups.push_back(inner);
}

void TReader::CloseGroup() {
  fSkip = 0;
  fStar = false;
  if (fFlattened > 0) {
    --fFlattened;
    return;
  }
  if (fGroups.size() <= 2) {  // the root group
    EndDocument();
    return;
  }
  const TGroup& closed = fGroups.back();
  if (closed.Destination == TDestination::FontTable) FinishFontEntry();
  if (closed.Destination == TDestination::Picture && fGroups.size() == fPicture.Depth) InsertPicture();
  if (fGroups.size() == fObjectDepth) FinishObject();
  bool listProperties = closed.Destination == TDestination::ListProperties;
  TListKind list = closed.Para.List;
  fGroups.pop_back();
  if (listProperties && State().Destination != TDestination::ListProperties) State().Para.List = list;
}

void TReader::EndDocument() {
  EndParagraph(false);
  fDone = true;
}

void TReader::ReadControl() {
  if (fPos == fEnd) return;
  if (IsLetter(*fPos)) {
    ReadControlWord();
  } else {
    char symbol = *fPos++;
    ReadControlSymbol(symbol);
  }
}

void TReader::ReadControlWord() {
  const char* nameBegin = fPos;
  fWord = fPos - 1;
  while (fPos < fEnd && IsLetter(*fPos)) ++fPos;
  std::string_view name(nameBegin, size_t(fPos - nameBegin));
  bool negative = fPos + 1 < fEnd && *fPos == '-' && IsDigit(fPos[1]);
  if (negative) ++fPos;
  bool hasParam = false;
  int64_t value = 0;
  for (; fPos < fEnd && IsDigit(*fPos); ++fPos) {
    hasParam = true;
    if (value <= INT_MAX) value = value * 10 + (*fPos - '0');
  }
  if (fPos < fEnd && *fPos == ' ') ++fPos;
  int param = int(std::clamp<int64_t>(negative ? -value : value, INT_MIN, INT_MAX));

  bool star = std::exchange(fStar, false);
  auto found = Words().find(name);
  bool known = found != Words().end();
  if (known && found->second == TWord::Bin) {
    SkipBinary(param);
    return;
  }
  if (fSkip > 0) {
    --fSkip;
    return;
  }
  TDestination destination = State().Destination;
  if (destination == TDestination::Skip) return;
  if (star && !(known && KnownAfterStar(found->second))) {
    SetDestination(TDestination::Skip);
    return;
  }
  if (!known) return;
  TWord word = found->second;
  switch (destination) {
    case TDestination::Object:
      if (word == TWord::ObjectResult) SetDestination(TDestination::Text);
      return;
    case TDestination::Picture: ApplyPictureWord(word, param); return;
    case TDestination::FontTable: ApplyFontTableWord(word, param); return;
    case TDestination::ColorTable: ApplyColorTableWord(word, param); return;
    default: Apply(word, hasParam, param);
  }
}

void TReader::ReadControlSymbol(char Symbol) {
  if (Symbol == '*') {
    fStar = true;
    return;
  }
  fStar = false;
  if (Symbol == '\'') {
    ReadHexByte();
    return;
  }
  if (fSkip > 0) {
    --fSkip;
    return;
  }
  switch (Symbol) {
    case '\\':
    case '{':
    case '}': Text(&Symbol, &Symbol + 1); break;
    case '~': AddChar(0x00A0); break;
    case '-': AddChar(0x00AD); break;
    case '_': AddChar(0x2011); break;
    case '\r':
    case '\n':
      if (State().Destination == TDestination::Text) EndParagraph(true);
      break;
    default: break;
  }
}

void TReader::ReadHexByte() {
  int high = fPos < fEnd ? HexValue(fPos[0]) : -1;
  int low = fPos + 1 < fEnd ? HexValue(fPos[1]) : -1;
  if (high < 0 || low < 0) return;
  fPos += 2;
  char byte = char(high << 4 | low);
  if (fSkip > 0) {
    --fSkip;
    return;
  }
  if (State().Destination != TDestination::Picture) Text(&byte, &byte + 1);
}

void TReader::ReadText() {
  const char* begin = fPos;
  while (fPos < fEnd && !EndsText(*fPos)) ++fPos;
  Text(begin, fPos);
}

void TReader::Text(const char* Begin, const char* End) {
  while (fSkip > 0 && Begin < End) {
    ++Begin;
    --fSkip;
  }
  if (Begin == End) return;
  switch (State().Destination) {
    case TDestination::Text: AddTextBytes(Begin, End); break;
    case TDestination::FontTable:
      for (const char* p = Begin; p < End; ++p) {
        if (*p == ';') FinishFontEntry();
        else if (fFontEntry.Open) fFontEntry.NameBytes.append(*p);
      }
      break;
    case TDestination::ColorTable: ColorTableText(Begin, End); break;
    case TDestination::FieldInstruction:
      fFieldInstructions[size_t(State().Field)] += fCodePages.Decode(QByteArray(Begin, End - Begin), CodePage());
      break;
    case TDestination::Picture: PictureHex(Begin, End); break;
    default: break;
  }
}

void TReader::SkipBinary(int Count) {
  qsizetype count = std::clamp<qsizetype>(Count, 0, fEnd - fPos);
  bool data = fSkip == 0 && State().Destination == TDestination::Picture;
  if (data) fPicture.Data.append(fPos, count);
  if (fSkip > 0) --fSkip;
  fPos += count;
}

void TReader::Apply(TWord Word, bool HasParam, int Param) {
  TGroup& group = State();
  switch (Word) {
    case TWord::Ansicpg: fDocumentCodePage = Param > 0 ? Param : AnsiCodePage; break;
    case TWord::Deff:
      fDefaultFont = Param;
      group.Char.Font = Param;
      break;
    case TWord::Uc: group.UnicodeSkip = std::clamp(Param, 0, MaxUnicodeSkip); break;
    case TWord::U: AddUnicode(Param); break;
    case TWord::FontTable: SetDestination(TDestination::FontTable); break;
    case TWord::ColorTable:
      SetDestination(TDestination::ColorTable);
      fColors.clear();
      fColorEntry = {};
      break;
    case TWord::SkipDestination: SetDestination(TDestination::Skip); break;
    case TWord::Picture: StartPicture(); break;
    case TWord::Field:
      fFieldInstructions.emplace_back();
      group.Field = int(fFieldInstructions.size() - 1);
      break;
    case TWord::FieldInstruction:
      SetDestination(group.Field >= 0 ? TDestination::FieldInstruction : TDestination::Skip);
      break;
    case TWord::FieldResult: StartFieldResult(); break;
    case TWord::ListProperties: SetDestination(TDestination::ListProperties); break;
    case TWord::Object: StartObject(); break;
    case TWord::Line: AddChar(LineSeparator); break;
    case TWord::Tab: AddChar(u'\t'); break;
    case TWord::EmDash: AddChar(0x2014); break;
    case TWord::EnDash: AddChar(0x2013); break;
    case TWord::Bullet: AddChar(0x2022); break;
    case TWord::LeftQuote: AddChar(0x2018); break;
    case TWord::RightQuote: AddChar(0x2019); break;
    case TWord::LeftDoubleQuote: AddChar(0x201C); break;
    case TWord::RightDoubleQuote: AddChar(0x201D); break;
    case TWord::Par:
      if (group.Destination == TDestination::Text) EndParagraph(true);
      break;
    default:
      ApplyCharacterWord(Word, !HasParam || Param != 0, HasParam, Param);
      ApplyParagraphWord(Word, Param);
  }
}

void TReader::ApplyCharacterWord(TWord Word, bool On, bool HasParam, int Param) {
  TCharState& state = State().Char;
  switch (Word) {
    case TWord::Plain: {
      int link = state.Link;  // a link belongs to its field, not to the character format
      state = TCharState();
      state.Font = fDefaultFont;
      state.Link = link;
      break;
    }
    case TWord::Bold: state.Bold = On; break;
    case TWord::Italic: state.Italic = On; break;
    case TWord::Underline: state.Underline = On; break;
    case TWord::UnderlineNone: state.Underline = false; break;
    case TWord::Strike: state.Strike = On; break;
    case TWord::FontSize: state.Size = HasParam ? std::clamp(Param, 1, MaxFontSize) : DefaultFontSize; break;
    case TWord::Font: state.Font = Param; break;
    case TWord::Foreground: state.Fore = Param; break;
    case TWord::Background: state.Back = Param; break;
    case TWord::Super: state.Vertical = 1; break;
    case TWord::Sub: state.Vertical = -1; break;
    case TWord::NoSuperSub: state.Vertical = 0; break;
    case TWord::Protect: state.Protected = On; break;
    case TWord::Hidden: state.Hidden = On; break;
    default: break;
  }
}

void TReader::ApplyParagraphWord(TWord Word, int Param) {
  TParaState& para = State().Para;
  switch (Word) {
    case TWord::Pard: para = TParaState(); break;
    case TWord::AlignLeft: para.Alignment = 0; break;
    case TWord::AlignRight: para.Alignment = Qt::AlignRight; break;
    case TWord::AlignCenter: para.Alignment = Qt::AlignHCenter; break;
    case TWord::AlignJustify: para.Alignment = Qt::AlignJustify; break;
    case TWord::LeftIndent: para.Left = Twips(Param); break;
    case TWord::RightIndent: para.Right = Twips(Param); break;
    case TWord::FirstIndent: para.First = Twips(Param); break;
    case TWord::SpaceBefore: para.Before = Twips(Param); break;
    case TWord::SpaceAfter: para.After = Twips(Param); break;
    case TWord::TabStop:
      if (para.TabCount < MaxTabs) para.Tabs[size_t(para.TabCount++)] = Twips(Param);
      break;
    case TWord::ListBullet: para.List = TListKind::Bullet; break;
    case TWord::ListDecimal: para.List = TListKind::Decimal; break;
    case TWord::ListLowerAlpha: para.List = TListKind::LowerAlpha; break;
    case TWord::ListUpperAlpha: para.List = TListKind::UpperAlpha; break;
    case TWord::ListLowerRoman: para.List = TListKind::LowerRoman; break;
    case TWord::ListUpperRoman: para.List = TListKind::UpperRoman; break;
    default: break;
  }
}

void TReader::ApplyFontTableWord(TWord Word, int Param) {
  switch (Word) {
    case TWord::Font: StartFontEntry(Param); break;
    case TWord::Charset: fFontEntry.Font.Charset = Param; break;
    case TWord::Pitch: fFontEntry.Font.Pitch = Param; break;
    case TWord::U: AddUnicode(Param); break;
    default: break;
  }
}

void TReader::ApplyColorTableWord(TWord Word, int Param) {
  int value = std::clamp(Param, 0, 255);
  switch (Word) {
    case TWord::Red: fColorEntry.Red = value; break;
    case TWord::Green: fColorEntry.Green = value; break;
    case TWord::Blue: fColorEntry.Blue = value; break;
    default: return;
  }
  fColorEntry.Given = true;
}

void TReader::ApplyPictureWord(TWord Word, int Param) {
  TPicture& picture = fPicture;
  switch (Word) {
    case TWord::PngBlip: picture.Kind = TPictureKind::Png; break;
    case TWord::JpegBlip: picture.Kind = TPictureKind::Jpeg; break;
    case TWord::Dib: picture.Kind = TPictureKind::Dib; break;
    case TWord::DeviceBitmap: picture.Kind = TPictureKind::DeviceBitmap; break;
    case TWord::Metafile: picture.Kind = TPictureKind::Metafile; break;
    case TWord::PicWidth: picture.Width = Param; break;
    case TWord::PicHeight: picture.Height = Param; break;
    case TWord::PicGoalWidth: picture.GoalWidth = Param; break;
    case TWord::PicGoalHeight: picture.GoalHeight = Param; break;
    case TWord::PicScaleX: picture.ScaleX = Param; break;
    case TWord::PicScaleY: picture.ScaleY = Param; break;
    case TWord::BitsPerPixel: picture.BitsPerPixel = Param; break;
    case TWord::BytesPerLine: picture.BytesPerLine = Param; break;
    default: break;
  }
}

// ---- Text and runs

int TReader::CodePage() {
  auto font = fFonts.find(State().Char.Font);
  return CodePageOfCharset(font == fFonts.end() ? -1 : font->second.Charset, fDocumentCodePage);
}

void TReader::StartRun() {
  if (State().Char == fRunState) return;
  FlushRun();
  fRunState = State().Char;
}

void TReader::AddTextBytes(const char* Begin, const char* End) {
  StartRun();
  int page = CodePage();
  if (page != fPendingCodePage) {
    DecodePending();
    fPendingCodePage = page;
  }
  fPendingBytes.append(Begin, End - Begin);
}

void TReader::AddChar(char16_t Char) {
  switch (State().Destination) {
    case TDestination::Text:
      StartRun();
      DecodePending();
      fRunText += QChar(Char);
      break;
    case TDestination::FontTable:
      if (!fFontEntry.Open) break;
      fFontEntry.Font.Name += fCodePages.Decode(std::exchange(fFontEntry.NameBytes, {}),
                                                CodePageOfCharset(fFontEntry.Font.Charset, fDocumentCodePage));
      fFontEntry.Font.Name += QChar(Char);
      break;
    case TDestination::FieldInstruction: fFieldInstructions[size_t(State().Field)] += QChar(Char); break;
    default: break;
  }
}

void TReader::AddUnicode(int Param) {
  auto unit = char16_t(uint32_t(Param) & 0xFFFF);  // negative values stand for 32768..65535
  if (unit != 0) AddChar(unit);
  fSkip = State().UnicodeSkip;
}

void TReader::DecodePending() {
  if (fPendingBytes.isEmpty()) return;
  fRunText += fCodePages.Decode(fPendingBytes, fPendingCodePage);
  fPendingBytes.clear();
}

void TReader::FlushRun() {
  DecodePending();
  if (fRunText.isEmpty()) return;
  fCursor.insertText(fRunText, FormatOf(fRunState));
  fRunText.clear();
}

const QTextCharFormat& TReader::FormatOf(const TCharState& State) {
  if (!fFormatCached || !(State == fFormatState)) {
    fFormat = MakeFormat(State);
    fFormatState = State;
    fFormatCached = true;
  }
  return fFormat;
}

QTextCharFormat TReader::MakeFormat(const TCharState& State) const {
  QTextCharFormat format;
  auto font = fFonts.find(State.Font);
  if (font != fFonts.end()) {
    if (!font->second.Name.isEmpty()) format.setFontFamilies(QStringList{font->second.Name});
    if (font->second.Pitch == 1) format.setFontFixedPitch(true);
    if (font->second.Charset > 0) format.setProperty(RichTextCharset, font->second.Charset);
  }
  format.setFontPointSize(State.Size / 2.0);
  if (State.Bold) format.setFontWeight(QFont::Bold);
  if (State.Italic) format.setFontItalic(true);
  if (State.Underline) format.setFontUnderline(true);
  if (State.Strike) format.setFontStrikeOut(true);
  if (QColor fore = ColorAt(State.Fore); fore.isValid()) format.setForeground(fore);
  if (QColor back = ColorAt(State.Back); back.isValid()) format.setBackground(back);
  if (State.Vertical != 0)
    format.setVerticalAlignment(State.Vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
  if (State.Protected) format.setProperty(RichTextProtected, true);
  if (State.Hidden) format.setProperty(RichTextHidden, true);
  if (State.Link >= 0) {
    format.setAnchor(true);
    format.setAnchorHref(fLinks[size_t(State.Link)]);
  }
  return format;
}

QColor TReader::ColorAt(int Index) const {
  return Index >= 0 && size_t(Index) < fColors.size() ? fColors[size_t(Index)] : QColor();
}

// Paragraph properties belong to the paragraph that the \par ends.
void TReader::EndParagraph(bool StartNext) {
  FlushRun();
  fCursor.setBlockFormat(BlockFormatOf(State().Para));
  AddToList(State().Para.List);
  ++fParagraph;
  if (StartNext) fCursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
}

// Neighbouring paragraphs of one kind of list are items of one list.
void TReader::AddToList(TListKind Kind) {
  if (Kind == TListKind::None) {
    fList = nullptr;
    return;
  }
  if (fList && fListKind == Kind && fListParagraph == fParagraph - 1) {
    fList->add(fCursor.block());
  } else {
    QTextListFormat format;
    format.setStyle(ListStyleOf(Kind));
    format.setIndent(1);
    fList = fCursor.createList(format);
    fListKind = Kind;
  }
  fListParagraph = fParagraph;
}

// ---- Tables, fields, pictures

void TReader::StartFontEntry(int Number) {
  FinishFontEntry();
  fFontEntry = TFontEntry();
  fFontEntry.Open = true;
  fFontEntry.Number = Number;
}

void TReader::FinishFontEntry() {
  if (!fFontEntry.Open) return;
  TFont& font = fFontEntry.Font;
  font.Name += fCodePages.Decode(fFontEntry.NameBytes, CodePageOfCharset(font.Charset, fDocumentCodePage));
  font.Name = font.Name.trimmed();
  fFonts[fFontEntry.Number] = font;
  fFontEntry = TFontEntry();
  fFormatCached = false;
}

void TReader::ColorTableText(const char* Begin, const char* End) {
  for (const char* p = Begin; p < End; ++p) {
    if (*p != ';') continue;
    const TColorEntry& entry = fColorEntry;
    fColors.push_back(entry.Given ? QColor(entry.Red, entry.Green, entry.Blue) : QColor());
    fColorEntry = {};
    fFormatCached = false;
  }
}

void TReader::StartFieldResult() {
  TGroup& group = State();
  group.Destination = TDestination::Text;
  if (group.Field < 0) return;
  QString target = HyperlinkTarget(fFieldInstructions[size_t(group.Field)]);
  if (target.isEmpty()) return;
  fLinks.push_back(target);
  group.Char.Link = int(fLinks.size() - 1);
}

void TReader::StartPicture() {
  fPicture = TPicture();
  fPicture.Depth = fGroups.size();
  fPicture.Word = fWord;
  SetDestination(TDestination::Picture);
}

void TReader::PictureHex(const char* Begin, const char* End) {
  for (const char* p = Begin; p < End; ++p) {
    int nibble = HexValue(*p);
    if (nibble < 0) continue;
    if (fPicture.HighNibble < 0) {
      fPicture.HighNibble = nibble;
    } else {
      fPicture.Data.append(char(fPicture.HighNibble << 4 | nibble));
      fPicture.HighNibble = -1;
    }
  }
}

// Pictures that are not decoded (metafiles, damaged data, past the document's budget) keep
// their place as an empty box, and their group to be written back as it was.
void TReader::InsertPicture() {
  if (fGroups[fGroups.size() - 2].Destination != TDestination::Text) return;
  QSizeF size = ShownSize(fPicture);
  QImage image = DecodePicture(fPicture, fPixelsLeft);
  fPicture.Data.clear();
  QTextImageFormat format;
  if (image.isNull()) {
    if (size.isEmpty()) return;
    image = BlankPicture();
    format.setProperty(RichTextPictureGroup, GroupFrom(fPicture.Word));
  } else {
    fPixelsLeft -= qint64(image.width()) * image.height();
    if (size.isEmpty()) size = QSizeF(image.size()).boundedTo(QSizeF(MaxPictureSide, MaxPictureSide));
  }
  FlushRun();
  format.setName(AddPicture(*fCursor.document(), image));
  format.setWidth(size.width());
  format.setHeight(size.height());
  fCursor.insertImage(format);
}

// An object in the text is kept whole: its group's bytes from its \object on go on the one
// character that shows its result picture. An object inside another's group is part of the
// outer one.
void TReader::StartObject() {
  bool keep = fObjectDepth == 0 && fFlattened == 0 && State().Start &&
              fGroups[fGroups.size() - 2].Destination == TDestination::Text;
  SetDestination(TDestination::Object);
  if (!keep) return;
  FlushRun();
  fObjectDepth = fGroups.size();
  fObjectPosition = fCursor.position();
  fObjectWord = fWord;
}

QByteArray TReader::GroupFrom(const char* Word) const { return '{' + QByteArray(Word, fPos - Word); }

// The result read so far (a picture, text) gives way to one character that carries the group
// and shows the result picture, or the object's icon when the group asks for the icon view;
// the without-objects form drops both.
void TReader::FinishObject() {
  QByteArray group = GroupFrom(fObjectWord);
  fObjectDepth = 0;
  FlushRun();
  QTextCursor result(fCursor);
  result.setPosition(fObjectPosition, QTextCursor::KeepAnchor);
  QTextImageFormat format;
  bool pictured = false;
  for (QTextCursor probe(result); !pictured && probe.position() < fCursor.position();) {
    probe.movePosition(QTextCursor::NextCharacter);
    pictured = probe.charFormat().isImageFormat();
    if (pictured) format = probe.charFormat().toImageFormat();
  }
  result.removeSelectedText();
  if (fObjects == TRichTextObjects::Omitted) return;
  const TRichTextObjectInfo info = RichTextObjectInfo(group);
  if (info.Iconic) {
    const QImage icon = ObjectIcon(info);
    format.setName(AddPicture(*fCursor.document(), icon));
    format.setWidth(icon.width());
    format.setHeight(icon.height());
  } else if (!pictured) {
    format.setName(AddPicture(*fCursor.document(), BlankPicture()));
    format.setWidth(std::clamp(info.Width / TwipsPerPixel, 1.0, MaxPictureSide));
    format.setHeight(std::clamp(info.Height / TwipsPerPixel, 1.0, MaxPictureSide));
  }
  format.setProperty(RichTextObject, group);
  fCursor.insertImage(format);
}

}  // namespace

bool IsRichText(const QByteArray& Bytes) { return Bytes.startsWith("{\\rtf"); }

bool ReadRichText(const QByteArray& Rtf, QTextCursor& Cursor, TRichTextObjects Objects) {
  if (!IsRichText(Rtf) || Cursor.isNull()) return false;
  TReader(Rtf, Cursor, Objects).Read();
  return true;
}

bool ReadRichText(const QByteArray& Rtf, QTextDocument& Document, TRichTextObjects Objects) {
  if (!IsRichText(Rtf)) return false;
  Document.clear();
  QTextCursor cursor(&Document);
  return ReadRichText(Rtf, cursor, Objects);
}

}  // namespace Rtl

#include "Rtl.RichTextWriter.h"

#include "Rtl.RichText.h"
#include "Rtl.Text.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace Rtl {

namespace {

constexpr double TwipsPerPixel = 15;  // 1440 twips per inch shown at 96 pixels per inch
constexpr int DefaultFontSize = 24;   // half points
constexpr int MaxFontSize = 3276;
constexpr qsizetype HexLineLength = 128;
constexpr int SymbolCharset = 2;
constexpr char16_t ObjectReplacement = 0xFFFC;

// The ANSI byte of a character, when the code page has one.
std::optional<uint8_t> AnsiByteOf(char16_t Char) {
  static const QString page = [] {
    QByteArray bytes(256, '\0');
    for (int i = 0; i < 256; ++i) bytes[i] = char(i);
    return FromAnsi(bytes);
  }();
  if (Char <= 0xFF && page[Char].unicode() == Char) return uint8_t(Char);
  for (int byte = 0x80; byte < 0xA0; ++byte)
    if (page[byte].unicode() == Char) return uint8_t(byte);
  return std::nullopt;
}

bool WritesAnsiBytes(int Charset) { return Charset == 0 || Charset == 1; }

struct TFontKey {
  QString Family;
  bool Fixed = false;
  int Charset = 0;
  bool operator==(const TFontKey&) const = default;
};

size_t qHash(const TFontKey& Key, size_t Seed = 0) { return qHashMulti(Seed, Key.Family, Key.Fixed, Key.Charset); }

// What the reader's character state is after the words written so far.
struct TRun {
  int Font = 0;
  int Size = DefaultFontSize;
  int Fore = 0;
  int Back = 0;
  int8_t Vertical = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strike = false;
  bool Protected = false;
  bool Hidden = false;
};

const char* ListWordOf(QTextListFormat::Style Style) {
  switch (Style) {
    case QTextListFormat::ListLowerAlpha: return "pnlcltr";
    case QTextListFormat::ListUpperAlpha: return "pnucltr";
    case QTextListFormat::ListLowerRoman: return "pnlcrm";
    case QTextListFormat::ListUpperRoman: return "pnucrm";
    case QTextListFormat::ListDecimal: return "pndec";
    default: return nullptr;  // bullets
  }
}

class TWriter {
public:
  TWriter(const QTextDocument& Document, int Start, int End, TRichTextObjects Objects);
  QByteArray Write();

private:
  template <class Visit>
  void ForEachBlock(Visit&& Do) const;
  template <class Visit>
  void ForEachFragment(const QTextBlock& Block, Visit&& Do) const;

  void CollectTables();
  TFontKey FontKeyOf(const QTextCharFormat& Format) const;
  TRun RunOf(const QTextCharFormat& Format);
  TRun RunOf(const QTextFragment& Fragment);
  int ColorIndex(const QTextCharFormat& Format, QTextFormat::Property Property);

  void WriteHeader();
  void WriteBlock(const QTextBlock& Block);
  void WriteParagraphFormat(const QTextBlockFormat& Format);
  void WriteListPrefix(const QTextList& List, const QTextBlock& Block);
  void WriteFragment(const QTextFragment& Fragment, QStringView Text);
  void WriteRunFormat(const TRun& Run);
  void WritePicture(const QTextImageFormat& Format);
  void OpenLink(const QString& Target);
  void CloseLink();

  void Word(const char* Name);
  void Word(const char* Name, qint64 Value);
  void Toggle(const char* Name, bool On, bool Was, const char* Off = nullptr);
  void Raw(const char* Text);
  void WriteText(QStringView Text, int Charset);
  void WriteChar(char16_t Char, int Charset);

  const QTextDocument& fDocument;
  int fStart;
  int fEnd;
  TRichTextObjects fObjects;
  QString fDefaultFamily;
  int fDefaultSize;
  QList<TFontKey> fFonts;
  QHash<TFontKey, int> fFontIndex;
  QList<QRgb> fColors;
  QHash<QRgb, int> fColorIndex;
  QHash<int, TRun> fRunOfFormat;  // by the document's format index
  int fSymbolFont = -1;
  QByteArray fOut;
  bool fAfterWord = false;  // the next plain character needs a delimiting space
  TRun fWritten;
  TRun fBeforeLink;
  QString fLink;
};

TWriter::TWriter(const QTextDocument& Document, int Start, int End, TRichTextObjects Objects)
    : fDocument(Document), fStart(Start), fEnd(End), fObjects(Objects) {
  QFont font = Document.defaultFont();
  fDefaultFamily = font.family();
  fDefaultSize = font.pointSizeF() > 0 ? std::clamp(qRound(font.pointSizeF() * 2), 1, MaxFontSize) : DefaultFontSize;
}

QByteArray TWriter::Write() {
  CollectTables();
  WriteHeader();
  bool first = true;
  ForEachBlock([&](const QTextBlock& Block) {
    if (!first) Raw("\\par\r\n");
    first = false;
    WriteBlock(Block);
  });
  Raw("\r\n}\r\n");
  return fOut;
}

template <class Visit>
void TWriter::ForEachBlock(Visit&& Do) const {
  QTextBlock last = fDocument.findBlock(fEnd);
  for (QTextBlock block = fDocument.findBlock(fStart); block.isValid(); block = block.next()) {
    Do(block);
    if (block == last) break;
  }
}

// The block's fragments cut to the written range.
template <class Visit>
void TWriter::ForEachFragment(const QTextBlock& Block, Visit&& Do) const {
  for (auto it = Block.begin(); !it.atEnd(); ++it) {
    QTextFragment fragment = it.fragment();
    int from = std::max(fragment.position(), fStart);
    int to = std::min(fragment.position() + fragment.length(), fEnd);
    if (from >= to) continue;
    QString text = fragment.text();
    Do(fragment, QStringView(text).mid(from - fragment.position(), to - from));
  }
}

// Fonts and colours in the order of their first use.
void TWriter::CollectTables() {
  bool bullets = false;
  ForEachBlock([&](const QTextBlock& Block) {
    bullets = bullets || (Block.textList() && !ListWordOf(Block.textList()->format().style()));
    ForEachFragment(Block, [&](const QTextFragment& Fragment, QStringView) { RunOf(Fragment); });
  });
  if (fFonts.isEmpty()) RunOf(QTextCharFormat());
  if (bullets) {
    fSymbolFont = int(fFonts.size());
    fFonts.append({QStringLiteral("Symbol"), false, SymbolCharset});
  }
}

TFontKey TWriter::FontKeyOf(const QTextCharFormat& Format) const {
  QStringList families = Format.fontFamilies().toStringList();
  QString family = families.isEmpty() ? Format.stringProperty(QTextFormat::FontFamily) : families.first();
  return {family.isEmpty() ? fDefaultFamily : family, Format.fontFixedPitch(), Format.intProperty(RichTextCharset)};
}

TRun TWriter::RunOf(const QTextCharFormat& Format) {
  TRun run;
  TFontKey font = FontKeyOf(Format);
  auto found = fFontIndex.constFind(font);
  if (found == fFontIndex.constEnd()) {
    found = fFontIndex.insert(font, int(fFonts.size()));
    fFonts.append(font);
  }
  run.Font = *found;
  double points = Format.fontPointSize();
  run.Size = points > 0 ? std::clamp(qRound(points * 2), 1, MaxFontSize) : fDefaultSize;
  run.Fore = ColorIndex(Format, QTextFormat::ForegroundBrush);
  run.Back = ColorIndex(Format, QTextFormat::BackgroundBrush);
  QTextCharFormat::VerticalAlignment vertical = Format.verticalAlignment();
  run.Vertical = vertical == QTextCharFormat::AlignSuperScript ? 1 : vertical == QTextCharFormat::AlignSubScript ? -1 : 0;
  run.Bold = Format.fontWeight() > QFont::Medium;
  run.Italic = Format.fontItalic();
  run.Underline = Format.fontUnderline();
  run.Strike = Format.fontStrikeOut();
  run.Protected = Format.boolProperty(RichTextProtected);
  run.Hidden = Format.boolProperty(RichTextHidden);
  return run;
}

TRun TWriter::RunOf(const QTextFragment& Fragment) {
  auto found = fRunOfFormat.constFind(Fragment.charFormatIndex());
  if (found != fRunOfFormat.constEnd()) return *found;
  return *fRunOfFormat.insert(Fragment.charFormatIndex(), RunOf(Fragment.charFormat()));
}

int TWriter::ColorIndex(const QTextCharFormat& Format, QTextFormat::Property Property) {
  QBrush brush = Format.brushProperty(Property);
  if (brush.style() == Qt::NoBrush) return 0;
  QRgb color = brush.color().rgb();
  auto found = fColorIndex.constFind(color);
  if (found != fColorIndex.constEnd()) return *found;
  fColors.append(color);
  return *fColorIndex.insert(color, int(fColors.size()));
}

void TWriter::WriteHeader() {
  Raw("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl");
  for (qsizetype i = 0; i < fFonts.size(); ++i) {
    const TFontKey& font = fFonts[i];
    Raw("{");
    Word("f", i);
    Word("fnil");
    if (font.Fixed) Word("fprq", 1);
    Word("fcharset", font.Charset);
    WriteText(font.Family, font.Charset);
    Raw(";}");
  }
  Raw("}\r\n");
  if (!fColors.isEmpty()) {
    Raw("{\\colortbl ;");
    for (QRgb color : fColors) {
      Word("red", qRed(color));
      Word("green", qGreen(color));
      Word("blue", qBlue(color));
      Raw(";");
    }
    Raw("}\r\n");
  }
  Word("viewkind", 4);
  Word("uc", 1);
}

void TWriter::WriteBlock(const QTextBlock& Block) {
  Word("pard");
  if (const QTextList* list = Block.textList()) WriteListPrefix(*list, Block);
  WriteParagraphFormat(Block.blockFormat());
  ForEachFragment(Block, [&](const QTextFragment& Fragment, QStringView Text) { WriteFragment(Fragment, Text); });
  CloseLink();
}

void TWriter::WriteParagraphFormat(const QTextBlockFormat& Format) {
  Qt::Alignment alignment = Format.alignment() & Qt::AlignHorizontal_Mask;
  if (alignment & Qt::AlignHCenter) Word("qc");
  else if (alignment & Qt::AlignJustify) Word("qj");
  else if (alignment & Qt::AlignRight) Word("qr");
  auto indent = [&](const char* Name, double Pixels) {
    if (int twips = qRound(Pixels * TwipsPerPixel); twips != 0) Word(Name, twips);
  };
  indent("fi", Format.textIndent());
  indent("li", Format.leftMargin());
  indent("ri", Format.rightMargin());
  indent("sb", Format.topMargin());
  indent("sa", Format.bottomMargin());
  for (const QTextOption::Tab& tab : Format.tabPositions()) Word("tx", qRound(tab.position * TwipsPerPixel));
}

// The list mark as the rich edit writes it: its shown text, then its description.
void TWriter::WriteListPrefix(const QTextList& List, const QTextBlock& Block) {
  const char* numbering = ListWordOf(List.format().style());
  if (!numbering) {
    Raw("{\\pntext");
    Word("f", fSymbolFont);
    Raw("\\'b7\\tab}{\\*\\pn\\pnlvlblt");
    Word("pnf", fSymbolFont);
    Raw("\\pnindent0{\\pntxtb\\'b7}}");
  } else {
    Raw("{\\pntext\\f0 ");
    fAfterWord = false;
    WriteText(List.itemText(Block), 0);
    Raw("\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1");
    Word(numbering);
    Raw("{\\pntxta.}}");
  }
  fAfterWord = false;
}

void TWriter::WriteFragment(const QTextFragment& Fragment, QStringView Text) {
  QTextCharFormat format = Fragment.charFormat();
  QString target = format.isAnchor() ? format.anchorHref() : QString();
  if (target != fLink) {
    CloseLink();
    if (!target.isEmpty()) OpenLink(target);
  }
  if (format.isImageFormat()) {
    if (fObjects == TRichTextObjects::Omitted) return;
    QByteArray object = format.property(RichTextObject).toByteArray();
    if (object.isEmpty()) object = format.property(RichTextPictureGroup).toByteArray();
    for (QChar c : Text) {
      if (c != QChar(ObjectReplacement)) continue;
      if (object.isEmpty()) {
        WritePicture(format.toImageFormat());
      } else {
        fOut += object;
        fAfterWord = false;
      }
    }
    return;
  }
  TRun run = RunOf(Fragment);
  WriteRunFormat(run);
  WriteText(Text, fFonts[run.Font].Charset);
}

void TWriter::WriteRunFormat(const TRun& Run) {
  TRun& was = fWritten;
  if (Run.Font != was.Font) Word("f", Run.Font);
  if (Run.Size != was.Size) Word("fs", Run.Size);
  if (Run.Fore != was.Fore) Word("cf", Run.Fore);
  if (Run.Back != was.Back) Word("highlight", Run.Back);
  Toggle("b", Run.Bold, was.Bold);
  Toggle("i", Run.Italic, was.Italic);
  Toggle("ul", Run.Underline, was.Underline, "ulnone");
  Toggle("strike", Run.Strike, was.Strike);
  Toggle("protect", Run.Protected, was.Protected);
  Toggle("v", Run.Hidden, was.Hidden);
  if (Run.Vertical != was.Vertical) Word(Run.Vertical > 0 ? "super" : Run.Vertical < 0 ? "sub" : "nosupersub");
  was = Run;
}

void TWriter::WritePicture(const QTextImageFormat& Format) {
  QVariant resource = fDocument.resource(QTextDocument::ImageResource, QUrl(Format.name()));
  QImage image = resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage() : resource.value<QImage>();
  QByteArray png = image.isNull() ? QByteArray() : EncodeRichTextPicture(image);
  if (png.isEmpty()) return;
  double width = Format.width() > 0 ? Format.width() : image.width();
  double height = Format.height() > 0 ? Format.height() : image.height();
  Raw("{\\pict\\pngblip");
  Word("picw", image.width());
  Word("pich", image.height());
  Word("picwgoal", qRound(width * TwipsPerPixel));
  Word("pichgoal", qRound(height * TwipsPerPixel));
  QByteArray hex = png.toHex();
  for (qsizetype i = 0; i < hex.size(); i += HexLineLength) {
    Raw("\r\n");
    fOut.append(hex.constData() + i, std::min(HexLineLength, hex.size() - i));
  }
  Raw("}");
  fAfterWord = false;
}

void TWriter::OpenLink(const QString& Target) {
  fBeforeLink = fWritten;
  fLink = Target;
  Raw("{\\field{\\*\\fldinst{HYPERLINK \"");
  fAfterWord = false;
  WriteText(QString(Target).replace(u'"', QStringLiteral("%22")), 0);
  Raw("\"}}{\\fldrslt{");
  fAfterWord = false;
}

void TWriter::CloseLink() {
  if (fLink.isEmpty()) return;
  Raw("}}}");
  fAfterWord = false;
  fWritten = fBeforeLink;
  fLink.clear();
}

void TWriter::Word(const char* Name) {
  fOut += '\\';
  fOut += Name;
  fAfterWord = true;
}

void TWriter::Word(const char* Name, qint64 Value) {
  Word(Name);
  fOut += QByteArray::number(Value);
}

void TWriter::Toggle(const char* Name, bool On, bool Was, const char* Off) {
  if (On == Was) return;
  if (On) Word(Name);
  else if (Off) Word(Off);
  else Word(Name, 0);
}

void TWriter::Raw(const char* Text) { fOut += Text; }

void TWriter::WriteText(QStringView Text, int Charset) {
  for (QChar c : Text) WriteChar(c.unicode(), Charset);
}

void TWriter::WriteChar(char16_t Char, int Charset) {
  switch (Char) {
    case u'\\':
    case u'{':
    case u'}':
      fOut += '\\';
      fOut += char(Char);
      fAfterWord = false;
      return;
    case u'\t': Word("tab"); return;
    case 0x2028: Word("line"); return;
    case 0x00A0: Raw("\\~"); fAfterWord = false; return;
    case 0x00AD: Raw("\\-"); fAfterWord = false; return;
    case 0x2011: Raw("\\_"); fAfterWord = false; return;
    default: break;
  }
  if (Char < 0x20 || Char == ObjectReplacement) return;
  if (Char < 0x80) {
    if (fAfterWord) fOut += ' ';
    fOut += char(Char);
  } else if (std::optional<uint8_t> byte = WritesAnsiBytes(Charset) ? AnsiByteOf(Char) : std::nullopt) {
    fOut += "\\'";
    fOut += QByteArray::number(*byte, 16).rightJustified(2, '0');
  } else {
    Word("u", int16_t(Char));
    fOut += '?';
  }
  fAfterWord = false;
}

}  // namespace

QByteArray WriteRichText(const QTextDocument& Document, TRichTextObjects Objects) {
  return TWriter(Document, 0, Document.characterCount() - 1, Objects).Write();
}

QByteArray WriteRichTextSelection(const QTextCursor& Selection, TRichTextObjects Objects) {
  if (Selection.isNull()) return {};
  return TWriter(*Selection.document(), Selection.selectionStart(), Selection.selectionEnd(), Objects).Write();
}

}  // namespace Rtl

// Builds a program's language pack from its readable sources: a words text of "id=text"
// lines (the id in hexadecimal, the text as it is shown) and named data files. Writes the
// pack container the programs embed.
//
//   brevane_lgpack OUT NAME LGID CODE APPID APPVER WORDS [ITEMNAME=FILE ...]
#include "Foundation.Units.h"
#include "Rtl.Streams.h"
#include "XAppW.h"
#include "XCore.Strings.h"
#include "XFiler.h"
#include "XMorel.Lg.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

QByteArray WordLine(uint32_t ID, const QByteArray& Text) {
  return QByteArray::number(ID, 16).toUpper() + "=" + XCore::Strings::xStr::BytesToDigits(Text, 36).toLatin1() + "\r\n";
}

bool ReadFile(const QString& Name, QByteArray& Bytes) {
  QFile file(Name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  Bytes = file.readAll();
  return true;
}

// The words text with the language's id and code first; blank lines and lines starting
// with "#" are skipped, a line without a hexadecimal id is an error.
bool EncodeWords(const QByteArray& Source, const QByteArray& LgID, const QByteArray& Code, QByteArray& Words) {
  Words = WordLine(XMorel::Lg::LgIDTextID, LgID) + WordLine(XMorel::Lg::LgCodeTextID, Code);
  int lineNumber = 0;
  for (QByteArray line : Source.split('\n')) {
    ++lineNumber;
    if (line.endsWith('\r')) line.chop(1);
    if (line.trimmed().isEmpty() || line.startsWith('#')) continue;
    const qsizetype equals = line.indexOf('=');
    bool ok = false;
    const uint32_t id = equals > 0 ? line.left(equals).toUInt(&ok, 16) : 0;
    if (!ok || id == 0) {
      std::fprintf(stderr, "words line %d has no id\n", lineNumber);
      return false;
    }
    Words += WordLine(id, line.mid(equals + 1));
  }
  return true;
}

int Fail(const char* What, const QString& Name) {
  std::fprintf(stderr, "%s: %s\n", What, qPrintable(Name));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const QStringList args = application.arguments();
  if (args.size() < 8) {
    std::fprintf(stderr, "usage: %s OUT NAME LGID CODE APPID APPVER WORDS [ITEMNAME=FILE ...]\n", argv[0]);
    return 2;
  }
  Rtl::TLibrary library({&Rtl::PlatformUnits(), &Foundation::FoundationUnits()});

  Rtl::TOwned<XMorel::Lg::TXLgProject> project = Rtl::MakeOwned<XMorel::Lg::TXLgProject>();
  project->SetName(args[2]);
  project->LgID = args[3].toUInt();
  project->AppID = args[5].toUInt();
  project->AppVer = args[6].toUInt();

  QByteArray source, words;
  if (!ReadFile(args[7], source)) return Fail("cannot read", args[7]);
  if (!EncodeWords(source, args[3].toLatin1(), args[4].toLatin1(), words)) return Fail("bad words text", args[7]);
  project->WordStream()->WriteBuffer(words.constData(), words.size());

  for (int i = 8; i < args.size(); ++i) {
    const qsizetype equals = args[i].indexOf(u'=');
    if (equals <= 0) return Fail("an item is NAME=FILE", args[i]);
    const QString file = args[i].mid(equals + 1);
    QByteArray bytes;
    if (!ReadFile(file, bytes)) return Fail("cannot read", file);
    Rtl::TOwned<Rtl::TBytesStream> data = Rtl::MakeOwned<Rtl::TBytesStream>(bytes);
    project->Items()->AddStream(u'.' + QFileInfo(file).suffix().toLower(), data.get(), args[i].left(equals));
  }

  if (!XFiler::SaveObjectToFile(args[1], XAppW::TXLgFiler::StaticClass(), project.get(), 0, {}, nullptr, false))
    return Fail("cannot write", args[1]);
  return 0;
}

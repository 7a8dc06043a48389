// What the rich text tests share: fixtures and views of a document's runs.
#pragma once

#include "Rtl.RichTextReader.h"

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

#include <vector>

namespace RichTextTestSupport {

inline QByteArray Fixture(const char* Name) {
  QFile file(QStringLiteral(BREVANE_FIXTURES "/") + QLatin1String(Name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Name;
  return file.readAll();
}

struct TRunView {
  QString Text;
  QTextCharFormat Format;
};

inline std::vector<TRunView> Runs(const QTextBlock& Block) {
  std::vector<TRunView> runs;
  for (auto it = Block.begin(); !it.atEnd(); ++it) runs.push_back({it.fragment().text(), it.fragment().charFormat()});
  return runs;
}

inline QTextBlock BlockAt(const QTextDocument& Document, int Number) { return Document.findBlockByNumber(Number); }

inline QTextCharFormat FormatAt(const QTextDocument& Document, int Position) {
  QTextCursor cursor(const_cast<QTextDocument*>(&Document));
  cursor.setPosition(Position + 1);
  return cursor.charFormat();
}

inline QString FamilyOf(const QTextCharFormat& Format) {
  QStringList families = Format.fontFamilies().toStringList();
  return families.isEmpty() ? QString() : families.first();
}

inline QImage ImageOf(const QTextDocument& Document, const QTextImageFormat& Format) {
  return Document.resource(QTextDocument::ImageResource, QUrl(Format.name())).value<QImage>();
}

// Reads RTF that must be accepted.
inline void Read(const QByteArray& Rtf, QTextDocument& Document) { ASSERT_TRUE(Rtl::ReadRichText(Rtf, Document)); }

}  // namespace RichTextTestSupport

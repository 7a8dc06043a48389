// Text encodings: the ANSI code page (Windows-1252 whose five unassigned bytes map one to
// one to U+0081, U+008D, U+008F, U+0090, U+009D, so that every byte survives a round trip),
// UTF-8 and UTF-16, and byte-order marks; comparison ignoring ASCII case; quoting.
#pragma once

#include <QByteArray>
#include <QString>

namespace Rtl {

// Text to ANSI bytes; characters the code page lacks become '?'.
QByteArray ToAnsi(const QString& Text);
// ANSI bytes to text; every byte has a character.
QString FromAnsi(const QByteArray& Bytes);

// Compare ignoring the case of the ASCII letters only (other characters by code unit).
int CompareText(const QString& Left, const QString& Right);
bool SameText(const QString& Left, const QString& Right);
// The text with its ASCII letters in upper case: texts that SameText finds equal, and only
// those, give equal results.
QString UpperCase(const QString& Text);
// Equal ignoring case in every script, as the user's locale compares.
bool AnsiSameText(const QString& Left, const QString& Right);

// Quote at both ends and every Quote inside doubled.
QString QuotedStr(const QString& Text, QChar Quote);
// Text without its leading and trailing blanks and control characters.
QString Trim(const QString& Text);
// The whole number Text holds (blanks around it allowed); Default when it holds none.
int32_t StrToIntDef(const QString& Text, int32_t Default);
// Reads the quoted text whose opening quote stands at Pos, doubled quotes as one, and moves
// Pos behind the closing quote. Without a closing quote the rest of the text is read and
// Closed is false.
QString ExtractQuotedStr(const QString& Text, qsizetype& Pos, QChar Quote, bool& Closed);

}  // namespace Rtl

// Text encodings: the ANSI code page (Windows-1252 whose five unassigned bytes map one to
// one to U+0081, U+008D, U+008F, U+0090, U+009D, so that every byte survives a round trip),
// UTF-8 and UTF-16, and byte-order marks; comparison ignoring ASCII case.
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
// Equal ignoring case in every script, as the user's locale compares.
bool AnsiSameText(const QString& Left, const QString& Right);

}  // namespace Rtl

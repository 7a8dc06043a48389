// Reads RTF into a Qt text document: fonts and colours, character and paragraph formats,
// bullets and numbering, links, pictures. Unknown control words and destinations are
// skipped; damaged RTF gives what could be read. Embedded objects are never decoded: only
// the picture that stands for them is shown.
#pragma once

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace Rtl {

// True when the bytes start as RTF does ("{\rtf").
bool IsRichText(const QByteArray& Bytes);

// Inserts the RTF at the cursor (replacing its selection). Bytes that are not RTF give false
// and change nothing.
bool ReadRichText(const QByteArray& Rtf, QTextCursor& Cursor);
// Replaces the document's content with the RTF; bytes that are not RTF give false and leave
// the document as it was.
bool ReadRichText(const QByteArray& Rtf, QTextDocument& Document);

}  // namespace Rtl

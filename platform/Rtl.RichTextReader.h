// Reads RTF into a Qt text document: fonts and colours, character and paragraph formats,
// bullets and numbering, links, pictures. Unknown control words and destinations are
// skipped; damaged RTF gives what could be read. Embedded and linked objects are never
// decoded: each is one character that shows the picture standing for it and keeps the
// object's group whole (Rtl.RichTextObject.h); the without-objects form drops them.
#pragma once

#include "Rtl.RichTextObject.h"

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace Rtl {

// True when the bytes start as RTF does ("{\rtf").
bool IsRichText(const QByteArray& Bytes);

// Inserts the RTF at the cursor (replacing its selection). Bytes that are not RTF give false
// and change nothing.
bool ReadRichText(const QByteArray& Rtf, QTextCursor& Cursor, TRichTextObjects Objects = TRichTextObjects::Included);
// Replaces the document's content with the RTF; bytes that are not RTF give false and leave
// the document as it was.
bool ReadRichText(const QByteArray& Rtf, QTextDocument& Document,
                  TRichTextObjects Objects = TRichTextObjects::Included);

}  // namespace Rtl

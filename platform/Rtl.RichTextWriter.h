// Writes a Qt text document as RTF in the shape the system's rich edit writes it: font and
// colour tables, character and paragraph formats, bullets and numbering, links as fields,
// pictures as PNG, kept objects as their own groups, characters outside the ANSI code page
// as \uN.
#pragma once

#include "Rtl.RichTextObject.h"

#include <QByteArray>

class QTextCursor;
class QTextDocument;

namespace Rtl {

QByteArray WriteRichText(const QTextDocument& Document, TRichTextObjects Objects = TRichTextObjects::Included);
// Only the cursor's selection.
QByteArray WriteRichTextSelection(const QTextCursor& Selection,
                                  TRichTextObjects Objects = TRichTextObjects::Included);

}  // namespace Rtl

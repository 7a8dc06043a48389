// Rich text laid out at a width and recorded into a metafile, without any control.
#pragma once

#include <QByteArray>
#include <cstdint>

namespace Rtl {

class TMetafile;

// Lays the text (RTF, else plain UTF-8 text) out at Width less the side margins and records
// it into Metafile on a clear background, Width wide. Answers the height used, margins
// included and at most MaxHeight; 0 (and an empty metafile) when there is no text.
int32_t RenderRichTextToMetafile(const QByteArray& Text, TMetafile* Metafile, int32_t Width, int32_t MaxHeight,
                                 int32_t Left, int32_t Top, int32_t Right, int32_t Bottom);

}  // namespace Rtl

// Memory for large images. Memory fresh from the system costs a page fault and a zeroed
// page for every 4 KB first touched, and on a virtual machine each fault costs more again:
// a 6000 x 4000 photo decoded into fresh memory spends most of its time there. A large
// image therefore lives in a block of huge pages (where the system gives them on request),
// and a block its images have let go waits in a reserve for the next image of its size.
// The reserve holds at most LargeImageReserveBytes, and gives back to the system what
// waited longer than LargeImageReserveSeconds (checked by a timer of the application),
// with the free memory the heap would otherwise keep.
#pragma once

#include <QImage>

#include <cstddef>

namespace Rtl {

// Images of this many bytes or more are large.
constexpr size_t LargeImageBytes = size_t(4) << 20;
constexpr size_t LargeImageReserveBytes = size_t(256) << 20;
constexpr int LargeImageReserveSeconds = 120;

// A Width x Height image of Format; its pixels are not cleared when it is large.
QImage NewLargeImage(int Width, int Height, QImage::Format Format);

// What the reserve holds now, and how many large images took a block from it so far.
size_t LargeImageReserveHeld();
int LargeImageReuses();
// Gives every waiting block, and the heap's free memory, back to the system.
void ReleaseLargeImageReserve();

}  // namespace Rtl

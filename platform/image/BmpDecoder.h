#pragma once
// Our BMP decoder: every header version (core/OS-2, OS/2 2.x, info, V2-V5), 1, 4, 8,
// 16, 24 and 32 bits, BI_RGB, BI_RLE8, BI_RLE4, BI_BITFIELDS and BI_ALPHABITFIELDS,
// bottom-up and top-down, straight into 0xFFRRGGBB pixels. Colours are exact (16-bit
// and bit field channels widen so their top value is 255); alpha is not kept, as the
// picture's layout has none. Nothing is read outside the source.
#include "platform/image/Bitmap.h"
#include "platform/image/ByteSource.h"

namespace image {

// Throws DecodeError: NotAPicture without the "BM" signature, TooLarge for a claimed
// size beyond the limits (before any allocation), Unreadable for anything damaged,
// cut short or unsupported.
Bitmap DecodeBmp(ByteSource& source);

}  // namespace image

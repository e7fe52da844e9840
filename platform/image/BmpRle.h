#pragma once
// BI_RLE8 and BI_RLE4 streams into pixels. A stream is pairs of bytes:
//   n > 0, v     n pixels of index v (RLE4: the two nibbles of v in turn)
//   0, 0         end of line: on to the start of the next stored row
//   0, 1         end of bitmap
//   0, 2, dx, dy delta: dx pixels right, dy stored rows on
//   0, n >= 3    absolute run: n indices follow (RLE4: packed two a byte), padded to
//                an even count of bytes
// Pixels the stream never sets take palette entry 0 (as image tools give them); runs
// past the right edge are cut there, and the stream ends once it leaves the last row.
#include "platform/image/Bitmap.h"
#include "platform/image/BmpInfo.h"
#include "platform/image/ByteSource.h"
#include "platform/image/Palette.h"

namespace image {

// Fills every pixel of `out`. Throws DecodeError (Unreadable) when the stream ends
// (with the file) before its end of bitmap and before its last row.
void DecodeBmpRle(ByteSource& source, const BmpInfo& info, const Palette& palette, Bitmap& out);

}  // namespace image

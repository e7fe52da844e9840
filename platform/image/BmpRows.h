#pragma once
// Uncompressed BMP pixel rows (1, 4, 8, 16, 24, 32 bits; BI_RGB and bit fields) into
// pixels, read from the source in blocks of rows so the file is never held whole.
#include "platform/image/Bitmap.h"
#include "platform/image/BmpInfo.h"
#include "platform/image/ByteSource.h"
#include "platform/image/Palette.h"

namespace image {

// Fills every pixel of `out` (sized info.width × info.height). Throws DecodeError
// (Unreadable) when the rows cannot be read.
void DecodeBmpRows(ByteSource& source, const BmpInfo& info, const Palette& palette, Bitmap& out);

}  // namespace image

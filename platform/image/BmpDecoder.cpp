/*
 * Decodes a BMP by checking its headers first, then reading the palette, and only then allocating
 * pixels, which either the run-length or the plain row decoder fills.
 */
#include "platform/image/BmpDecoder.h"

#include "platform/image/BmpInfo.h"
#include "platform/image/BmpRle.h"
#include "platform/image/BmpRows.h"
#include "platform/image/Palette.h"

namespace image {

Bitmap DecodeBmp(ByteSource& source) {
  const BmpInfo info = ReadBmpInfo(source);
  const Palette palette = ReadPalette(source, info);
  Bitmap out = AllocateBitmap(info.width, info.height);
  if (info.IsRle()) {
    DecodeBmpRle(source, info, palette, out);
  } else {
    DecodeBmpRows(source, info, palette, out);
  }
  return out;
}

}  // namespace image

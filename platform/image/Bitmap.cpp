#include "platform/image/Bitmap.h"

#include <cstddef>

namespace image {

Bitmap AllocateBitmap(std::int32_t width, std::int32_t height) {
  Bitmap b;
  b.width = width;
  b.height = height;
  // Default-initialised: a picture of millions of pixels is written once, not twice.
  b.pixels = std::shared_ptr<std::uint32_t[]>(
      new std::uint32_t[static_cast<std::size_t>(width) * static_cast<std::size_t>(height)]);
  return b;
}

}  // namespace image

#pragma once
// Decoded pixels: `height` rows of `width` pixels 0xAARRGGBB (alpha always 0xFF), top
// row first, rows `width` pixels apart: the layout forms::Picture and the scan read.
#include <cstdint>
#include <memory>

namespace image {

struct Bitmap {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::shared_ptr<std::uint32_t[]> pixels;
};

// Pixel memory for width × height, not cleared (every decoder writes every pixel).
Bitmap AllocateBitmap(std::int32_t width, std::int32_t height);

}  // namespace image

#pragma once
// The few facts of a BMP file's headers that the picture loader checks before Qt
// decodes it: Qt's BMP reader neither reports the size of large pictures in advance nor
// notices pixel data cut short (it returns the missing rows as zeros).
#include <cstdint>
#include <optional>
#include <span>

namespace qtk {

struct BmpHeader {
  std::int64_t width = 0;
  std::int64_t height = 0;  // absolute: top-down pictures have a negative height in the file
  int bitsPerPixel = 0;
  std::uint32_t compression = 0;  // 0 BI_RGB, 1 RLE8, 2 RLE4, 3 BI_BITFIELDS, ...
  std::uint32_t pixelOffset = 0;

  // Parses the start of a file; nullopt when it is no BMP (no "BM" or no known header).
  static std::optional<BmpHeader> Parse(std::span<const std::uint8_t> start);
  // For uncompressed pictures: the file size the pixel rows need (the last row's
  // padding not counted); 0 when it cannot be known from the headers.
  std::int64_t RequiredFileSize() const;
};

}  // namespace qtk

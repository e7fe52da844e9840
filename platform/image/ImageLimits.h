#pragma once
// The largest picture any decoder takes, checked from the headers before pixel memory
// is allocated.
namespace image {

constexpr int kMaxPictureSide = 16384;                       // pixels
constexpr long long kMaxPictureBytes = 256LL * 1024 * 1024;  // decoded, 4 bytes a pixel

// True when width × height pixels are beyond the limits (sizes taken as 64-bit).
constexpr bool BeyondLimits(long long width, long long height) {
  return width > kMaxPictureSide || height > kMaxPictureSide ||
         width * height * 4 > kMaxPictureBytes;
}

}  // namespace image

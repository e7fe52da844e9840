#pragma once
// A decoded picture: shared and immutable; a default-constructed one is empty.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class Picture {
 public:
  Picture() = default;
  // Takes `bits`: `height` rows of `width` pixels 0xAARRGGBB, top row first.
  // Throws std::invalid_argument when the sizes do not match.
  Picture(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> bits);
  // Shares pixels that `owner` keeps alive (rows `stride` pixels apart), so a decoder's
  // buffer becomes the picture without a second copy of a large image.
  Picture(std::int32_t width, std::int32_t height, std::ptrdiff_t stride, const std::uint32_t* bits,
          std::shared_ptr<const void> owner);

  bool IsEmpty() const { return data_ == nullptr; }
  std::int32_t Width() const;         // pixels, 0 when empty
  std::int32_t Height() const;        // pixels, 0 when empty
  const std::uint32_t* Bits() const;  // nullptr when empty
  std::ptrdiff_t Stride() const;      // pixels from one row to the next
  // Colour of pixel (x, y) as 0x00BBGGRR; the caller keeps inside the picture.
  std::uint32_t ColorAt(std::int32_t x, std::int32_t y) const;

  friend bool operator==(const Picture& a, const Picture& b) { return a.data_ == b.data_; }

 private:
  struct Data {
    std::int32_t width = 0, height = 0;
    std::ptrdiff_t stride = 0;
    const std::uint32_t* bits = nullptr;  // into `storage` or into what `owner` keeps
    std::vector<std::uint32_t> storage;
    std::shared_ptr<const void> owner;
  };
  std::shared_ptr<const Data> data_;
};

// Loads a picture file: BMP with our own decoder, any other format the toolkit can
// decode. Throws forms::PictureError naming the path and the reason; never returns an
// empty picture for a failure. The picture decoded last is kept: loading the same
// file again while it is unchanged (same file, size and times to the nanosecond,
// checked on every load) hands out the same shared pixels without decoding.
Picture LoadPicture(const std::u16string& path);

// As LoadPicture, but always decodes the file anew and keeps nothing.
Picture LoadPictureUncached(const std::u16string& path);

// How many picture files have been decoded so far (tests of the kept picture).
std::uint64_t PictureDecodeCount();

}  // namespace forms

/*
 * Turns picture files into shared, immutable pixel data and skips the decode when the last file
 * loaded has not changed. LoadPicture opens the file, looks up its stamp in the one-entry cache
 * and, on a miss, runs Decode, which picks the BMP decoder or the installed backend. The result is
 * kept only if the stamp still holds after decoding. A Picture is a handle on a Data block that is
 * filled first and then held as const, so copies share the same pixels.
 */
#include "platform/forms/Picture.h"

#include <atomic>
#include <ctime>
#include <optional>
#include <stdexcept>

#include "platform/forms/Backend.h"
#include "platform/forms/PictureCache.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/PictureFile.h"
#include "platform/image/BmpDecoder.h"
#include "platform/image/BmpInfo.h"
#include "platform/image/ImageError.h"

namespace forms {

Picture::Picture(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> bits) {
  // Both sides are known to be positive before the casts, so a negative size cannot turn into a
  // huge unsigned product.
  if (width <= 0 || height <= 0 ||
      bits.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("picture: size does not match its pixels");
  }
  auto data = std::make_shared<Data>();
  data->width = width;
  data->height = height;
  data->stride = width;
  data->storage = std::move(bits);
  // Taken after the move, so it points into the vector this Data owns; Data is only held by
  // shared_ptr and not copied, which keeps the pointer valid.
  data->bits = data->storage.data();
  data_ = std::move(data);
}

Picture::Picture(std::int32_t width, std::int32_t height, std::ptrdiff_t stride,
                 const std::uint32_t* bits, std::shared_ptr<const void> owner) {
  // An owner is required because nothing else here keeps the borrowed `bits` alive. The stride may
  // exceed the width (padding after each row), but rows may not overlap.
  if (width <= 0 || height <= 0 || stride < width || bits == nullptr || owner == nullptr) {
    throw std::invalid_argument("picture: size does not match its pixels");
  }
  auto data = std::make_shared<Data>();
  data->width = width;
  data->height = height;
  data->stride = stride;
  data->bits = bits;
  data->owner = std::move(owner);
  data_ = std::move(data);
}

std::int32_t Picture::Width() const { return data_ ? data_->width : 0; }
std::int32_t Picture::Height() const { return data_ ? data_->height : 0; }
const std::uint32_t* Picture::Bits() const { return data_ ? data_->bits : nullptr; }
std::ptrdiff_t Picture::Stride() const { return data_ ? data_->stride : 0; }

std::uint32_t Picture::ColorAt(std::int32_t x, std::int32_t y) const {
  const std::uint32_t argb = data_->bits[static_cast<std::ptrdiff_t>(y) * data_->stride + x];
  // Swaps red and blue and drops alpha: 0xFF112233 gives 0x11 | 0x2200 | 0x330000 = 0x00332211.
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

namespace {

using Kind = PictureError::Kind;

std::atomic<std::uint64_t> g_decodes{0};

Kind KindOf(image::DecodeFailure failure) {
  switch (failure) {
    case image::DecodeFailure::NotAPicture: return Kind::NotAPicture;
    case image::DecodeFailure::TooLarge: return Kind::TooLarge;
    case image::DecodeFailure::Unreadable: break;
  }
  return Kind::Unreadable;
}

// Decodes the open file: BMP ourselves, anything else through the toolkit. `ours`
// tells which, since the toolkit reads the file by its name.
Picture Decode(PictureFile& file, bool& ours) {
  // Counted before anything is read, so a failed decode counts too, while a cache hit does not.
  g_decodes.fetch_add(1, std::memory_order_relaxed);
  try {
    std::uint8_t start[2];
    // A file shorter than two bytes gives a smaller n, and only the bytes really read go to the
    // signature test.
    const std::size_t n = file.ReadAt(0, start, sizeof start);
    ours = image::HasBmpSignature({start, n});
    if (ours) {
      image::Bitmap b = image::DecodeBmp(file);
      const std::uint32_t* bits = b.pixels.get();
      // The aliasing shared_ptr shares ownership of the decoder's buffer, so the pixels outlive
      // the local Bitmap without a copy.
      return Picture(b.width, b.height, b.width, bits, std::shared_ptr<const void>(b.pixels, bits));
    }
  } catch (const image::DecodeError& e) {
    // Read errors from PictureFile::ReadAt arrive here as well, and gain the path that the image
    // layer does not put in them.
    throw PictureError(KindOf(e.kind()), file.Path(), e.what());
  }
  Backend* backend = CurrentBackend();
  if (backend == nullptr) {
    throw PictureError(Kind::Unreadable, file.Path(), "no picture decoder installed");
  }
  return backend->DecodePicture(file.Path());
}

std::timespec Now() {
  std::timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

}  // namespace

Picture LoadPicture(const std::u16string& path) {
  const std::timespec start = Now();  // before the stamp is taken
  PictureFile file(path);
  if (std::optional<Picture> kept = LastPicture().Find(file.Stamp())) return *kept;

  bool ours = false;
  Picture picture = Decode(file, ours);
  // Kept only when the stamp vouches for what was decoded: the file did not change
  // while it was read (the toolkit reads it by name: the name still leads to it).
  const bool unchanged =
      file.StampNow() == file.Stamp() && (ours || StampOfPath(file.NativePath()) == file.Stamp());
  if (unchanged && StampSettled(file.Stamp(), start)) {
    LastPicture().Keep(file.Stamp(), picture);
  } else {
    // Whatever was kept before goes too, even if it belonged to another file.
    LastPicture().Clear();
  }
  return picture;
}

Picture LoadPictureUncached(const std::u16string& path) {
  PictureFile file(path);
  bool ours = false;
  return Decode(file, ours);
}

std::uint64_t PictureDecodeCount() { return g_decodes.load(std::memory_order_relaxed); }

}  // namespace forms

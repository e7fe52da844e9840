#include "platform/forms/Picture.h"

#include <stdexcept>

#include "platform/forms/Backend.h"
#include "platform/forms/PictureError.h"

namespace forms {

Picture::Picture(std::int32_t width, std::int32_t height, std::vector<std::uint32_t> bits) {
  if (width <= 0 || height <= 0 ||
      bits.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("picture: size does not match its pixels");
  }
  auto data = std::make_shared<Data>();
  data->width = width;
  data->height = height;
  data->stride = width;
  data->storage = std::move(bits);
  data->bits = data->storage.data();
  data_ = std::move(data);
}

Picture::Picture(std::int32_t width, std::int32_t height, std::ptrdiff_t stride,
                 const std::uint32_t* bits, std::shared_ptr<const void> owner) {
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
  return ((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16);
}

Picture LoadPicture(const std::u16string& path) {
  Backend* backend = CurrentBackend();
  if (backend == nullptr) {
    throw PictureError(PictureError::Kind::Unreadable, path, "no picture decoder installed");
  }
  return backend->DecodePicture(path);
}

}  // namespace forms

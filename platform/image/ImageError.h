#pragma once
// Why the bytes of a picture could not be decoded; the loader adds the file's name.
#include <stdexcept>
#include <string>

namespace image {

enum class DecodeFailure {
  NotAPicture,  // no format this decoder knows
  Unreadable,   // the format is known, but the bytes are damaged, cut short or unsupported
  TooLarge      // the headers claim a size beyond kMaxPictureSide / kMaxPictureBytes
};

class DecodeError : public std::runtime_error {
 public:
  DecodeError(DecodeFailure kind, const std::string& reason)
      : std::runtime_error(reason), kind_(kind) {}
  DecodeFailure kind() const { return kind_; }

 private:
  DecodeFailure kind_;
};

}  // namespace image

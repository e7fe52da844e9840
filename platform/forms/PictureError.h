#pragma once
// The failure of LoadPicture: which file and why.
#include <stdexcept>
#include <string>

namespace forms {

class PictureError : public std::runtime_error {
 public:
  enum class Kind {
    NotFound,     // no such file (or a folder)
    NotAPicture,  // the bytes are no picture format the toolkit knows
    Unreadable,   // a known format, but damaged or truncated, or the file cannot be read
    TooLarge      // the header claims a size beyond the toolkit's limit
  };
  PictureError(Kind kind, std::u16string path, std::string reason);

  Kind kind() const { return kind_; }
  const std::u16string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  Kind kind_;
  std::u16string path_;
  std::string reason_;
};

}  // namespace forms

#pragma once
// Picture decoding for programs without a window (the command-line tool): installs a
// forms backend that decodes pictures with Qt's image readers and makes no windows,
// so no display is needed. Decoding may run on several threads at once.
#include <memory>
#include <string>

#include "platform/forms/Picture.h"

namespace forms {
class Backend;
}

namespace qtk {

class HeadlessPictures {
 public:
  HeadlessPictures();
  ~HeadlessPictures();
  HeadlessPictures(const HeadlessPictures&) = delete;
  HeadlessPictures& operator=(const HeadlessPictures&) = delete;

 private:
  std::unique_ptr<forms::Backend> backend_;
  forms::Backend* saved_;
};

// Decodes like forms::LoadPicture, but keeps the picture's alpha channel in the top
// byte of each pixel (0xFF for pictures without one); the colours are those
// LoadPicture gives. Throws forms::PictureError.
forms::Picture LoadPictureWithAlpha(const std::u16string& path);

}  // namespace qtk

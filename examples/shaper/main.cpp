// shaper FILE.rgp [BITMAP]
//
// Shows a window cut to the shape stored in FILE.rgp (written by rgnform from
// BITMAP), painted with the bitmap. Without BITMAP the bitmap beside FILE.rgp with the
// same name is used (logo.rgp: logo.bmp, or .png, .gif, .jpg). Click the shape to
// quit. Everything a program needs is the one call RgnShaper::ApplyRgnFile before the
// window is shown; it throws when the files cannot be used, and the window is then left
// as it was.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/Messages.h"
#include "examples/shaper/ShapedForm.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/TextFile.h"
#include "platform/forms/Utf8.h"
#include "platform/qt/Toolkit.h"
#include "rgnfile/RgpMessages.h"
#include "shape/RgnShapeError.h"
#include "shape/RgnShaper.h"

namespace {

constexpr std::uint32_t kErrorBox = forms::MsgBoxStyle::OkOnly | forms::MsgBoxStyle::Critical;

// The bitmap beside `rgp` with its name: the first of the usual picture extensions
// that exists, else the .bmp one (whose absence the loader then reports).
std::string BitmapBeside(const std::string& rgp) {
  std::filesystem::path stem(rgp);
  stem.replace_extension();
  for (const char* ext :
       {".bmp", ".BMP", ".png", ".PNG", ".gif", ".GIF", ".jpg", ".JPG", ".jpeg"}) {
    std::filesystem::path candidate = stem;
    candidate += ext;
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  return stem.string() + ".bmp";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s FILE.rgp [BITMAP]\n", argv[0]);
    return 2;
  }
  const std::string rgp = argv[1];
  const std::string bitmap = argc == 3 ? std::string(argv[2]) : BitmapBeside(rgp);
  qtk::Toolkit toolkit(argc, argv);
  shaperdemo::ShapedForm form;
  std::u16string failure;
  try {
    // Command-line arguments are UTF-8 on Linux.
    shape::RgnShaper::ApplyRgnFile(form, forms::FromUtf8(rgp), forms::FromUtf8(bitmap));
  } catch (const rgnfile::RgpFormatError& e) {
    failure = rgnfile::RgpFormatMessage(e);
  } catch (const forms::FileError& e) {
    failure = rgnfile::FileErrorMessage(e);
  } catch (const forms::PictureError& e) {
    failure = app::PictureFailureMessage(e);
  } catch (const shape::RgnShapeError& e) {
    failure = shape::RgnShapeMessage(e);
  }
  if (!failure.empty()) {
    forms::MsgBox(failure, kErrorBox, u"shaper");
    return 1;
  }
  return toolkit.Run(form);
}

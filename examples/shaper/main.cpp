// shaper FILE.rgp BITMAP.bmp
//
// Shows a window cut to the shape stored in FILE.rgp (written by rgnform from
// BITMAP.bmp), painted with the bitmap. Click the shape to quit. Everything a program
// needs is the one call RgnShaper::ApplyRgnFile before the window is shown; it throws
// when the files cannot be used, and the window is then left as it was.
#include <cstdio>
#include <string>

#include "examples/shaper/ShapedForm.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/TextFile.h"
#include "platform/qt/Toolkit.h"
#include "rgnfile/RgpMessages.h"
#include "shape/RgnShapeError.h"
#include "shape/RgnShaper.h"

namespace {

std::u16string Arg(const char* s) {
  // Command-line arguments are UTF-8 on Linux.
  std::u16string out;
  for (std::size_t i = 0; s[i] != '\0';) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    ++i;
    for (int k = 0; k < extra && s[i] != '\0'; ++k, ++i) cp = (cp << 6) | (s[i] & 0x3F);
    if (cp >= 0x10000) {
      out.push_back(char16_t(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

constexpr std::uint32_t kErrorBox = forms::MsgBoxStyle::OkOnly | forms::MsgBoxStyle::Critical;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE.rgp BITMAP.bmp\n", argv[0]);
    return 2;
  }
  qtk::Toolkit toolkit(argc, argv);
  shaperdemo::ShapedForm form;
  std::u16string failure;
  try {
    shape::RgnShaper::ApplyRgnFile(form, Arg(argv[1]), Arg(argv[2]));
  } catch (const rgnfile::RgpFormatError& e) {
    failure = rgnfile::RgpFormatMessage(e);
  } catch (const forms::FileError& e) {
    failure = rgnfile::FileErrorMessage(e);
  } catch (const forms::PictureError& e) {
    failure = u"ビットマップ「" + e.path() + u"」を読み込めません。";
  } catch (const shape::RgnShapeError& e) {
    failure = shape::RgnShapeMessage(e);
  }
  if (!failure.empty()) {
    forms::MsgBox(failure, kErrorBox, u"shaper");
    return 1;
  }
  return toolkit.Run(form);
}

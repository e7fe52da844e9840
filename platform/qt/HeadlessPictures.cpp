/*
 * Swaps in, for the lifetime of one object, a forms backend that decodes pictures but throws when
 * asked for a form. The constructor remembers the backend it replaces and the destructor puts that
 * one back, so nested objects must go in reverse order of creation. The alpha loader calls the
 * file decoder directly and works whether or not the swap is in place.
 */
#include "platform/qt/HeadlessPictures.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <stdexcept>
#include <vector>

#include "platform/forms/Backend.h"
#include "platform/qt/QtPictureDecoder.h"

namespace qtk {
namespace {

class PictureOnlyBackend : public forms::Backend {
 public:
  std::unique_ptr<forms::FormPeer> CreateForm(forms::Form&) override {
    throw std::logic_error("no windows without a display");
  }
  forms::Picture DecodePicture(const std::u16string& path) override {
    return DecodePictureFile(path);
  }
  void DoEvents() override {}
  int LogicalDpiX() const override { return 96; }
  int LogicalDpiY() const override { return 96; }
  win32::HWND ActiveWindow() const override { return 0; }
  std::u16string DefaultFontName() const override { return {}; }
  int Run() override { return 0; }
};

}  // namespace

HeadlessPictures::HeadlessPictures()
    : backend_(std::make_unique<PictureOnlyBackend>()), saved_(forms::CurrentBackend()) {
  forms::InstallBackend(backend_.get());
}

// The body runs before backend_ is freed, so the installed pointer never refers to a dead backend.
HeadlessPictures::~HeadlessPictures() { forms::InstallBackend(saved_); }

forms::Picture LoadPictureWithAlpha(const std::u16string& path) {
  // The decoder's checks and colours first; the alpha comes from a second reading,
  // which only pictures that can hold alpha need.
  forms::Picture colours = DecodePictureFile(path);
  QFile file;
  QImage image;
  if (OpenPictureFile(file, path)) {
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    // A failed read leaves a null image, which the test below turns into the plain colours.
    if (!reader.read(&image)) image = QImage();
  }
  // The loop reads both pictures with one width and height, so a size mismatch must stop here.
  if (image.isNull() || !image.hasAlphaChannel() || image.width() != colours.Width() ||
      image.height() != colours.Height()) {
    return colours;
  }
  image = image.convertToFormat(QImage::Format_ARGB32);
  const std::int32_t w = colours.Width(), h = colours.Height();
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t y = 0; y < h; ++y) {
    const auto* alpha = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    const std::uint32_t* colour =
        colours.Bits() + static_cast<std::ptrdiff_t>(y) * colours.Stride();
    std::uint32_t* out = bits.data() + static_cast<std::ptrdiff_t>(y) * w;
    // Alpha 0x80112233 and colour 0x00445566 give 0x80445566.
    for (std::int32_t x = 0; x < w; ++x)
      out[x] = (alpha[x] & 0xFF000000u) | (colour[x] & 0x00FFFFFFu);
  }
  return forms::Picture(w, h, std::move(bits));
}

}  // namespace qtk

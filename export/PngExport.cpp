/*
 * Encodes a region as a PNG in a string, either black on white at one bit a pixel or opaque black
 * on transparent. libpng passes its output to Append and its errors to Fail, which throws because
 * libpng's error handler must not return. One row buffer is reset and refilled for each row.
 */
#include <png.h>

#include <stdexcept>
#include <vector>

#include "export/Bands.h"
#include "export/Exports.h"

namespace rgnexport {
namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), size);
}

void NoFlush(png_structp) {}

[[noreturn]] void Fail(png_structp, png_const_charp message) { throw std::runtime_error(message); }

}  // namespace

std::string PngBytes(const ExportShape& shape, bool alpha) {
  // The image starts at 0, not at the box's left and top, so the margin before the shape is kept;
  // coordinates must not be negative.
  const auto width = static_cast<png_uint_32>(shape.box.right);
  const auto height = static_cast<png_uint_32>(shape.box.bottom);
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
  if (png == nullptr) throw std::runtime_error("png: out of memory");
  png_infop info = png_create_info_struct(png);
  // Frees both structs on return and on a throw alike.
  struct Guard {
    png_structp& p;
    png_infop& i;
    ~Guard() { png_destroy_write_struct(&p, &i); }
  } guard{png, info};
  if (info == nullptr) throw std::runtime_error("png: out of memory");
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, width, height, alpha ? 8 : 1,
               alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);

  // One-bit rows round up to whole bytes: width 10 takes 2, against 20 with alpha.
  const std::size_t rowBytes = alpha ? std::size_t(width) * 2 : (std::size_t(width) + 7) / 8;
  std::vector<png_byte> row(rowBytes);
  ForEachRow(shape.rects, shape.box.bottom, [&](win32::LONG, std::size_t first, std::size_t last) {
    if (alpha) {
      for (std::size_t x = 0; x < width; ++x) {
        row[2 * x] = 0;
        row[2 * x + 1] = 0;
      }
    } else {
      std::fill(row.begin(), row.end(), png_byte{0xFF});
    }
    for (std::size_t i = first; i < last; ++i) {
      for (win32::LONG x = shape.rects[i].left; x < shape.rects[i].right; ++x) {
        const auto ux = static_cast<std::size_t>(x);
        if (alpha) {
          row[2 * ux + 1] = 0xFF;
        } else {
          // The highest bit is the leftmost pixel and 0 is black: x = 10 clears 0x20 in byte 1.
          row[ux / 8] = static_cast<png_byte>(row[ux / 8] & ~(0x80u >> (ux % 8)));
        }
      }
    }
    png_write_row(png, row.data());
  });
  png_write_end(png, nullptr);
  return out;
}

}  // namespace rgnexport

/*
 * Writes a region as XBM, which is C source: two size macros and a byte array, with set bits for
 * the shape's pixels. XbmText puts the name into its identifiers unchanged, so it must already be
 * valid there, as the result of XbmName is.
 */
#include <cctype>
#include <cstdio>
#include <vector>

#include "export/Bands.h"
#include "export/Exports.h"

namespace rgnexport {

std::string XbmName(const std::string& stem) {
  std::string name;
  for (const char ch : stem) {
    const auto c = static_cast<unsigned char>(ch);
    name += std::isalnum(c) && c < 0x80 ? ch : '_';
  }
  // An identifier can't be empty or start with a digit: "9-a" becomes "_9_a".
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
    name.insert(name.begin(), '_');
  return name;
}

std::string XbmText(const ExportShape& shape, const std::string& name) {
  const std::size_t width = static_cast<std::size_t>(shape.box.right);
  const std::string w = std::to_string(width), h = std::to_string(shape.box.bottom);
  std::string text = "#define " + name + "_width " + w + "\n#define " + name + "_height " + h +
                     "\nstatic unsigned char " + name + "_bits[] = {";
  const std::size_t rowBytes = (width + 7) / 8;
  std::vector<unsigned char> row(rowBytes);
  std::size_t written = 0;
  // The count of bytes in all rows, known beforehand so that the last byte gets no comma.
  const std::size_t total = rowBytes * static_cast<std::size_t>(shape.box.bottom);
  ForEachRow(shape.rects, shape.box.bottom, [&](win32::LONG, std::size_t first, std::size_t last) {
    std::fill(row.begin(), row.end(), 0);
    for (std::size_t i = first; i < last; ++i)
      for (win32::LONG x = shape.rects[i].left; x < shape.rects[i].right; ++x)
        row[static_cast<std::size_t>(x) / 8] |=
            static_cast<unsigned char>(1u << (x % 8));  // leftmost in bit 0
    for (unsigned char byte : row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02x", byte);
      // Lines break after 12 bytes, counted across rows, so they needn't match the image's rows.
      text += written % 12 == 0 ? "\n   " : " ";
      text += hex;
      if (++written < total) text += ',';
    }
  });
  text += " };\n";
  return text;
}

}  // namespace rgnexport

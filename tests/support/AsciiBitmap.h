#pragma once
// Tiny bitmap fixtures drawn as ASCII art, one character per pixel:
//
//   WriteAsciiBitmap(path, {"......",
//                           ".#..#r",
//                           ".#####"});
//
// The default legend: '.' white, '#' black, 'r' red, 'g' green, 'b' blue, 'w' almost
// white (254, 255, 255). Written as a 24-bit bottom-up BMP.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace rgntest {

using AsciiRows = std::vector<std::string>;
using AsciiLegend = std::map<char, std::uint32_t>;  // character -> colour 0x00BBGGRR

const AsciiLegend& DefaultLegend();
// The bytes of the BMP file. Throws std::invalid_argument for ragged rows, no rows or
// a character the legend lacks.
std::vector<std::uint8_t> AsciiBitmapBytes(const AsciiRows& rows,
                                           const AsciiLegend& legend = DefaultLegend());
void WriteAsciiBitmap(const std::filesystem::path& path, const AsciiRows& rows,
                      const AsciiLegend& legend = DefaultLegend());
// Writes raw bytes (for damaged-file fixtures).
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace rgntest

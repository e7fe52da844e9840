/*
 * Decodes BMP files by running ImageMagick's convert through the shell and reading raw RGB bytes
 * from its standard output. Exit codes are not looked at: success is judged by the number of bytes
 * alone. MagickRgb tries the whole batch first and runs convert for each file only when that total
 * is off.
 */
#include "tests/platform/image/Magick.h"

#include <unistd.h>

#include <cstdio>
#include <numeric>
#include <string>

namespace bmptest {
namespace {

const char* Convert() {
  static const char* tool =
      ::access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert";
  return tool;
}

// Gives an empty vector when the pipe cannot be opened, which callers see as a failed decode.
std::vector<std::uint8_t> Run(const std::string& command) {
  std::vector<std::uint8_t> out;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return out;
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
    out.insert(out.end(), buffer, buffer + n);
  ::pclose(p);
  return out;
}

// The test's own temporary names need no quoting beyond single quotes.
std::string Quoted(const std::filesystem::path& f) { return " 'bmp:" + f.string() + "'"; }

}  // namespace

// If the tool cannot be run, the shell's message goes to /dev/null and the output is empty.
bool HaveMagick() { return !Run(std::string(Convert()) + " -version 2>/dev/null").empty(); }

// pixels must have an entry for each file, since both are indexed together.
std::vector<std::optional<std::vector<std::uint8_t>>> MagickRgb(
    const std::vector<std::filesystem::path>& files, const std::vector<std::size_t>& pixels) {
  std::vector<std::optional<std::vector<std::uint8_t>>> result(files.size());
  // All files in one call (frames come out one after the other) ...
  std::string all = Convert();
  for (const auto& f : files) all += Quoted(f);
  const std::vector<std::uint8_t> out = Run(all + " -depth 8 rgb:- 2>/dev/null");
  // Three bytes a pixel: files of 12 and 20 pixels must give 96 bytes.
  const std::size_t total = std::accumulate(pixels.begin(), pixels.end(), std::size_t{0}) * 3;
  if (out.size() == total) {
    std::size_t at = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
      result[i].emplace(out.begin() + static_cast<std::ptrdiff_t>(at),
                        out.begin() + static_cast<std::ptrdiff_t>(at + pixels[i] * 3));
      at += pixels[i] * 3;
    }
    return result;
  }
  // ... or, when one of them is refused, one call per file.
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::vector<std::uint8_t> one =
        Run(std::string(Convert()) + Quoted(files[i]) + " -depth 8 rgb:- 2>/dev/null");
    if (one.size() == pixels[i] * 3) result[i] = std::move(one);
  }
  return result;
}

}  // namespace bmptest

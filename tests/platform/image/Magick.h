#pragma once
// ImageMagick's convert as an independent BMP decoder for the tests: the RGB bytes of
// files, decoded in one call.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace bmptest {

// True when convert is installed.
bool HaveMagick();

// The 8-bit RGB bytes of each file, in order; nullopt for a file convert could not
// read or whose size was not `pixels[i]` pixels.
std::vector<std::optional<std::vector<std::uint8_t>>> MagickRgb(
    const std::vector<std::filesystem::path>& files, const std::vector<std::size_t>& pixels);

}  // namespace bmptest

#pragma once
// Command-line arguments (UTF-8 bytes on Linux) as the system's UTF-16 text.
#include <string>
#include <string_view>

namespace cli {

// Invalid bytes become U+FFFD.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace cli

#include "platform/forms/App.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/win32/CodePage.h"

namespace forms {
namespace {

// File names on Linux are bytes; they are UTF-8 by convention.
std::u16string FromUtf8(const std::string& bytes) {
  const std::u8string u8(bytes.begin(), bytes.end());
  std::u16string out;
  std::size_t i = 0;
  while (i < u8.size()) {
    char32_t c = u8[i];
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= u8.size()) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    if (extra > 0) {
      c &= 0x3F >> extra;
      bool ok = true;
      for (int k = 1; k <= extra; ++k) {
        const char8_t b = u8[i + k];
        if ((b & 0xC0) != 0x80) ok = false;
        c = (c << 6) | (b & 0x3F);
      }
      if (!ok) {
        out.push_back(u'\uFFFD');
        ++i;
        continue;
      }
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

}  // namespace

std::u16string AppPath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return CurDir();
  std::string dir = exe.parent_path().string();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return FromUtf8(dir);
}

std::u16string CurDir() {
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  return ec ? std::u16string() : FromUtf8(cwd.string());
}

void End() { std::_Exit(0); }

void DoEvents() {
  if (Backend* backend = CurrentBackend()) backend->DoEvents();
}

Single TwipsPerPixelX() {
  const Backend* backend = CurrentBackend();
  const int dpi = backend ? backend->LogicalDpiX() : 96;
  return 1440.0f / static_cast<Single>(dpi > 0 ? dpi : 96);
}

Single TwipsPerPixelY() {
  const Backend* backend = CurrentBackend();
  const int dpi = backend ? backend->LogicalDpiY() : 96;
  return 1440.0f / static_cast<Single>(dpi > 0 ? dpi : 96);
}

int RunApplication(Form& startup) {
  startup.Show();
  Backend* backend = CurrentBackend();
  return backend ? backend->Run() : 0;
}

}  // namespace forms

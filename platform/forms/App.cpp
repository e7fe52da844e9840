/*
 * Answers process-level questions from /proc and the filesystem library, and hands screen and
 * message-loop work to the installed backend, with fixed fallbacks when there is none.
 */
#include "platform/forms/App.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/forms/Backend.h"
#include "platform/forms/Form.h"
#include "platform/forms/Utf8.h"
#include "platform/win32/CodePage.h"

namespace forms {
std::u16string AppPath() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the current directory stands in, so the result then depends on
  // where the program was started.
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

void End() {
  if (Backend* backend = CurrentBackend()) backend->BeforeEnd();
  // Skips destructors and atexit handlers, so BeforeEnd is the backend's last chance to act.
  std::_Exit(0);
}

void DoEvents() {
  if (Backend* backend = CurrentBackend()) backend->DoEvents();
}

Single TwipsPerPixelX() {
  const Backend* backend = CurrentBackend();
  const int dpi = backend ? backend->LogicalDpiX() : 96;
  // A dpi of zero or less counts as 96, which avoids dividing by zero; 120 dpi gives 12.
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

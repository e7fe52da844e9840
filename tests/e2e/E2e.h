#pragma once
// Helpers for end-to-end tests: start the built program on the X server in $DISPLAY,
// find its windows by title, type and click as a person would, take screenshots.
// Keyboard and mouse input go through xdotool (XTEST), so the program sees real input.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <vector>
#include "tests/support/TempDir.h"

#include <QImage>

namespace e2e {

using namespace std::chrono_literals;
using Duration = std::chrono::milliseconds;
using WindowId = unsigned long;  // an X window id

// How long a test waits for its X server to take connections.
constexpr Duration kDisplayTimeout = 30s;
// Waits until the X server in $DISPLAY takes a connection; empty when it does, else a
// message saying which display did not answer within `timeout`.
std::string WaitForDisplay(Duration timeout);

// $RGN_BIN_DIR/app/rgnform, the program under test.
std::filesystem::path ProgramPath();
// $RGN_TEST_DATA.
std::filesystem::path TestDataDir();

using TempDir = rgntest::TempDir;

// The running program, started from a folder of its own (a link to `exe`, removed at the
// end), so its RgnTest.rgp is its own. The destructor kills it if it is still running.
class Program {
 public:
  // Starts `exe` (ProgramPath() by default) in `workDir` (the current one if empty).
  explicit Program(const std::filesystem::path& workDir = {},
                   const std::filesystem::path& exe = ProgramPath());
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  pid_t pid() const { return pid_; }
  // True while the process has not ended.
  bool Running();
  // Waits for the process to end; its exit status (as waitpid reports it), or nullopt
  // when it is still running after `timeout`.
  std::optional<int> WaitForExit(Duration timeout);
  void Kill();

  // The visible top-level windows of the program whose title is exactly `title`.
  std::vector<WindowId> Windows(const std::string& title);
  // Waits until a visible window titled `title`, not in `except`, exists; 0 on timeout.
  WindowId WaitForWindow(const std::string& title, Duration timeout = 10s,
                         const std::vector<WindowId>& except = {});
  // Waits until `window` is no longer visible; false on timeout.
  bool WaitForWindowGone(WindowId window, Duration timeout = 10s);

 private:
  std::filesystem::path appFolder_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// Runs a program with these arguments (no shell) and returns its standard output;
// the exit status goes to `status` when given.
std::string RunTool(const std::vector<std::string>& argv, int* status = nullptr);

// Window title (UTF-8), and whether the window is mapped.
std::string WindowTitle(WindowId window);
bool WindowVisible(WindowId window);
// Outer geometry of a window on the root window, in pixels.
struct Geometry {
  int x = 0, y = 0, width = 0, height = 0;
};
Geometry WindowGeometry(WindowId window);
// The window's outermost window below the root (a window manager's frame around it, or
// the window itself), with its border.
Geometry FrameGeometry(WindowId window);
// The X screen.
Geometry ScreenGeometry();

// Gives `window` the keyboard focus and waits a moment for it to settle.
void Focus(WindowId window);
// Types `text` (UTF-8) into the window that has the focus.
void TypeText(const std::string& text);
// Presses a key or chord by its X name ("Return", "Tab", "ctrl+a").
void Key(const std::string& keys);
// Moves the pointer to (x, y) of `window` (its client area when it has no frame, as on
// Xvfb without a window manager) and clicks the left button.
void ClickAt(WindowId window, int x, int y);
// Moves the pointer to (x, y) of the screen; clicks the left button there.
void MovePointer(int x, int y);
void ClickAtScreen(int x, int y);
// Asks the window to close as its close box would (WM_DELETE_WINDOW).
void RequestClose(WindowId window);

// A screenshot of the whole screen ($RGN_SCREENSHOT when a desktop names its own way);
// throws when none can be taken.
QImage Screenshot();
// A screenshot of the part of the screen covered by `window`.
QImage Screenshot(WindowId window);

// Polls `done` every 50 ms until it is true or `timeout` passes.
template <typename Pred>
bool WaitUntil(Pred done, Duration timeout);

}  // namespace e2e

#include <thread>

template <typename Pred>
bool e2e::WaitUntil(Pred done, Duration timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

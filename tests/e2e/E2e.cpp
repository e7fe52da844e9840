#include "tests/e2e/E2e.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

#include <algorithm>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

std::filesystem::path FromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') {
    throw std::runtime_error(std::string(name) + " is not set (run the tests through ctest)");
  }
  return value;
}

// One connection to the X server for the whole test program, made once the server
// takes connections.
Display* Dpy() {
  static Display* display = [] {
    const std::string error = WaitForDisplay(kDisplayTimeout);
    if (!error.empty()) throw std::runtime_error(error);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) throw std::runtime_error("cannot open the X display in $DISPLAY");
    return d;
  }();
  return display;
}

// The X display that takes XTEST input: $RGN_INPUT_DISPLAY where a desktop feeds its
// compositor from an outer X server, else $DISPLAY.
std::vector<std::string> InputTool(std::vector<std::string> argv) {
  const char* input = std::getenv("RGN_INPUT_DISPLAY");
  const char* display = std::getenv("DISPLAY");
  if (input != nullptr && *input != '\0' &&
      (display == nullptr || std::strcmp(input, display) != 0))
    argv.insert(argv.begin(), {"env", std::string("DISPLAY=") + input});
  return argv;
}

bool InputElsewhere() { return InputTool({}).size() != 0; }

std::vector<char*> Argv(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

std::string WaitForDisplay(Duration timeout) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return "no X display: DISPLAY is not set";
  bool open = false;
  WaitUntil(
      [&] {
        Display* d = XOpenDisplay(nullptr);
        if (d == nullptr) return false;
        XCloseDisplay(d);
        return open = true;
      },
      timeout);
  if (open) return {};
  return std::string("the X server at DISPLAY=") + name + " does not accept connections after " +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(timeout).count()) + " s";
}

std::filesystem::path ProgramPath() { return FromEnv("RGN_BIN_DIR") / "app" / "rgnform"; }
std::filesystem::path TestDataDir() { return FromEnv("RGN_TEST_DATA"); }

std::string RunTool(const std::vector<std::string>& argv, int* status) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  pid_t pid = -1;
  std::vector<char*> args = Argv(argv);
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(rc));
  }
  std::string out;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fds[0]);
  int st = 0;
  while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
  }
  if (status != nullptr) *status = st;
  return out;
}

namespace {

// A folder of its own for one run of `exe`, holding a hard link to it (a copy where the
// file system refuses the link); empty when neither can be made. The test display
// writes RgnTest.rgp beside the program and reads it straight back, so programs that
// tests run at the same time from one folder would now and then read each other's runs.
std::filesystem::path OwnAppFolder(const std::filesystem::path& exe) {
  // Named by mkdtemp: process numbers repeat across the desktops' own process namespaces.
  const std::filesystem::path runs = exe.parent_path().parent_path() / "app-runs";
  std::error_code ec;
  std::filesystem::create_directories(runs, ec);
  std::string name = (runs / "run-XXXXXX").string();
  if (ec || ::mkdtemp(name.data()) == nullptr) return {};
  std::filesystem::path folder = name;
  const std::filesystem::path own = folder / exe.filename();
  std::filesystem::create_hard_link(exe, own, ec);
  if (ec) std::filesystem::copy_file(exe, own, ec);
  if (ec) {
    std::filesystem::remove_all(folder, ec);
    return {};
  }
  return folder;
}

}  // namespace

Program::Program(const std::filesystem::path& workDir, const std::filesystem::path& exe) {
  // A program started before its server takes connections ends at once with "could not
  // connect to display"; wait for the server first (native Wayland has no X display).
  if (std::getenv("DISPLAY") != nullptr) {
    const std::string error = WaitForDisplay(kDisplayTimeout);
    if (!error.empty()) throw std::runtime_error(error);
  }
  appFolder_ = OwnAppFolder(exe);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  const std::string path = (appFolder_.empty() ? exe : appFolder_ / exe.filename()).string();
  const std::vector<std::string> argv{path};  // must outlive `args`, which points into it
  std::vector<char*> args = Argv(argv);
  const int rc = posix_spawn(&pid_, path.c_str(), &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::error_code ec;
    if (!appFolder_.empty()) std::filesystem::remove_all(appFolder_, ec);
    throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
  }
}

Program::~Program() {
  Kill();
  std::error_code ec;
  if (!appFolder_.empty()) std::filesystem::remove_all(appFolder_, ec);
}

bool Program::Running() {
  if (reaped_) return false;
  const pid_t r = waitpid(pid_, &status_, WNOHANG);
  if (r == pid_) reaped_ = true;
  return !reaped_;
}

std::optional<int> Program::WaitForExit(Duration timeout) {
  if (!WaitUntil([this] { return !Running(); }, timeout)) return std::nullopt;
  return status_;
}

void Program::Kill() {
  if (pid_ <= 0 || reaped_) return;
  kill(pid_, SIGKILL);
  while (waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
  }
  reaped_ = true;
}

std::vector<WindowId> Program::Windows(const std::string& title) {
  int status = 0;
  const std::string out =
      RunTool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_)}, &status);
  std::vector<WindowId> found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) continue;
    const WindowId id = std::stoul(line);
    if (WindowVisible(id) && WindowTitle(id) == title) found.push_back(id);
  }
  return found;
}

WindowId Program::WaitForWindow(const std::string& title, Duration timeout,
                                const std::vector<WindowId>& except) {
  WindowId result = 0;
  WaitUntil(
      [&] {
        for (WindowId id : Windows(title)) {
          if (std::find(except.begin(), except.end(), id) == except.end()) {
            result = id;
            return true;
          }
        }
        // A program that has ended shows nothing more: no use waiting out the timeout.
        return !Running();
      },
      timeout);
  return result;
}

bool Program::WaitForWindowGone(WindowId window, Duration timeout) {
  return WaitUntil([&] { return !WindowVisible(window); }, timeout);
}

std::string WindowTitle(WindowId window) {
  Display* d = Dpy();
  const Atom netWmName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(d, window, netWmName, 0, 4096, False, utf8, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return title;
}

namespace {

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool WindowVisible(WindowId window) {
  Display* d = Dpy();
  auto* previous = XSetErrorHandler(IgnoreXErrors);
  XWindowAttributes attributes{};
  const Status ok = XGetWindowAttributes(d, window, &attributes);
  XSync(d, False);
  XSetErrorHandler(previous);
  return ok != 0 && attributes.map_state == IsViewable;
}

Geometry WindowGeometry(WindowId window) {
  Display* d = Dpy();
  XWindowAttributes attributes{};
  XGetWindowAttributes(d, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

Geometry FrameGeometry(WindowId window) {
  Display* d = Dpy();
  Window w = window, root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  while (XQueryTree(d, w, &root, &parent, &children, &count)) {
    if (children != nullptr) XFree(children);
    if (parent == root || parent == 0) break;
    w = parent;
  }
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
}

Geometry ScreenGeometry() {
  Display* d = Dpy();
  return {0, 0, DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d))};
}

void Focus(WindowId window) {
  RunTool({"xdotool", "windowraise", std::to_string(window)});
  RunTool({"xdotool", "windowfocus", "--sync", std::to_string(window)});
  std::this_thread::sleep_for(200ms);
}

void TypeText(const std::string& text) {
  RunTool(InputTool({"xdotool", "type", "--delay", "20", "--", text}));
}

void Key(const std::string& keys) { RunTool(InputTool({"xdotool", "key", "--", keys})); }

void ClickAt(WindowId window, int x, int y) {
  if (InputElsewhere()) {
    // The compositor's screen and the X root of its XWayland share coordinates.
    const Geometry g = WindowGeometry(window);
    ClickAtScreen(g.x + x, g.y + y);
    return;
  }
  // No --sync: it waits for a motion that never comes when the pointer is already there.
  RunTool({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
           std::to_string(y)});
  std::this_thread::sleep_for(150ms);
  RunTool({"xdotool", "click", "1"});
}

void MovePointer(int x, int y) {
  RunTool(InputTool({"xdotool", "mousemove", std::to_string(x), std::to_string(y)}));
}

void ClickAtScreen(int x, int y) {
  MovePointer(x, y);
  std::this_thread::sleep_for(150ms);
  RunTool(InputTool({"xdotool", "click", "1"}));
}

void RequestClose(WindowId window) {
  Display* d = Dpy();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &event);
  XFlush(d);
}

QImage Screenshot() {
  // $RGN_SCREENSHOT names the desktop's own way (grim on a wlroots compositor).
  std::vector<std::string> argv{"import", "-window", "root", "png:-"};
  if (const char* command = std::getenv("RGN_SCREENSHOT"); command != nullptr && *command) {
    argv.clear();
    std::istringstream words(command);
    for (std::string word; words >> word;) argv.push_back(word);
  }
  const std::string png = RunTool(argv);
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                     "PNG");
  // An empty picture would pass every comparison made with it.
  if (image.isNull()) throw std::runtime_error("no screenshot from: " + argv[0]);
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage Screenshot(WindowId window) {
  const Geometry g = WindowGeometry(window);
  return Screenshot().copy(g.x, g.y, g.width, g.height);
}

}  // namespace e2e

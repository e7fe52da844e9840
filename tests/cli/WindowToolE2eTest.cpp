// `rgnform apply` on a real X client (xlogo) and `rgnform show`, checked through the
// windows' X SHAPE on the X server in $DISPLAY.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): kill() is POSIX
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/x11/ForeignWindow.h"
#include "tests/cli/RunTool.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Pixels = std::set<std::pair<int, int>>;

pid_t Start(std::vector<std::string> argv) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return 0;
  return pid;
}

// The exit status, or -1 when the process did not end within the time.
int WaitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// Windows of other programs may go while the tests walk the tree; their errors are no
// failure of the test (Xlib's default handler would end the process).
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }
const auto g_handler = XSetErrorHandler(IgnoreXErrors);

// The tests' own connection, opened once: a connection per query would pile up on a
// busy server and leave no room for the clients under test.
Display* Connection() {
  static Display* const d = XOpenDisplay(nullptr);
  return d;
}

// Ends a started process that is still running when the test leaves its scope.
struct Reaper {
  pid_t pid;
  ~Reaper() {
    if (pid != 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

// The one window titled `title` (of process `pid` when given: windows of other
// programs may carry the same title).
x11::WindowId FindWindow(const std::string& title, pid_t pid = 0);

x11::WindowId FindWindow(const std::string& title, pid_t pid) {
  if (pid != 0) {
    Display* d = Connection();
    if (d == nullptr) return 0;
    for (int i = 0; i < 750; ++i) {
      const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", False);
      std::vector<Window> stack{DefaultRootWindow(d)};
      Window found = 0;
      while (!stack.empty() && found == 0) {
        const Window w = stack.back();
        stack.pop_back();
        char* name = nullptr;
        if (XFetchName(d, w, &name) && name != nullptr) {
          const bool titled = title == name;
          XFree(name);
          Atom type = None;
          int format = 0;
          unsigned long n = 0, after = 0;
          unsigned char* data = nullptr;
          if (titled &&
              XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n,
                                 &after, &data) == Success &&
              data != nullptr) {
            if (n == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid)
              found = w;
            XFree(data);
          }
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(d, w, &root, &parent, &children, &count)) {
          for (unsigned int k = 0; k < count; ++k) stack.push_back(children[k]);
          if (children != nullptr) XFree(children);
        }
      }
      if (found != 0) return found;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }
  std::string last = "no try";
  std::unique_ptr<x11::ForeignDisplay> display;
  for (int i = 0; i < 750; ++i) {
    try {
      if (!display) display = std::make_unique<x11::ForeignDisplay>();
      return display->ByTitle(title);
    } catch (const x11::ForeignWindowError& e) {
      last = std::to_string(static_cast<int>(e.kind)) + " " + e.subject;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ADD_FAILURE() << "no window '" << title << "': " << last;
  return 0;
}

// The pixels of a window's shape of `kind` that lie inside the window (the part it
// shows; the server may hold more outside it); `shaped` tells whether the bounding shape
// is set at all.
Pixels ShapeOf(x11::WindowId window, int kind, bool* shaped = nullptr) {
  Display* d = Connection();
  if (d == nullptr) {
    ADD_FAILURE() << "cannot open the display";
    return {};
  }
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, window, &a)) {
    ADD_FAILURE() << "no window " << window;
    return {};
  }
  int count = 0, order = 0;
  XRectangle* rects = XShapeGetRectangles(d, window, kind, &count, &order);
  Pixels p;
  for (int i = 0; i < count; ++i)
    for (int y = rects[i].y; y < rects[i].y + rects[i].height; ++y)
      for (int x = rects[i].x; x < rects[i].x + rects[i].width; ++x)
        if (x >= 0 && y >= 0 && x < a.width && y < a.height) p.insert({x, y});
  if (rects != nullptr) XFree(rects);
  if (shaped != nullptr) {
    Bool b = False, c = False;
    int xb, yb, xc, yc;
    unsigned int wb, hb, wc, hc;
    XShapeQueryExtents(d, window, &b, &xb, &yb, &wb, &hb, &c, &xc, &yc, &wc, &hc);
    *shaped = b != False;
  }
  return p;
}

struct Run {
  int x, y, w;
};

// A square ring with a hole, and a separate dot.
const std::vector<Run> kRuns = {{10, 10, 30}, {10, 11, 30}, {10, 12, 5},  {35, 12, 5},
                                {10, 13, 5},  {35, 13, 5},  {10, 14, 30}, {50, 20, 1}};

Pixels Paint(int dx, int dy) {
  Pixels p;
  for (const Run& r : kRuns)
    for (int x = r.x; x < r.x + r.w; ++x) p.insert({x + dx, r.y + dy});
  return p;
}

void WriteRgp(const fs::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (const Run& r : kRuns) std::fprintf(f, " %d; %d; %d\r\n", r.x, r.y, r.w);
  std::fclose(f);
}

TEST(ApplyTool, ShapesAnotherProgramsWindowAndGivesItBack) {
  rgntest::TempDir dir;
  const fs::path rgp = dir / "s.rgp";
  WriteRgp(rgp);
  // A title of its own, so no other window on the display can be taken for it.
  const std::string title = "rgnform apply test " + std::to_string(::getpid());
  const pid_t xlogo = Start({"xlogo", "-geometry", "120x100+40+40", "-title", title});
  ASSERT_NE(xlogo, 0) << "xlogo (x11-apps) cannot be started";
  Reaper reaper{xlogo};
  const x11::WindowId window = FindWindow(title);
  ASSERT_NE(window, 0u) << (::waitpid(xlogo, nullptr, WNOHANG) == 0 ? "xlogo runs"
                                                                    : "xlogo has ended");
  const std::string id = std::to_string(window);

  auto r = clitest::RunTool({"apply", rgp.string(), "--name", title});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ShapeOf(window, ShapeBounding), Paint(0, 0));
  EXPECT_EQ(ShapeOf(window, ShapeInput), Paint(0, 0));

  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", window);
  r = clitest::RunTool({"apply", rgp.string(), "--window", hex, "--offset", "5,-7"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ShapeOf(window, ShapeBounding), Paint(5, -7));
  EXPECT_EQ(ShapeOf(window, ShapeInput), Paint(5, -7));

  // Refusals leave the shape as it was.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {"no such title",
       {"apply", rgp.string(), "--name", "no such window here"},
       "rgnform: window 'no such window here' not found.\n"},
      {"no such id",
       {"apply", rgp.string(), "--window", "1"},
       "rgnform: window '0x1' not found.\n"},
      {"shape outside the window",
       {"apply", rgp.string(), "--window", id, "--offset", "500,500"},
       "rgnform: region project file '" + rgp.string() + "' has no pixel a window can show.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r = clitest::RunTool(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(ShapeOf(window, ShapeBounding), Paint(5, -7));
  }
  r = clitest::RunTool({"apply", "--window", id, "--name", title});
  EXPECT_EQ(r.status, 2);

  r = clitest::RunTool({"apply", "--reset", "--window", id});
  EXPECT_EQ(r.status, 0) << r.err;
  bool shaped = true;
  ShapeOf(window, ShapeBounding, &shaped);
  EXPECT_FALSE(shaped);
  const Pixels input = ShapeOf(window, ShapeInput);
  for (const auto& corner : {std::pair{0, 0}, std::pair{119, 0}, std::pair{0, 99},
                             std::pair{119, 99}, std::pair{60, 50}})
    EXPECT_EQ(input.count(corner), 1u) << corner.first << "," << corner.second;
}

// A checkerboard of 400 x 400 pixels: 80,000 runs of one pixel that no two rows share,
// so the region keeps one rectangle each, more than one shape request carries.
TEST(ApplyTool, ShapesWithMoreRectanglesThanOneRequestCarries) {
  rgntest::TempDir dir;
  const fs::path rgp = dir / "board.rgp";
  {
    std::FILE* f = std::fopen(rgp.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (int y = 0; y < 400; ++y)
      for (int x = y % 2; x < 400; x += 2) std::fprintf(f, " %d; %d; 1\r\n", x, y);
    std::fclose(f);
  }
  const std::string title = "rgnform board test " + std::to_string(::getpid());
  const pid_t xlogo = Start({"xlogo", "-geometry", "120x100+40+40", "-title", title});
  ASSERT_NE(xlogo, 0) << "xlogo (x11-apps) cannot be started";
  Reaper reaper{xlogo};
  const x11::WindowId window = FindWindow(title);
  ASSERT_NE(window, 0u);

  const auto r = clitest::RunTool({"apply", rgp.string(), "--name", title});
  ASSERT_EQ(r.status, 0) << r.err;
  Pixels want;
  for (int y = 0; y < 100; ++y)
    for (int x = y % 2; x < 120; x += 2) want.insert({x, y});
  EXPECT_EQ(ShapeOf(window, ShapeBounding), want);
  EXPECT_EQ(ShapeOf(window, ShapeInput), want);
}

TEST(ShowTool, ShowsTheShapedPreviewUntilAClick) {
  rgntest::TempDir dir;
  const fs::path rgp = dir / "s.rgp";
  WriteRgp(rgp);
  const pid_t show = Start({clitest::ToolPath().string(), "show", rgp.string()});
  ASSERT_NE(show, 0);
  Reaper reaper{show};
  const x11::WindowId window = FindWindow("TestRgn", show);
  ASSERT_NE(window, 0u);
  Pixels shape;
  for (int i = 0; i < 100 && shape.size() != Paint(0, 0).size(); ++i) {
    shape = ShapeOf(window, ShapeBounding);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // The runs, moved by the frame offsets: the same pixel count and pattern.
  ASSERT_EQ(shape.size(), Paint(0, 0).size());
  const auto [fx, fy] = *shape.begin();
  EXPECT_EQ(shape, Paint(fx - 10, fy - 10));
  EXPECT_EQ(WaitFor(show, std::chrono::milliseconds(300)), -1) << "ended without a click";

  const std::string click = "xdotool mousemove --window " + std::to_string(window) + " " +
                            std::to_string(fx + 2) + " " + std::to_string(fy + 1) + " click 1";
  ASSERT_EQ(std::system(click.c_str()), 0);
  EXPECT_EQ(WaitFor(show, std::chrono::seconds(10)), 0);
}

TEST(ShowTool, WithoutADisplayItSaysSo) {
  rgntest::TempDir dir;
  WriteRgp(dir / "s.rgp");
  const auto r = clitest::RunTool({"show", (dir / "s.rgp").string()},
                                  {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rgnform: no X display to connect to: DISPLAY is not set.\n");
  const auto gone = clitest::RunTool({"show", (dir / "s.rgp").string()},
                                     {"DISPLAY=:97531", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.err, "rgnform: cannot connect to X display ':97531': check DISPLAY.\n");
}

}  // namespace

// The preview as a user meets it, on the X server in $DISPLAY (run under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/preview/bench_preview):
// the built program, driven through its window like a person (XTEST clicks).
//  - click on テスト表示 -> preview painted: from the click to the moment two shape pixels
//    (near the top-left and the bottom-right of the shape) show the bitmap's colour on
//    the screen; for a 1000 x 1000 bitmap of 50 % noise and for a disc.
//  - closing the program with the noise preview shown: from the close request to the
//    process's end, and then one round trip of another client to the X server (how long
//    the server is still busy with what the program left behind).
//  - the floors beside them: one click on an idle spot, one round trip, and what the X
//    server alone spends showing a window of the preview's size and shape (a plain
//    window of this client: shape set while hidden, then map and one picture put; the
//    preview cannot be shown for less while it is cut by X SHAPE).
// Times are wall clock (what the user waits), in one run; the ratios are printed last.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2e.h"
#include "tests/support/AsciiBitmap.h"
// After Qt's headers: Xlib defines names (Status, CursorShape) that Qt uses.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <xcb/xtest.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kSide = 1000;
constexpr int kClientDx = 4, kClientDy = 22;       // the layer's frame offsets
constexpr int kText2X = 168, kText2Y = 97;         // the bitmap path field
constexpr int kCommand4X = 164, kCommand4Y = 188;  // テスト表示
constexpr int kIdleX = 40, kIdleY = 240;           // a spot of the main window that does nothing
constexpr std::uint32_t kShape = 0x00A06020;       // 0x00BBGGRR: a blue the screen shows exactly

Display* Dpy() {
  static Display* d = XOpenDisplay(nullptr);
  return d;
}

// The pixel of the screen at (x, y) as 0x00RRGGBB.
unsigned long ScreenPixel(int x, int y) {
  Display* d = Dpy();
  XImage* img = XGetImage(d, DefaultRootWindow(d), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return ~0ul;
  const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

// The pointer to (x, y) of the screen, as a person would move it (XTEST).
void MovePointer(int x, int y) {
  xcb_connection_t* c = XGetXCBConnection(Dpy());
  xcb_test_fake_input(c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, DefaultRootWindow(Dpy()),
                      std::int16_t(x), std::int16_t(y), 0);
  xcb_flush(c);
  XSync(Dpy(), False);
}

// A left click where the pointer is (XTEST), sent at once.
void Click() {
  xcb_connection_t* c = XGetXCBConnection(Dpy());
  xcb_test_fake_input(c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_test_fake_input(c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  xcb_flush(c);
}

double RoundTripMs() {
  const auto t0 = Clock::now();
  XSync(Dpy(), False);
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Picture {
  rgntest::AsciiRows rows;
  int firstX = 0, firstY = 0, lastX = 0, lastY = 0;  // two shape pixels to watch

  bool Shape(int x, int y) const { return rows[std::size_t(y)][std::size_t(x)] == 'b'; }
  // The first and the last shape pixel (in scan order) of the part w x h the window shows.
  void Watch(int w, int h) {
    w = std::min(w, kSide), h = std::min(h, kSide);
    for (int i = 1; i < w * h && !firstX; ++i)
      if (Shape(i % w, i / w)) firstX = i % w, firstY = i / w;
    for (int i = w * h - 1; i > 0 && !lastX; --i)
      if (Shape(i % w, i / w)) lastX = i % w, lastY = i / w;
  }
};

Picture MakePicture(bool noise) {
  Picture p;
  std::mt19937 rng(1);
  p.rows.assign(kSide, std::string(kSide, '.'));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2, dy = y - kSide / 2;
      const bool shape = noise ? (rng() & 1) != 0 : dx * dx + dy * dy <= 480 * 480;
      if (shape && x > 0 && y > 0) p.rows[std::size_t(y)][std::size_t(x)] = 'b';
    }
  return p;
}

// The program with a bitmap typed into its path field, and its preview once found.
class Session {
 public:
  explicit Session(bool noise) : picture_(MakePicture(noise)) {
    rgntest::WriteAsciiBitmap(dir_.path() / "shape.bmp", picture_.rows,
                              {{'.', 0x00FFFFFF}, {'b', kShape}});
    program_ = std::make_unique<e2e::Program>(dir_.path());
    main_ = program_->WaitForWindow("変形フォーム作成", 20s);
    if (main_ == 0) throw std::runtime_error("the main window did not appear");
    e2e::ClickAt(main_, kText2X, kText2Y);
    e2e::TypeText((dir_.path() / "shape.bmp").string());
  }

  e2e::Program& program() { return *program_; }
  e2e::WindowId main() const { return main_; }

  // Clicks テスト表示 and waits until the preview shows its shape; the milliseconds
  // from the click to that moment.
  double ShowPreview() {
    Point(kCommand4X, kCommand4Y);
    const auto t0 = Clock::now();
    Click();
    if (preview_ == 0) {
      preview_ = program_->WaitForWindow("TestRgn", 30s);
      if (preview_ == 0) throw std::runtime_error("no preview");
      // The preview keeps its own size; watch pixels it shows (its frame: kClientDx on
      // each side, kClientDy above, kClientDx below).
      const e2e::Geometry g = e2e::WindowGeometry(preview_);
      picture_.Watch(g.width - 2 * kClientDx, g.height - kClientDy - kClientDx);
    }
    while (!e2e::WindowVisible(preview_)) std::this_thread::sleep_for(200us);
    for (;;) {
      const e2e::Geometry g = e2e::WindowGeometry(preview_);
      const int ox = g.x + kClientDx, oy = g.y + kClientDy;
      if (ScreenPixel(ox + picture_.firstX, oy + picture_.firstY) == Rgb() &&
          ScreenPixel(ox + picture_.lastX, oy + picture_.lastY) == Rgb())
        break;
      if (Clock::now() - t0 > 30s) throw std::runtime_error("the preview was not painted");
      std::this_thread::sleep_for(200us);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }

  // A click on a shape pixel hides the preview.
  void HidePreview() {
    e2e::ClickAt(preview_, kClientDx + picture_.firstX, kClientDy + picture_.firstY);
    if (!program_->WaitForWindowGone(preview_, 10s)) throw std::runtime_error("preview stays");
  }

  // The floor of ShowPreview: one click where it changes nothing.
  double IdleClick() {
    Point(kIdleX, kIdleY);
    const auto t0 = Clock::now();
    Click();
    XSync(Dpy(), False);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }

 private:
  void Point(int x, int y) {
    const e2e::Geometry g = e2e::WindowGeometry(main_);
    MovePointer(g.x + x, g.y + y);
    std::this_thread::sleep_for(100ms);
  }
  static unsigned long Rgb() {
    return (kShape & 0xFF) << 16 | (kShape & 0xFF00) | (kShape >> 16 & 0xFF);
  }

  e2e::TempDir dir_;
  Picture picture_;
  std::unique_ptr<e2e::Program> program_;
  e2e::WindowId main_ = 0;
  e2e::WindowId preview_ = 0;
};

// Every click -> painted time of this run, by bitmap: the median beside the mean, since
// one slow write to a busy disk can move the mean of eight by milliseconds.
std::map<std::string, std::vector<double>> g_clicks;

double Median(std::vector<double> v) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void ClickToPainted(benchmark::State& state, bool noise) try {
  Session s(noise);
  s.ShowPreview();  // the first display also loads the preview window
  s.HidePreview();
  for (auto _ : state) {
    const double ms = s.ShowPreview();
    g_clicks[noise ? "noise" : "disc"].push_back(ms);
    state.SetIterationTime(ms / 1e3);
    s.HidePreview();
  }
} catch (const std::exception& e) {
  state.SkipWithError(e.what());
}
void BM_ClickToPaintedNoise(benchmark::State& state) { ClickToPainted(state, true); }
void BM_ClickToPaintedDisc(benchmark::State& state) { ClickToPainted(state, false); }

void BM_FloorIdleClick(benchmark::State& state) {
  Session s(false);
  for (auto _ : state) state.SetIterationTime(s.IdleClick() / 1e3);
}

// The X server's part of showing the preview: a window of the preview's outer size cut
// to the same runs as the program cuts it (the bitmap's pixels inside the client area,
// at the frame offsets), shaped while hidden in y-x banded parts, then shown and given
// one picture of its size. Timed from the map to the server's answer after the picture.
// `lead`: the shape led by one pixel outside the window, as the program sends it (the
// server then skips its rectangle-by-rectangle visibility pass); without it, the plain
// shape shows what that pass costs. `managed`: a window the window manager takes (if one
// runs), without decorations like the preview, timed from the map to its first exposure
// and the put after it: what the manager's frame adds (openbox: a second child of the
// frame clipped to the same shape, which the server sorts in quadratic time).
void ShapedMapFloor(benchmark::State& state, bool noise, bool lead, bool managed = false) try {
  constexpr int kWidth = 584, kHeight = 492;  // the preview: client 576 x 466 and its frame
  Picture picture = MakePicture(noise);
  std::vector<XRectangle> rects;
  if (lead) rects.push_back({0, -1, 1, 1});
  const int clientW = kWidth - 2 * kClientDx, clientH = kHeight - kClientDy - kClientDx;
  for (int y = 0; y < clientH; ++y)
    for (int x = 0; x < clientW;) {
      if (!picture.Shape(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < clientW && picture.Shape(x, y)) ++x;
      rects.push_back({short(kClientDx + start), short(kClientDy + y),
                       static_cast<unsigned short>(x - start), 1});
    }
  Display* d = Dpy();
  const int screen = DefaultScreen(d);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = managed ? False : True;
  attributes.event_mask = managed ? ExposureMask | StructureNotifyMask : NoEventMask;
  const Window w =
      XCreateWindow(d, RootWindow(d, screen), 0, 0, kWidth, kHeight, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWEventMask, &attributes);
  if (managed) {
    const long undecorated[5] = {2, 0, 0, 0, 0};  // motif hints: decorations given, none
    const Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    XChangeProperty(d, w, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(undecorated), 5);
  }
  XShapeCombineRectangles(d, w, ShapeBounding, 0, 0, nullptr, 0, ShapeSet, YXBanded);
  for (std::size_t i = 0; i < rects.size(); i += 8192)
    XShapeCombineRectangles(d, w, ShapeBounding, 0, 0, rects.data() + i,
                            int(std::min<std::size_t>(8192, rects.size() - i)), ShapeUnion,
                            YXBanded);
  const GC gc = XCreateGC(d, w, 0, nullptr);
  XImage* image = XCreateImage(d, DefaultVisual(d, screen), unsigned(DefaultDepth(d, screen)),
                               ZPixmap, 0, nullptr, kWidth, kHeight, 32, 0);
  image->data = static_cast<char*>(std::calloc(std::size_t(image->bytes_per_line), kHeight));
  XSync(d, False);
  for (auto _ : state) {
    const auto t0 = Clock::now();
    XMapRaised(d, w);
    XEvent event;
    if (managed) XWindowEvent(d, w, ExposureMask, &event);
    XPutImage(d, w, gc, image, 0, 0, 0, 0, kWidth, kHeight);
    XSync(d, False);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    XUnmapWindow(d, w);
    if (managed) XWindowEvent(d, w, StructureNotifyMask, &event);
    XSync(d, False);
    while (managed && XCheckWindowEvent(d, w, ExposureMask | StructureNotifyMask, &event)) {
    }
  }
  state.counters["rects"] = double(rects.size());
  XDestroyImage(image);
  XFreeGC(d, gc);
  XDestroyWindow(d, w);
  XSync(d, False);
} catch (const std::exception& e) {
  state.SkipWithError(e.what());
}
void BM_FloorServerShowNoise(benchmark::State& state) { ShapedMapFloor(state, true, true); }
void BM_FloorServerShowDisc(benchmark::State& state) { ShapedMapFloor(state, false, true); }
void BM_FloorServerShowNoisePlain(benchmark::State& state) { ShapedMapFloor(state, true, false); }
void BM_FloorServerShowNoiseManaged(benchmark::State& state) {
  ShapedMapFloor(state, true, true, true);
}

void BM_FloorRoundTrip(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(RoundTripMs() / 1e3);
}

// Closing with the noise preview shown: the close request to the end of the process,
// and the server round trip right after it.
void BM_CloseWithPreview(benchmark::State& state) try {
  double serverMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Session s(true);
    s.ShowPreview();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    e2e::RequestClose(s.main());
    if (!s.program().WaitForExit(30s)) throw std::runtime_error("the program did not end");
    const double exitMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const double server = RoundTripMs();
    serverMs += server;
    state.SetIterationTime((exitMs + server) / 1e3);
  }
  state.counters["server_ms"] = benchmark::Counter(serverMs, benchmark::Counter::kAvgIterations);
} catch (const std::exception& e) {
  state.SkipWithError(e.what());
}

BENCHMARK(BM_FloorRoundTrip)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_FloorIdleClick)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FloorServerShowNoise)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_FloorServerShowDisc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_FloorServerShowNoisePlain)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(BM_FloorServerShowNoiseManaged)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);
BENCHMARK(BM_ClickToPaintedNoise)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_ClickToPaintedDisc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_CloseWithPreview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
        ms_[r.run_name.function_name] = r.GetAdjustedRealTime();
        if (r.counters.count("server_ms")) serverMs_ = r.counters.at("server_ms");
      }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatios() const {
    auto get = [&](const char* n) {
      auto it = ms_.find(n);
      return it == ms_.end() ? NAN : it->second;
    };
    const double noise = get("BM_ClickToPaintedNoise"), disc = get("BM_ClickToPaintedDisc");
    const double click = get("BM_FloorIdleClick");
    std::printf("\nthis run (wall clock, ms):\n");
    std::printf("  click -> painted, noise   %8.1f  (less the click floor %8.1f)\n", noise,
                noise - click);
    std::printf("  click -> painted, disc    %8.1f  (less the click floor %8.1f)\n", disc,
                disc - click);
    std::printf("  noise / disc              %8.2f  (floors taken off %8.2f)\n", noise / disc,
                (noise - click) / (disc - click));
    const double noiseMedian = Median(g_clicks["noise"]), discMedian = Median(g_clicks["disc"]);
    std::printf("  medians: noise %8.1f, disc %8.1f, noise / disc %8.2f\n", noiseMedian, discMedian,
                noiseMedian / discMedian);
    std::printf("  close -> end + round trip %8.1f  of which the server round trip %8.1f\n",
                get("BM_CloseWithPreview"), serverMs_);
    std::printf("  floors: idle click %8.1f, round trip %8.3f\n", click, get("BM_FloorRoundTrip"));
    const double serverNoise = get("BM_FloorServerShowNoise"),
                 serverDisc = get("BM_FloorServerShowDisc");
    std::printf("  floor: the server showing a window of that shape, noise %8.1f, disc %8.1f\n",
                serverNoise, serverDisc);
    std::printf("         the same noise shape without the pixel that leads it %8.1f\n",
                get("BM_FloorServerShowNoisePlain"));
    std::printf("         the noise shape on a window the window manager takes %8.1f\n",
                get("BM_FloorServerShowNoiseManaged"));
    std::printf("  click -> painted / that floor: noise %8.2f, disc %8.2f\n", noise / serverNoise,
                disc / serverDisc);
    std::printf("  noise / disc with that floor taken off both %8.2f\n",
                (noise - serverNoise) / (disc - serverDisc));
  }

 private:
  std::map<std::string, double> ms_;
  double serverMs_ = NAN;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") || !Dpy()) {
    std::fprintf(stderr, "bench_preview needs an X server in $DISPLAY (e.g. xvfb-run -a)\n");
    return 2;
  }
  if (!std::getenv("RGN_BIN_DIR")) ::setenv("RGN_BIN_DIR", RGN_BIN_DIR, 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

// Building a window region from the runs of a 50 % noise bitmap. The program's own
// build (shape::RgnShaper's loop, per run CreateRectRgn, CombineRgn RGN_OR and
// DeleteObject, linked and optimised exactly as in rgnform) against the floors (one pass
// over the record table, copying the runs into rectangles) and against a QRegion +=
// loop and pixman's bulk pixman_region32_init_rects on the same rectangles. The closing
// lines print the ratios of this one run, in CPU time. The machine is shared and its
// clock moves within a run, so for steady ratios run with --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true: the repetitions of all benchmarks are
// mixed in time, and each figure is its fastest repetition.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <QRect>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <span>
#include <string>

#include "bench/region/NoiseRuns.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/VirtualMemory.h"
#include "rgnfile/RunRec.h"
#include "shape/RgnShaper.h"

namespace {

using rgnbench::Run;

int Dx() {
  return win32::GetSystemMetrics(win32::SM_CXBORDER) +
         win32::GetSystemMetrics(win32::SM_CXDLGFRAME);
}
int Dy() {
  return win32::GetSystemMetrics(win32::SM_CYCAPTION) +
         win32::GetSystemMetrics(win32::SM_CYBORDER) +
         win32::GetSystemMetrics(win32::SM_CYDLGFRAME);
}

const std::vector<Run>& Runs(std::size_t n, bool shuffled = false) {
  static std::map<std::pair<std::size_t, bool>, std::vector<Run>> cache;
  auto& runs = cache[{n, shuffled}];
  if (runs.empty()) {
    runs = rgnbench::NoiseRuns(n);
    if (shuffled) std::shuffle(runs.begin(), runs.end(), std::mt19937(5));
  }
  return runs;
}

// The runs as the program holds them after reading the file: records 1..n of a table
// of kTableLast + 1 slots.
struct RecordTable {
  win32::ZeroTable<rgnfile::RunRec> table{std::size_t(rgnfile::kTableLast) + 1};
  std::int32_t n = 0;
};

const RecordTable& Records(std::size_t n, bool shuffled = false) {
  static std::map<std::pair<std::size_t, bool>, RecordTable> cache;
  RecordTable& t = cache[{n, shuffled}];
  if (t.n == 0) {
    const auto& runs = Runs(n, shuffled);
    for (const Run& r : runs) t.table[std::size_t(++t.n)] = {r.x, r.y, r.width};
  }
  return t;
}

void SetPerRun(benchmark::State& state, std::size_t n) {
  state.counters["per_run"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Floor: one pass over the record table, as any build must read it.
void BM_MemoryPass(benchmark::State& state) {
  const RecordTable& t = Records(std::size_t(state.range(0)));
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (std::int32_t i = 1; i <= t.n; ++i)
      sum += t.table[std::size_t(i)].X + t.table[std::size_t(i)].Width;
    benchmark::DoNotOptimize(sum);
  }
  SetPerRun(state, std::size_t(t.n));
}

// Floor: turning the runs into the rectangles of the result.
void BM_CopyRuns(benchmark::State& state) {
  const RecordTable& t = Records(std::size_t(state.range(0)));
  std::vector<win32::RECT> out(std::size_t(t.n));
  const int dx = Dx(), dy = Dy();
  for (auto _ : state) {
    for (std::int32_t i = 1; i <= t.n; ++i) {
      const rgnfile::RunRec& r = t.table[std::size_t(i)];
      out[std::size_t(i - 1)] = {dx + r.X, dy + r.Y, dx + r.X + r.Width, dy + r.Y + 1};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetPerRun(state, std::size_t(t.n));
}

// The program's build, then what the program reads of it (the settled list).
void ProgramBuild(benchmark::State& state, const RecordTable& t) {
  std::size_t rects = 0;
  const int dx = Dx(), dy = Dy();
  for (auto _ : state) {
    shape::RgnShaper::detail::BuildShapeRgn(t.table.get(), t.n, dx, dy);
    rects = win32::RegionRects(shape::RgnShaper::ShapeRgn()).size();
    shape::RgnShaper::ReleaseRgn();
  }
  state.counters["rects"] = double(rects);
  SetPerRun(state, std::size_t(t.n));
}

void BM_ProgramBuild(benchmark::State& state) {
  ProgramBuild(state, Records(std::size_t(state.range(0))));
}

void BM_ProgramBuildShuffled(benchmark::State& state) {
  ProgramBuild(state, Records(std::size_t(state.range(0)), true));
}

// The same calls in a loop of the benchmark's own, inlined here.
void BM_InlineLoop(benchmark::State& state) {
  const auto& runs = Runs(std::size_t(state.range(0)));
  const int dx = Dx(), dy = Dy();
  std::size_t rects = 0;
  for (auto _ : state) {
    const Run& first = runs[0];
    const win32::HRGN acc = win32::CreateRectRgn(dx + first.x, dy + first.y,
                                                 dx + first.x + first.width, dy + first.y + 1);
    for (const Run& r : std::span(runs).subspan(1)) {
      const win32::HRGN tmp =
          win32::CreateRectRgn(dx + r.x, dy + r.y, dx + r.x + r.width, dy + r.y + 1);
      win32::CombineRgn(acc, acc, tmp, win32::RGN_OR);
      win32::DeleteObject(tmp);
    }
    rects = win32::RegionRects(acc).size();
    win32::DeleteObject(acc);
  }
  state.counters["rects"] = double(rects);
  SetPerRun(state, runs.size());
}

void BM_QRegionPlus(benchmark::State& state) {
  const auto& runs = Runs(std::size_t(state.range(0)));
  const int dx = Dx(), dy = Dy();
  int rects = 0;
  for (auto _ : state) {
    QRegion region;
    for (const Run& r : runs) region += QRect(dx + r.x, dy + r.y, r.width, 1);
    rects = region.rectCount();
    benchmark::DoNotOptimize(rects);
  }
  state.counters["rects"] = rects;
  SetPerRun(state, runs.size());
}

void BM_PixmanBulk(benchmark::State& state) {
  const auto& runs = Runs(std::size_t(state.range(0)));
  const int dx = Dx(), dy = Dy();
  std::vector<pixman_box32_t> boxes(runs.size());
  int rects = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const Run& r = runs[i];
      boxes[i] = {dx + r.x, dy + r.y, dx + r.x + r.width, dy + r.y + 1};
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    rects = pixman_region32_n_rects(&region);
    pixman_region32_fini(&region);
  }
  state.counters["rects"] = rects;
  SetPerRun(state, runs.size());
}

// "Does any of the shape fall inside the window": the search the shaper makes, against
// intersecting the whole region with the window's rectangle.
void VisibilityCheck(benchmark::State& state, bool search) {
  const RecordTable& t = Records(std::size_t(state.range(0)));
  shape::RgnShaper::detail::BuildShapeRgn(t.table.get(), t.n, Dx(), Dy());
  const win32::HRGN shape = shape::RgnShaper::ShapeRgn();
  win32::RegionRects(shape);
  const win32::RECT bounds{0, 0, 1008, 1030};
  bool shows = false;
  for (auto _ : state) {
    if (search) {
      shows = win32::RectInRegion(shape, &bounds) != 0;
    } else {
      const win32::HRGN box =
          win32::CreateRectRgn(bounds.left, bounds.top, bounds.right, bounds.bottom);
      const win32::HRGN visible = win32::CreateRectRgn(0, 0, 0, 0);
      shows = win32::CombineRgn(visible, shape, box, win32::RGN_AND) > win32::NULLREGION;
      win32::DeleteObject(box);
      win32::DeleteObject(visible);
    }
    benchmark::DoNotOptimize(shows);
  }
  shape::RgnShaper::ReleaseRgn();
}
void BM_VisibleSearch(benchmark::State& state) { VisibilityCheck(state, true); }
void BM_VisibleByAnd(benchmark::State& state) { VisibilityCheck(state, false); }

constexpr std::int64_t k250k = 250000;
BENCHMARK(BM_MemoryPass)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyRuns)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramBuild)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(k250k)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InlineLoop)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRegionPlus)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanBulk)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgramBuildShuffled)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(k250k)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VisibleSearch)->Arg(k250k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisibleByAnd)->Arg(k250k)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's CPU time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the fastest repetition counts: on a shared machine
    // the others carry other programs' load.
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration) {
        const double ms =
            r.GetAdjustedCPUTime() * (r.time_unit == benchmark::kMicrosecond ? 1e-3 : 1.0);
        // Named without the repetition count, so every repetition meets under one name.
        std::string name = r.run_name.function_name;
        if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
        auto [it, fresh] = ms_.try_emplace(name, ms);
        if (!fresh) it->second = std::min(it->second, ms);
      }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    auto get = [&](const std::string& name) {
      auto it = ms_.find(name);
      return it == ms_.end() ? NAN : it->second;
    };
    const double ours = get("BM_ProgramBuild/250000");
    std::printf("\nat 250000 scan-ordered runs, this run (CPU time):\n");
    std::printf("  program build          %8.3f ms\n", ours);
    std::printf("  QRegion += / program   %8.2f\n", get("BM_QRegionPlus/250000") / ours);
    std::printf("  pixman bulk / program  %8.2f\n", get("BM_PixmanBulk/250000") / ours);
    std::printf("  program / inline loop  %8.2f\n", ours / get("BM_InlineLoop/250000"));
    std::printf("  program / copy floor   %8.2f\n", ours / get("BM_CopyRuns/250000"));
    std::printf("  program / memory pass  %8.2f\n", ours / get("BM_MemoryPass/250000"));
    std::printf("  shuffled / sorted      %8.2f\n", get("BM_ProgramBuildShuffled/250000") / ours);
    std::printf("  AND / search (visible) %8.1f\n",
                get("BM_VisibleByAnd/250000") / get("BM_VisibleSearch/250000"));
    std::printf("time per run (ns):      scan order  shuffled\n");
    for (const char* n : {"1000", "10000", "100000", "250000", "1000000"}) {
      const double runs = std::stod(n);
      std::printf("  %8s %18.2f %9.2f\n", n, get(std::string("BM_ProgramBuild/") + n) * 1e6 / runs,
                  get(std::string("BM_ProgramBuildShuffled/") + n) * 1e6 / runs);
    }
  }

 private:
  std::map<std::string, double> ms_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}

// Building a window region from the runs of a 50 % noise bitmap, the way the shaper
// builds it (per run: CreateRectRgn, CombineRgn RGN_OR, DeleteObject), against a
// QRegion += loop and pixman's bulk pixman_region32_init_rects on the same rectangles.
// The closing lines print the ratios of this one run.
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

namespace {

using rgnbench::Run;
constexpr int kDx = 4, kDy = 22;  // the frame offsets the shaper adds

const std::vector<Run>& Runs(std::size_t n, bool shuffled = false) {
  static std::map<std::pair<std::size_t, bool>, std::vector<Run>> cache;
  auto& runs = cache[{n, shuffled}];
  if (runs.empty()) {
    runs = rgnbench::NoiseRuns(n);
    if (shuffled) std::shuffle(runs.begin(), runs.end(), std::mt19937(5));
  }
  return runs;
}

void SetPerRun(benchmark::State& state, std::size_t n) {
  state.counters["per_run"] = benchmark::Counter(
      double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The floor: only turning the runs into rectangles.
void BM_CopyRuns(benchmark::State& state) {
  const auto& runs = Runs(std::size_t(state.range(0)));
  std::vector<win32::RECT> out(runs.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const Run& r = runs[i];
      out[i] = {kDx + r.x, kDy + r.y, kDx + r.x + r.width, kDy + r.y + 1};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  SetPerRun(state, runs.size());
}

void BuildWithGdi(benchmark::State& state, const std::vector<Run>& runs) {
  std::size_t rects = 0;
  for (auto _ : state) {
    const Run& first = runs[0];
    const win32::HRGN acc = win32::CreateRectRgn(kDx + first.x, kDy + first.y,
                                                 kDx + first.x + first.width, kDy + first.y + 1);
    // A range loop like the other builders', so the loop does not reload the vector.
    for (const Run& r : std::span(runs).subspan(1)) {
      const win32::HRGN tmp =
          win32::CreateRectRgn(kDx + r.x, kDy + r.y, kDx + r.x + r.width, kDy + r.y + 1);
      win32::CombineRgn(acc, acc, tmp, win32::RGN_OR);
      win32::DeleteObject(tmp);
    }
    rects = win32::RegionRects(acc).size();  // settles: part of the cost
    win32::DeleteObject(acc);
  }
  state.counters["rects"] = double(rects);
  SetPerRun(state, runs.size());
}

void BM_GdiBuilder(benchmark::State& state) { BuildWithGdi(state, Runs(std::size_t(state.range(0)))); }

void BM_GdiBuilderShuffled(benchmark::State& state) {
  BuildWithGdi(state, Runs(std::size_t(state.range(0)), true));
}

void BM_QRegionPlus(benchmark::State& state) {
  const auto& runs = Runs(std::size_t(state.range(0)));
  int rects = 0;
  for (auto _ : state) {
    QRegion region;
    for (const Run& r : runs) region += QRect(kDx + r.x, kDy + r.y, r.width, 1);
    rects = region.rectCount();
    benchmark::DoNotOptimize(rects);
  }
  state.counters["rects"] = rects;
  SetPerRun(state, runs.size());
}

void BM_PixmanBulk(benchmark::State& state) {
  const auto& runs = Runs(std::size_t(state.range(0)));
  std::vector<pixman_box32_t> boxes(runs.size());
  int rects = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const Run& r = runs[i];
      boxes[i] = {kDx + r.x, kDy + r.y, kDx + r.x + r.width, kDy + r.y + 1};
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), int(boxes.size()));
    rects = pixman_region32_n_rects(&region);
    pixman_region32_fini(&region);
  }
  state.counters["rects"] = rects;
  SetPerRun(state, runs.size());
}

constexpr std::int64_t k250k = 250000;
BENCHMARK(BM_CopyRuns)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdiBuilder)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(k250k)->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRegionPlus)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanBulk)->Arg(k250k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GdiBuilderShuffled)->Arg(10000)->Arg(30000)->Arg(100000)->Arg(250000)
    ->Arg(500000)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.run_type == Run::RT_Iteration)
        ms_[r.benchmark_name()] = r.GetAdjustedRealTime();  // in the unit set above (ms)
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    auto get = [&](const std::string& name) {
      auto it = ms_.find(name);
      return it == ms_.end() ? NAN : it->second;
    };
    const double ours = get("BM_GdiBuilder/250000");
    std::printf("\nratios at 250000 scan-ordered runs (this run):\n");
    std::printf("  QRegion += / ours      %6.2f\n", get("BM_QRegionPlus/250000") / ours);
    std::printf("  pixman bulk / ours     %6.2f\n", get("BM_PixmanBulk/250000") / ours);
    std::printf("  ours / copying runs    %6.2f\n", ours / get("BM_CopyRuns/250000"));
    std::printf("time per run, scan order (ns):\n");
    for (const char* n : {"1000", "10000", "100000", "250000", "1000000"})
      std::printf("  %8s %8.2f\n", n, get(std::string("BM_GdiBuilder/") + n) * 1e6 / std::stod(n));
    std::printf("time per run, shuffled (ns, and ns / log2 n):\n");
    for (const char* n : {"10000", "30000", "100000", "250000", "500000"}) {
      const double perRun = get(std::string("BM_GdiBuilderShuffled/") + n) * 1e6 / std::stod(n);
      std::printf("  %8s %8.2f %8.3f\n", n, perRun, perRun / std::log2(std::stod(n)));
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

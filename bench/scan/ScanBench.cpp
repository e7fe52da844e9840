// The scan of a 1000 x 1000 picture from decoded pixels to filled runs, against the
// same scan reading each pixel through QImage::pixel.
#include <benchmark/benchmark.h>

#include <QImage>
#include <memory>
#include <random>

#include "scan/PixelScan.h"
#include "scan/ShapeChunk.h"

namespace {

using rgnfile::kTableLast;

constexpr int kSide = 1000;

// Centred at (500, 500) with radius 490, the disc gives one unbroken stretch in each row it
// touches: row 500 runs from x = 10 to 990, 981 pixels, and row 10 holds only x = 500.
QImage Disc() {
  QImage img(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2, dy = y - kSide / 2;
      img.setPixel(x, y, dx * dx + dy * dy <= 490 * 490 ? 0xFF2060A0u : 0xFFFFFFFFu);
    }
  return img;
}

// The fixed seed gives the same picture in every process, with short stretches that end at random
// instead of the disc's long ones.
QImage Noise() {
  QImage img(kSide, kSide, QImage::Format_RGB32);
  std::mt19937 rng(7);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) img.setPixel(x, y, (rng() & 1) ? 0xFF000000u : 0xFFFFFFFFu);
  return img;
}

// The first call builds both pictures, whichever is asked for, so callers fetch theirs before the
// timing loop.
const QImage& Picture(int which) {
  static const QImage disc = Disc();
  static const QImage noise = Noise();
  return which == 0 ? disc : noise;
}

// Entries count from 1, hence the extra slot in each array. The trailing () zeroes both on
// construction, before any timing.
struct Tables {
  std::unique_ptr<scan::PixelRec[]> Pixels{new scan::PixelRec[kTableLast + 1]()};
  std::unique_ptr<rgnfile::RunRec[]> Runs{new rgnfile::RunRec[kTableLast + 1]()};
};

Tables& SharedTables() {
  static Tables t;
  return t;
}

using scan::detail::Kernel;

// Makes the scan use one kernel for a benchmark and gives the default back afterwards.
class KernelScope {
 public:
  // SkipWithError does not leave the benchmark function, so the caller has to test the scope and
  // return.
  KernelScope(benchmark::State& state, Kernel k) : ok_(scan::detail::UseKernel(k)) {
    if (!ok_) state.SkipWithError("kernel not available on this processor");
  }
  ~KernelScope() { scan::detail::UseKernel(saved_); }
  explicit operator bool() const { return ok_; }

 private:
  // Must stay declared before ok_: members initialise in declaration order, so the active kernel
  // is read before UseKernel changes it. Swapped, the destructor would put back the wrong one.
  Kernel saved_ = scan::detail::ActiveKernel();
  bool ok_;
};

void Finish(benchmark::State& state, std::int32_t runs) {
  // An inverted rate is time per pixel: an iteration of 1 ms over 1,000,000 pixels shows as 1 ns.
  state.counters["pixel"] =
      benchmark::Counter(double(kSide) * kSide, benchmark::Counter::kIsIterationInvariantRate |
                                                    benchmark::Counter::kInvert);
  state.counters["runs"] = runs;
  // Reads argument 0, so a benchmark that ends here must be registered with an Arg.
  state.SetLabel(state.range(0) == 0 ? "disc" : "noise");
}

// The one-pass scan with each kernel: AVX2, SSE2 (x86-64 without AVX2) and the
// portable one (other processors).
void BM_ScanDecoded(benchmark::State& state, Kernel kernel) {
  const KernelScope scope(state, kernel);
  if (!scope) return;
  const QImage& img = Picture(static_cast<int>(state.range(0)));
  Tables& t = SharedTables();
  std::int32_t RunCount = 0;
  for (auto _ : state) {
    // The last field is the stride in pixels: 4000 bytes per line at 4 bytes per pixel make 1000.
    const scan::PixelView view{reinterpret_cast<const std::uint32_t*>(img.constBits()), img.width(),
                               img.height(), img.bytesPerLine() / 4};
    std::int32_t PixelCount = 0;
    scan::ScanShape(view, t.Pixels.get(), PixelCount, t.Runs.get(), RunCount);
    benchmark::DoNotOptimize(t.Runs.get());
    benchmark::ClobberMemory();
  }
  Finish(state, RunCount);
}

void BM_ScanQImagePixel(benchmark::State& state) {
  const QImage& img = Picture(static_cast<int>(state.range(0)));
  Tables& t = SharedTables();
  std::int32_t RunCount = 0;
  for (auto _ : state) {
    std::int32_t PixelCount = 0;
    RunCount = 0;
    const int w = img.width(), h = img.height();
    // Row 0 and column 0 are left out. The mask drops alpha, so 0xFFFFFFFF counts as white, and
    // the pre-increment fills slots from 1 up to kTableLast at most.
    for (int y = 1; y < h; ++y)
      for (int x = 1; x < w; ++x)
        if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF && PixelCount < kTableLast)
          t.Pixels[++PixelCount] = {x, y};
    scan::MergeRuns(t.Pixels.get(), PixelCount, t.Runs.get(), RunCount);
    benchmark::DoNotOptimize(t.Runs.get());
    benchmark::ClobberMemory();
  }
  Finish(state, RunCount);
}

// A plain pass over the same memory: the floor for any scan.
void BM_MemoryPass(benchmark::State& state) {
  const QImage& img = Picture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto* p = reinterpret_cast<const std::uint32_t*>(img.constBits());
    std::uint32_t acc = 0;
    // Rows of 32-bit pixels have no padding here, so one index covers the picture; the unsigned
    // sum may wrap.
    for (int i = 0; i < kSide * kSide; ++i) acc += p[i];
    benchmark::DoNotOptimize(acc);
  }
  Finish(state, 0);
}

// The two steps one after the other.
void BM_CollectThenMerge(benchmark::State& state, Kernel kernel) {
  const KernelScope scope(state, kernel);
  if (!scope) return;
  const QImage& img = Picture(static_cast<int>(state.range(0)));
  Tables& t = SharedTables();
  std::int32_t RunCount = 0;
  for (auto _ : state) {
    const scan::PixelView view{reinterpret_cast<const std::uint32_t*>(img.constBits()), img.width(),
                               img.height(), img.bytesPerLine() / 4};
    std::int32_t PixelCount = 0;
    RunCount = 0;
    // The pixel table and PixelCount carry this step's result into the merge.
    scan::CollectShapePixels(view, t.Pixels.get(), PixelCount);
    scan::MergeRuns(t.Pixels.get(), PixelCount, t.Runs.get(), RunCount);
    benchmark::DoNotOptimize(t.Runs.get());
    benchmark::ClobberMemory();
  }
  Finish(state, RunCount);
}

void BM_CollectOnly(benchmark::State& state, Kernel kernel) {
  const KernelScope scope(state, kernel);
  if (!scope) return;
  const QImage& img = Picture(static_cast<int>(state.range(0)));
  Tables& t = SharedTables();
  for (auto _ : state) {
    const scan::PixelView view{reinterpret_cast<const std::uint32_t*>(img.constBits()), img.width(),
                               img.height(), img.bytesPerLine() / 4};
    std::int32_t PixelCount = 0;
    scan::CollectShapePixels(view, t.Pixels.get(), PixelCount);
    benchmark::DoNotOptimize(t.Pixels.get());
    benchmark::ClobberMemory();
  }
  Finish(state, 0);
}

// Each use registers six benchmarks, three kernels by two pictures. The last line has no
// semicolon, so the use supplies it.
#define RGN_EACH_KERNEL(bm)                                                                 \
  BENCHMARK_CAPTURE(bm, avx2, Kernel::Avx2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(bm, sse2, Kernel::Sse2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond); \
  BENCHMARK_CAPTURE(bm, portable, Kernel::Portable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)
RGN_EACH_KERNEL(BM_ScanDecoded);
RGN_EACH_KERNEL(BM_CollectThenMerge);
RGN_EACH_KERNEL(BM_CollectOnly);
BENCHMARK(BM_ScanQImagePixel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
// One picture is enough, as the sum does the same work whatever the pixel values.
BENCHMARK(BM_MemoryPass)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

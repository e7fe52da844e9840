// rgnform scan in batches: 2,000 generated 256 x 256 bitmaps with -j 1, 2, 4, 8 and all
// cores, against one rgnform process per bitmap (the main window's path, once per
// process); peak memory of one large sparse bitmap by size; SVG export of a 250,000-run
// noise shape beside the JSON rectangle list.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/ScanCommand.h"
#include "export/Exports.h"
#include "platform/forms/Utf8.h"
#include "platform/qt/HeadlessPictures.h"
#include "platform/win32/Region.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

void Put(std::ofstream& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 1-bit bottom-up BMP; `black(x, y)` tells the shape. Black is palette entry 0.
template <typename Black>
void WriteBitmap1(const fs::path& path, int w, int h, Black black) {
  const std::uint32_t stride = ((static_cast<std::uint32_t>(w) + 31) / 32) * 4;
  std::ofstream out(path, std::ios::binary);
  out.put('B');
  out.put('M');
  Put(out, 62 + stride * static_cast<std::uint32_t>(h), 4);
  Put(out, 0, 4);
  Put(out, 62, 4);
  Put(out, 40, 4);
  Put(out, static_cast<std::uint32_t>(w), 4);
  Put(out, static_cast<std::uint32_t>(h), 4);
  Put(out, 1, 2);
  Put(out, 1, 2);
  Put(out, 0, 4);
  Put(out, stride * static_cast<std::uint32_t>(h), 4);
  Put(out, 2835, 4);
  Put(out, 2835, 4);
  Put(out, 2, 4);
  Put(out, 0, 4);
  Put(out, 0x000000, 4);  // 0: black
  Put(out, 0xFFFFFF, 4);  // 1: white
  std::vector<char> row(stride);
  for (int y = h - 1; y >= 0; --y) {
    std::fill(row.begin(), row.end(), static_cast<char>(0xFF));
    for (int x = 0; x < w; ++x)
      if (black(x, y))
        row[static_cast<std::size_t>(x) / 8] &= static_cast<char>(~(0x80 >> (x % 8)));
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
}

// 2,000 bitmaps of random blobs, made once per run.
struct Batch {
  fs::path dir;
  std::vector<std::u16string> bitmaps;
  Batch() {
    char pattern[] = "/tmp/rgnform-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    std::mt19937 random(1);
    for (int i = 0; i < 2000; ++i) {
      const fs::path p = dir / ("b" + std::to_string(i) + ".bmp");
      int cx[6], cy[6], r[6];
      for (int k = 0; k < 6; ++k) {
        cx[k] = int(random() % 256);
        cy[k] = int(random() % 256);
        r[k] = 10 + int(random() % 50);
      }
      WriteBitmap1(p, 256, 256, [&](int x, int y) {
        for (int k = 0; k < 6; ++k)
          if ((x - cx[k]) * (x - cx[k]) + (y - cy[k]) * (y - cy[k]) < r[k] * r[k]) return true;
        return false;
      });
      bitmaps.push_back(forms::FromUtf8(p.string()));
    }
  }
  ~Batch() { fs::remove_all(dir); }
};

Batch& TheBatch() {
  static Batch batch;
  return batch;
}

void BM_BatchScan(benchmark::State& state) {
  Batch& batch = TheBatch();
  qtk::HeadlessPictures pictures;
  cli::Platform platform;  // pictures are installed above
  cli::ScanRequest request;
  request.bitmaps = batch.bitmaps;
  // Outputs on the disk (each file synced, as the window writes it) or in /dev/shm,
  // where a sync costs nothing, to tell the scan's scaling from the disk's.
  const bool memory = state.range(1) != 0 && fs::is_directory("/dev/shm");
  char pattern[] = "/dev/shm/rgnform-bench-XXXXXX";
  const fs::path out = memory ? fs::path(::mkdtemp(pattern)) : batch.dir / "out";
  request.outputDir = forms::FromUtf8(out.string());
  request.jobs = static_cast<unsigned>(state.range(0));
  request.quiet = true;
  for (auto _ : state) {
    if (cli::RunScan(request, platform) != 0) state.SkipWithError("a bitmap failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.bitmaps.size()));
  state.counters["jobs"] = request.jobs != 0 ? request.jobs : std::thread::hardware_concurrency();
  if (memory) fs::remove_all(out);
}
BENCHMARK(BM_BatchScan)
    ->ArgNames({"jobs", "shm"})
    ->ArgsProduct({{1, 2, 4, 8, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Runs rgnform with `args`; returns its exit status and peak resident memory (KiB).
int Spawn(const std::vector<std::string>& args, long* maxRssKiB = nullptr) {
  std::vector<std::string> strings{RGNFORM_PATH};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  if (maxRssKiB != nullptr) *maxRssKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_OneProcessPerBitmap(benchmark::State& state) {
  Batch& batch = TheBatch();
  const fs::path out = batch.dir / "single";
  fs::create_directories(out);
  for (auto _ : state) {
    for (const std::u16string& b : batch.bitmaps) {
      const std::string bitmap = forms::ToUtf8(b);
      const std::string rgp = (out / (fs::path(bitmap).stem().string() + ".rgp")).string();
      if (Spawn({"scan", bitmap, "-o", rgp}) != 0) state.SkipWithError("a bitmap failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(batch.bitmaps.size()));
}
BENCHMARK(BM_OneProcessPerBitmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A side x side bitmap with eight discs of radius 150: well under 1,000,000 shape pixels.
void BM_LargeSparsePeakMemory(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool keyed = state.range(1) != 0;
  char pattern[] = "/tmp/rgnform-big-XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);
  const fs::path bitmap = dir / "big.bmp";
  WriteBitmap1(bitmap, side, side, [&](int x, int y) {
    for (int k = 1; k <= 8; ++k) {
      const int cx = side * k / 9, cy = side / 2;
      if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 150 * 150) return true;
    }
    return false;
  });
  long rss = 0;
  int status = 0;
  for (auto _ : state) {
    std::vector<std::string> args{"scan", bitmap.string(), "-o", (dir / "big.rgp").string()};
    if (keyed) args.insert(args.end(), {"--background", "border", "--fill-holes", "100"});
    status = Spawn(args, &rss);
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(rss) / 1024.0;
  state.counters["decoded_MiB"] = 4.0 * side * side / (1024.0 * 1024.0);
  state.counters["refused"] = status != 0;
  fs::remove_all(dir);
}
BENCHMARK(BM_LargeSparsePeakMemory)
    ->Args({2000, 0})
    ->Args({4000, 0})
    ->Args({8000, 0})
    ->Args({8000, 1})
    ->Args({16000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The region of 250,000 runs of random noise (each pixel shape with probability 1/2).
const win32::Region& NoiseRegion(std::int32_t& runs) {
  static std::int32_t count = 0;
  static const win32::Region region = [] {
    win32::Region r;
    std::mt19937 random(3);
    for (int y = 1; count < 250000; ++y) {
      for (int x = 1; x < 1000 && count < 250000;) {
        if (random() & 1) {
          int w = 1;
          while (x + w < 1000 && (random() & 1)) ++w;
          r.UnionRect({x, y, x + w, y + 1});
          ++count;
          x += w + 1;
        } else {
          ++x;
        }
      }
    }
    return r;
  }();
  runs = count;
  return region;
}

template <bool kSvg>
void BM_Export(benchmark::State& state) {
  std::int32_t runs = 0;
  const win32::Region& region = NoiseRegion(runs);
  const rgnexport::ExportShape shape{region.Rects(), region.Box(), runs};
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = kSvg ? rgnexport::SvgText(shape) : rgnexport::JsonText(shape);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["rectangles"] = static_cast<double>(region.Rects().size());
}
BENCHMARK(BM_Export<true>)->Name("BM_ExportSvg250kRuns")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Export<false>)->Name("BM_ExportJson250kRuns")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// rgnform scan in batches: 2,000 generated 256 x 256 bitmaps with -j 1, 2, 4, 8 and all
// cores, beside what the machine allows for the same numbers of threads (arithmetic
// only, the scan without files, the same files written without a scan), against one
// rgnform process per bitmap (the main window's path, once per process); peak memory
// of one large sparse bitmap by size; SVG export of a 250,000-run noise shape beside the
// JSON rectangle list. The curves and their ratios to one job are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/ScanCommand.h"
#include "export/Exports.h"
#include "platform/forms/OutputBatch.h"
#include "platform/forms/OutputFile.h"
#include "platform/forms/Picture.h"
#include "platform/forms/Utf8.h"
#include "platform/qt/HeadlessPictures.h"
#include "platform/win32/Region.h"
#include "rgnfile/RgpWriter.h"
#include "scan/PixelScan.h"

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

// Items per second of each run, by family and jobs, for the summary printed at the end.
std::map<std::string, std::map<int, std::vector<double>>>& Rates() {
  static std::map<std::string, std::map<int, std::vector<double>>> rates;
  return rates;
}

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

int JobsOf(const benchmark::State& state) {
  return state.range(0) != 0 ? static_cast<int>(state.range(0)) : Cores();
}

// Each curve's jobs (0: all cores) and its timing: three passes, each timed by Timed.
const std::vector<std::int64_t> kJobCurve{1, 2, 4, 8, 0};
void ThreeTimedPasses(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
}

// Runs `body` once per iteration on a fresh output folder (made before the clock runs),
// records the rate of `items` per run under `family`.
// `again`: the folder is filled by one untimed run first, so the timed one replaces
// every file.
template <typename Body>
void Timed(benchmark::State& state, const std::string& family, std::size_t items,
           const fs::path& out, Body body, bool again = false) {
  const int jobs = JobsOf(state);
  for (auto _ : state) {
    fs::remove_all(out);
    fs::create_directories(out);
    if (again && !body()) state.SkipWithError("a file failed");
    ::sync();  // what earlier runs left is not this run's to write back
    const auto t0 = std::chrono::steady_clock::now();
    if (!body()) state.SkipWithError("a file failed");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    Rates()[family][jobs].push_back(static_cast<double>(items) / s);
  }
  fs::remove_all(out);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(items));
  state.counters["jobs"] = jobs;
}

// Outputs on the disk (each file durable before it is in place, as the window writes)
// or in /dev/shm, where a sync costs nothing, to tell the scan's scaling from the disk's.
fs::path OutputFolder(bool memory, const char* name) {
  if (memory && fs::is_directory("/dev/shm")) return fs::path("/dev/shm") / name;
  return TheBatch().dir / name;
}

const char* Place(bool memory) { return memory ? "shm " : "disk"; }

void BM_BatchScan(benchmark::State& state) {
  Batch& batch = TheBatch();
  qtk::HeadlessPictures pictures;
  cli::Platform platform;  // pictures are installed above
  cli::ScanRequest request;
  request.bitmaps = batch.bitmaps;
  // 0: new files on the disk, 1: new files in /dev/shm, 2: every file replaced on the disk
  const bool memory = state.range(1) == 1;
  const bool again = state.range(1) == 2;
  const fs::path out = OutputFolder(memory, "rgnform-bench-out");
  request.outputDir = forms::FromUtf8(out.string());
  request.jobs = static_cast<unsigned>(JobsOf(state));
  request.quiet = true;
  Timed(
      state, std::string("rgnform scan, ") + Place(memory) + (again ? ", replacing" : ""),
      batch.bitmaps.size(), out, [&] { return cli::RunScan(request, platform) == 0; }, again);
}
BENCHMARK(BM_BatchScan)
    ->ArgNames({"jobs", "out"})
    ->ArgsProduct({kJobCurve, {0, 1, 2}})
    ->Apply(ThreeTimedPasses);

// Runs `item(i)` for i in [0, count) on `jobs` threads taking the next item each.
template <typename Item>
void Parallel(int jobs, std::size_t count, Item item) {
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) item(i);
  };
  std::vector<std::jthread> threads;
  for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
  work();
}

// The core ceiling: arithmetic only, about as long per item as one bitmap's scan.
void BM_CeilingCpu(benchmark::State& state) {
  Timed(state, "ceiling: arithmetic only", 2000, TheBatch().dir / "none", [&] {
    Parallel(JobsOf(state), 2000, [](std::size_t i) {
      std::uint64_t x = i;
      for (int k = 0; k < 400000; ++k) x = x * 6364136223846793005ULL + 1442695040888963407ULL;
      benchmark::DoNotOptimize(x);
    });
    return true;
  });
}
BENCHMARK(BM_CeilingCpu)->ArgNames({"jobs"})->ArgsProduct({kJobCurve})->Apply(ThreeTimedPasses);

// The scan's own work without any file: decode, find the runs, format the text.
void BM_CeilingScanOnly(benchmark::State& state) {
  Batch& batch = TheBatch();
  qtk::HeadlessPictures pictures;
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  const int jobs = JobsOf(state);
  std::vector<std::unique_ptr<scan::PixelRec[], Free>> pixels;
  std::vector<std::unique_ptr<rgnfile::RunRec[], Free>> runs;
  for (int j = 0; j < jobs; ++j) {
    pixels.emplace_back(
        static_cast<scan::PixelRec*>(std::calloc(rgnfile::kTableLast + 1, sizeof(scan::PixelRec))));
    runs.emplace_back(static_cast<rgnfile::RunRec*>(
        std::calloc(rgnfile::kTableLast + 1, sizeof(rgnfile::RunRec))));
  }
  std::atomic<int> slot{0};
  thread_local int mine = -1;
  Timed(state, "ceiling: scan without files", batch.bitmaps.size(), batch.dir / "none", [&] {
    slot = 0;
    Parallel(jobs, batch.bitmaps.size(), [&](std::size_t i) {
      if (mine < 0 || mine >= jobs) mine = slot++;
      const forms::Picture picture = forms::LoadPictureUncached(batch.bitmaps[i]);
      const scan::PixelView view{picture.Bits(), picture.Width(), picture.Height(),
                                 picture.Stride()};
      std::int32_t pixelCount = 0, runCount = 0;
      scan::CollectShapePixels(view, pixels[mine].get(), pixelCount);
      scan::MergeRuns(pixels[mine].get(), pixelCount, runs[mine].get(), runCount);
      benchmark::DoNotOptimize(rgnfile::FormatRgpText(runs[mine].get(), runCount).size());
    });
    mine = -1;
    return true;
  });
}
BENCHMARK(BM_CeilingScanOnly)
    ->ArgNames({"jobs"})
    ->ArgsProduct({kJobCurve})
    ->Apply(ThreeTimedPasses);

// The I/O ceilings: 2,000 files of 5,000 bytes into one folder, no scan.
//   way 0  each file alone as the window writes it: temporary file, write, fsync, rename,
//          folder fsync
//   way 1  the batch's writer (forms::OutputBatch): written in parallel, committed in
//          groups (one syncfs, names put in place, one folder fsync per group)
//   way 2  the folder alone: create, write, rename, nothing synced (what the file system
//          allows for new names in one folder at all)
void BM_CeilingIo(benchmark::State& state) {
  const int way = static_cast<int>(state.range(2));
  const bool memory = state.range(1) != 0;
  const fs::path out = OutputFolder(memory, "rgnform-bench-io");
  const std::string text(5000, 'x');
  const char* names[] = {"each file synced alone", "group commit (OutputBatch)",
                         "folder only, no sync"};
  const std::string family = std::string("ceiling: I/O ") + names[way] + ", " + Place(memory);
  Timed(state, family, 2000, out, [&] {
    std::atomic<bool> ok{true};
    const auto name = [&](std::size_t i) { return out / ("f" + std::to_string(i) + ".rgp"); };
    if (way == 1) {
      forms::OutputBatch batch([&](std::size_t, const std::exception_ptr& e) {
        if (e) ok = false;
      });
      Parallel(JobsOf(state), 2000,
               [&](std::size_t i) { batch.Write(i, forms::FromUtf8(name(i).string()), text); });
      batch.Finish();
      return ok.load();
    }
    Parallel(JobsOf(state), 2000, [&](std::size_t i) {
      const std::string target = name(i).string();
      const std::string temp = (out / (".f" + std::to_string(i) + ".tmp")).string();
      const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, text.data(), text.size()) != ssize_t(text.size())) ok = false;
      if (way == 0 && ::fsync(fd) != 0) ok = false;
      ::close(fd);
      if (std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
      if (way == 0) forms::OutputFile::SyncFolder(out.string());
    });
    return ok.load();
  });
}
BENCHMARK(BM_CeilingIo)
    ->ArgNames({"jobs", "shm", "way"})
    ->ArgsProduct({kJobCurve, {0, 1}, {0, 1, 2}})
    ->Apply(ThreeTimedPasses);

// The curve of each family: median rate by jobs and its ratio to one job.
void PrintSummary() {
  const int cores = Cores();
  std::printf(
      "\nThroughput by jobs (median of the runs, items/s; x = ratio to -j1). "
      "Goal for rgnform scan: -j%d >= %.1fx.\n",
      cores, 0.7 * cores);
  std::printf("%-52s", "");
  for (const int j : {1, 2, 4, 8, cores}) std::printf(" %14s", ("-j" + std::to_string(j)).c_str());
  std::printf("\n");
  for (auto& [family, byJobs] : Rates()) {
    std::printf("%-52s", family.c_str());
    double one = 0;
    for (const int j : {1, 2, 4, 8, cores}) {
      auto it = byJobs.find(j);
      if (it == byJobs.end()) {
        std::printf(" %14s", "-");
        continue;
      }
      std::vector<double> v = it->second;
      std::sort(v.begin(), v.end());
      const double median = v[v.size() / 2];
      if (j == 1) one = median;
      char cell[32];
      std::snprintf(cell, sizeof cell, "%.0f %5.1fx", median, one > 0 ? median / one : 0.0);
      std::printf(" %14s", cell);
    }
    std::printf("\n");
  }
  double load[3] = {0, 0, 0};
  if (::getloadavg(load, 3) == 3)
    std::printf("load average now: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
}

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

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintSummary();
  return 0;
}

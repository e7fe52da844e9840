// The test display of a 1000 x 1000 bitmap of 50 % random noise (about 250,000 runs),
// phase by phase: load the picture, scan it, write RgnTest.rgp, read it back, build the
// region as the shaper does, hand it to a window; then the whole of it in one go. Each
// phase runs the program's own code: the scan collects then merges, as the main window
// does, and the build is the shaper's own loop.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <QtGlobal>

#include "platform/forms/Form.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureCache.h"
#include "platform/qt/Toolkit.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/VirtualMemory.h"
#include "platform/win32/WindowRgn.h"
#include "rgnfile/RgpReader.h"
#include "rgnfile/RgpWriter.h"
#include "scan/PixelScan.h"
#include "shape/RgnShaper.h"
#include "shape/TestRgn.h"

namespace {

namespace fs = std::filesystem;

struct Fixture {
  fs::path dir, bitmap, rgp;
  // The tables as the program makes them.
  win32::ZeroTable<scan::PixelRec> pixels{std::size_t(rgnfile::kTableLast) + 1};
  win32::ZeroTable<rgnfile::RunRec> runs{std::size_t(rgnfile::kTableLast) + 1};
  win32::ZeroTable<rgnfile::RunRec> table{std::size_t(rgnfile::kTableLast) + 1};
  std::int32_t pixelCount = 0, runCount = 0;
  forms::Picture picture;
  std::unique_ptr<shape::TestRgn> preview;

  Fixture() {
    dir = fs::temp_directory_path() / ("bench-testdisplay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    bitmap = dir / "noise.bmp";
    rgp = dir / "RgnTest.rgp";
    WriteNoiseBitmap(bitmap, 1000, 1000);
    picture = forms::LoadPicture(bitmap.u16string());
    Scan();
    rgnfile::WriteRgpFile(rgp.u16string(), runs.get(), runCount, 1);
    preview = std::make_unique<shape::TestRgn>();
  }
  ~Fixture() { fs::remove_all(dir); }

  // The scan as the main window runs it: collect the shape pixels, then merge them.
  void Scan() {
    const scan::PixelView view{picture.Bits(), picture.Width(), picture.Height(), picture.Stride()};
    pixelCount = 0;
    runCount = 0;
    scan::CollectShapePixels(view, pixels.get(), pixelCount);
    scan::MergeRuns(pixels.get(), pixelCount, runs.get(), runCount);
  }

  static void WriteNoiseBitmap(const fs::path& path, int w, int h) {
    const int stride = (w * 3 + 3) / 4 * 4;
    std::vector<unsigned char> bytes(54 + std::size_t(stride) * h, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) {
      for (int i = 0; i < 4; ++i) bytes[at + i] = (v >> (8 * i)) & 0xFF;
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, std::uint32_t(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(w));
    put32(22, std::uint32_t(h));
    bytes[26] = 1;
    bytes[28] = 24;
    std::mt19937 rng(1);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char v = (rng() & 1) ? 0 : 255;
        for (int c = 0; c < 3; ++c) bytes[54 + std::size_t(y) * stride + x * 3 + c] = v;
      }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // The shaper's own build (the same machine code as in the program).
  win32::HRGN Build(std::int32_t n) const {
    using namespace win32;
    const int dy = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) +
                   GetSystemMetrics(SM_CYDLGFRAME);
    const int dx = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME);
    shape::RgnShaper::detail::BuildShapeRgn(table.get(), n, dx, dy);
    return shape::RgnShaper::ShapeRgn();
  }
};

Fixture& F() {
  static Fixture fixture;
  return fixture;
}

// A decode each time (LoadPicture would hand out the kept picture of the unchanged file).
void BM_1_LoadPicture(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(forms::LoadPictureUncached(F().bitmap.u16string()));
}

void BM_2_Scan(benchmark::State& state) {
  for (auto _ : state) F().Scan();
  state.counters["runs"] = F().runCount;
}

void BM_3_WriteRgp(benchmark::State& state) {
  for (auto _ : state) rgnfile::WriteRgpFile(F().rgp.u16string(), F().runs.get(), F().runCount, 1);
  state.counters["bytes"] = double(fs::file_size(F().rgp));
}

void BM_4_ReadRgp(benchmark::State& state) {
  std::int32_t n = 0;
  for (auto _ : state) rgnfile::ReadRgpFile(F().rgp.u16string(), F().table.get(), n);
  state.counters["records"] = n;
}

void BM_5_BuildRegion(benchmark::State& state) {
  std::int32_t n = 0;
  rgnfile::ReadRgpFile(F().rgp.u16string(), F().table.get(), n);
  for (auto _ : state) {
    F().Build(n);
    state.PauseTiming();
    shape::RgnShaper::ReleaseRgn();
    state.ResumeTiming();
  }
}

void BM_6_ApplyToWindow(benchmark::State& state) {
  std::int32_t n = 0;
  rgnfile::ReadRgpFile(F().rgp.u16string(), F().table.get(), n);
  const win32::HWND hWnd = F().preview->hWnd();
  for (auto _ : state) {
    state.PauseTiming();
    const win32::HRGN r = F().Build(n);
    state.ResumeTiming();
    win32::SetWindowRgn(hWnd, r, -1);  // the window frees the one it had
    state.PauseTiming();
    shape::RgnShaper::ReleaseRgn();  // only forgets it: the window owns it
    state.ResumeTiming();
  }
}

// Command4_Click without the message boxes and the progress window: load, scan, write,
// then ApplyRgnFile (which loads the picture and reads the file again, builds, applies).
void BM_7_WholeTestDisplay(benchmark::State& state) {
  for (auto _ : state) {
    forms::LastPicture().Clear();  // a newly chosen bitmap: decoded once, by the scan's load
    F().picture = forms::LoadPicture(F().bitmap.u16string());
    F().Scan();
    rgnfile::WriteRgpFile(F().rgp.u16string(), F().runs.get(), F().runCount, 1);
    shape::RgnShaper::ApplyRgnFile(*F().preview, F().rgp.u16string(), F().bitmap.u16string());
  }
}

BENCHMARK(BM_1_LoadPicture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_2_Scan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_3_WriteRgp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_4_ReadRgp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_5_BuildRegion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_6_ApplyToWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_7_WholeTestDisplay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char name[] = "bench_testdisplay";
  char* qtArgv[] = {name, nullptr};
  qtk::Toolkit toolkit(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

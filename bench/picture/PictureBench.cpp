// Loading a 1000 x 1000 BMP of random pixels, 24-bit and 8-bit (256 colours), as the
// program does (our decoder: open, read in blocks, decode into the 32-bit layout the
// scan reads) beside Qt's QImage load converted to that layout (Format_RGB32), in one
// run; with the floor of only reading the file, and the kept picture handed out again.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/forms/Picture.h"

namespace {

namespace fs = std::filesystem;

void Put32(std::vector<char>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

void WriteBmp(const fs::path& path, int w, int h, int bpp) {
  const int paletteBytes = bpp == 8 ? 1024 : 0;
  const std::size_t stride = (static_cast<std::size_t>(w) * bpp / 8 + 3) / 4 * 4;
  const std::size_t offset = 54 + paletteBytes;
  std::vector<char> b(offset + stride * h, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, static_cast<std::uint32_t>(offset));
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(w));
  Put32(b, 22, static_cast<std::uint32_t>(h));
  b[26] = 1;
  b[28] = static_cast<char>(bpp);
  std::mt19937 random(42);
  for (std::size_t i = 54; i < b.size(); ++i) b[i] = static_cast<char>(random());
  for (int i = 0; i < paletteBytes / 4; ++i) b[54 + 4 * i + 3] = 0;
  std::ofstream(path, std::ios::binary).write(b.data(), static_cast<std::streamsize>(b.size()));
}

struct Files {
  fs::path dir, bmp24, bmp8;
  Files() {
    dir = fs::temp_directory_path() / ("bench-picture-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    bmp24 = dir / "noise24.bmp";
    bmp8 = dir / "noise8.bmp";
    WriteBmp(bmp24, 1000, 1000, 24);
    WriteBmp(bmp8, 1000, 1000, 8);
    // Old enough for the kept picture to vouch for them.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~Files() { fs::remove_all(dir); }
};

Files& F() {
  static Files files;
  return files;
}

const fs::path& PathOf(int bpp) { return bpp == 24 ? F().bmp24 : F().bmp8; }

void BM_Ours(benchmark::State& state) {
  const std::u16string path = PathOf(static_cast<int>(state.range(0))).u16string();
  for (auto _ : state) benchmark::DoNotOptimize(forms::LoadPictureUncached(path).Bits());
  state.SetLabel(std::to_string(state.range(0)) + "-bit");
}

void BM_Qt(benchmark::State& state) {
  const QString path = QString::fromStdString(PathOf(static_cast<int>(state.range(0))).string());
  for (auto _ : state) {
    QImage image(path);
    image = image.convertToFormat(QImage::Format_RGB32);
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetLabel(std::to_string(state.range(0)) + "-bit");
}

// The floor: only reading the file's bytes from the page cache.
void BM_ReadFileOnly(benchmark::State& state) {
  const fs::path& path = PathOf(static_cast<int>(state.range(0)));
  const std::size_t size = fs::file_size(path);
  std::unique_ptr<char[]> buffer(new char[size]);
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::read(fd, buffer.get() + done, size - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetLabel(std::to_string(state.range(0)) + "-bit");
}

// The floor of any decoder: filling a fresh picture's 4,000,000 bytes.
void BM_FillPictureOnly(benchmark::State& state) {
  for (auto _ : state) {
    std::unique_ptr<std::uint32_t[]> pixels(new std::uint32_t[1000 * 1000]);
    std::fill(pixels.get(), pixels.get() + 1000 * 1000, 0xFF000000u);
    benchmark::DoNotOptimize(pixels.get());
  }
}

// The second load of a command: the kept picture, after a check of the file's stamp.
void BM_OursKept(benchmark::State& state) {
  const std::u16string path = PathOf(static_cast<int>(state.range(0))).u16string();
  (void)forms::LoadPicture(path);
  const std::uint64_t decodes = forms::PictureDecodeCount();
  for (auto _ : state) benchmark::DoNotOptimize(forms::LoadPicture(path).Bits());
  if (forms::PictureDecodeCount() != decodes) state.SkipWithError("the kept picture was not used");
  state.SetLabel(std::to_string(state.range(0)) + "-bit");
}

BENCHMARK(BM_Ours)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qt)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFileOnly)->Arg(24)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPictureOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursKept)->Arg(24)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  F();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

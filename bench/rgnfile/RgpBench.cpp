// Writing and reading 1,000,000 runs through the sequential text files, against
// stdio writers and readers of the same bytes, and reading the test display's case: the
// 250,000 runs of a 1000 x 1000 bitmap of 50 % noise. Files go to a tmpfs folder where
// one exists, so the disk does not decide the figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/forms/TextFile.h"
#include "rgnfile/RgpLineKernel.h"
#include "rgnfile/RgpReader.h"
#include "rgnfile/RgpWriter.h"

namespace {

using rgnfile::kTableLast;
using rgnfile::RunRec;

std::string Folder() { return access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

const std::string& Path() {
  static const std::string path = Folder() + "/bench-rgnfile-" + std::to_string(getpid()) + ".rgp";
  return path;
}

std::u16string Path16() { return std::u16string(Path().begin(), Path().end()); }

// A million runs as a 1000 x 1000 picture of short dashes gives them.
const std::vector<RunRec>& Runs() {
  static const std::vector<RunRec> runs = [] {
    std::vector<RunRec> r(kTableLast + 1);
    std::mt19937 rng(3);
    for (std::int32_t i = 1; i <= kTableLast; ++i)
      r[i] = RunRec{static_cast<std::int32_t>(1 + rng() % 999), 1 + (i - 1) / 1000,
                    static_cast<std::int32_t>(1 + rng() % 20)};
    return r;
  }();
  return runs;
}

// The runs the scanner finds in a 1000 x 1000 bitmap whose pixels are shape or white
// at random, half and half (the top row and the left column are not scanned).
const std::vector<RunRec>& NoiseRuns() {
  static const std::vector<RunRec> runs = [] {
    std::vector<RunRec> r(1);
    std::mt19937 rng(7);
    for (std::int32_t y = 1; y < 1000; ++y) {
      std::int32_t start = 0;
      for (std::int32_t x = 1; x <= 1000; ++x) {
        const bool shape = x < 1000 && (rng() & 1) != 0;
        if (shape && start == 0) start = x;
        if (!shape && start != 0) {
          r.push_back(RunRec{start, y, x - start});
          start = 0;
        }
      }
    }
    return r;
  }();
  return runs;
}

std::int32_t NoiseCount() { return static_cast<std::int32_t>(NoiseRuns().size() - 1); }

const std::string& NoiseText() {
  static const std::string text = rgnfile::FormatRgpText(NoiseRuns().data(), NoiseCount());
  return text;
}

const std::string& Text() {
  static const std::string text = rgnfile::FormatRgpText(Runs().data(), kTableLast);
  return text;
}

std::vector<RunRec>& Table() {
  static std::vector<RunRec> table(kTableLast + 1);
  return table;
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(Text().size()));
}

void BM_WriteRgpFile(benchmark::State& state) {
  for (auto _ : state) rgnfile::WriteRgpFile(Path16(), Runs().data(), kTableLast);
  Bytes(state);
}

// The same file with a second hard link: written in place (whole text in memory, room
// reserved, then written over the old one) instead of beside it and renamed.
void BM_WriteRgpFileInPlace(benchmark::State& state) {
  rgnfile::WriteRgpFile(Path16(), Runs().data(), kTableLast);
  const std::string other = Path() + ".link";
  ::unlink(other.c_str());
  if (::link(Path().c_str(), other.c_str()) != 0) state.SkipWithError("no hard link");
  for (auto _ : state) rgnfile::WriteRgpFile(Path16(), Runs().data(), kTableLast);
  ::unlink(other.c_str());
  Bytes(state);
}

void BM_WriteFprintf(benchmark::State& state) {
  for (auto _ : state) {
    std::FILE* f = std::fopen(Path().c_str(), "wb");
    for (std::int32_t i = 1; i <= kTableLast; ++i)
      std::fprintf(f, "% d;% d;% d\r\n", Runs()[i].X, Runs()[i].Y, Runs()[i].Width);
    std::fclose(f);
  }
  Bytes(state);
}

void BM_ReadRgpFile(benchmark::State& state) {
  rgnfile::WriteRgpFile(Path16(), Runs().data(), kTableLast);
  std::int32_t n = 0;
  for (auto _ : state) {
    rgnfile::ReadRgpFile(Path16(), Table().data(), n);
    benchmark::DoNotOptimize(Table().data());
  }
  if (n != kTableLast) state.SkipWithError("wrong count");
  Bytes(state);
}

void BM_ReadFscanf(benchmark::State& state) {
  rgnfile::WriteRgpFile(Path16(), Runs().data(), kTableLast);
  std::int32_t n = 0;
  for (auto _ : state) {
    std::FILE* f = std::fopen(Path().c_str(), "rb");
    n = 0;
    RunRec r{};
    while (n < kTableLast && std::fscanf(f, "%d;%d;%d", &r.X, &r.Y, &r.Width) == 3)
      Table()[++n] = r;
    std::fclose(f);
    benchmark::DoNotOptimize(Table().data());
  }
  if (n != kTableLast) state.SkipWithError("wrong count");
  Bytes(state);
}

// The in-memory halves, without the file.
void BM_FormatText(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(rgnfile::FormatRgpText(Runs().data(), kTableLast));
  Bytes(state);
}

void BM_ParseText(benchmark::State& state) {
  std::int32_t n = 0;
  for (auto _ : state) {
    rgnfile::ParseRgpText(Text(), Table().data(), n);
    benchmark::DoNotOptimize(Table().data());
  }
  Bytes(state);
}

// The test display's write of a noise picture's runs (scratch: no wait on the disk),
// beside its floor, the text formatted in memory by one thread.
void BM_WriteRgpFileNoise(benchmark::State& state) {
  for (auto _ : state)
    rgnfile::WriteRgpFile(Path16(), NoiseRuns().data(), NoiseCount(), 1,
                          forms::OutputDurability::Scratch);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(NoiseText().size()));
}

void BM_FormatTextNoise(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(rgnfile::FormatRgpText(NoiseRuns().data(), NoiseCount()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(NoiseText().size()));
}

void BM_ReadRgpFileNoise(benchmark::State& state) {
  rgnfile::WriteRgpFile(Path16(), NoiseRuns().data(), NoiseCount());
  std::int32_t n = 0;
  for (auto _ : state) {
    rgnfile::ReadRgpFile(Path16(), Table().data(), n);
    benchmark::DoNotOptimize(Table().data());
  }
  if (n != NoiseCount()) state.SkipWithError("wrong count");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(NoiseText().size()));
  state.counters["lines"] = n;
}

// The noise text through each kernel of the reader (0 the state machine alone, 1 with
// the portable field kernel, 2 with the AVX2 lines kernel).
void BM_ParseTextNoiseKernel(benchmark::State& state) {
  using rgnfile::detail::Kernel;
  const Kernel saved = rgnfile::detail::ActiveKernel();
  if (!rgnfile::detail::UseKernel(static_cast<Kernel>(state.range(0)))) {
    state.SkipWithError("kernel not available here");
    return;
  }
  std::int32_t n = 0;
  for (auto _ : state) {
    rgnfile::ParseRgpText(NoiseText(), Table().data(), n);
    benchmark::DoNotOptimize(Table().data());
  }
  rgnfile::detail::UseKernel(saved);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(NoiseText().size()));
}

// The floor of the two file readers: the bytes of the noise file read as the reader
// reads them (the same pieces through the same file layer), without parsing them.
void BM_ReadBytesNoise(benchmark::State& state) {
  rgnfile::WriteRgpFile(Path16(), NoiseRuns().data(), NoiseCount());
  std::vector<char> piece(256 * 1024);
  for (auto _ : state) {
    forms::Open(Path16(), forms::OpenMode::Input, 1);
    while (forms::ReadBytes(1, piece.data(), piece.size()) != 0)
      benchmark::DoNotOptimize(piece.data());
    forms::Close(1);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(NoiseText().size()));
}

void BM_ParseTextNoise(benchmark::State& state) {
  std::int32_t n = 0;
  for (auto _ : state) {
    rgnfile::ParseRgpText(NoiseText(), Table().data(), n);
    benchmark::DoNotOptimize(Table().data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(NoiseText().size()));
}

BENCHMARK(BM_WriteRgpFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRgpFileInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRgpFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFscanf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRgpFileNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatTextNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRgpFileNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTextNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseTextNoiseKernel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytesNoise)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(Path().c_str());
}

// Writing and reading 1,000,000 runs through the sequential text files, against
// stdio writers and readers of the same bytes. Files go to a tmpfs folder where one
// exists, so the disk does not decide the figures.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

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

BENCHMARK(BM_WriteRgpFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRgpFileInPlace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRgpFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFscanf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::remove(Path().c_str());
}

// Time and peak memory of one creation on a 1000 × 1000 bitmap, run as the user runs
// it: the click on "作成開始" with the progress window on the (offscreen) screen.
//   bench_creation [--benchmark_filter=...]
// The counter peak_rss_MB is the process's peak resident size after the benchmark.
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QColor>
#include <QImage>

#include <benchmark/benchmark.h>

#include "app/MainForm.h"
#include "platform/qt/Toolkit.h"
#include "platform/win32/MessageBoxUi.h"
#include "platform/win32/UiBackend.h"

namespace {

// Answers every message box with OK and counts the finished messages.
class OkMessageBox : public win32::MessageBoxUi {
 public:
  win32::INT show(win32::HWND, const std::u16string& text, const std::u16string&,
                  win32::UINT style) override {
    if ((style & win32::MB_ICONMASK) != win32::MB_ICONINFORMATION) {
      std::fprintf(stderr, "unexpected message: style %#x, %zu chars\n", style, text.size());
      std::abort();
    }
    return win32::IDOK;
  }
};

enum class Pattern { Solid, Stripes, Checker };

// 1000 × 1000: Solid is one run per row, Stripes a run every 4 pixels, Checker the
// worst case of a run on every other pixel.
std::filesystem::path MakeBitmap(Pattern pattern) {
  const int size = 1000;
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size; ++x) {
      bool shape = true;
      if (pattern == Pattern::Stripes) shape = x % 4 != 0;
      if (pattern == Pattern::Checker) shape = (x + y) % 2 == 0;
      row[x] = shape ? qRgb(30, 60, 90) : qRgb(255, 255, 255);
    }
  }
  auto path = std::filesystem::temp_directory_path() /
              ("rgn-bench-" + std::to_string(static_cast<int>(pattern)) + ".bmp");
  image.save(QString::fromStdString(path.string()), "BMP");
  return path;
}

std::u16string Utf16(const std::string& s) { return QString::fromStdString(s).toStdU16String(); }

double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

app::MainForm* g_form = nullptr;

void BM_Creation(benchmark::State& state) {
  const auto pattern = static_cast<Pattern>(state.range(0));
  const auto bitmap = MakeBitmap(pattern);
  const auto project = std::filesystem::temp_directory_path() / "rgn-bench.rgp";
  g_form->Text1.Text(Utf16(project.string()));
  g_form->Text2.Text(Utf16(bitmap.string()));
  for (auto _ : state) {
    g_form->Command3.Click();
  }
  state.counters["runs"] = g_form->RunsInUse();
  state.counters["rgp_bytes"] = static_cast<double>(std::filesystem::file_size(project));
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
  std::filesystem::remove(bitmap);
  std::filesystem::remove(project);
}
BENCHMARK(BM_Creation)
    ->ArgName("pattern")
    ->Arg(static_cast<int>(Pattern::Solid))
    ->Arg(static_cast<int>(Pattern::Stripes))
    ->Arg(static_cast<int>(Pattern::Checker))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qtk::Toolkit toolkit(argc, argv);
  OkMessageBox messageBox;
  win32::UiBackend ui = win32::CurrentUi();
  ui.messageBox = &messageBox;
  win32::ScopedUi scoped(ui);
  app::MainForm form;
  form.Show();
  g_form = &form;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

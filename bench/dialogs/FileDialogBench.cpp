// What a file dialog costs apart from the person at the screen: converting its texts to
// and from the ANSI code page, and one whole ShowSave through the layer.
#include <benchmark/benchmark.h>

#include <QString>

#include <string>

#include "dialogs/cCommonDlg.h"
#include "platform/forms/Form.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/FileDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace {

// A 255-character file buffer as ShowFileDialog builds it: a path, then NULs.
std::u16string Buffer(const std::u16string& path) {
  std::u16string b = path;
  b.resize(255, u'\0');
  return b;
}

const std::u16string kAsciiPath = u"/home/user/projects/shapes/window-shape.rgp";
const std::u16string kJapanesePath = u"/home/user/ドキュメント/リージョン/変形フォーム.rgp";

void ToAnsi(benchmark::State& state, win32::UINT cp, const std::u16string& path) {
  win32::SetAnsiCodePage(cp);
  const std::u16string buffer = Buffer(path);
  for (auto _ : state) benchmark::DoNotOptimize(win32::ToAnsi(buffer));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size() * 2));
}

void FromAnsi(benchmark::State& state, win32::UINT cp, const std::u16string& path) {
  win32::SetAnsiCodePage(cp);
  const std::string bytes = win32::ToAnsi(Buffer(path));
  for (auto _ : state) benchmark::DoNotOptimize(win32::FromAnsi(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// Peer: Qt's own UTF-16 to UTF-8 codec on the same buffer.
void QtToUtf8(benchmark::State& state, const std::u16string& path) {
  const QString buffer = QString::fromStdU16String(Buffer(path));
  for (auto _ : state) benchmark::DoNotOptimize(buffer.toUtf8());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size() * 2));
}

BENCHMARK_CAPTURE(ToAnsi, utf8_ascii, 65001, kAsciiPath);
BENCHMARK_CAPTURE(ToAnsi, utf8_japanese, 65001, kJapanesePath);
BENCHMARK_CAPTURE(ToAnsi, cp932_japanese, 932, kJapanesePath);
BENCHMARK_CAPTURE(QtToUtf8, japanese, kJapanesePath);
BENCHMARK_CAPTURE(FromAnsi, utf8_ascii, 65001, kAsciiPath);
BENCHMARK_CAPTURE(FromAnsi, utf8_japanese, 65001, kJapanesePath);
BENCHMARK_CAPTURE(FromAnsi, cp932_japanese, 932, kJapanesePath);

class Confirming : public win32::FileDialogUi {
 public:
  win32::FileDialogAnswer Show(const win32::FileDialogRequest&) override {
    return {win32::DialogAnswer::Confirmed(), {kJapanesePath}};
  }
};

// One browse-like ShowSave: record, conversions, buffers, the cut, without the person.
void ShowSave(benchmark::State& state) {
  win32::SetAnsiCodePage(65001);
  Confirming ui;
  win32::UiBackend backend = win32::CurrentUi();
  backend.fileDialog = &ui;
  win32::ScopedUi scoped(backend);
  forms::Form owner;
  cCommonDlg dlg;
  dlg.Form(&owner);
  std::u16string filter = u"リージョンプロジェクト(*.rgp)|*.rgp|";
  dlg.Filter(filter);
  dlg.FilterIndex(1);
  dlg.Flags(0x280A04 | 0x8);  // OFN_NOCHANGEDIR: the benchmark stays where it is
  for (auto _ : state) {
    // As a fresh object has them: each confirm hands the whole returned title buffer
    // back into FileTitle, which sizes the next one.
    dlg.FileName(u"");
    dlg.FileTitle(std::u16string(254, u' '));
    dlg.ShowSave();
    benchmark::DoNotOptimize(dlg.FileName());
  }
}
BENCHMARK(ShowSave);

}  // namespace

BENCHMARK_MAIN();

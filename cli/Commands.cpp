#include "cli/Commands.h"

#include <CLI/CLI.hpp>

#include "cli/ExportCommand.h"
#include "cli/Failure.h"
#include "cli/InfoCommand.h"
#include "cli/KeyArguments.h"
#include "cli/Language.h"
#include "cli/ScanCommand.h"
#include "platform/forms/Utf8.h"

namespace cli {
namespace {

std::vector<std::u16string> Paths(const std::vector<std::string>& args) {
  std::vector<std::u16string> out;
  for (const std::string& a : args) out.push_back(forms::FromUtf8(a));
  return out;
}

class ScanCmd : public Command {
 public:
  explicit ScanCmd(const Platform& p) : platform_(p) {}
  void Register(CLI::App& app) override {
    sub_ = app.add_subcommand(
        "scan", Say("ビットマップを走査して .rgp を書きます（既定では「作成開始」と同じバイト列）",
                    "Scan bitmaps into .rgp files (by default the same bytes as the window's 作成開始)"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    sub_->add_option("BITMAP", bitmaps_, Say("走査するビットマップ（複数可）", "Bitmaps to scan (one or more)"))
        ->required();
    auto* o = sub_->add_option("-o,--output", output_,
                               Say("書き出す .rgp（ビットマップが 1 つのとき）", "The .rgp to write (one bitmap)"));
    sub_->add_option("-d,--output-dir", outputDir_,
                     Say("NAME.ext を OUTDIR/NAME.rgp に書きます", "Write NAME.ext to OUTDIR/NAME.rgp"))
        ->excludes(o);
    sub_->add_option("-j,--jobs", jobs_, Say("同時に走査する数（既定: コア数）", "Bitmaps scanned at once (default: cores)"));
    sub_->add_option("--key", key_.keys,
                     Say("背景色 #RRGGBB か white（複数可、白の代わり）", "Background colour #RRGGBB or white (repeatable; replaces white)"));
    sub_->add_option("--tolerance", key_.tolerance,
                     Say("各チャンネルがキー色から N 以内なら背景", "Background within N of a key in every channel"));
    sub_->add_option("--alpha-below", key_.alphaBelow,
                     Say("アルファ値が N 未満の点は背景（PNG/GIF/32 ビット BMP）", "Alpha below N is background (PNG/GIF/32-bit BMP)"));
    sub_->add_option("--background", key_.background,
                     Say("border: 画像の外周とつながる背景色だけを背景にします", "border: only key colour connected to the picture's edge is background"));
    sub_->add_option("--min-island", key_.minIsland,
                     Say("N 点未満の形のかたまりを捨てます", "Drop pieces of shape of fewer than N pixels"));
    sub_->add_option("--fill-holes", key_.fillHoles,
                     Say("走査範囲の縁に触れない N 点未満の背景を形にします", "Fill background pieces of fewer than N pixels that touch no edge"));
    sub_->add_flag("--all-rows", key_.allRows, Say("0 行目と 0 列目も走査します", "Scan row 0 and column 0 too"));
  }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(int&, char**) override {
    ScanRequest request;
    request.bitmaps = Paths(bitmaps_);
    request.output = forms::FromUtf8(output_);
    request.outputDir = forms::FromUtf8(outputDir_);
    if (jobs_ < 0) throw UsageError(Say("-j は 1 以上の数にしてください。", "-j: give a number of 1 or more."));
    request.jobs = static_cast<unsigned>(jobs_);
    request.key = ToKeyOptions(key_);
    return RunScan(request, platform_);
  }

 private:
  const Platform& platform_;
  CLI::App* sub_ = nullptr;
  std::vector<std::string> bitmaps_;
  std::string output_, outputDir_;
  int jobs_ = 0;
  KeyArguments key_;
};

class InfoCmd : public Command {
 public:
  void Register(CLI::App& app) override {
    sub_ = app.add_subcommand(
        "info", Say(".rgp のラン数、点の数、外接矩形、リージョンの矩形と帯の数を表示します",
                    "Print a .rgp file's runs, shape pixels, bounding box, region rectangles and bands"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    sub_->add_option("FILE", file_, Say("リージョンプロジェクトファイル", "Region project file"))->required();
    sub_->add_flag("--json", json_, Say("JSON で出力します", "Print JSON"));
  }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(int&, char**) override { return RunInfo(forms::FromUtf8(file_), json_); }

 private:
  CLI::App* sub_ = nullptr;
  std::string file_;
  bool json_ = false;
};

class ExportCmd : public Command {
 public:
  void Register(CLI::App& app) override {
    sub_ = app.add_subcommand(
        "export", Say(".rgp の形を SVG（輪郭のパス）、PNG/XBM（マスク）、JSON（矩形の一覧）に書き出します",
                      "Export a .rgp shape as SVG (outline path), PNG/XBM (mask) or JSON (rectangle list)"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    sub_->add_option("FILE", file_, Say("リージョンプロジェクトファイル", "Region project file"))->required();
    sub_->add_option("--format", format_, "svg | png | xbm | json")->required();
    sub_->add_option("-o,--output", output_, Say("書き出すファイル", "The file to write"))->required();
    sub_->add_flag("--alpha", alpha_,
                   Say("PNG をアルファのマスクにします（既定は 1 ビットの白黒）", "PNG with an alpha mask (default: 1-bit black on white)"));
  }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(int&, char**) override {
    ExportFormat format;
    if (format_ == "svg") {
      format = ExportFormat::Svg;
    } else if (format_ == "png") {
      format = ExportFormat::Png;
    } else if (format_ == "xbm") {
      format = ExportFormat::Xbm;
    } else if (format_ == "json") {
      format = ExportFormat::Json;
    } else {
      throw UsageError(Say("--format には svg、png、xbm、json のどれかを指定してください。",
                           "--format: give svg, png, xbm or json."));
    }
    if (alpha_ && format != ExportFormat::Png)
      throw UsageError(Say("--alpha は PNG のときだけ使えます。", "--alpha is for PNG only."));
    return RunExport(forms::FromUtf8(file_), format, forms::FromUtf8(output_), alpha_);
  }

 private:
  CLI::App* sub_ = nullptr;
  std::string file_, format_, output_;
  bool alpha_ = false;
};

}  // namespace

std::vector<std::unique_ptr<Command>> MakeCommands(const Platform& platform) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<ScanCmd>(platform));
  commands.push_back(std::make_unique<InfoCmd>());
  commands.push_back(std::make_unique<ExportCmd>());
  return commands;
}

}  // namespace cli

/*
 * Builds the five subcommands of the tool on one pattern: Register binds each option to a member
 * of the command object, the parser fills those members, and Run checks them, turns them into a
 * request or plain arguments and hands over to the function that does the work. MakeCommands
 * creates the objects; their caller has to register them before parsing and may ask Chosen and
 * call Run only afterwards. Values that break a rule the parser does not know end in a UsageError,
 * thrown before the work starts.
 */
#include "cli/Commands.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/ExportCommand.h"
#include "cli/Failure.h"
#include "cli/InfoCommand.h"
#include "cli/KeyArguments.h"
#include "cli/Language.h"
#include "cli/ScanCommand.h"
#include "cli/WindowCommands.h"
#include "platform/forms/Utf8.h"

namespace cli {
namespace {

// Keeps the order and any duplicates of the command line, so the result has one path for each
// argument.
std::vector<std::u16string> Paths(const std::vector<std::string>& args) {
  std::vector<std::u16string> out;
  for (const std::string& a : args) out.push_back(forms::FromFileName(a));
  return out;
}

// Holds the platform by reference, so the Platform given to MakeCommands must outlive the command.
class ScanCmd : public Command {
 public:
  explicit ScanCmd(const Platform& p) : platform_(p) {}
  void Register(CLI::App& app) override {
    // The parser keeps references to the members named below and writes to them while parsing. The
    // object must therefore stay at its address from here until Run; MakeCommands keeps it on the
    // heap for that.
    sub_ = app.add_subcommand(
        "scan",
        Say("ビットマップを走査して .rgp を書きます（既定では「作成開始」と同じバイト列）",
            "Scan bitmaps into .rgp files (by default the same bytes as the window's 作成開始)"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    sub_->add_option("BITMAP", bitmaps_,
                     Say("走査するビットマップ（複数可）", "Bitmaps to scan (one or more)"))
        ->required();
    auto* o = sub_->add_option(
        "-o,--output", output_,
        Say("書き出す .rgp（ビットマップが 1 つのとき）", "The .rgp to write (one bitmap)"));
    // The exclusion makes the parser refuse -o together with -d, so at most one of output_ and
    // outputDir_ is filled when Run sees them.
    sub_->add_option(
            "-d,--output-dir", outputDir_,
            Say("NAME.ext を OUTDIR/NAME.rgp に書きます", "Write NAME.ext to OUTDIR/NAME.rgp"))
        ->excludes(o);
    sub_->add_option(
        "-j,--jobs", jobs_,
        Say("同時に走査する数（既定: コア数）", "Bitmaps scanned at once (default: cores)"));
    // The key options are only stored here, as text and numbers. ToKeyOptions checks their ranges
    // and spellings in Run, so a bad value is reported by this tool's own message and not by the
    // parser's.
    sub_->add_option("--key", key_.keys,
                     Say("背景色 #RRGGBB か white（複数可、白の代わり）",
                         "Background colour #RRGGBB or white (repeatable; replaces white)"));
    sub_->add_option("--tolerance", key_.tolerance,
                     Say("各チャンネルがキー色から N 以内なら背景",
                         "Background within N of a key in every channel"));
    sub_->add_option("--alpha-below", key_.alphaBelow,
                     Say("アルファ値が N 未満の点は背景（PNG/GIF/32 ビット BMP）",
                         "Alpha below N is background (PNG/GIF/32-bit BMP)"));
    sub_->add_option("--background", key_.background,
                     Say("border: 画像の外周とつながる背景色だけを背景にします",
                         "border: only key colour connected to the picture's edge is background"));
    sub_->add_option(
        "--min-island", key_.minIsland,
        Say("N 点未満の形のかたまりを捨てます", "Drop pieces of shape of fewer than N pixels"));
    sub_->add_option("--fill-holes", key_.fillHoles,
                     Say("走査範囲の縁に触れない N 点未満の背景を形にします",
                         "Fill background pieces of fewer than N pixels that touch no edge"));
    sub_->add_flag("--all-rows", key_.allRows,
                   Say("0 行目と 0 列目も走査します", "Scan row 0 and column 0 too"));
    sub_->add_flag("-q,--quiet", quiet_,
                   Say("端末でも進み具合を表示しません", "No progress bar, even on a terminal"));
  }
  // Needs Register first: sub_ is null until then.
  bool Chosen() const override { return sub_->parsed(); }
  int Run(int&, char**) override {
    ScanRequest request;
    request.bitmaps = Paths(bitmaps_);
    request.output = forms::FromFileName(output_);
    request.outputDir = forms::FromFileName(outputDir_);
    // Without -j the value stays 0, which passes this check and goes on to RunScan as the mark for
    // the default number. Only negative values stop here, before the cast to unsigned could turn
    // -1 into a huge count.
    if (jobs_ < 0)
      throw UsageError(Say("-j は 1 以上の数にしてください。", "-j: give a number of 1 or more."));
    request.jobs = static_cast<unsigned>(jobs_);
    request.key = ToKeyOptions(key_);
    request.quiet = quiet_;
    return RunScan(request, platform_);
  }

 private:
  const Platform& platform_;
  CLI::App* sub_ = nullptr;
  std::vector<std::string> bitmaps_;
  std::string output_, outputDir_;
  int jobs_ = 0;
  bool quiet_ = false;
  KeyArguments key_;
};

class InfoCmd : public Command {
 public:
  void Register(CLI::App& app) override {
    sub_ = app.add_subcommand(
        "info",
        Say(".rgp のラン数、点の数、外接矩形、リージョンの矩形と帯の数を表示します",
            "Print a .rgp file's runs, shape pixels, bounding box, region rectangles and bands"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    sub_->add_option("FILE", file_, Say("リージョンプロジェクトファイル", "Region project file"))
        ->required();
    sub_->add_flag("--json", json_, Say("JSON で出力します", "Print JSON"));
  }
  bool Chosen() const override { return sub_->parsed(); }
  // Nothing to check beyond what the parser did, since FILE is required and --json is a plain
  // flag.
  int Run(int&, char**) override { return RunInfo(forms::FromFileName(file_), json_); }

 private:
  CLI::App* sub_ = nullptr;
  std::string file_;
  bool json_ = false;
};

// Takes the format as text and maps it to ExportFormat itself, so an unknown name gets a message
// in the user's language.
class ExportCmd : public Command {
 public:
  void Register(CLI::App& app) override {
    sub_ = app.add_subcommand(
        "export",
        Say(".rgp の形を SVG（輪郭のパス）、PNG/XBM（マスク）、JSON（矩形の一覧）に書き出します",
            "Export a .rgp shape as SVG (outline path), PNG/XBM (mask) or JSON (rectangle list)"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    sub_->add_option("FILE", file_, Say("リージョンプロジェクトファイル", "Region project file"))
        ->required();
    sub_->add_option("--format", format_, "svg | png | xbm | json")->required();
    sub_->add_option("-o,--output", output_, Say("書き出すファイル", "The file to write"))
        ->required();
    sub_->add_flag("--alpha", alpha_,
                   Say("PNG をアルファのマスクにします（既定は 1 ビットの白黒）",
                       "PNG with an alpha mask (default: 1-bit black on white)"));
  }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(int&, char**) override {
    // Left unset on purpose of the chain below: each branch either sets it or throws, so it has a
    // value at the first use. A new format needs a branch here, an enum value and a case in
    // RunExport. The match is exact, so "PNG" is refused.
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
    // Checked after the format is known and before any file is touched. "--format svg --alpha"
    // ends here instead of having the flag silently ignored.
    if (alpha_ && format != ExportFormat::Png)
      throw UsageError(Say("--alpha は PNG のときだけ使えます。", "--alpha is for PNG only."));
    return RunExport(forms::FromFileName(file_), format, forms::FromFileName(output_), alpha_);
  }

 private:
  CLI::App* sub_ = nullptr;
  std::string file_, format_, output_;
  bool alpha_ = false;
};

// The one command that passes argc and argv on; the others leave these parameters unnamed. argc
// travels by reference, so RunShow works on the caller's own count.
class ShowCmd : public Command {
 public:
  explicit ShowCmd(const Platform& p) : platform_(p) {}
  void Register(CLI::App& app) override {
    sub_ = app.add_subcommand(
        "show", Say("テスト表示と同じく、.rgp の形のウィンドウを表示します（クリックで閉じます）",
                    "Show a window in the shape of a .rgp file, as the test display does (a click "
                    "ends it)"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    sub_->add_option("FILE", file_, Say("リージョンプロジェクトファイル", "Region project file"))
        ->required();
    sub_->add_option("BITMAP", bitmap_,
                     Say("ウィンドウに表示するビットマップ（省略時は形を青で表示）",
                         "Bitmap to show in the window (without one the shape shows blue)"));
  }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(int& argc, char** argv) override {
    // Without BITMAP, bitmap_ is empty and an empty path is passed, which is how RunShow learns
    // that there is no picture.
    return RunShow(forms::FromFileName(file_), forms::FromFileName(bitmap_), platform_, argc, argv);
  }

 private:
  const Platform& platform_;
  CLI::App* sub_ = nullptr;
  std::string file_, bitmap_;
};

// Finds its window by id or by title, and either shapes it or, with --reset, gives it back its
// rectangle. Which arguments are needed depends on the others, so Run checks the combinations.
class ApplyCmd : public Command {
 public:
  void Register(CLI::App& app) override {
    sub_ = app.add_subcommand("apply", Say("ほかのプログラムの X11 ウィンドウを .rgp "
                                           "の形にします（--reset で元の四角形に戻します）",
                                           "Shape another program's X11 window from a .rgp file "
                                           "(--reset gives back its rectangle)"));
    sub_->set_help_flag("-h,--help", Say("この説明を表示します", "Print this help"));
    // Not marked required, because --reset works without a file; Run asks for it in the other
    // case.
    sub_->add_option("FILE", file_,
                     Say("リージョンプロジェクトファイル（--reset のときは不要）",
                         "Region project file (not needed with --reset)"));
    auto* w = sub_->add_option("--window", window_,
                               Say("ウィンドウ ID（10 進または 0x で始まる 16 進）",
                                   "Window id (decimal, or hexadecimal with 0x)"));
    // Excluding --window means that at most one of the two is given. Run adds the other half of
    // the rule, that at least one must be.
    sub_->add_option("--name", name_,
                     Say("ウィンドウのタイトル（完全一致）", "Window title (exact)"))
        ->excludes(w);
    sub_->add_option("--offset", offset_,
                     Say("形をずらす量 X,Y（ピクセル）", "Move the shape by X,Y pixels"));
    sub_->add_flag(
        "--reset", reset_,
        Say("形を外して元の四角形に戻します", "Remove the shape: the plain rectangle again"));
  }
  bool Chosen() const override { return sub_->parsed(); }
  int Run(int&, char**) override {
    ApplyRequest request;
    request.reset = reset_;
    if (window_.empty() && name_.empty())
      throw UsageError(Say("--window か --name でウィンドウを指定してください。",
                           "name the window with --window or --name."));
    if (!window_.empty()) {
      // stoul stores in `end` how many characters it read. It stays 0, or is put back to 0, when
      // the text is no number or too large for the type, so a single test below covers every
      // failure.
      std::size_t end = 0;
      unsigned long id = 0;
      try {
        // Base 0 lets the prefix decide: "26" and "0x1a" both give 26.
        id = std::stoul(window_, &end, 0);
      } catch (const std::exception&) {
        end = 0;
      }
      // The whole text must have been used. For "12ab" stoul returns 12 with end 2, but the size
      // is 4, so the value is refused rather than cut to 12.
      if (end == 0 || end != window_.size())
        throw UsageError(Say("--window の値「" + window_ + "」はウィンドウ ID ではありません。",
                             "--window: '" + window_ + "' is no window id."));
      request.window = id;
    } else {
      request.title = name_;
    }
    if (!offset_.empty()) {
      int consumed = 0;
      // %n stores the number of characters read so far and is not counted in the result, hence the
      // 2. "10,-4" gives dx 10, dy -4 and consumed 5, the full length. "10,-4px" also gives 2
      // conversions, but consumed is 5 of 7, so it is refused.
      if (std::sscanf(offset_.c_str(), "%d,%d%n", &request.dx, &request.dy, &consumed) != 2 ||
          consumed != static_cast<int>(offset_.size()))
        throw UsageError(Say("--offset は X,Y の形で指定してください（例: 10,-4）。",
                             "--offset: give X,Y (e.g. 10,-4)."));
    }
    if (!reset_ && file_.empty())
      throw UsageError(Say("リージョンプロジェクトファイルを指定してください。",
                           "give the region project file."));
    // With --reset and no FILE this is an empty path; request.reset tells RunApply which job it
    // has.
    request.rgpPath = forms::FromFileName(file_);
    return RunApply(request);
  }

 private:
  CLI::App* sub_ = nullptr;
  std::string file_, window_, name_, offset_;
  bool reset_ = false;
};

}  // namespace

// Only the scan and show commands need the platform and keep a reference to it, so it must live as
// long as the returned list. A new subcommand takes effect once it is added here.
std::vector<std::unique_ptr<Command>> MakeCommands(const Platform& platform) {
  std::vector<std::unique_ptr<Command>> commands;
  commands.push_back(std::make_unique<ScanCmd>(platform));
  commands.push_back(std::make_unique<InfoCmd>());
  commands.push_back(std::make_unique<ExportCmd>());
  commands.push_back(std::make_unique<ShowCmd>(platform));
  commands.push_back(std::make_unique<ApplyCmd>());
  return commands;
}

}  // namespace cli

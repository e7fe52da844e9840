// `rgnform scan` and `rgnform info` as a user runs them: where the files go, a batch
// with bad bitmaps in it, the keying options on the command line, the refusals, the
// messages in both languages and the help texts.
#include <grp.h>
#include <gtest/gtest.h>
#include <png.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/RunTool.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using clitest::ReadFile;
using clitest::RunTool;

// Row 0 and column 0 give no runs. In row 1, "#.##.r" gives columns 2 to 3 (" 2; 1; 2") and the
// red pixel at column 5 (" 5; 1; 1"); row 2 gives columns 1 to 5 (" 1; 2; 5").
const rgntest::AsciiRows kWorkedExample = {"######", "#.##.r", "######"};
const std::string kWorkedExampleRgp = " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5\r\n";

// Counts line ends, so a last line without '\n' is not counted.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(ScanTool, OutputGoesBesideTheBitmapIntoAFolderOrToTheNamedFile) {
  rgntest::TempDir dir;
  rgntest::WriteAsciiBitmap(dir / "fig.bmp", kWorkedExample);
  rgntest::WriteAsciiBitmap(dir / "two.dots.bmp", kWorkedExample);
  fs::create_directory(dir / "out");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    fs::path written;
  } cases[] = {
      {"beside the bitmap", {(dir / "fig.bmp").string()}, dir / "fig.rgp"},
      {"last extension replaced", {(dir / "two.dots.bmp").string()}, dir / "two.dots.rgp"},
      {"-d folder",
       {"-d", (dir / "out").string(), (dir / "fig.bmp").string()},
       dir / "out" / "fig.rgp"},
      {"-d folder made when missing",
       {"-d", (dir / "new" / "sub").string(), (dir / "fig.bmp").string()},
       dir / "new" / "sub" / "fig.rgp"},
      {"-o file, no extension added",
       {(dir / "fig.bmp").string(), "-o", (dir / "shape").string()},
       dir / "shape"},
  };
  // The cases share one folder and differ only in where the result must appear; the expected bytes
  // are the same for all.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"scan"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "") << "no progress bar when stdout is no terminal";
    // This also catches a file that was not written, since ReadFile then gives an empty string.
    EXPECT_EQ(ReadFile(c.written), kWorkedExampleRgp);
  }
}

// What the tool writes to a terminal: its stdout and stderr on one pseudo-terminal.
std::string RunOnTerminal(const std::vector<std::string>& args, int& status) {
  std::vector<std::string> strings{clitest::ToolPath().string()};
  strings.insert(strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  int master = -1;
  // forkpty makes the new terminal the child's stdin, stdout and stderr, so the tool sees a
  // terminal where RunTool gives it plain files.
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
  // The child clears the locale settings so that the messages are English. execv returns only on
  // failure, and 127 then reaches the caller as the exit status.
  if (pid == 0) {
    ::unsetenv("LANG");
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::string out;
  char buffer[4096];
  // The terminal is drained before waitpid: its buffer is small, and a tool blocked on a full one
  // would never end.
  for (;;) {
    const ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the tool has ended
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(master);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(ScanTool, ProgressBarOnATerminalOnly) {
  rgntest::TempDir dir;
  std::vector<std::string> args{"scan", "-d", (dir / "out").string()};
  for (int i = 0; i < 5; ++i) {
    const fs::path p = dir / ("b" + std::to_string(i) + ".bmp");
    rgntest::WriteAsciiBitmap(p, kWorkedExample);
    args.push_back(p.string());
  }
  // The sixth bitmap does not exist. It still counts as done, which is why the bar ends at 6/6
  // while the exit status is 1.
  args.push_back((dir / "missing.bmp").string());
  int status = -1;
  const std::string shown = RunOnTerminal(args, status);
  EXPECT_EQ(status, 1);
  // The final state: count, bar, rate and time left, and the failure above it.
  EXPECT_NE(shown.find("6/6 [##############################]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/s  left 0:00"), std::string::npos) << shown;
  EXPECT_NE(shown.find("rgnform: bitmap '" + (dir / "missing.bmp").string() + "' not found."),
            std::string::npos)
      << shown;
  // Goes in behind "scan", which has to stay the first argument. The option silences the bar but
  // not the failure message.
  args.insert(args.begin() + 1, "--quiet");
  const std::string quiet = RunOnTerminal(args, status);
  EXPECT_EQ(quiet.find("6/6"), std::string::npos) << quiet;
  EXPECT_NE(quiet.find("not found."), std::string::npos) << quiet;
}

TEST(ScanTool, BatchWithBadBitmapsReportsEachAndDoesTheRest) {
  rgntest::TempDir dir;
  std::vector<std::string> args{"scan", "-j", "3", "-d", dir.path().string()};
  for (int i = 0; i < 6; ++i) {
    const fs::path p = dir / ("good" + std::to_string(i) + ".bmp");
    rgntest::WriteAsciiBitmap(p, kWorkedExample);
    args.push_back(p.string());
    // The bad bitmaps stand between good ones, after good2 and good4, so the test fails if the
    // batch stops at the first error.
    if (i == 2) args.push_back((dir / "missing.bmp").string());
    if (i == 4) {
      rgntest::WriteBytes(dir / "text.bmp", {'h', 'e', 'l', 'l', 'o'});
      args.push_back((dir / "text.bmp").string());
    }
  }
  const auto r = RunTool(args);
  EXPECT_EQ(r.status, 1);
  // One line for each bad bitmap and nothing for the good ones.
  EXPECT_EQ(Lines(r.err), 2) << r.err;
  EXPECT_NE(r.err.find("bitmap '" + (dir / "missing.bmp").string() + "' not found."),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("bitmap '" + (dir / "text.bmp").string() + "' is not a picture file."),
            std::string::npos)
      << r.err;
  // With three jobs the order of completion is open, so the files are checked by name and the
  // messages by content, not by position.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(ReadFile(dir / ("good" + std::to_string(i) + ".rgp")), kWorkedExampleRgp);
  EXPECT_FALSE(fs::exists(dir / "missing.rgp"));
  EXPECT_FALSE(fs::exists(dir / "text.rgp"));
}

TEST(ScanTool, RefusesToOverwriteTheBitmapOrOneOutputTwice) {
  rgntest::TempDir dir;
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  const std::string before = ReadFile(dir / "a.bmp");
  // A hard link is a second name for the same file, not a path that resolves to the first.
  // Comparing path texts, even resolved ones, would miss it; the tool has to recognise the file
  // itself.
  fs::create_hard_link(dir / "a.bmp", dir / "alias.rgp");
  auto r = RunTool({"scan", (dir / "a.bmp").string(), "-o", (dir / "alias.rgp").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rgnform: project file '" + (dir / "alias.rgp").string() +
                       "' is the bitmap itself: give another name.\n");
  // The exit status alone would not show whether the bitmap had been truncated before the refusal.
  EXPECT_EQ(ReadFile(dir / "a.bmp"), before);

  // a.bmp and a.png would both become a.rgp: the first is written, the second refused.
  fs::create_directory(dir / "b");
  rgntest::WriteAsciiBitmap(dir / "b" / "a.png", {"###", "###", "###"});
  r = RunTool({"scan", "-d", (dir / "out").string(), (dir / "a.bmp").string(),
               (dir / "b" / "a.png").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("also the output of another bitmap"), std::string::npos) << r.err;

  // One file under two spellings: through "." in its folder, or through a symbolic link.
  fs::create_directory(dir / "c");
  rgntest::WriteAsciiBitmap(dir / "c" / "e.bmp", kWorkedExample);
  rgntest::WriteAsciiBitmap(dir / "c" / "e.png", kWorkedExample);
  rgntest::WriteAsciiBitmap(dir / "c" / "link.bmp", kWorkedExample);
  // The link target is relative to the link's own folder, so link.rgp leads to c/e.rgp. That file
  // does not exist yet when the link is made.
  fs::create_symlink("e.rgp", dir / "c" / "link.rgp");
  // In the first pair both bitmaps lead to e.rgp, once through "c/." in the path. In the second,
  // link.bmp leads to link.rgp and from there to e.rgp.
  const std::vector<std::vector<std::string>> spellings = {
      {(dir / "c" / "e.bmp").string(), (dir / "c" / "." / "e.png").string()},
      {(dir / "c" / "e.bmp").string(), (dir / "c" / "link.bmp").string()},
  };
  for (const auto& bitmaps : spellings) {
    SCOPED_TRACE(bitmaps[1]);
    std::vector<std::string> args{"scan"};
    args.insert(args.end(), bitmaps.begin(), bitmaps.end());
    r = RunTool(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("also the output of another bitmap"), std::string::npos) << r.err;
  }
}

TEST(ScanTool, KeyingOptionsReachTheScan) {
  rgntest::TempDir dir;
  // Green background, a white eye inside a black figure, a speck.
  const rgntest::AsciiLegend legend{{'g', 0x00FF00}, {'#', 0x000000}, {'.', 0xFFFFFF}};
  rgntest::WriteAsciiBitmap(dir / "k.bmp",
                            {"gggggg", "g####g", "g#..#g", "g####g", "gggggg", "g#gggg", "gggggg"},
                            legend);
  const fs::path out = dir / "k.rgp";
  // By default only white is background, so in row 2 the eye at columns 2 and 3 splits the run
  // into " 1; 2; 1" and " 4; 2; 2". A --key replaces white: with green alone the eye is shape and
  // row 2 becomes " 1; 2; 4". Naming white as a second key opens the eye again. A minimum island
  // of 2 removes the one-pixel speck in row 5. The --all-rows figures equal those of --key because
  // row 0 and column 0 are all green and can add no run.
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string rgp;
  } cases[] = {
      {"default: green is shape",
       {},
       " 1; 1; 5\r\n 1; 2; 1\r\n 4; 2; 2\r\n 1; 3; 5\r\n 1; 4; 5\r\n 1; 5; 5\r\n 1; 6; 5\r\n"},
      {"--key", {"--key", "#00FF00"}, " 1; 1; 4\r\n 1; 2; 4\r\n 1; 3; 4\r\n 1; 5; 1\r\n"},
      {"--key with --min-island",
       {"--key", "#00ff00", "--min-island", "2"},
       " 1; 1; 4\r\n 1; 2; 4\r\n 1; 3; 4\r\n"},
      {"--key twice",
       {"--key", "#00FF00", "--key", "white"},
       " 1; 1; 4\r\n 1; 2; 1\r\n 4; 2; 1\r\n 1; 3; 4\r\n 1; 5; 1\r\n"},
      {"--all-rows",
       {"--key", "#00FF00", "--all-rows"},
       " 1; 1; 4\r\n 1; 2; 4\r\n 1; 3; 4\r\n 1; 5; 1\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases write the same project file, so each run also has to replace the longer or shorter
    // result of the one before.
    std::vector<std::string> args{"scan", (dir / "k.bmp").string(), "-o", out.string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(out), c.rgp);
  }
}

// A 5 x 3 RGBA PNG: row 1 holds black pixels of alpha 255, 255, 153 at columns 1..3;
// every other pixel is black with alpha 0.
void WriteAlphaPng(const fs::path& path) {
  // Zero in every byte makes each pixel black and fully transparent; only three alpha bytes are
  // then changed.
  std::vector<png_byte> rgba(5 * 3 * 4, 0);
  const png_byte alphas[] = {255, 255, 153};
  // Four bytes a pixel with alpha last: for x = 1 the index is (5 + 1) * 4 + 3 = 27.
  for (int x = 1; x <= 3; ++x) rgba[(5 * 1 + x) * 4 + 3] = alphas[x - 1];
  png_image image{};
  // libpng's simplified interface wants the structure zeroed and the version set before any call.
  image.version = PNG_IMAGE_VERSION;
  image.width = 5;
  image.height = 3;
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 means tightly packed rows, and the result is nonzero on success. A failed
  // ASSERT leaves only this helper; the calling test goes on.
  ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr), 0);
}

TEST(ScanTool, AlphaBelowKeysOutTransparentPixels) {
  rgntest::TempDir dir;
  WriteAlphaPng(dir / "a.png");
  // Without the option all pixels are black shape, so rows 1 and 2 run over columns 1 to 4. With a
  // limit of 128 the alphas 255, 255 and 153 stay, three pixels from column 1, and row 2 vanishes.
  // The limits 153 and 154 pin the comparison: 153 < 153 is false and keeps the third pixel, 153 <
  // 154 drops it.
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string rgp;
  } cases[] = {
      {"alpha plays no part by default: transparent black is shape",
       {},
       " 1; 1; 4\r\n 1; 2; 4\r\n"},
      {"--alpha-below 128", {"--alpha-below", "128"}, " 1; 1; 3\r\n"},
      {"--alpha-below 154", {"--alpha-below", "154"}, " 1; 1; 2\r\n"},
      {"--alpha-below 153: 153 is not below", {"--alpha-below", "153"}, " 1; 1; 3\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"scan", (dir / "a.png").string(), "-o", (dir / "a.rgp").string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = RunTool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "a.rgp"), c.rgp);
  }
}

TEST(ScanTool, CommandLinesItCannotFollowExitWithTwo) {
  rgntest::TempDir dir;
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  const std::string a = (dir / "a.bmp").string();
  // Each line is wrong in its form, not in its files: the bitmap exists, so a status of 2 can only
  // come from the command line. Bitmaps that fail give 1 in the other tests.
  const std::vector<std::vector<std::string>> cases = {
      {"frobnicate"},
      {"scan"},
      {"scan", a, a, "-o", (dir / "x.rgp").string()},
      {"scan", a, "--key", "red"},
      {"scan", a, "--key", "#12345"},
      {"scan", a, "--tolerance", "256"},
      {"scan", a, "--tolerance", "many"},
      {"scan", a, "--alpha-below", "-1"},
      {"scan", a, "--background", "sky"},
      {"scan", a, "-o", (dir / "x.rgp").string(), "-d", dir.path().string()},
      {"info"},
  };
  for (const auto& args : cases) {
    std::string line;
    for (const auto& a2 : args) line += a2 + " ";
    SCOPED_TRACE(line);
    const auto r = RunTool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    // rfind with position 0 matches only at the start, so the message must begin with the
    // program's name.
    EXPECT_EQ(r.err.rfind("rgnform: ", 0), 0u) << r.err;
  }
  // The refusal has to come before any output: x.rgp is the file named with -o, a.rgp the one that
  // would go beside the bitmap.
  EXPECT_FALSE(fs::exists(dir / "x.rgp"));
  EXPECT_FALSE(fs::exists(dir / "a.rgp"));
}

TEST(ScanTool, MessagesFollowTheLocale) {
  rgntest::TempDir dir;
  const std::string missing = (dir / "none.bmp").string();
  const std::string ja = "rgnform: ビットマップ「" + missing + "」が見つかりません。\n";
  const std::string en = "rgnform: bitmap '" + missing + "' not found.\n";
  // The expected text is a reference to ja or en above, which must outlive the table.
  struct Case {
    std::vector<std::string> env;
    const std::string& expected;
  } cases[] = {
      {{}, en},
      {{"LANG=ja_JP.UTF-8"}, ja},
      {{"LANG=C", "LC_MESSAGES=ja_JP.UTF-8"}, ja},
      {{"LANG=ja_JP.UTF-8", "LC_ALL=C"}, en},
      {{"LANG=en_US.UTF-8", "LC_ALL=ja_JP.eucJP"}, ja},
      {{"LANG=ja_JP.UTF-8", "LC_ALL="}, ja},
  };
  for (const Case& c : cases) {
    // back() must not be called on the empty list of the first case.
    SCOPED_TRACE(c.env.empty() ? std::string("(none)") : c.env.back());
    const auto r = RunTool({"scan", missing}, c.env);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.expected);
  }
  // The same Japanese texts as the main window, in one line.
  rgntest::WriteAsciiBitmap(dir / "big.bmp", rgntest::AsciiRows(1002, std::string(1002, '#')));
  const auto r = RunTool({"scan", (dir / "big.bmp").string()}, {"LANG=ja_JP.UTF-8"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "rgnform: ビットマップ「" + (dir / "big.bmp").string() +
                "」は白以外の点が多すぎるため、リージョンを作成できません。 白以外の点は 1,000,000 "
                "個までにしてください。\n");
}

TEST(ScanTool, UnwritableProjectFileIsReportedWithItsReason) {
  rgntest::TempDir dir;
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  // The folder "no" is never created. Unlike a -d folder, the parent of a file named with -o is
  // not made by the tool.
  const std::string target = (dir / "no" / "x.rgp").string();
  auto r = RunTool({"scan", (dir / "a.bmp").string(), "-o", target}, {"LANG=ja_JP.UTF-8"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rgnform: ファイル「" + target +
                       "」を作成できません。 ファイルまたはフォルダが見つかりません。\n");
  r = RunTool({"scan", (dir / "a.bmp").string(), "-o", target});
  EXPECT_EQ(r.err, "rgnform: cannot create file '" + target + "': No such file or directory.\n");
}

// Names on the disk that are no UTF-8 (Latin-1, EUC-JP) are bytes to be kept: the tool
// opens and writes exactly those names, and its messages show U+FFFD in their place.
TEST(ScanTool, FileNamesThatAreNoUtf8KeepTheirBytes) {
  rgntest::TempDir dir;
  // 0xE9 would open a three-byte sequence in UTF-8, and the '.' behind it makes that invalid. The
  // '.' also ends the hex escape in the source, which would otherwise take in any hex digit that
  // follows.
  const fs::path latin1 = dir / "caf\xe9.bmp";
  const fs::path eucjp = dir / "\xc6\xfc\xcb\xdc.bmp";
  rgntest::WriteAsciiBitmap(latin1, kWorkedExample);
  rgntest::WriteAsciiBitmap(eucjp, kWorkedExample);
  const fs::path png = dir / "p\xe9.png";  // read through the toolkit, not our BMP decoder
  WriteAlphaPng(png);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    fs::path written;
  } cases[] = {
      {"beside a Latin-1 bitmap", {"scan", latin1.string()}, dir / "caf\xe9.rgp"},
      {"beside an EUC-JP bitmap", {"scan", eucjp.string()}, dir / "\xc6\xfc\xcb\xdc.rgp"},
      {"beside a PNG", {"scan", png.string()}, dir / "p\xe9.rgp"},
      {"a PNG's alpha",
       {"scan", png.string(), "--alpha-below", "128", "-o", (dir / "a\xe9.rgp").string()},
       dir / "a\xe9.rgp"},
      {"-o", {"scan", latin1.string(), "-o", (dir / "o\xff.rgp").string()}, dir / "o\xff.rgp"},
      {"-d",
       {"scan", "-d", (dir / "d\xe9").string(), latin1.string()},
       dir / "d\xe9" / "caf\xe9.rgp"},
      {"export",
       {"export", "--format", "json", (dir / "caf\xe9.rgp").string(), "-o",
        (dir / "e\xe9.json").string()},
       dir / "e\xe9.json"},
  };
  // The order matters: the export case reads the project file that the first case wrote.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = RunTool(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(c.written));
  }
  EXPECT_EQ(ReadFile(dir / "caf\xe9.rgp"), kWorkedExampleRgp);
  // The alpha plays no part here, so the black PNG gives columns 1 to 4 in rows 1 and 2; with the
  // limit of 128 only the three opaque enough pixels remain.
  EXPECT_EQ(ReadFile(dir / "p\xe9.rgp"), " 1; 1; 4\r\n 1; 2; 4\r\n");
  EXPECT_EQ(ReadFile(dir / "a\xe9.rgp"), " 1; 1; 3\r\n");
  // These three bytes are U+FFFD in UTF-8. A name holding them would mean that the tool had used
  // the text meant for display as a file name.
  for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string().find("\xef\xbf\xbd"), std::string::npos) << entry.path();

  auto r = RunTool({"info", "--json", (dir / "caf\xe9.rgp").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // JSON output must be valid text, so here the replacement character is expected where the name
  // has its odd byte.
  EXPECT_NE(r.out.find("caf\xef\xbf\xbd.rgp"), std::string::npos) << r.out;
  r = RunTool({"scan", (dir / "no\xe9.bmp").string()}, {"LANG=ja_JP.UTF-8"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rgnform: ビットマップ「" + (dir / "no\xef\xbf\xbd.bmp").string() +
                       "」が見つかりません。\n");
}

// The tool run by a user who may not write everywhere: as root, by the user nobody (a
// child drops to it first; 77 when that user cannot reach the tool or the folder).
constexpr int kCannotRunAsNobody = 77;
// Root passes the permission checks on folders, so a read-only folder would not stop the tool. The
// child gives up root, calls RunTool and sends the error text back through a pipe; the status
// travels as its exit status. The tool's stdout is not passed on, so `out` stays empty on this
// path.
clitest::ToolResult RunToolUnprivileged(const std::vector<std::string>& args,
                                        const std::vector<std::string>& env,
                                        const fs::path& folder) {
  if (::geteuid() != 0) return RunTool(args, env);
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    const uid_t nobody = 65534;
    // Groups and group id go first, because after the user id has changed the process may no
    // longer set them. The real id changes too, and access() checks with that one.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
        ::setresuid(nobody, nobody, nobody) != 0 ||
        ::access(clitest::ToolPath().c_str(), X_OK) != 0 || ::access(folder.c_str(), X_OK) != 0)
      ::_exit(kCannotRunAsNobody);
    const auto r = RunTool(args, env);
    // A short write ends the child with -1, which the parent sees as 255.
    const ssize_t written = ::write(pipeFds[1], r.err.data(), r.err.size());
    ::_exit(written == static_cast<ssize_t>(r.err.size()) ? r.status : -1);
  }
  ::close(pipeFds[1]);
  clitest::ToolResult result;
  char buffer[4096];
  // The read ends when no process holds the write end any more, so the parent had to close its own
  // copy first. Reading comes before waitpid so that a long text cannot block the child.
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    result.err.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

// A -d folder that cannot be made says why (here: its parent may not be written), not
// that a folder is missing.
TEST(ScanTool, OutputFolderThatCannotBeMadeIsReportedWithItsReason) {
  rgntest::TempDir dir;
  rgntest::WriteAsciiBitmap(dir / "a.bmp", kWorkedExample);
  // The modes let another user enter the test's folder and read the bitmap, while 0555 keeps even
  // the owner from creating anything in "ro".
  fs::create_directory(dir / "ro");
  ::chmod(dir.path().c_str(), 0755);
  ::chmod((dir / "a.bmp").c_str(), 0644);
  ::chmod((dir / "ro").c_str(), 0555);
  const std::string out = (dir / "ro" / "new").string();
  const auto r = RunToolUnprivileged({"scan", "-d", out, (dir / "a.bmp").string()},
                                     {"LANG=ja_JP.UTF-8"}, dir.path());
  if (r.status == kCannotRunAsNobody) GTEST_SKIP() << "the user nobody cannot reach the tool";
  EXPECT_EQ(r.status, 1);
  // The message names the project file that could not be written, but the reason is the one from
  // making its folder.
  EXPECT_EQ(r.err, "rgnform: ファイル「" + out +
                       "/a.rgp」を作成できません。 アクセスが拒否されました。\n");
  EXPECT_FALSE(fs::exists(dir / "ro" / "new"));
}

TEST(InfoTool, FiguresOfTheFileAndItsRegion) {
  rgntest::TempDir dir;
  // Two overlapping runs in row 1 and one in row 2 that is equal to their union.
  {
    // Binary mode keeps the "\r\n" line ends as they are written here.
    std::FILE* f = std::fopen((dir / "o.rgp").c_str(), "wb");
    std::fputs(" 2; 1; 4\r\n 4; 1; 3\r\n 2; 2; 5\r\n 9; 4; 1\r\n", f);
    std::fclose(f);
  }
  auto r = RunTool({"info", (dir / "o.rgp").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Row 1 joins columns 2 to 5 and 4 to 6 into 2 to 6, five pixels; row 2 has the same five and
  // row 4 has one, which makes 11. The box ends are exclusive: columns 2 to 9 and rows 1 to 4 give
  // (10, 5) and 8 x 4. Rows 1 and 2 are alike and merge into one rectangle, so with the dot there
  // are two rectangles in two bands, while "runs" counts the four lines of the file.
  EXPECT_EQ(r.out,
            "runs              4\n"
            "shape pixels      11\n"
            "bounding box      (2, 1) - (10, 5)  8 x 4\n"
            "region            2 rectangles in 2 bands\n");
  r = RunTool({"info", "--json", (dir / "o.rgp").string()});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"runs\": 4"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"shape_pixels\": 11"), std::string::npos);
  EXPECT_NE(r.out.find("\"rectangles\": 2"), std::string::npos);
  EXPECT_NE(r.out.find("\"bands\": 2"), std::string::npos);

  {
    std::FILE* f = std::fopen((dir / "bad.rgp").c_str(), "wb");
    // The second line has an empty middle field; the message counts lines from 1.
    std::fputs(" 1; 1; 1\r\n 1;; 2\r\n", f);
    std::fclose(f);
  }
  r = RunTool({"info", (dir / "bad.rgp").string()}, {"LANG=ja_JP.UTF-8"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "rgnform: リージョンプロジェクトファイル「" + (dir / "bad.rgp").string() +
                       "」の 2 行目が正しくありません。\n");
}

TEST(HelpTexts, EverySubcommandExplainsItself) {
  for (const char* sub : {"", "scan", "info", "export", "show", "apply"}) {
    for (const char* lang : {"LANG=C", "LANG=ja_JP.UTF-8"}) {
      SCOPED_TRACE(std::string(sub) + " " + lang);
      std::vector<std::string> args;
      // The empty name stands for the program without a subcommand, so "--help" is then the only
      // argument.
      if (*sub != '\0') args.emplace_back(sub);
      args.emplace_back("--help");
      const auto r = RunTool(args, {lang});
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(r.out.find(std::string(lang) == "LANG=C" ? "Usage: rgnform" : "使い方: rgnform"),
                std::string::npos)
          << r.out;
      // An empty name would be found in any text, so the check would say nothing.
      if (*sub != 0) {
        EXPECT_NE(r.out.find(sub), std::string::npos);
      }
    }
  }
  const auto r = RunTool({"--help"}, {"LANG=ja_JP.UTF-8"});
  EXPECT_NE(r.out.find("ビットマップ"), std::string::npos) << r.out;
}

}  // namespace

// `rgnform export`: every format, read back to pixels (SVG drawn by rsvg-convert, PNG
// read by libpng, XBM and JSON parsed here), gives exactly the pixels of the runs.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/RunTool.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using clitest::ReadFile;
using clitest::RunTool;
using Pixels = std::set<std::pair<int, int>>;  // (x, y)

// Runs are written as project text, exported by the command line tool and read back into a set of
// (x, y) pixels, which must equal the set painted directly from the same runs. The readers for
// PNG, XBM and JSON also return the picture's size, and an SVG is first drawn to a PNG so that it
// can share the PNG reader. Two further tests pin down the exact outline of an SVG, and the exit
// status, messages and files left behind when an export is refused.
struct Run {
  int x, y, w;
};

// Every line starts with a space before x, as in " 1; 1; 0". The negative case further down writes
// its line by hand, with the minus sign in that place.
std::string RgpText(const std::vector<Run>& runs) {
  std::string text;
  for (const Run& r : runs)
    text += " " + std::to_string(r.x) + "; " + std::to_string(r.y) + "; " + std::to_string(r.w) +
            "\r\n";
  return text;
}

// The set absorbs overlaps: runs {3, 1, 4}, {5, 1, 4} and {3, 1, 2} together give x = 3 to 8 on
// row 1, six pixels. A run of width 0 adds nothing.
Pixels Paint(const std::vector<Run>& runs) {
  Pixels p;
  for (const Run& r : runs)
    for (int x = r.x; x < r.x + r.w; ++x) p.insert({x, r.y});
  return p;
}

// The bytes go out unchanged, line ends included, and the file is closed before returning, so the
// tool started next sees all of it.
void Write(const fs::path& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Pixels of a PNG whose alpha is at least half, or (without alpha) whose grey is dark.
Pixels ReadPng(const fs::path& path, int& width, int& height) {
  // libpng's simplified API needs the structure zeroed and its version set before the first call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  EXPECT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << path;
  // Asking for RGBA makes libpng convert whatever the file holds, so the index below can count on
  // four bytes per pixel. A file without alpha reads as alpha 255.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
  EXPECT_NE(png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr), 0);
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  Pixels p;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const png_byte* px = &buffer[(std::size_t(y) * width + x) * 4];
      // Both conditions must hold. Without an alpha channel the first is true everywhere and the
      // colour decides; red alone is enough for a grey picture, where the three channels are
      // equal.
      if (px[3] >= 128 && px[0] < 128) p.insert({x, y});
    }
  }
  return p;
}

Pixels ReadXbm(const std::string& text, int& width, int& height) {
  // The header is read by position, as "#define", a name and a number, twice. Width must therefore
  // come before height.
  std::istringstream in(text);
  std::string word, name;
  in >> word >> name >> width >> word >> name >> height;
  const std::size_t open = text.find('{');
  std::vector<int> bytes;
  // The search starts at the brace, so nothing in the header can be taken for data. Each value is
  // read as exactly two hex digits after "0x".
  for (std::size_t i = text.find("0x", open); i != std::string::npos; i = text.find("0x", i + 2))
    bytes.push_back(std::stoi(text.substr(i + 2, 2), nullptr, 16));
  // Each row is padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
  const int rowBytes = (width + 7) / 8;
  EXPECT_EQ(bytes.size(), std::size_t(rowBytes) * height);
  Pixels p;
  // The lowest bit of a byte is its leftmost pixel, so x = 9 is found in the row's byte 1 under
  // the mask 1 << 1.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (bytes[std::size_t(y) * rowBytes + x / 8] & (1 << (x % 8))) p.insert({x, y});
  return p;
}

Pixels ReadJson(const std::string& text, int& width, int& height) {
  const auto j = nlohmann::json::parse(text);
  width = j["width"];
  height = j["height"];
  Pixels p;
  // A rectangle is [x, y, width, height]. The insert reports a pixel already present, so
  // rectangles that overlap fail here even if the final set would be right.
  for (const auto& r : j["rectangles"])
    for (int y = r[1]; y < int(r[1]) + int(r[3]); ++y)
      for (int x = r[0]; x < int(r[0]) + int(r[2]); ++x)
        EXPECT_TRUE(p.insert({x, y}).second) << "overlap";
  return p;
}

struct ShapeCase {
  const char* name;
  std::vector<Run> runs;
};

std::vector<ShapeCase> Shapes() {
  std::vector<ShapeCase> cases = {
      {"one pixel", {{1, 1, 1}}},
      {"ring with a hole and an island in it",
       {{2, 2, 8},
        {2, 3, 8},
        {2, 4, 2},
        {7, 4, 3},
        {2, 5, 2},
        {5, 5, 1},
        {7, 5, 3},
        {2, 6, 2},
        {7, 6, 3},
        {2, 7, 8}}},
      {"corners touching diagonally", {{1, 1, 1}, {3, 1, 1}, {2, 2, 1}, {1, 3, 1}, {3, 3, 1}}},
      {"overlapping and repeated runs", {{3, 1, 4}, {5, 1, 4}, {3, 1, 2}, {1, 2, 9}}},
      {"stairs", {{1, 1, 2}, {2, 2, 2}, {3, 3, 2}, {4, 4, 2}}},
  };
  // The seed is fixed and the engine's sequence is set by the C++ standard, so the noise is the
  // same on every run and a failure can be repeated.
  std::mt19937 random(5);
  ShapeCase noise{"noise", {}};
  for (int y = 1; y < 40; ++y) {
    int x = 1 + int(random() % 3);
    while (x < 60) {
      const int w = 1 + int(random() % 4);
      noise.runs.push_back({x, y, w});
      // The gap is 1 to 3 pixels and never 0, so neighbouring runs in a row stay apart.
      x += w + 1 + int(random() % 3);
    }
  }
  cases.push_back(noise);
  return cases;
}

bool HaveRsvg() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

TEST(ExportTool, EveryFormatReadBackGivesTheShapesPixels) {
  rgntest::TempDir dir;
  for (const ShapeCase& c : Shapes()) {
    SCOPED_TRACE(c.name);
    const fs::path rgp = dir / "s.rgp";
    Write(rgp, RgpText(c.runs));
    const Pixels expected = Paint(c.runs);
    // The expected size is measured from the origin, not from the shape's own left and top: the
    // single pixel (1, 1) needs a picture of 2 by 2.
    int right = 0, bottom = 0;
    for (const auto& [x, y] : expected) {
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
    for (const char* format : {"svg", "png", "png-alpha", "xbm", "json"}) {
      SCOPED_TRACE(format);
      // "png-alpha" is a label of this test only. The tool is given "png" plus the --alpha option,
      // while the label keeps the two output files apart.
      const bool alpha = std::string(format) == "png-alpha";
      const fs::path out = dir / (std::string("out.") + format);
      std::vector<std::string> args{"export",     "--format", alpha ? "png" : format,
                                    rgp.string(), "-o",       out.string()};
      if (alpha) args.emplace_back("--alpha");
      const auto r = RunTool(args);
      ASSERT_EQ(r.status, 0) << r.err;
      int width = -1, height = -1;
      Pixels got;
      if (std::string(format) == "svg") {
        if (!HaveRsvg()) GTEST_SKIP() << "rsvg-convert is not installed";
        const fs::path drawn = dir / "svg.png";
        ASSERT_EQ(std::system(
                      ("rsvg-convert '" + out.string() + "' -o '" + drawn.string() + "'").c_str()),
                  0);
        got = ReadPng(drawn, width, height);
        const std::string svg = ReadFile(out);
        EXPECT_EQ(svg.find("<rect"), std::string::npos) << "an outline, not rectangles";
      } else if (std::string(format).rfind("png", 0) == 0) {
        // The prefix test lets both PNG variants in here.
        got = ReadPng(out, width, height);
      } else if (std::string(format) == "xbm") {
        got = ReadXbm(ReadFile(out), width, height);
      } else {
        got = ReadJson(ReadFile(out), width, height);
      }
      EXPECT_EQ(width, right);
      EXPECT_EQ(height, bottom);
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(ExportTool, SvgIsOnePathOfContours) {
  rgntest::TempDir dir;
  // A square with a square hole: two contours, eight corners each way.
  Write(dir / "h.rgp", RgpText({{1, 1, 3}, {1, 2, 1}, {3, 2, 1}, {1, 3, 3}}));
  const auto r = RunTool(
      {"export", "--format", "svg", (dir / "h.rgp").string(), "-o", (dir / "h.svg").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string svg = ReadFile(dir / "h.svg");
  EXPECT_NE(svg.find("fill-rule=\"evenodd\""), std::string::npos);
  // The leading space keeps the search from matching an attribute whose name merely ends in d. The
  // pattern is four characters long, hence the d + 4 below.
  const std::size_t d = svg.find(" d=\"");
  const std::string path = svg.substr(d + 4, svg.find('"', d + 4) - d - 4);
  // Corners lie on pixel edges, so pixels 1 to 3 are bounded by 1 and 4, and the missing pixel (2,
  // 2) by 2 and 3. The outer contour runs right, down, left, up; the hole runs right, up, left,
  // down, the opposite way round.
  EXPECT_EQ(path, "M1 1H4V4H1V1Z M2 3H3V2H2V3Z");
}

TEST(ExportTool, RefusalsAndFailures) {
  rgntest::TempDir dir;
  Write(dir / "zero.rgp", " 1; 1; 0\r\n");
  Write(dir / "neg.rgp", "-3; 1; 5\r\n");
  Write(dir / "ok.rgp", " 1; 1; 1\r\n");
  // The right edge, 1 + 2000000000, still fits a 32-bit int, so the refusal must come from the
  // size limit and not from an overflow.
  Write(dir / "wide.rgp", " 1; 1; 1\r\n 1; 2; 2000000000\r\n");
  Write(dir / "tall.rgp", " 1; 1000000; 1\r\n");
  Write(dir / "keep.json", "old");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Status 2 stands for a wrong command line, status 1 for a file or shape that cannot be
    // exported.
    int status;
  } cases[] = {
      {"no shape pixel",
       {"--format", "json", (dir / "zero.rgp").string(), "-o", (dir / "z.json").string()},
       1},
      {"negative coordinates in a picture",
       {"--format", "png", (dir / "neg.rgp").string(), "-o", (dir / "n.png").string()},
       1},
      {"unknown format",
       {"--format", "bmp", (dir / "ok.rgp").string(), "-o", (dir / "x.bmp").string()},
       2},
      {"--alpha without png",
       {"--format", "svg", "--alpha", (dir / "ok.rgp").string(), "-o", (dir / "x.svg").string()},
       2},
      {"missing file",
       {"--format", "svg", (dir / "none.rgp").string(), "-o", (dir / "x.svg").string()},
       1},
      {"unwritable place",
       {"--format", "json", (dir / "ok.rgp").string(), "-o", (dir / "no" / "x.json").string()},
       1},
      {"wider than a picture can be",
       {"--format", "png", (dir / "wide.rgp").string(), "-o", (dir / "w.png").string()},
       1},
      {"higher than a picture can be",
       {"--format", "xbm", (dir / "tall.rgp").string(), "-o", (dir / "t.xbm").string()},
       1},
      {"the output is the project file itself",
       {"--format", "json", (dir / "ok.rgp").string(), "-o", (dir / "." / "ok.rgp").string()},
       1},
      {"the output is a link to the project file",
       {"--format", "svg", (dir / "ok.rgp").string(), "-o", (dir / "link.rgp").string()},
       1},
  };
  // The link must exist before the loop reaches its case. Its relative target is resolved from the
  // link's own directory.
  fs::create_symlink("ok.rgp", dir / "link.rgp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args{"export"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto r = RunTool(args);
    EXPECT_EQ(r.status, c.status);
    // A failure reports exactly one line on the error stream.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // A refused export must not leave even an empty output file.
  for (const char* name : {"z.json", "n.png", "x.bmp", "x.svg", "w.png", "t.xbm"})
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  // The two cases that name the project file as output, once through "." and once through the
  // link, must leave its bytes alone. Comparing the path texts would not catch either.
  EXPECT_EQ(ReadFile(dir / "ok.rgp"), " 1; 1; 1\r\n");
  const auto wide = RunTool(
      {"export", "--format", "png", (dir / "wide.rgp").string(), "-o", (dir / "w.png").string()});
  EXPECT_NE(wide.err.find("too large for a picture"), std::string::npos) << wide.err;
  // SVG takes negative coordinates.
  const auto r = RunTool({"export", "--format", "svg", (dir / "neg.rgp").string(), "-o",
                          (dir / "keep.json").string()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The run covers x = -3 to 1 on row 1. The box starts at -3 and is 5 wide, up to the edge at 2;
  // vertically it starts at 0, not at the shape's top, and is 2 high.
  EXPECT_NE(ReadFile(dir / "keep.json").find("viewBox=\"-3 0 5 2\""), std::string::npos);
}

}  // namespace

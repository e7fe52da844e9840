// The keying options on small pictures drawn as text, each option alone and combined;
// and with default options the keyed scan gives exactly the plain scan's runs.
#include "scan/KeyedScan.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using rgnfile::kTableLast;
using rgnfile::RunRec;

// '.' white, '#' black, 'g' green, 'n' near green (16, 15, 16 away), 'w' almost white
// (255, 255, 254), 't' black with alpha 0, 'h' black with alpha 128.
struct Drawing {
  // Row by row from the top, one 32-bit value per pixel: alpha in the highest byte, then red,
  // green and blue.
  std::vector<std::uint32_t> pixels;
  std::int32_t width = 0, height = 0;
  // The view borrows the vector's storage, so the Drawing must outlive it and keep its pixels
  // unchanged in number. The last value is the distance between rows in pixels, here equal to the
  // width.
  scan::PixelView view() const { return {pixels.data(), width, height, width}; }
};

// The width is taken from the first row, so there must be at least one row and all rows must have
// the same length.
Drawing Draw(const std::vector<std::string>& rows) {
  Drawing d;
  d.height = static_cast<std::int32_t>(rows.size());
  d.width = static_cast<std::int32_t>(rows[0].size());
  for (const std::string& row : rows) {
    for (char c : row) {
      switch (c) {
        case '.': d.pixels.push_back(0xFFFFFFFF); break;
        case '#': d.pixels.push_back(0xFF000000); break;
        case 'g': d.pixels.push_back(0xFF00FF00); break;
        case 'n': d.pixels.push_back(0xFF10F010); break;
        case 'w': d.pixels.push_back(0xFFFFFFFE); break;
        case 't': d.pixels.push_back(0x00000000); break;
        case 'h': d.pixels.push_back(0x80000000); break;
        default: ADD_FAILURE() << "unknown pixel " << c;
      }
    }
  }
  return d;
}

using Runs = std::vector<std::vector<int>>;

// The runs of the 'X' cells of a mask, row by row.
Runs MaskRuns(const std::vector<std::string>& mask) {
  // Each run is as long as possible and stays in its row: "-XX--" on row 1 gives {1, 1, 2}.
  Runs runs;
  for (std::size_t y = 0; y < mask.size(); ++y) {
    const std::string& row = mask[y];
    for (std::size_t x = 0; x < row.size();) {
      if (row[x] != 'X') {
        ++x;
        continue;
      }
      std::size_t end = x;
      while (end < row.size() && row[end] == 'X') ++end;
      runs.push_back({int(x), int(y), int(end - x)});
      x = end;
    }
  }
  return runs;
}

// Entries count from 1, so the array has one more than kTableLast and List skips entry 0. Inside
// the struct the array's name hides the list type, which is why List writes ::Runs.
struct Table {
  std::unique_ptr<RunRec[]> Runs{new RunRec[kTableLast + 1]()};
  std::int32_t RunCount = 0;
  ::Runs List() const {
    ::Runs out;
    for (std::int32_t i = 1; i <= RunCount; ++i)
      out.push_back({Runs[i].X, Runs[i].Y, Runs[i].Width});
    return out;
  }
};

// The given keys replace the default list instead of adding to it, so white becomes shape unless
// it is passed too.
scan::KeyOptions Keys(std::vector<std::uint32_t> keys) {
  scan::KeyOptions o;
  o.keys = std::move(keys);
  return o;
}

struct KeyCase {
  const char* name;
  scan::KeyOptions options;
  std::vector<std::string> picture;
  std::vector<std::string> shape;  // 'X' shape, anything else not
};

std::vector<KeyCase> Cases() {
  std::vector<KeyCase> cases;
  cases.push_back({"default: white is background, row 0 and column 0 never shape",
                   {},
                   {"#####", "#.#.#", "##..#"},
                   {"-----", "--X-X", "-X--X"}});
  cases.push_back({"a key replaces white",
                   Keys({0x00FF00}),
                   {"ggggg", "g.#gg", "gg.gg"},
                   {"-----", "-XX--", "--X--"}});
  cases.push_back({"two keys",
                   Keys({0xFFFFFF, 0x00FF00}),
                   {"ggggg", "g.#gg", "gg.gg"},
                   {"-----", "--X--", "-----"}});
  {
    scan::KeyOptions o = Keys({0x00FF00});
    o.tolerance = 16;
    cases.push_back({"tolerance: within N in every channel",
                     o,
                     {"nnnnn", "ngn#n", "nnnnn"},
                     {"-----", "---X-", "-----"}});
    // The near-green pixel 0x10F010 is 16, 15 and 16 away from 0x00FF00. A tolerance of 16 takes
    // it as background; at 15 red and blue are one step too far, and only the exact green pixel
    // stays background.
    o.tolerance = 15;
    cases.push_back({"tolerance: one channel one step too far",
                     o,
                     {"nnnnn", "ngn#n", "nnnnn"},
                     {"-----", "--XXX", "-XXXX"}});
  }
  {
    scan::KeyOptions o;
    // 't' has alpha 0 and drops out although it is as black as '#'; 'h' has alpha 128, not below
    // the limit, and stays. The white pixels are still background by their colour.
    o.alphaBelow = 128;
    cases.push_back({"alpha below N is background, N itself is not",
                     o,
                     {".....", ".t#h.", "....."},
                     {"-----", "--XX-", "-----"}});
  }
  {
    scan::KeyOptions o;
    o.borderOnly = true;
    cases.push_back({"border: enclosed white stays shape",
                     o,
                     {".......", ".#####.", ".#...#.", ".#####.", "......."},
                     {"-------", "-XXXXX-", "-XXXXX-", "-XXXXX-", "-------"}});
    // Row 0 is never shape, yet the background spreads through it: the white column is reached
    // from the top edge, while the two white pixels at x = 3 and 4 on row 1 are closed in and
    // become shape.
    cases.push_back({"border: reached through row 0",
                     o,
                     {"#.####", "#.#..#", "#.####", "######"},
                     {"------", "--XXXX", "--XXXX", "-XXXXX"}});
    cases.push_back({"border: reached through column 0",
                     o,
                     {"######", "..####", "#.#..#", "######"},
                     {"------", "--XXXX", "--XXXX", "-XXXXX"}});
  }
  {
    scan::KeyOptions o;
    // The two lone pixels go and the block of four stays.
    o.minIsland = 3;
    cases.push_back({"min-island: pieces of fewer than N dropped",
                     o,
                     {"......", ".#..##", "....##", ".#...."},
                     {"------", "----XX", "----XX", "------"}});
    // Pixels (1, 1) and (2, 2) touch only at a corner, so each counts as a piece of 1 and is
    // dropped. The upright pair at x = 4 reaches 2 and stays.
    o.minIsland = 2;
    cases.push_back({"min-island: diagonal pixels are separate pieces",
                     o,
                     {".....", ".#..#", "..#.#", "....."},
                     {"-----", "----X", "----X", "-----"}});
  }
  {
    scan::KeyOptions o;
    // Only holes of fewer than 2 pixels are filled: the one at (2, 2) is, the pair at (5, 2) and
    // (6, 2) is not. The white pixel at (3, 4) is also a single one, but it touches the bottom
    // edge and so is no hole.
    o.fillHoles = 2;
    cases.push_back({"fill-holes: small enclosed holes filled, edge pieces kept",
                     o,
                     {"########", "########", "##.##..#", "########", "###.####"},
                     {"--------", "-XXXXXXX", "-XXXX--X", "-XXXXXXX", "-XX-XXXX"}});
  }
  {
    scan::KeyOptions o;
    o.allRows = true;
    cases.push_back({"all-rows: row 0 and column 0 scanned", o, {"#..", ".#."}, {"X--", "-X-"}});
  }
  {
    scan::KeyOptions o;
    // The almost white pixel is 1 away from white in blue, so it is background and forms a hole of
    // 1 beside the hole of 2. Both are under 3 and are filled, and the lone pixel at x = 8 is
    // dropped as an island.
    o.tolerance = 2;
    o.minIsland = 2;
    o.fillHoles = 3;
    cases.push_back({"combined: tolerance, islands, then holes",
                     o,
                     {"..........", ".######...", ".#w#..#.#.", ".######...", ".........."},
                     {"----------", "-XXXXXX---", "-XXXXXX---", "-XXXXXX---", "----------"}});
    // The options are carried over from the case above, so tolerance, islands and holes stay
    // active. With green as the only key, the white pixels inside the frame are shape by colour
    // and the enclosed green ones by the border rule.
    o.borderOnly = true;
    o.keys = {0x00FF00};
    cases.push_back(
        {"combined: key, border, islands",
         o,
         {"gggggggg", "g######g", "g#.g.g#g", "g######g", "gggggggg", "gg#ggggg", "gggggggg"},
         {"--------", "-XXXXXX-", "-XXXXXX-", "-XXXXXX-", "--------", "--------", "--------"}});
  }
  return cases;
}

TEST(KeyedScan, TableOfKeyingCases) {
  for (const KeyCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Drawing d = Draw(c.picture);
    Table t;
    ASSERT_EQ(scan::KeyedScan(d.view(), c.options, t.Runs.get(), t.RunCount), scan::ScanStatus::Ok);
    // The comparison covers order as well: runs must come row by row, left to right, with touching
    // pixels joined.
    EXPECT_EQ(t.List(), MaskRuns(c.shape));
  }
}

// The plain scan's two steps, as the main window runs them.
Runs PlainScan(const scan::PixelView& view) {
  std::unique_ptr<scan::PixelRec[]> pixels(new scan::PixelRec[kTableLast + 1]());
  Table t;
  std::int32_t pixelCount = 0;
  EXPECT_EQ(scan::CollectShapePixels(view, pixels.get(), pixelCount), scan::ScanStatus::Ok);
  // Merging reads the pixels collected just before, so the two steps share the table and its count
  // and cannot change places.
  scan::MergeRuns(pixels.get(), pixelCount, t.Runs.get(), t.RunCount);
  return t.List();
}

TEST(KeyedScan, DefaultOptionsGiveThePlainScan) {
  std::mt19937 random(7);
  struct Size {
    int w, h;
  };
  // The sizes with a width or height of 1 lie wholly in column 0 or row 0, so both scans must give
  // an empty list for them.
  for (Size s : {Size{1, 1}, Size{1, 9}, Size{9, 1}, Size{2, 2}, Size{65, 3}, Size{130, 40},
                 Size{257, 17}}) {
    for (int density : {0, 10, 50, 90, 100}) {
      SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " " + std::to_string(density) +
                   "%");
      Drawing d;
      d.width = s.w;
      d.height = s.h;
      for (int i = 0; i < s.w * s.h; ++i) {
        // Density 0 makes no pixel shape and 100 makes all of them shape, since the remainder runs
        // from 0 to 99.
        const bool shape = int(random() % 100) < density;
        // Shape pixels of several colours, near-white ones among them; alpha plays no part.
        const std::uint32_t colours[] = {0xFF000000, 0xFFFEFFFF, 0x00FFFFFE, 0xFF123456};
        d.pixels.push_back(shape ? colours[random() % 4]
                                 : ((random() % 2) ? 0xFFFFFFFF : 0x00FFFFFF));
      }
      Table t;
      ASSERT_EQ(scan::KeyedScan(d.view(), scan::KeyOptions{}, t.Runs.get(), t.RunCount),
                scan::ScanStatus::Ok);
      EXPECT_EQ(t.List(), PlainScan(d.view()));
    }
  }
  EXPECT_TRUE(scan::KeyOptions{}.IsDefault());
}

TEST(KeyedScan, MoreShapePixelsThanTheTableHoldsIsRefused) {
  // 1001 x 1001 scanned pixels once row 0 and column 0 are left out.
  Drawing d;
  d.width = d.height = 1002;
  d.pixels.assign(std::size_t(1002) * 1002, 0xFF000000);
  Table t;
  // With green as the only key, every black pixel scanned is shape.
  scan::KeyOptions o = Keys({0x00FF00});
  EXPECT_EQ(scan::KeyedScan(d.view(), o, t.Runs.get(), t.RunCount),
            scan::ScanStatus::TooManyPixels);
  // A refused scan reports no runs, so a caller cannot read a half-filled table as a result.
  EXPECT_EQ(t.RunCount, 0);
  // 1000 x 999 scanned pixels fit.
  const scan::PixelView view{d.pixels.data(), 1001, 1000, 1002};
  EXPECT_EQ(scan::KeyedScan(view, o, t.Runs.get(), t.RunCount), scan::ScanStatus::Ok);
  // Each of the 999 scanned rows is solid and gives one run. The limit applies to the 999,000
  // shape pixels, not to the few runs they merge into.
  EXPECT_EQ(t.RunCount, 999);
}

}  // namespace

// The region engine against a per-pixel model: every union (and the other set
// operations) must hold exactly the pixels that painting the rectangles into a grid
// gives, in the one canonical banded form that SelfCheck() verifies.
#include "platform/win32/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/win32/RandomRuns.h"

namespace {

using win32::LONG;
using win32::RECT;
using win32::Region;
using win32::RegionKind;
using win32::RegionOp;

// Pixels of a W x H grid whose top-left pixel is (kOrigin, kOrigin).
constexpr int kOrigin = -5;

struct Grid {
  int w, h;
  std::vector<char> px;
  Grid(int width, int height) : w(width), h(height), px(std::size_t(width) * height, 0) {}
  char& at(int x, int y) { return px[std::size_t(y - kOrigin) * w + (x - kOrigin)]; }
  char at(int x, int y) const { return px[std::size_t(y - kOrigin) * w + (x - kOrigin)]; }
  void Paint(const RECT& r) {
    for (int y = std::max<int>(r.top, kOrigin); y < std::min<int>(r.bottom, kOrigin + h); ++y)
      for (int x = std::max<int>(r.left, kOrigin); x < std::min<int>(r.right, kOrigin + w); ++x)
        at(x, y) = 1;
  }
  RegionKind Kind() const {
    int l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN, n = 0;
    for (int y = kOrigin; y < kOrigin + h; ++y)
      for (int x = kOrigin; x < kOrigin + w; ++x)
        if (at(x, y))
          l = std::min(l, x), r = std::max(r, x + 1), t = std::min(t, y), b = std::max(b, y + 1),
          ++n;
    if (n == 0) return RegionKind::Empty;
    return n == (r - l) * (b - t) ? RegionKind::Simple : RegionKind::Complex;
  }
};

// The region holds exactly the pixels of the grid, its list is canonical, and its kind
// and box agree with the grid.
void ExpectMatches(const Region& region, const Grid& want) {
  ASSERT_TRUE(region.SelfCheck());
  Grid got(want.w, want.h);
  for (const RECT& r : region.Rects()) {
    ASSERT_GE(r.left, kOrigin);
    ASSERT_LE(r.right, kOrigin + want.w);
    got.Paint(r);
  }
  for (int y = kOrigin; y < kOrigin + want.h; ++y)
    for (int x = kOrigin; x < kOrigin + want.w; ++x) {
      ASSERT_EQ(got.at(x, y), want.at(x, y)) << "pixel " << x << "," << y;
      ASSERT_EQ(region.Contains(x, y), want.at(x, y) != 0) << "Contains " << x << "," << y;
      ASSERT_EQ(region.Intersects({x, y, x + 1, y + 1}), want.at(x, y) != 0)
          << "Intersects " << x << "," << y;
    }
  EXPECT_EQ(region.Kind(), want.Kind());
}

// The union of the rectangles, made in three shuffled orders, is each time the pixels they
// paint; no step leaves the region empty.
void ExpectShuffledUnionsMatch(std::vector<RECT> rects, int size, std::mt19937& rng) {
  Grid want(size, size);
  for (const RECT& r : rects) want.Paint(r);
  for (int order = 0; order < 3; ++order) {
    SCOPED_TRACE(order);
    std::shuffle(rects.begin(), rects.end(), rng);
    Region region;
    for (const RECT& r : rects) {
      region.UnionRect(r);
      ASSERT_NE(region.Kind(), win32::RegionKind::Empty);
    }
    ExpectMatches(region, want);
  }
}

struct UnionCase {
  const char* name;
  std::vector<RECT> rects;
  std::size_t canonicalRects;  // size of the banded list of the union
};

class UnionTable : public testing::TestWithParam<UnionCase> {};

TEST_P(UnionTable, MatchesPixelModelInEveryOrder) {
  std::vector<RECT> rects = GetParam().rects;
  std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
    return std::tie(a.top, a.left, a.bottom, a.right) < std::tie(b.top, b.left, b.bottom, b.right);
  });
  Grid want(40, 40);
  for (const RECT& r : rects) want.Paint(r);
  int orders = 0;
  do {
    Region region;
    for (const RECT& r : rects) region.UnionRect(r);
    ExpectMatches(region, want);
    EXPECT_EQ(region.Rects().size(), GetParam().canonicalRects);
  } while (++orders < 120 &&
           std::next_permutation(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
             return std::tie(a.top, a.left, a.bottom, a.right) <
                    std::tie(b.top, b.left, b.bottom, b.right);
           }));
}

INSTANTIATE_TEST_SUITE_P(
    Region, UnionTable,
    testing::Values(UnionCase{"one_rect", {{1, 1, 4, 3}}, 1},
                    UnionCase{"width_0", {{3, 1, 3, 9}}, 0},
                    UnionCase{"height_0_with_rect", {{0, 2, 9, 2}, {1, 1, 2, 2}}, 1},
                    UnionCase{"width_0_first", {{3, 1, 3, 9}, {1, 1, 4, 2}}, 1},
                    UnionCase{"repeated", {{1, 1, 4, 2}, {1, 1, 4, 2}, {1, 1, 4, 2}}, 1},
                    UnionCase{"touching_in_x_merge", {{1, 1, 3, 2}, {3, 1, 6, 2}}, 1},
                    UnionCase{"gap_in_x", {{1, 1, 3, 2}, {4, 1, 6, 2}}, 2},
                    UnionCase{
                        "adjacent_y_rects_coalesce", {{1, 1, 4, 2}, {1, 2, 4, 3}, {1, 3, 4, 4}}, 1},
                    UnionCase{"dont_merge_y", {{1, 1, 4, 2}, {1, 2, 5, 3}}, 2},
                    UnionCase{"gap_in_y", {{1, 1, 4, 2}, {1, 3, 4, 4}}, 2},
                    UnionCase{"overlap_cross", {{0, 3, 9, 5}, {3, 0, 5, 9}}, 3},
                    UnionCase{"contained", {{0, 0, 9, 9}, {2, 2, 4, 4}, {7, 1, 8, 8}}, 1},
                    UnionCase{"l_shape_to_rect", {{0, 0, 2, 4}, {2, 0, 4, 2}, {2, 2, 4, 4}}, 1},
                    UnionCase{"staircase", {{0, 0, 2, 2}, {1, 1, 3, 3}, {2, 2, 4, 4}}, 4},
                    UnionCase{"negative_coords", {{-5, -5, -2, -4}, {-3, -4, 1, -1}}, 2}),
    [](const testing::TestParamInfo<UnionCase>& info) { return std::string(info.param.name); });

// Random rectangles, some of width or height 0, many overlapping, repeated and
// touching; small and large counts so both the direct merge and the pending path run.
TEST(Region, RandomUnionsMatchPixelModel) {
  std::mt19937 rng(20240601);
  for (int round = 0; round < 60; ++round) {
    const int count = round < 40 ? 1 + int(rng() % 30) : 100 + int(rng() % 900);
    std::vector<RECT> rects;
    for (int i = 0; i < count; ++i) {
      const LONG l = kOrigin + LONG(rng() % 40), t = kOrigin + LONG(rng() % 40);
      const LONG w = LONG(rng() % 6), h = LONG(rng() % 3);
      rects.push_back(
          {l, t, std::min<LONG>(l + w, kOrigin + 40), std::min<LONG>(t + h, kOrigin + 40)});
      if (rng() % 5 == 0) rects.push_back(rects.back());
    }
    Grid want(40, 40);
    for (const RECT& r : rects) want.Paint(r);
    Region forward, shuffled, sorted;
    for (const RECT& r : rects) forward.UnionRect(r);
    std::shuffle(rects.begin(), rects.end(), rng);
    for (const RECT& r : rects) shuffled.UnionRect(r);
    std::sort(rects.begin(), rects.end(), [](const RECT& a, const RECT& b) {
      return std::tie(a.top, a.left) < std::tie(b.top, b.left);
    });
    for (const RECT& r : rects) sorted.UnionRect(r);
    SCOPED_TRACE("round " + std::to_string(round));
    ExpectMatches(forward, want);
    ExpectMatches(shuffled, want);
    ExpectMatches(sorted, want);
    EXPECT_TRUE(forward == shuffled);
    EXPECT_TRUE(forward == sorted);
  }
}

// Scan-ordered runs of one pixel height, as the builder adds them: all go through the
// append path, and equal rows still end up as one band.
TEST(Region, ScanOrderedRunsAppendAndCoalesce) {
  std::mt19937 rng(7);
  Grid want(40, 40);
  Region region;
  std::vector<RECT> row;
  for (LONG y = kOrigin; y < kOrigin + 40; ++y) {
    if (y % 3 != 0 || row.empty())  // every third row repeats the one above
      row = rgntest::RandomRuns(rng, kOrigin, 0, kOrigin + 40, 1);
    for (RECT r : row) {
      r.top = y;
      r.bottom = y + 1;
      want.Paint(r);
      region.UnionRect(r);
      ASSERT_NE(region.Kind(), RegionKind::Empty);
    }
  }
  ExpectMatches(region, want);
}

// The runs of a noise bitmap large enough that most rectangles go through the pending
// list and its bulk merges; with repeats and overlapping extra rectangles mixed in.
TEST(Region, ShuffledNoiseRunsMatchPixelModel) {
  std::mt19937 rng(99);
  constexpr int kSize = 150;
  std::vector<RECT> rects =
      rgntest::RandomRuns(rng, kOrigin, kOrigin, kOrigin + kSize, kOrigin + kSize);
  const std::size_t runs = rects.size();
  for (int i = 0; i < 300; ++i) rects.push_back(rects[rng() % runs]);
  for (int i = 0; i < 50; ++i) {
    const LONG l = kOrigin + LONG(rng() % (kSize - 8)), t = kOrigin + LONG(rng() % (kSize - 8));
    rects.push_back({l, t, l + 1 + LONG(rng() % 8), t + 1 + LONG(rng() % 8)});
  }
  ExpectShuffledUnionsMatch(rects, kSize, rng);
}

// Runs only (one pixel high), overlapping, touching and repeated, with rows repeated
// below each other so that bands join: the bulk merge of runs takes its own pass.
TEST(Region, ShuffledOverlappingRunsMatchPixelModel) {
  std::mt19937 rng(17);
  constexpr int kSize = 160;
  std::vector<RECT> rects;
  std::vector<RECT> row;
  for (LONG y = kOrigin; y < kOrigin + kSize; ++y) {
    if (y == kOrigin || rng() % 3 != 0) {  // else the row above again
      row.clear();
      for (int i = 0; i < 30; ++i) {
        const LONG l = kOrigin + LONG(rng() % (kSize - 10));
        row.push_back({l, 0, l + 1 + LONG(rng() % 10), 1});
      }
    }
    for (const RECT& r : row) rects.push_back({r.left, y, r.right, y + 1});
  }
  for (int i = 0; i < 500; ++i) rects.push_back(rects[rng() % rects.size()]);
  ExpectShuffledUnionsMatch(rects, kSize, rng);
}

// A short settled list of runs (scan order, no two rows alike) and then many misplaced
// rectangles: the bulk merge sorts them together and joins them in one pass, for
// pending runs and for pending rectangles of several rows alike.
TEST(Region, FewSettledRunsJoinManyPendingRectangles) {
  constexpr int kSize = 60;
  for (const LONG maxHeight : {1, 4}) {
    SCOPED_TRACE(maxHeight);
    std::mt19937 rng(5 + maxHeight);
    Region region;
    Grid want(kSize, kSize);
    const auto add = [&](const RECT& r) {
      region.UnionRect(r);
      want.Paint(r);
    };
    for (LONG y = kOrigin; y < kOrigin + kSize; ++y) {
      const LONG shift = (y - kOrigin) % 3;
      add({kOrigin + shift, y, kOrigin + 5 + shift, y + 1});
      add({kOrigin + 20 + shift, y, kOrigin + 22, y + 1});
    }
    for (int i = 0; i < 1000; ++i) {
      const LONG l = kOrigin + LONG(rng() % (kSize - 8)), t = kOrigin + LONG(rng() % (kSize - 4));
      add({l, t, l + 1 + LONG(rng() % 8), t + 1 + LONG(rng() % maxHeight)});
    }
    ExpectMatches(region, want);
  }
}

// Rectangles spread over the whole coordinate range, so the bulk merge's radix sort
// takes all its passes, negative coordinates included; built shuffled, the region must
// equal the one built in scan order.
TEST(Region, ShuffledWideCoordinatesEqualScanOrder) {
  std::mt19937 rng(5);
  std::vector<RECT> rects;
  for (LONG row = 0; row < 40; ++row) {
    const LONG y = LONG(-2'000'000'000 + std::int64_t{row} * 99'991'117);
    for (LONG col = 0; col < 40; ++col)
      if (rng() % 2) {
        const LONG x = LONG(-2'100'000'000 + std::int64_t{col} * 104'729'003);
        rects.push_back({x, y, x + 1 + LONG(rng() % 90'000'000), y + 1 + LONG(rng() % 2)});
      }
  }
  Region ordered;
  for (const RECT& r : rects) ordered.UnionRect(r);
  for (int order = 0; order < 3; ++order) {
    std::shuffle(rects.begin(), rects.end(), rng);
    Region shuffled;
    for (const RECT& r : rects) shuffled.UnionRect(r);
    ASSERT_TRUE(shuffled.SelfCheck());
    EXPECT_TRUE(shuffled == ordered);
    EXPECT_TRUE(shuffled.SelfCheck());
    const RECT a = shuffled.Box(), b = ordered.Box();
    EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom);
  }
}

// Shuffled runs in boxes whose width is just under, at and over a word of 64 pixels and
// two words: many runs wait as pixels of a bitmap, so runs that touch the right edge,
// cross from one word into the next, are wider than two words, or are taller than a
// row, rows equal to the one above (one band) and empty rows between bands must all
// come back exactly.
TEST(Region, ShuffledRunsAtWordEdgesMatchPixelModel) {
  struct Case {
    const char* name;
    int width;
    int maxRun;     // longest run, pixels
    int tallEvery;  // every n-th rectangle several rows high (0: none)
  };
  const Case cases[] = {{"width_63", 63, 6, 0},         {"width_64", 64, 6, 0},
                        {"width_65", 65, 6, 0},         {"width_128", 128, 70, 0},
                        {"width_129_tall", 129, 9, 40}, {"width_200_long", 200, 150, 25}};
  std::mt19937 rng(64);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RECT> rects;
    std::vector<RECT> row;
    constexpr int kRows = 200;
    for (LONG y = kOrigin; y < kOrigin + kRows; ++y) {
      const int kind = int(rng() % 6);
      if (kind == 0) continue;                   // an empty row
      if (kind > 2 || row.empty()) row.clear();  // else the row above again
      for (LONG x = kOrigin; row.empty() || kind > 2;) {
        x += LONG(rng() % 4);
        if (x >= kOrigin + c.width) break;
        const LONG end = std::min<LONG>(x + 1 + LONG(rng() % c.maxRun), kOrigin + c.width);
        row.push_back({x, 0, end, 0});
        x = end + 1;
      }
      for (const RECT& r : row) rects.push_back({r.left, y, r.right, y + 1});
    }
    rects.push_back({kOrigin + c.width - 1, kOrigin, kOrigin + c.width, kOrigin + 1});
    if (c.tallEvery > 0)
      for (std::size_t i = 0; i < rects.size(); i += std::size_t(c.tallEvery)) {
        RECT& r = rects[i];
        r.bottom = std::min<LONG>(r.top + 1 + LONG(rng() % 5), kOrigin + kRows);
      }
    ASSERT_GT(rects.size(), 450u);
    ExpectShuffledUnionsMatch(rects, std::max(c.width, kRows), rng);
  }
}

// The box grows in each direction after many runs already wait as pixels (the bitmap
// grows with it), or grows far beyond what a bitmap would pay for (the pixels go back to
// the pending list); tall and wide rectangles wait beside the pixels. Built shuffled,
// the region must equal the one built in scan order, also when the rectangles to add
// to the pixels at the bulk merge would take too many words (then the pixels join the
// list and the list is sorted).
TEST(Region, PendingPixelsFollowAGrowingBoxAndFallBackToTheList) {
  struct Case {
    const char* name;
    RECT late;  // added once most runs wait
    int tall;   // rectangles of many rows added at the end
  };
  const Case cases[] = {{"grows_left", {-200, 10, -190, 11}, 0},
                        {"grows_right", {300, 10, 305, 11}, 0},
                        {"grows_up", {10, -300, 12, -299}, 0},
                        {"grows_down", {10, 400, 60, 401}, 0},
                        {"grows_far", {3'000'000, 9, 3'000'001, 10}, 0},
                        {"far_tall", {-4'000'000, -4'000'000, -3'999'000, -3'999'990}, 0},
                        {"tall_rectangles", {5, 5, 6, 6}, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(9);
    std::vector<RECT> runs = rgntest::RandomRuns(rng, 0, 0, 150, 120);
    std::shuffle(runs.begin(), runs.end(), rng);
    std::vector<RECT> all(runs.begin(), runs.end() - 200);
    all.push_back(c.late);
    all.insert(all.end(), runs.end() - 200, runs.end());
    for (int i = 0; i < c.tall; ++i) {
      const LONG l = LONG(rng() % 100), t = LONG(rng() % 60);
      all.push_back({l, t, l + 1 + LONG(rng() % 140), t + 30 + LONG(rng() % 30)});
    }
    Region shuffled;
    for (const RECT& r : all) {
      shuffled.UnionRect(r);
      ASSERT_NE(shuffled.Kind(), RegionKind::Empty);
    }
    ASSERT_TRUE(shuffled.SelfCheck());
    std::sort(all.begin(), all.end(), [](const RECT& a, const RECT& b) {
      return std::tie(a.top, a.left) < std::tie(b.top, b.left);
    });
    Region ordered;
    for (const RECT& r : all) ordered.UnionRect(r);
    EXPECT_TRUE(shuffled == ordered);
    EXPECT_TRUE(shuffled.SelfCheck());
    const RECT a = shuffled.Box(), b = ordered.Box();
    EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom);
  }
}

// The same shuffled runs once in a small box (they wait as pixels) and once with one
// pixel far away (the box is too large for a bitmap, so they wait in the list and are
// sorted): the two regions differ by exactly that pixel, and the first matches the
// pixel model.
TEST(Region, PendingPixelsAndSortedListGiveTheSameRegion) {
  std::mt19937 rng(33);
  constexpr int kSize = 140;
  std::vector<RECT> rects =
      rgntest::RandomRuns(rng, kOrigin, kOrigin, kOrigin + kSize, kOrigin + kSize, 3);
  std::shuffle(rects.begin(), rects.end(), rng);
  Grid want(kSize, kSize);
  for (const RECT& r : rects) want.Paint(r);
  const RECT far{40'000'000, 50'000'000, 40'000'001, 50'000'001};
  Region small, wide;
  wide.UnionRect(far);
  for (const RECT& r : rects) {
    small.UnionRect(r);
    wide.UnionRect(r);
    ASSERT_NE(small.Kind(), RegionKind::Empty);
    ASSERT_EQ(wide.Kind(), RegionKind::Complex);
  }
  ExpectMatches(small, want);
  const auto a = small.Rects(), b = wide.Rects();
  ASSERT_EQ(a.size() + 1, b.size());
  EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), [](const RECT& p, const RECT& q) {
    return p.left == q.left && p.top == q.top && p.right == q.right && p.bottom == q.bottom;
  }));
  EXPECT_TRUE(b.back().left == far.left && b.back().top == far.top);
  EXPECT_TRUE(wide.SelfCheck());
}

TEST(Region, KindAfterEachStep) {
  Region r;
  EXPECT_EQ(r.Kind(), RegionKind::Empty);
  r.UnionRect({0, 0, 0, 5});
  EXPECT_EQ(r.Kind(), RegionKind::Empty);
  r.UnionRect({0, 0, 2, 1});
  EXPECT_EQ(r.Kind(), RegionKind::Simple);
  r.UnionRect({0, 1, 2, 2});  // below, same span: still one rectangle
  EXPECT_EQ(r.Kind(), RegionKind::Simple);
  r.UnionRect({3, 1, 4, 2});
  EXPECT_EQ(r.Kind(), RegionKind::Complex);
  r.UnionRect({0, 0, 4, 2});
  EXPECT_EQ(r.Kind(), RegionKind::Simple);
  EXPECT_TRUE(r.SelfCheck());
}

// A region filled up in random order, most of it through the pending list: its kind
// follows the pixel model at every step and ends as one rectangle.
TEST(Region, PendingFillKindFollowsModel) {
  std::vector<RECT> rects;
  for (LONG y = 0; y < 30; ++y)
    for (LONG x = 0; x < 30; x += 3) rects.push_back({x, y, x + 3, y + 1});
  std::shuffle(rects.begin(), rects.end(), std::mt19937(3));
  Region r;
  Grid want(40, 40);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    r.UnionRect(rects[i]);
    want.Paint(rects[i]);
    ASSERT_EQ(r.Kind(), want.Kind()) << "after " << i + 1;
  }
  EXPECT_EQ(r.Kind(), RegionKind::Simple);
  ASSERT_EQ(r.Rects().size(), 1u);
  EXPECT_EQ(r.Box().right, 30);
  EXPECT_TRUE(r.SelfCheck());
}

TEST(Region, OtherOperationsMatchPixelModel) {
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    Region a, b;
    Grid ga(40, 40), gb(40, 40);
    for (int i = 0; i < 12; ++i) {
      const LONG l = kOrigin + LONG(rng() % 36), t = kOrigin + LONG(rng() % 36);
      RECT r{l, t, l + 1 + LONG(rng() % 4), t + 1 + LONG(rng() % 4)};
      (i % 2 ? a : b).UnionRect(r);
      (i % 2 ? ga : gb).Paint(r);
    }
    struct Op {
      RegionOp op;
      bool (*keep)(bool, bool);
    } ops[] = {{RegionOp::Or, [](bool p, bool q) { return p || q; }},
               {RegionOp::And, [](bool p, bool q) { return p && q; }},
               {RegionOp::Xor, [](bool p, bool q) { return p != q; }},
               {RegionOp::Diff, [](bool p, bool q) { return p && !q; }}};
    for (const Op& op : ops) {
      Grid want(40, 40);
      for (int y = kOrigin; y < kOrigin + 40; ++y)
        for (int x = kOrigin; x < kOrigin + 40; ++x)
          want.at(x, y) = op.keep(ga.at(x, y), gb.at(x, y));
      Region out;
      out.Combine(a, b, op.op);
      ExpectMatches(out, want);
      Region inPlace = a;  // destination is also the first source
      inPlace.Combine(b, op.op);
      EXPECT_TRUE(inPlace == out);
    }
  }
}

}  // namespace

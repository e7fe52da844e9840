// The scan core on small pictures drawn as text: '.' white, '#' black, and a few
// near-white colours; row 0 and column 0 are never shape.
#include "scan/PixelScan.h"

#include "scan/ShapeChunk.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using rgnfile::kTableLast;
using rgnfile::RunRec;
using scan::PixelRec;

// One character per pixel: '.' white, '#' black, 'r' red 254, 'g' green 254, 'b' blue 254,
// 'a' white with alpha 0 (still white), 'R' red.
struct Picture {
  std::vector<std::uint32_t> pixels;
  std::int32_t width = 0, height = 0;
  scan::PixelView view() const { return {pixels.data(), width, height, width}; }
};

Picture Draw(const std::vector<std::string>& rows) {
  Picture p;
  p.height = static_cast<std::int32_t>(rows.size());
  p.width = rows.empty() ? 0 : static_cast<std::int32_t>(rows[0].size());
  for (const std::string& row : rows) {
    for (char c : row) {
      switch (c) {
        case '.': p.pixels.push_back(0xFFFFFFFF); break;
        case 'a': p.pixels.push_back(0x00FFFFFF); break;
        case '#': p.pixels.push_back(0xFF000000); break;
        case 'r': p.pixels.push_back(0xFFFEFFFF); break;
        case 'g': p.pixels.push_back(0xFFFFFEFF); break;
        case 'b': p.pixels.push_back(0xFFFFFFFE); break;
        case 'R': p.pixels.push_back(0xFFFF0000); break;
        default: ADD_FAILURE() << "unknown pixel " << c;
      }
    }
  }
  return p;
}

using List = std::vector<std::vector<int>>;

// The main window's two tables, full size.
struct Tables {
  std::unique_ptr<PixelRec[]> Pixels{new PixelRec[kTableLast + 1]()};
  std::unique_ptr<RunRec[]> Runs{new RunRec[kTableLast + 1]()};
  std::int32_t PixelCount = 0, RunCount = 0;

  // The two steps, then the one-pass scan, which must leave exactly the same lists.
  void Scan(const Picture& p) { Scan(p.view()); }
  void Scan(const scan::PixelView& view) {
    PixelCount = RunCount = 0;
    ASSERT_EQ(scan::CollectShapePixels(view, Pixels.get(), PixelCount), scan::ScanStatus::Ok);
    scan::MergeRuns(Pixels.get(), PixelCount, Runs.get(), RunCount);
    const List pixels = PixelList(), runs = RunList();
    PixelCount = RunCount = -1;
    ASSERT_EQ(scan::ScanShape(view, Pixels.get(), PixelCount, Runs.get(), RunCount),
              scan::ScanStatus::Ok);
    ASSERT_EQ(PixelList(), pixels);
    ASSERT_EQ(RunList(), runs);
  }
  std::vector<std::vector<int>> PixelList() const {
    std::vector<std::vector<int>> out;
    for (int i = 1; i <= PixelCount; ++i) out.push_back({Pixels[i].X, Pixels[i].Y});
    return out;
  }
  std::vector<std::vector<int>> RunList() const {
    std::vector<std::vector<int>> out;
    for (int i = 1; i <= RunCount; ++i) out.push_back({Runs[i].X, Runs[i].Y, Runs[i].Width});
    return out;
  }
};

using scan::detail::Kernel;

const auto kKernels = testing::Values(Kernel::Portable, Kernel::Sse2, Kernel::Avx2);

std::string KernelName(Kernel k) {
  switch (k) {
    case Kernel::Portable: return "Portable";
    case Kernel::Sse2: return "Sse2";
    case Kernel::Avx2: return "Avx2";
  }
  return "Unknown";
}

// Runs a test with one kernel, skipped where this build or processor lacks it, and
// gives the scan its default kernel back afterwards.
class KernelScope {
 public:
  bool Use(Kernel k) {
    saved_ = scan::detail::ActiveKernel();
    return scan::detail::UseKernel(k);
  }
  ~KernelScope() { scan::detail::UseKernel(saved_); }

 private:
  Kernel saved_ = scan::detail::ActiveKernel();
};

// Every scan test runs with each kernel.
class PixelScan : public testing::TestWithParam<Kernel> {
 protected:
  void SetUp() override {
    if (!kernel_.Use(GetParam()))
      GTEST_SKIP() << KernelName(GetParam()) << " kernel not available here";
  }
  KernelScope kernel_;
};

INSTANTIATE_TEST_SUITE_P(Kernels, PixelScan, kKernels,
                         [](const testing::TestParamInfo<Kernel>& info) {
                           return KernelName(info.param);
                         });

TEST_P(PixelScan, WorkedExampleGivesItsPixelsAndRuns) {
  Tables t;
  t.Scan(Draw({"######", "#.##.R", "######"}));
  EXPECT_EQ(t.PixelList(), (List{{2, 1}, {3, 1}, {5, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}));
  EXPECT_EQ(t.RunList(), (List{{2, 1, 2}, {5, 1, 1}, {1, 2, 5}}));
  // Slot 0 of both tables is never written.
  EXPECT_EQ(t.Pixels[0].X, 0);
  EXPECT_EQ(t.Pixels[0].Y, 0);
  EXPECT_EQ(t.Runs[0].Width, 0);
}

struct EdgeCase {
  const char* name;
  std::vector<std::string> picture;
  List runs;
};

class ScanEdges : public testing::TestWithParam<std::tuple<EdgeCase, Kernel>> {
 protected:
  void SetUp() override {
    const Kernel k = std::get<1>(GetParam());
    if (!kernel_.Use(k)) GTEST_SKIP() << KernelName(k) << " kernel not available here";
  }
  KernelScope kernel_;
};

TEST_P(ScanEdges, GivesExactlyTheseRuns) {
  const EdgeCase& c = std::get<0>(GetParam());
  Tables t;
  t.Scan(Draw(c.picture));
  EXPECT_EQ(t.RunList(), c.runs);
  int widths = 0;
  for (const auto& r : t.RunList()) widths += r[2];
  EXPECT_EQ(widths, t.PixelCount);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScanEdges,
    testing::Combine(
        testing::Values(
            EdgeCase{"OnePixelWide", {"#", "#", "#"}, {}}, EdgeCase{"OnePixelHigh", {"#####"}, {}},
            EdgeCase{"AllWhite", {"....", "....", "...."}, {}},
            EdgeCase{"TransparentWhiteIsWhite", {"...", ".aa", ".aa"}, {}},
            EdgeCase{"ShapeOnlyInRowZeroAndColumnZero", {"####", "#...", "#...", "#..."}, {}},
            EdgeCase{"FullRow", {"....", ".###", "...."}, {{1, 1, 3}}},
            EdgeCase{"LastColumnThenFirstColumnAreTwoRuns",
                     {"....", "...#", ".#.."},
                     {{3, 1, 1}, {1, 2, 1}}},
            EdgeCase{"OffWhiteByOneInEachChannel",
                     {"....", ".r.g", ".b.."},
                     {{1, 1, 1}, {3, 1, 1}, {1, 2, 1}}},
            EdgeCase{"GapsSplitRuns", {"........", ".##.#.##"}, {{1, 1, 2}, {4, 1, 1}, {6, 1, 2}}},
            EdgeCase{"TwoByTwo", {"..", ".#"}, {{1, 1, 1}}}, EdgeCase{"EmptyPicture", {}, {}}),
        kKernels),
    [](const testing::TestParamInfo<std::tuple<EdgeCase, Kernel>>& info) {
      return std::string(std::get<0>(info.param).name) + KernelName(std::get<1>(info.param));
    });

// Runs straight from the picture, as the oracle for random pictures.
List OracleRuns(const std::vector<std::uint32_t>& bits, int w, int h, std::ptrdiff_t stride) {
  List runs;
  for (int y = 1; y < h; ++y)
    for (int x = 1; x < w; ++x) {
      bool shape = (bits[y * stride + x] & 0xFFFFFF) != 0xFFFFFF;
      if (!shape) continue;
      if (x > 1 && (bits[y * stride + x - 1] & 0xFFFFFF) != 0xFFFFFF)
        ++runs.back()[2];
      else
        runs.push_back({x, y, 1});
    }
  return runs;
}

TEST_P(PixelScan, RandomPicturesAcrossWordAndChunkEdges) {
  std::mt19937 rng(99);
  Tables t;
  for (int w :
       {2, 3, 8, 9, 10, 63, 64, 65, 66, 127, 129, 200, 1024, 1025, 1026, 1089, 4097, 9000}) {
    for (int density : {1, 50, 97}) {
      SCOPED_TRACE(testing::Message() << "width " << w << ", shape " << density << "%");
      const int h = 7;
      const std::ptrdiff_t stride = w + 3;
      std::vector<std::uint32_t> bits(static_cast<std::size_t>(stride) * h);
      for (auto& px : bits)
        px = int(rng() % 100) < density ? 0xFF000000u | (rng() & 0xFFFFFE) : 0xFFFFFFFFu;
      t.Scan(scan::PixelView{bits.data(), w, h, stride});
      EXPECT_EQ(t.RunList(), OracleRuns(bits, w, h, stride));
    }
  }
}

TEST_P(PixelScan, HonoursTheRowStride) {
  // A 3 x 2 picture inside rows of 5 pixels; the padding is black and must not count.
  std::vector<std::uint32_t> bits = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0,
                                     0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0, 0};
  Tables t;
  ASSERT_EQ(scan::CollectShapePixels({bits.data(), 3, 2, 5}, t.Pixels.get(), t.PixelCount),
            scan::ScanStatus::Ok);
  scan::MergeRuns(t.Pixels.get(), t.PixelCount, t.Runs.get(), t.RunCount);
  EXPECT_EQ(t.RunList(), (List{{2, 1, 1}}));
}

TEST_P(PixelScan, SecondScanHoldsOnlyTheSecondPicture) {
  Tables t;
  const Picture first = Draw({"......", ".#####", ".#####", ".#####"});
  const Picture second = Draw({"...", "..#"});
  t.Scan(first);
  const List firstRuns = t.RunList();
  t.Scan(first);
  EXPECT_EQ(t.RunList(), firstRuns);
  t.Scan(second);
  EXPECT_EQ(t.PixelList(), (List{{2, 1}}));
  EXPECT_EQ(t.RunList(), (List{{2, 1, 1}}));
}

TEST_P(PixelScan, MoreThanTheTableHoldsStopsAtItsLastSlot) {
  // A black 1026 x 1026 picture has 1025 * 1025 scanned pixels, over the table's size.
  // The table sits inside a guard area that must stay untouched.
  constexpr std::int32_t side = 1026;
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(side) * side, 0xFF000000);
  constexpr std::size_t guard = 64;
  const PixelRec mark{-7, -7};
  std::vector<PixelRec> area(kTableLast + 1 + 2 * guard, mark);
  PixelRec* Pixels = area.data() + guard;
  Pixels[0] = PixelRec{0, 0};
  std::int32_t PixelCount = 0;
  EXPECT_EQ(scan::CollectShapePixels({bits.data(), side, side, side}, Pixels, PixelCount),
            scan::ScanStatus::TooManyPixels);
  EXPECT_EQ(PixelCount, kTableLast);
  for (std::size_t i = 0; i < guard; ++i) {
    EXPECT_EQ(area[i].X, mark.X);
    EXPECT_EQ(area[guard + kTableLast + 1 + i].X, mark.X);
  }
  EXPECT_EQ(Pixels[0].X, 0);
  // The last slot holds the millionth pixel in scan order: row 976, column 625.
  EXPECT_EQ(Pixels[kTableLast].Y, kTableLast / (side - 1) + 1);
  EXPECT_EQ(Pixels[kTableLast].X, kTableLast % (side - 1));

  // The one-pass scan stops at the same place, with runs that cover exactly those pixels.
  std::vector<RunRec> runArea(kTableLast + 1 + 2 * guard, RunRec{-7, -7, -7});
  RunRec* Runs = runArea.data() + guard;
  std::int32_t RunCount = 0;
  EXPECT_EQ(scan::ScanShape({bits.data(), side, side, side}, Pixels, PixelCount, Runs, RunCount),
            scan::ScanStatus::TooManyPixels);
  EXPECT_EQ(PixelCount, kTableLast);
  EXPECT_EQ(RunCount, 976);
  EXPECT_EQ(Runs[976].Width, 625);
  for (std::size_t i = 0; i < guard; ++i) {
    EXPECT_EQ(area[guard + kTableLast + 1 + i].X, mark.X);
    EXPECT_EQ(runArea[i].X, -7);
    EXPECT_EQ(runArea[guard + kTableLast + 1 + i].X, -7);
  }
  EXPECT_EQ(Runs[0].X, -7);
}

TEST_P(PixelScan, ExactlyAFullTableIsAccepted) {
  // 1001 x 1001 black: exactly 1000 * 1000 scanned pixels, the table's capacity.
  constexpr std::int32_t side = 1001;
  std::vector<std::uint32_t> bits(static_cast<std::size_t>(side) * side, 0xFF000000);
  Tables t;
  EXPECT_EQ(scan::CollectShapePixels({bits.data(), side, side, side}, t.Pixels.get(), t.PixelCount),
            scan::ScanStatus::Ok);
  EXPECT_EQ(t.PixelCount, kTableLast);
  scan::MergeRuns(t.Pixels.get(), t.PixelCount, t.Runs.get(), t.RunCount);
  EXPECT_EQ(t.RunCount, 1000);
  EXPECT_EQ(t.RunList().back(), (std::vector<int>{1, 1000, 1000}));
}

// The merge rule, one pixel at a time, as the oracle for any pixel list.
void ReferenceMerge(const std::vector<PixelRec>& px, std::int32_t n, std::vector<RunRec>& runs,
                    std::int32_t& count) {
  for (std::int32_t i = 1; i <= n; ++i) {
    if (px[i - 1].X + 1 == px[i].X && px[i - 1].Y == px[i].Y)
      ++runs[count].Width;
    else
      runs[++count] = RunRec{px[i].X, px[i].Y, 1};
  }
}

TEST_P(PixelScan, MergeOfAnyPixelListFollowsTheRule) {
  std::mt19937 rng(5);
  for (std::int32_t n : {0, 1, 7, 8, 9, 2047, 2048, 2049, 5000}) {
    for (int kind = 0; kind < 3; ++kind) {
      SCOPED_TRACE(testing::Message() << n << " pixels, kind " << kind);
      std::vector<PixelRec> px(n + 1);
      px[0] = kind == 2 ? PixelRec{4, 9} : PixelRec{0, 0};
      for (std::int32_t i = 1; i <= n; ++i) {
        const PixelRec& q = px[i - 1];
        const unsigned r = rng() % 4;
        // Mostly continuing pixels, some new rows, some jumps, and odd values.
        px[i] = r < 2    ? PixelRec{q.X + 1, q.Y}
                : r == 2 ? PixelRec{q.X + 2, q.Y}
                         : PixelRec{int(rng() % 50), q.Y + 1};
        if (kind == 1 && i == 1) px[i] = PixelRec{1, 0};  // continues slot 0
      }
      const std::int32_t start = kind == 2 ? 3 : 0;  // a list that already holds runs
      std::vector<RunRec> want(n + start + 1, RunRec{5, 5, 5}), got = want;
      std::int32_t wantCount = start, gotCount = start;
      ReferenceMerge(px, n, want, wantCount);
      scan::MergeRuns(px.data(), n, got.data(), gotCount);
      ASSERT_EQ(gotCount, wantCount);
      for (std::int32_t i = 0; i <= wantCount; ++i) {
        ASSERT_EQ(got[i].X, want[i].X) << i;
        ASSERT_EQ(got[i].Y, want[i].Y) << i;
        ASSERT_EQ(got[i].Width, want[i].Width) << i;
      }
    }
  }
}

TEST_P(PixelScan, MergeTakesSlotZeroAsFirstPredecessor) {
  // A first pixel right of slot 0's (0, 0) continues run slot 0, exactly as the merge rule says.
  PixelRec pixels[3] = {{0, 0}, {1, 0}, {5, 3}};
  RunRec runs[3] = {{0, 0, 0}, {9, 9, 9}, {9, 9, 9}};
  std::int32_t count = 0;
  scan::MergeRuns(pixels, 2, runs, count);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(runs[0].Width, 1);
  EXPECT_EQ(runs[1].X, 5);
  EXPECT_EQ(runs[1].Width, 1);
}

}  // namespace

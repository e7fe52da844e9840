// Region handles and window ownership: every handle is checked, a region a window
// owns cannot be deleted, and nothing leaks when windows take, swap and drop regions.
#include "platform/win32/Gdi.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/win32/Region.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowRgn.h"
#include "tests/platform/win32/RandomRuns.h"

namespace {

using namespace win32;

// Records the shapes the layer hands to a window.
class RecordingPeer : public WindowPeer {
 public:
  struct Call {
    std::vector<RECT> rects;
    bool shaped;
    bool redraw;
  };
  void ApplyShape(std::span<const RECT> rects, bool shaped, bool redraw) override {
    calls.push_back({{rects.begin(), rects.end()}, shaped, redraw});
  }
  std::vector<Call> calls;
};

class Gdi : public testing::Test {
 protected:
  void SetUp() override { live_ = LiveRegionCount(); }
  void TearDown() override { EXPECT_EQ(LiveRegionCount(), live_) << "region handles leaked"; }
  std::size_t live_ = 0;
};

TEST_F(Gdi, CombineReportsKindsAndErrors) {
  const HRGN a = CreateRectRgn(0, 0, 10, 1);
  const HRGN b = CreateRectRgn(10, 0, 20, 1);
  const HRGN c = CreateRectRgn(0, 5, 3, 6);
  const HRGN empty = CreateRectRgn(4, 4, 4, 9);  // width 0
  ASSERT_NE(a, 0);
  EXPECT_EQ(CombineRgn(empty, empty, empty, RGN_OR), NULLREGION);
  EXPECT_EQ(CombineRgn(a, a, b, RGN_OR), SIMPLEREGION);  // touching: one rectangle
  EXPECT_EQ(CombineRgn(a, a, c, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(CombineRgn(a, a, empty, RGN_OR), COMPLEXREGION);
  RECT box{};
  EXPECT_EQ(GetRgnBox(a, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 6);
  EXPECT_TRUE(PtInRegion(a, 15, 0));
  EXPECT_FALSE(PtInRegion(a, 15, 5));
  EXPECT_EQ(CombineRgn(empty, a, c, RGN_DIFF), SIMPLEREGION);
  EXPECT_EQ(CombineRgn(c, empty, 0, RGN_COPY), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(c, empty));
  EXPECT_EQ(CombineRgn(a, a, b, 0), ERROR);  // unknown mode
  EXPECT_EQ(CombineRgn(a, a, b, 6), ERROR);
  EXPECT_EQ(CombineRgn(a, a, 12345, RGN_OR), ERROR);  // foreign handle
  for (HRGN h : {a, b, c, empty}) EXPECT_TRUE(DeleteObject(h));
}

TEST_F(Gdi, StaleAndForeignHandlesAreErrors) {
  const HRGN a = CreateRectRgn(0, 0, 2, 2);
  ASSERT_TRUE(DeleteObject(a));
  const HRGN b = CreateRectRgn(0, 0, 2, 2);
  EXPECT_NE(a, b) << "a freed handle must not come back at once";
  RECT box{};
  for (HRGN bad : {a, HRGN{0}, HRGN{-1}, HRGN{7}, HRGN{0x10000}}) {
    EXPECT_FALSE(DeleteObject(bad));
    EXPECT_EQ(CombineRgn(bad, b, b, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(b, bad, b, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(b, b, bad, RGN_OR), ERROR);
    EXPECT_EQ(GetRgnBox(bad, &box), ERROR);
    EXPECT_TRUE(RegionRects(bad).empty());
  }
  EXPECT_EQ(GetRgnBox(b, nullptr), ERROR);
  EXPECT_TRUE(DeleteObject(b));
}

// The builder's fast paths check a handle with one compare; forged values next to real
// handles (a flipped top bit, small numbers, 0, negatives) must still be refused.
TEST_F(Gdi, ForgedHandlesAreRefusedOnTheFastPaths) {
  const HRGN acc = CreateRectRgn(0, 0, 5, 1);
  const HRGN run = CreateRectRgn(10, 0, 12, 1);
  ASSERT_EQ(CombineRgn(acc, acc, run, RGN_OR), COMPLEXREGION);
  const HRGN next = CreateRectRgn(20, 0, 22, 1);
  const auto flipped = [](HRGN h) { return static_cast<HRGN>(h ^ static_cast<HRGN>(0x80000000u)); };
  EXPECT_EQ(CombineRgn(acc, acc, flipped(next), RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(flipped(acc), flipped(acc), next, RGN_OR), ERROR);
  EXPECT_FALSE(DeleteObject(flipped(next)));
  // The destination (a rectangle list by now) under its flipped handle: neither a source
  // nor something to free.
  EXPECT_EQ(CombineRgn(acc, acc, flipped(acc), RGN_OR), ERROR);
  EXPECT_EQ(CombineRgn(next, next, flipped(acc), RGN_OR), ERROR);
  EXPECT_FALSE(DeleteObject(flipped(acc)));
  for (HRGN h = -70; h < 70; ++h) {
    if (h == acc || h == run || h == next) continue;
    SCOPED_TRACE(h);
    EXPECT_EQ(CombineRgn(acc, acc, h, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(h, h, next, RGN_OR), ERROR);
    EXPECT_FALSE(DeleteObject(h));
  }
  ASSERT_TRUE(DeleteObject(run));
  EXPECT_EQ(CombineRgn(acc, acc, run, RGN_OR), ERROR) << "stale source";
  EXPECT_FALSE(DeleteObject(run)) << "deleted twice";
  EXPECT_EQ(RegionRects(acc).size(), 2u) << "refused calls changed nothing";
  for (HRGN h : {acc, next}) EXPECT_TRUE(DeleteObject(h));
}

// A region a window owns is refused as a destination even on the append path, and a
// plain one-rectangle region cannot be deleted behind the window's back; both may be read.
TEST_F(Gdi, OwnedRegionsAreRefusedOnTheFastPaths) {
  RecordingPeer peer;
  const HWND wnd = RegisterWindow(peer);
  const HRGN owned = CreateRectRgn(0, 0, 5, 1);
  const HRGN grow = CreateRectRgn(0, 0, 1, 1);
  ASSERT_EQ(CombineRgn(owned, owned, grow, RGN_OR), SIMPLEREGION);
  const HRGN plain = CreateRectRgn(0, 0, 1, 1);
  const HRGN run = CreateRectRgn(10, 0, 12, 1);
  ASSERT_NE(SetWindowRgn(wnd, owned, TRUE), 0);
  EXPECT_EQ(CombineRgn(owned, owned, run, RGN_OR), ERROR);
  EXPECT_FALSE(DeleteObject(owned));
  EXPECT_EQ(CombineRgn(grow, owned, 0, RGN_COPY), SIMPLEREGION) << "an owned region can be read";
  RecordingPeer peer2;
  const HWND wnd2 = RegisterWindow(peer2);
  ASSERT_NE(SetWindowRgn(wnd2, plain, TRUE), 0);
  EXPECT_FALSE(DeleteObject(plain));
  UnregisterWindow(wnd);
  UnregisterWindow(wnd2);
  for (HRGN h : {grow, run}) EXPECT_TRUE(DeleteObject(h));
}

// The builder's destination is found by its handle alone once it has taken a run; made
// plain again by a copy, or freed, it must be checked in full once more.
TEST_F(Gdi, BuilderDestinationIsCheckedAgainAfterCopyAndDelete) {
  const HRGN acc = CreateRectRgn(0, 0, 2, 1);
  const HRGN square = CreateRectRgn(0, 0, 3, 3);
  const auto addRun = [&](HRGN dest, int left, int right) {
    const HRGN run = CreateRectRgn(left, 0, right, 1);
    const int kind = CombineRgn(dest, dest, run, RGN_OR);
    EXPECT_TRUE(DeleteObject(run));
    return kind;
  };
  ASSERT_EQ(addRun(acc, 4, 5), COMPLEXREGION);
  ASSERT_EQ(addRun(acc, 6, 7), COMPLEXREGION);
  ASSERT_EQ(CombineRgn(acc, square, 0, RGN_COPY), SIMPLEREGION);
  EXPECT_EQ(addRun(acc, 4, 6), COMPLEXREGION);
  const std::vector<RECT> want{{0, 0, 3, 1}, {4, 0, 6, 1}, {0, 1, 3, 3}};
  const auto got = RegionRects(acc);
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].left, want[i].left) << i;
    EXPECT_EQ(got[i].top, want[i].top) << i;
    EXPECT_EQ(got[i].right, want[i].right) << i;
    EXPECT_EQ(got[i].bottom, want[i].bottom) << i;
  }
  ASSERT_TRUE(DeleteObject(acc));
  EXPECT_EQ(addRun(acc, 8, 9), ERROR) << "a freed destination";
  const HRGN fresh = CreateRectRgn(0, 0, 1, 1);
  EXPECT_EQ(addRun(fresh, 2, 3), COMPLEXREGION);
  EXPECT_EQ(RegionRects(fresh).size(), 2u);
  for (HRGN h : {fresh, square}) EXPECT_TRUE(DeleteObject(h));
}

// Handles stay valid and distinct when the handle table grows with holes in it.
TEST_F(Gdi, HandlesSurviveTableGrowth) {
  std::vector<HRGN> handles;
  for (int i = 0; i < 5000; ++i) handles.push_back(CreateRectRgn(i, 0, i + 1, 1));
  for (int i = 0; i < 5000; i += 2) ASSERT_TRUE(DeleteObject(handles[i]));
  for (int i = 5000; i < 9000; ++i) handles.push_back(CreateRectRgn(i, 0, i + 1, 1));
  for (int i = 0; i < 9000; ++i) {
    RECT box{};
    const bool live = i >= 5000 || i % 2 == 1;
    ASSERT_EQ(GetRgnBox(handles[i], &box), live ? SIMPLEREGION : ERROR) << i;
    if (live) {
      EXPECT_EQ(box.left, i);
    }
  }
  for (int i = 0; i < 9000; ++i) {
    if (i >= 5000 || i % 2 == 1) {
      EXPECT_TRUE(DeleteObject(handles[i]));
    }
  }
}

// RectInRegion answers whether any pixel of the rectangle is in the region, for a
// region with a hole, several bands and a plain one-rectangle region.
TEST_F(Gdi, RectInRegionFindsAnyCommonPixel) {
  // Rows 0..2: x 0..9 with a hole at x 4..5 in row 1; row 6: x 20..21.
  const HRGN shape = CreateRectRgn(0, 0, 10, 1);
  const RECT runs[] = {{0, 1, 4, 2}, {6, 1, 10, 2}, {0, 2, 10, 3}, {20, 6, 22, 7}};
  for (const RECT& r : runs) {
    const HRGN run = CreateRectRgn(r.left, r.top, r.right, r.bottom);
    CombineRgn(shape, shape, run, RGN_OR);
    DeleteObject(run);
  }
  const HRGN plain = CreateRectRgn(3, 3, 5, 5);
  struct Case {
    const char* name;
    HRGN region;
    RECT rect;
    BOOL want;
  } cases[] = {
      {"inside", shape, {1, 0, 2, 1}, TRUE},
      {"covers_all", shape, {-100, -100, 100, 100}, TRUE},
      {"in_the_hole", shape, {4, 1, 6, 2}, FALSE},
      {"hole_and_right_edge", shape, {4, 1, 7, 2}, TRUE},
      {"touches_right_edge_only", shape, {10, 0, 12, 3}, FALSE},
      {"touches_bottom_edge_only", shape, {0, 3, 10, 6}, FALSE},
      {"between_bands", shape, {0, 3, 30, 6}, FALSE},
      {"last_band", shape, {21, 5, 30, 9}, TRUE},
      {"beside_last_band", shape, {22, 6, 30, 7}, FALSE},
      {"swapped_edges", shape, {2, 1, 1, 0}, TRUE},
      {"empty_rect", shape, {1, 0, 1, 1}, FALSE},
      {"plain_inside", plain, {4, 4, 9, 9}, TRUE},
      {"plain_outside", plain, {5, 3, 9, 9}, FALSE},
      {"unknown_handle", HRGN{12345}, {-100, -100, 100, 100}, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RectInRegion(c.region, &c.rect), c.want);
  }
  EXPECT_EQ(RectInRegion(shape, nullptr), FALSE);
  for (HRGN h : {shape, plain}) EXPECT_TRUE(DeleteObject(h));
}

// The builder's calls give the same region in any order of the runs, through the inline
// append, the parking of misplaced runs and the bulk merges; every combine reports the
// kind of what it holds so far.
TEST_F(Gdi, BuilderCallsGiveOneRegionInAnyOrder) {
  std::mt19937 rng(8);
  std::vector<RECT> runs = rgntest::RandomRuns(rng, 0, 0, 800, 1400);
  ASSERT_GT(runs.size(), 270000u) << "enough for a bulk merge while building";
  const auto build = [](const std::vector<RECT>& rs) {
    const HRGN acc = CreateRectRgn(rs[0].left, rs[0].top, rs[0].right, rs[0].bottom);
    for (std::size_t i = 1; i < rs.size(); ++i) {
      const HRGN run = CreateRectRgn(rs[i].left, rs[i].top, rs[i].right, rs[i].bottom);
      EXPECT_EQ(CombineRgn(acc, acc, run, RGN_OR), COMPLEXREGION) << i;
      EXPECT_TRUE(DeleteObject(run));
    }
    return acc;
  };
  const HRGN inOrder = build(runs);
  std::shuffle(runs.begin(), runs.end(), rng);
  const HRGN shuffled = build(runs);
  EXPECT_TRUE(EqualRgn(inOrder, shuffled));
  EXPECT_TRUE(LookupRegion(shuffled)->SelfCheck());
  EXPECT_EQ(RegionRects(shuffled).size(), runs.size()) << "runs of a row never touch";
  for (HRGN h : {inOrder, shuffled}) EXPECT_TRUE(DeleteObject(h));
}

TEST_F(Gdi, SwappedEdgesAreOrdered) {
  const HRGN a = CreateRectRgn(5, 4, 1, 2);
  RECT box{};
  EXPECT_EQ(GetRgnBox(a, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 1);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(box.right, 5);
  EXPECT_EQ(box.bottom, 4);
  DeleteObject(a);
}

TEST_F(Gdi, WindowOwnsAcceptedRegion) {
  RecordingPeer peer;
  const HWND w = RegisterWindow(peer);
  const HRGN first = CreateRectRgn(4, 22, 10, 23);
  ASSERT_NE(SetWindowRgn(w, first, -1), 0);
  ASSERT_EQ(peer.calls.size(), 1u);
  EXPECT_TRUE(peer.calls[0].shaped);
  EXPECT_TRUE(peer.calls[0].redraw);
  ASSERT_EQ(peer.calls[0].rects.size(), 1u);
  EXPECT_EQ(peer.calls[0].rects[0].left, 4);

  EXPECT_FALSE(DeleteObject(first)) << "the window owns it";
  EXPECT_EQ(CombineRgn(first, first, first, RGN_OR), ERROR) << "no change behind the window's back";
  EXPECT_EQ(RegionOwner(first), w);

  // A second region replaces the first, which the window frees.
  const HRGN second = CreateRectRgn(0, 0, 3, 3);
  const std::size_t before = LiveRegionCount();
  ASSERT_NE(SetWindowRgn(w, second, FALSE), 0);
  EXPECT_EQ(LiveRegionCount(), before - 1);
  EXPECT_EQ(GetRgnBox(first, nullptr), ERROR);
  EXPECT_FALSE(peer.calls.back().redraw);

  // Another window cannot take a region this one owns.
  RecordingPeer otherPeer;
  const HWND other = RegisterWindow(otherPeer);
  EXPECT_EQ(SetWindowRgn(other, second, TRUE), 0);
  EXPECT_TRUE(otherPeer.calls.empty());

  // GetWindowRgn copies the shape into a region of the caller's.
  const HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(w, copy), SIMPLEREGION);
  EXPECT_TRUE(EqualRgn(copy, second));
  EXPECT_EQ(GetWindowRgn(other, copy), ERROR);
  DeleteObject(copy);

  // Destroying the window frees its region.
  UnregisterWindow(w);
  EXPECT_EQ(GetRgnBox(second, nullptr), ERROR);
  UnregisterWindow(other);
}

TEST_F(Gdi, RefusedRegionStaysWithCaller) {
  const HRGN r = CreateRectRgn(0, 0, 5, 5);
  EXPECT_EQ(SetWindowRgn(0x7FFE, r, TRUE), 0);  // no such window
  EXPECT_EQ(RegionOwner(r), 0);
  EXPECT_TRUE(DeleteObject(r)) << "after a refusal the caller frees it";
}

TEST_F(Gdi, NullRegionMakesWindowRectangular) {
  RecordingPeer peer;
  const HWND w = RegisterWindow(peer);
  ASSERT_NE(SetWindowRgn(w, CreateRectRgn(0, 0, 5, 5), TRUE), 0);
  ASSERT_NE(SetWindowRgn(w, 0, TRUE), 0);
  EXPECT_FALSE(peer.calls.back().shaped);
  EXPECT_TRUE(peer.calls.back().rects.empty());
  EXPECT_EQ(WindowRegion(w), 0);
  UnregisterWindow(w);
}

TEST(SystemMetrics, FrameAgreesWithMetrics) {
  const FrameMetrics f = LayerFrame();
  EXPECT_EQ(f.left, GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME));
  EXPECT_EQ(f.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) +
                       GetSystemMetrics(SM_CYDLGFRAME));
  EXPECT_GT(GetSystemMetrics(SM_CYCAPTION), 0);
  EXPECT_EQ(GetSystemMetrics(9999), 0);
}

}  // namespace

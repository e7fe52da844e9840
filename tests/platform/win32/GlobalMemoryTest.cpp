// Movable global memory: handles, lock counts, zeroing, provoked failures.
#include "platform/win32/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises the win32 global memory calls through handles, with each test starting from a fixture
// that notes how many blocks are in use. The count is taken when the fixture is constructed,
// before the test body, and compared again in TearDown, so a test must free what it allocates.
// TearDown first resets both failure switches, which live outside the fixture and could otherwise
// carry over into the next test.
class GlobalMemory : public ::testing::Test {
 protected:
  void TearDown() override {
    win32::FailGlobalAlloc(0);
    win32::FailGlobalLock(0);
    EXPECT_EQ(win32::GlobalBlocksInUse(), inUse_) << "a block was left allocated";
  }
  std::size_t inUse_ = win32::GlobalBlocksInUse();
};

TEST_F(GlobalMemory, ZeroInitBlockLocksUnlocksAndFrees) {
  const win32::HGLOBAL h = win32::GlobalAlloc(win32::GHND, 60);
  ASSERT_NE(h, 0);
  EXPECT_EQ(win32::GlobalSize(h), 60u);
  auto* p = static_cast<unsigned char*>(win32::GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(p[i], 0) << i;
  // A second lock gives the same address and counts.
  EXPECT_EQ(win32::GlobalLock(h), p);
  // The mask keeps only the lock count bits of the flags word; two locks on one block read as 2.
  EXPECT_EQ(win32::GlobalFlags(h) & win32::GMEM_LOCKCOUNT, 2u);
  EXPECT_NE(win32::GlobalUnlock(h), 0) << "still locked once";
  EXPECT_EQ(win32::GlobalUnlock(h), 0) << "now unlocked";
  EXPECT_EQ(win32::GlobalUnlock(h), 0) << "unlocking an unlocked block fails";
  EXPECT_EQ(win32::GlobalFree(h), 0);
}

TEST_F(GlobalMemory, StaleAndForeignHandlesFail) {
  const win32::HGLOBAL h = win32::GlobalAlloc(win32::GHND, 8);
  ASSERT_EQ(win32::GlobalFree(h), 0);
  for (win32::HGLOBAL bad : {h, win32::HGLOBAL{0}, win32::HGLOBAL{12345}}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(win32::GlobalLock(bad), nullptr);
    EXPECT_EQ(win32::GlobalUnlock(bad), 0);
    // Failure hands the handle back and success gives 0, so for handle 0 the two results look
    // alike.
    EXPECT_EQ(win32::GlobalFree(bad), bad);
    EXPECT_EQ(win32::GlobalFlags(bad), win32::GMEM_INVALID_HANDLE);
  }
}

TEST_F(GlobalMemory, LockedBlockCanBeFreed) {
  const win32::HGLOBAL h = win32::GlobalAlloc(win32::GHND, 4);
  ASSERT_NE(win32::GlobalLock(h), nullptr);
  EXPECT_EQ(win32::GlobalFree(h), 0);
  EXPECT_EQ(win32::GlobalLock(h), nullptr);
}

TEST_F(GlobalMemory, ZeroByteAndHugeRequests) {
  const win32::HGLOBAL empty = win32::GlobalAlloc(win32::GHND, 0);
  ASSERT_NE(empty, 0);
  EXPECT_EQ(win32::GlobalLock(empty), nullptr) << "a 0-byte block has no address";
  EXPECT_EQ(win32::GlobalFree(empty), 0);
  EXPECT_EQ(win32::GlobalAlloc(win32::GHND, std::size_t{1} << 40), 0);
}

TEST_F(GlobalMemory, ProvokedFailuresHitTheChosenCalls) {
  win32::FailGlobalAlloc(1, 1);  // the second allocation fails, the others succeed
  const win32::HGLOBAL a = win32::GlobalAlloc(win32::GHND, 4);
  const win32::HGLOBAL b = win32::GlobalAlloc(win32::GHND, 4);
  const win32::HGLOBAL c = win32::GlobalAlloc(win32::GHND, 4);
  EXPECT_NE(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_NE(c, 0);
  // One failure with no calls skipped: the next lock fails and the one after it succeeds.
  win32::FailGlobalLock(1);
  EXPECT_EQ(win32::GlobalLock(a), nullptr);
  EXPECT_EQ(win32::GlobalFlags(a), 0u) << "a failed lock does not count";
  EXPECT_NE(win32::GlobalLock(a), nullptr);
  win32::GlobalFree(a);
  win32::GlobalFree(c);
}

TEST_F(GlobalMemory, MoveMemoryHandlesOverlap) {
  char text[] = "abcdef";
  // Source and destination share three bytes. A plain forward byte copy would smear the first
  // letter and give "aaaaaf".
  win32::RtlMoveMemory(text + 1, text, 4);
  EXPECT_STREQ(text, "aabcdf");
}

}  // namespace

// Zeroed pages that take memory only once written: the tables of the main window and
// of a region build rely on that to cost nothing while unused.
#include "platform/win32/VirtualMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace {

using namespace win32;

// How many pages of [p, p + bytes) are in memory.
std::size_t ResidentPages(const void* p, std::size_t bytes) {
  const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((bytes + page - 1) / page);
  if (::mincore(const_cast<void*>(p), bytes, in.data()) != 0) return std::size_t(-1);
  std::size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

TEST(VirtualMemory, PagesAreZeroAndTakenOnlyWhenWritten) {
  constexpr std::size_t kBytes = std::size_t{12} << 20;
  ZeroTable<std::int32_t> table(kBytes / sizeof(std::int32_t));
  ASSERT_NE(table.get(), nullptr);
  EXPECT_EQ(ResidentPages(table.get(), kBytes), 0u) << "made without touching a page";
  table[0] = 7;
  table[table.size() - 1] = 9;
  EXPECT_LE(ResidentPages(table.get(), kBytes), 2u * 512) << "only the written pages";
  for (std::size_t i = 1; i + 1 < table.size(); i += 4096) EXPECT_EQ(table[i], 0) << i;
  EXPECT_EQ(table[0], 7);
}

TEST(VirtualMemory, OnlyTheOfferedFormIsAccepted) {
  EXPECT_EQ(VirtualAlloc(nullptr, 0, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
  EXPECT_EQ(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, 0x02), nullptr);
  void* p = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(p, nullptr);
  int local = 0;
  EXPECT_FALSE(VirtualFree(&local, 0, MEM_RELEASE)) << "not a block of ours";
  EXPECT_FALSE(VirtualFree(p, 4096, MEM_RELEASE)) << "a block goes back whole";
  EXPECT_TRUE(VirtualFree(p, 0, MEM_RELEASE));
  EXPECT_FALSE(VirtualFree(p, 0, MEM_RELEASE)) << "freed twice";
}

TEST(VirtualMemory, MovedTablesOwnTheirPagesOnce) {
  ZeroTable<int> a(1000);
  int* const data = a.get();
  ZeroTable<int> b(std::move(a));
  EXPECT_EQ(a.get(), nullptr);  // NOLINT(bugprone-use-after-move): what is checked
  EXPECT_EQ(b.get(), data);
  ZeroTable<int> c(10);
  c = std::move(b);
  EXPECT_EQ(c.get(), data);
  EXPECT_EQ(c.size(), 1000u);
}

}  // namespace

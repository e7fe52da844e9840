/*
 * Takes a snapshot of the process's open handles and compares two of them when a LeakGuard ends,
 * reporting a difference as a test failure.
 */
#include "tests/support/HandleCounts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/forms/TextFile.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"

namespace rgntest {

HandleCounts HandleCounts::Now() {
  // The listing also counts the descriptor it opens to read the folder; both snapshots include it,
  // so the comparison holds.
  return {forms::FreeFile(), Listing("/proc/self/fd").size(), win32::LiveRegionCount(),
          win32::GlobalBlocksInUse()};
}

std::ostream& operator<<(std::ostream& out, const HandleCounts& c) {
  return out << "{free file number " << c.freeFile << ", descriptors " << c.descriptors
             << ", regions " << c.regions << ", memory blocks " << c.blocks << "}";
}

std::vector<std::string> Listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

LeakGuard::~LeakGuard() {
  EXPECT_EQ(HandleCounts::Now(), start_) << "a handle outlived the objects under test";
}

}  // namespace rgntest

#pragma once
// What a test must leave as it found it: file numbers, open descriptors, regions and
// movable memory blocks. A LeakGuard made before the objects under test checks at its
// end, after they are gone, that every count is back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace rgntest {

// File numbers, open descriptors, regions and movable memory blocks in use.
struct HandleCounts {
  std::int16_t freeFile;
  std::size_t descriptors;
  std::size_t regions;
  std::size_t blocks;
  static HandleCounts Now();
  bool operator==(const HandleCounts&) const = default;
};
std::ostream& operator<<(std::ostream& out, const HandleCounts& c);

// Names in a folder, sorted.
std::vector<std::string> Listing(const std::filesystem::path& dir);

// Checks at its end that the counts are back to those at its start.
class LeakGuard {
 public:
  LeakGuard() : start_(HandleCounts::Now()) {}
  ~LeakGuard();
  LeakGuard(const LeakGuard&) = delete;
  LeakGuard& operator=(const LeakGuard&) = delete;

 private:
  HandleCounts start_;
};

}  // namespace rgntest

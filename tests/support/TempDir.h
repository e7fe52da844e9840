#pragma once
// A fresh empty folder under the system's temp folder for one test, removed with
// everything in it (also read-only parts a test made) when the object goes.
#include <filesystem>
#include <string>

namespace rgntest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace rgntest

#pragma once
// A fresh empty folder under the system's temp folder for one test, removed with
// everything in it (also read-only parts a test made) when the object goes; and the
// few file helpers the tests share.
#include <filesystem>
#include <string>
#include <vector>

namespace rgntest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The path of a file inside: in UTF-16 (as the toolkit takes paths) and as bytes.
  std::u16string File(const std::string& name) const;
  std::string Bytes(const std::string& name) const;
  // The folder's entries, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
// An ASCII (or any single-byte) text widened to UTF-16.
std::u16string Utf16(const std::string& ascii);

}  // namespace rgntest

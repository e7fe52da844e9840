#pragma once
// Shared pieces of the main window's widget tests: the toolkit on Qt's offscreen
// platform, a temporary folder, file helpers.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace apptest {

// Makes the Qt toolkit once for the test program.
void EnsureToolkit();

// A fresh empty folder, removed with the object.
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

std::u16string U16(const std::filesystem::path& path);
std::string Utf8(const std::u16string& text);
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace apptest

#pragma once
// A fresh folder under /tmp for one test, removed with everything in it afterwards;
// and a guard that restores the file system calls after a test has replaced some.
#include <string>
#include <vector>

#include "platform/forms/FileSeam.h"

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::u16string File(const std::string& name) const;  // UTF-16 path of a file inside
  std::string Bytes(const std::string& name) const;   // path of a file inside
  std::vector<std::string> Names() const;             // the folder's entries, sorted

 private:
  std::string path_;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
std::u16string Utf16(const std::string& ascii);

class SeamGuard {
 public:
  SeamGuard() : saved_(forms::FileSeam()) {}
  ~SeamGuard() { forms::FileSeam() = saved_; }

 private:
  forms::FileSyscalls saved_;
};

}  // namespace testing_support

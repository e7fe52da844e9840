#pragma once
// Whether two paths name one file: compared by device and inode, so a second hard
// link, a symbolic link or "./" in one of them is seen through.
#include <stdexcept>
#include <string>

namespace forms {

// True when both paths exist and are the same file (symbolic links followed).
bool SameFile(const std::u16string& a, const std::u16string& b);

// An output file that is the very file its data came from.
struct SameFileError : std::runtime_error {
  explicit SameFileError(std::u16string output);
  std::u16string path;  // the output path, as the caller named it
};

// Throws SameFileError when `output` is the file `source`; before anything is written.
void RefuseSameFile(const std::u16string& output, const std::u16string& source);

}  // namespace forms

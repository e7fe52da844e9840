/*
 * Makes a uniquely named folder for a test and deletes it with its contents at the end, next to
 * small helpers for reading, writing and naming files.
 */
#include "tests/support/TempDir.h"

#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): mkdtemp is POSIX, not <cstdlib>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace rgntest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "rgn-test-XXXXXX").string();
  // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Entries can be removed only from a folder its owner may write and search. Errors are dropped,
  // as a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TempDir::File(const std::string& name) const { return Utf16(Bytes(name)); }

std::string TempDir::Bytes(const std::string& name) const { return path_.string() + "/" + name; }

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  // Without an error code, a folder that is gone throws here.
  for (const auto& e : std::filesystem::directory_iterator(path_))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::u16string Utf16(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace rgntest

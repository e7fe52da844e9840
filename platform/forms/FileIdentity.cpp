/*
 * Compares files by their stat results and throws when an output would overwrite its own source.
 */
#include "platform/forms/FileIdentity.h"

#include <sys/stat.h>

#include "platform/forms/Utf8.h"

namespace forms {

bool SameFile(const std::u16string& a, const std::u16string& b) {
  if (a.empty() || b.empty()) return false;
  struct ::stat sa {
  }, sb{};
  // A path that cannot be examined counts as different, so an output that does not exist yet
  // passes RefuseSameFile.
  if (::stat(ToUtf8(a).c_str(), &sa) != 0 || ::stat(ToUtf8(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

SameFileError::SameFileError(std::u16string output)
    : std::runtime_error("'" + ToUtf8(output) + "' is the file it is made from"),
      path(std::move(output)) {}

void RefuseSameFile(const std::u16string& output, const std::u16string& source) {
  if (SameFile(output, source)) throw SameFileError(output);
}

}  // namespace forms

/*
 * Builds the texts of the file errors, with UTF-16 paths converted to UTF-8.
 */
#include "platform/forms/FileError.h"

#include <cstring>

#include "platform/forms/Utf8.h"

namespace forms {
namespace {

const char* OpName(FileOp op) {
  switch (op) {
    case FileOp::Open: return "open";
    case FileOp::Create: return "create";
    case FileOp::Write: return "write";
    case FileOp::Read: return "read";
    case FileOp::Close: return "close";
    case FileOp::Replace: return "replace";
  }
  return "file operation";
}

}  // namespace

FileError::FileError(FileOp op_, std::u16string path_, int error_)
    : op(op_), path(std::move(path_)), error(error_), reason(std::strerror(error_)) {
  // Composed in the body, once the members it reads are set; a failed open with ENOENT reads "open
  // 'a.txt': No such file or directory".
  message = std::string(OpName(op)) + " '" + ToUtf8(path) + "': " + reason;
}

// The base class is initialised first, so the message reads path_ before it is moved into the
// member.
InputFormatError::InputFormatError(std::u16string path_, std::int64_t line_)
    : std::runtime_error("no number where one is expected in '" + ToUtf8(path_) + "', line " +
                         std::to_string(line_)),
      path(std::move(path_)),
      line(line_) {}

}  // namespace forms

#pragma once
// The errors of the sequential text files: a failed system call (FileError) and input
// text that is no number where one is expected (InputFormatError).
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

namespace forms {

// What a FileError failed to do.
// Create is the opening of a file for output, Open for input.
enum class FileOp { Open, Create, Write, Read, Close, Replace };

// A failed system call on a sequential file: what failed, on which path, and why.
struct FileError : std::exception {
  FileError(FileOp op, std::u16string path, int error);
  const char* what() const noexcept override { return message.c_str(); }

  FileOp op;
  std::u16string path;  // as the caller named it
  int error;            // errno
  std::string reason;   // the system's text for `error`
  std::string message;  // "<op> '<path>': <reason>" in UTF-8, for logs
};

// Text of a sequential input file that is not a number where one is expected.
struct InputFormatError : std::runtime_error {
  InputFormatError(std::u16string path, std::int64_t line);
  std::u16string path;
  std::int64_t line;  // 1-based
};

}  // namespace forms

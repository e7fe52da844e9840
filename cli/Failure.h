#pragma once
// What went wrong, told in one line in the locale's language: the main window's
// Japanese texts where it has one, English texts beside them.
#include <exception>
#include <stdexcept>
#include <string>

namespace cli {

// A command line the tool cannot follow (the text is already in the right language).
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Something that is neither the user's file nor the command line (e.g. an output name
// that two bitmaps of a batch would share); the text is in the right language.
struct TaskError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The message for the exception, one line, UTF-8.
std::string FailureText(std::exception_ptr error);

// Writes "rgnform: <text>" and a line end to stderr in one write.
void PrintFailure(const std::string& text);

// UTF-8 of a path as the user gave it, for a message: bytes that are no UTF-8 show as U+FFFD.
std::string PathText(const std::u16string& path);

}  // namespace cli

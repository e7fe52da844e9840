#pragma once
// The error the dialog object raises to its caller: a missing owner form in the
// operations without an error guard, an overflow, a type mismatch. The number is the
// toolkit's run-time error number of that kind, so callers can tell the kinds apart.
#include <cstdint>
#include <stdexcept>
#include <string>

enum class DialogErrorKind : std::int32_t {
  Overflow = 6,       // a value does not fit its 16- or 32-bit field
  OutOfMemory = 7,    // a buffer cannot be allocated
  TypeMismatch = 13,  // a text is not a number
  NoObject = 91,      // no owner form
};

class DialogError : public std::runtime_error {
 public:
  DialogError(DialogErrorKind kind, const std::string& what)
      : std::runtime_error(what), kind_(kind) {}
  DialogErrorKind Kind() const noexcept { return kind_; }
  std::int32_t Number() const noexcept { return static_cast<std::int32_t>(kind_); }

 private:
  DialogErrorKind kind_;
};

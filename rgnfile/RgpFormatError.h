#pragma once
// A region project file whose text is not a list of runs.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rgnfile {

enum class RgpErrorKind {
  NoRecord,          // no number at all: empty file, or only blanks and line ends
  MalformedField,    // a character that is no part of a number or separator, "--", a lone "-", ";;"
  NumberOutOfRange,  // a number outside the 32-bit signed range
  IncompleteRecord,  // the text ends inside a record (fewer than three numbers, or after ";")
  TooManyRecords,    // more records than the table holds (kTableLast)
};

struct RgpFormatError : std::runtime_error {
  RgpFormatError(RgpErrorKind kind, std::int64_t line, std::u16string path = {});

  RgpErrorKind kind;
  std::int64_t line;    // 1-based line of the fault (0 for NoRecord)
  std::u16string path;  // empty for in-memory text
};

}  // namespace rgnfile

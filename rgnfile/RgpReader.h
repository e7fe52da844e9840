#pragma once
// Validating reader of region project files. The numbers are read as one sequence,
// three to a record: before a number any blanks and line ends (CR LF or LF); a
// number is an optional "-" and decimal digits within 32 bits; behind it blanks, then
// ";" or a line end (or the end of the text). Blanks and blank lines after the last
// record are accepted. Anything else is an RgpFormatError with its line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rgnfile/RgpFormatError.h"
#include "rgnfile/RunRec.h"

namespace rgnfile {

// Parses text fed in pieces into table[1..count()]. The table has room for
// capacity + 1 slots; slot 0 is never written. Throws RgpFormatError (without path).
class RgpParser {
 public:
  RgpParser(RunRec* table, std::int32_t capacity = kTableLast);

  void Feed(const char* begin, const char* end);
  // Ends the text; throws when it ends inside a record or holds no record.
  void Finish();
  // Complete records so far.
  std::int32_t count() const { return count_; }

 private:
  // Expect: before a number; Sign: after "-"; Digits: in a number; After: behind a
  // number, before its ";" or line end; AwaitLf: after a CR.
  enum class Phase : std::uint8_t { Expect, Sign, Digits, After, AwaitLf };
  [[noreturn]] void Fail(RgpErrorKind kind) const;
  const char* FastField(const char* p);
  void EndNumber();

  RunRec* table_;
  std::int32_t capacity_;
  std::int32_t count_ = 0;
  std::int64_t line_ = 1;
  std::int64_t value_ = 0;  // magnitude of the number being read
  Phase phase_ = Phase::Expect;
  bool negative_ = false;
  bool afterSeparator_ = false;   // a ";" was read and its number not yet
  std::uint8_t field_ = 0;        // fields of the current record read so far
  std::int64_t recordLine_ = 0;   // line of the current record's last number or ";"
  std::int64_t refusedLine_ = 0;  // line where the lines kernel last met other text
};

// Parses a whole text into table[1..n]; throws RgpFormatError (without path).
void ParseRgpText(std::string_view text, RunRec* table, std::int32_t& n);

// Reads the file at `path` (opened under forms::FreeFile()) into table[1..n]; the table
// has kTableLast + 1 slots. Throws RgpFormatError (with the path) for malformed text
// and forms::FileError when the file cannot be opened or read. On a throw, n is 0.
void ReadRgpFile(const std::u16string& path, RunRec* table, std::int32_t& n);

}  // namespace rgnfile

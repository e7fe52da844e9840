#include "rgnfile/RgpReader.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/forms/TextFile.h"
#include "rgnfile/RgpLineKernel.h"

namespace rgnfile {

// The lines kernel stores fields into the table as one sequence of 32-bit numbers.
static_assert(sizeof(RunRec) == 3 * sizeof(std::int32_t));
namespace {

constexpr std::int64_t kMagnitudeLimit = std::int64_t{1} << 31;  // |INT32_MIN|
constexpr std::size_t kReadChunk = 256 * 1024;
constexpr std::ptrdiff_t kFastMargin = 48;  // bytes the fast paths may look at

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace

RgpParser::RgpParser(RunRec* table, std::int32_t capacity) : table_(table), capacity_(capacity) {}

void RgpParser::Fail(RgpErrorKind kind) const { throw RgpFormatError(kind, line_); }

void RgpParser::EndNumber() {
  if (!negative_ && value_ > kMagnitudeLimit - 1) Fail(RgpErrorKind::NumberOutOfRange);
  auto v = static_cast<std::int32_t>(negative_ ? -value_ : value_);
  static constexpr std::int32_t RunRec::*kFields[3] = {&RunRec::X, &RunRec::Y, &RunRec::Width};
  table_[count_ + 1].*kFields[field_] = v;
  recordLine_ = line_;
  if (++field_ == 3) {
    field_ = 0;
    ++count_;
  }
}

// Reads one field as the writer lays it out (an optional blank or "-", 1 to 7 digits,
// then ";" or a line end) straight from the text while at least kFastMargin bytes
// remain, without a branch on the number's length. Anything else (more blanks,
// longer numbers, a line end before the number, an unknown byte) returns p unchanged
// and leaves the text to the state machine, which also reports every error.
const char* RgpParser::FastField(const char* p) {
  const char* q = p + (*p == ' ');
  const bool minus = *q == '-';
  q += minus;
  std::uint64_t chunk;
  std::memcpy(&chunk, q, 8);
  // Per byte: b ^ '0' is the digit's value for '0'..'9'; a byte is no digit when that
  // value, or it plus 6, reaches 16. Only the first such byte counts, so a carry into
  // later bytes does no harm.
  const std::uint64_t values = chunk ^ 0x3030303030303030ULL;
  const std::uint64_t nonDigit =
      (values | (values + 0x0606060606060606ULL)) & 0xF0F0F0F0F0F0F0F0ULL;
  if (nonDigit == 0) return p;  // 8 digits or more
  const int digits = __builtin_ctzll(nonDigit) / 8;
  if (digits == 0) return p;
  // Right-align the digits (leading zero bytes) and combine them pairwise.
  std::uint64_t v = values << (8 * (8 - digits));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
  v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFULL;
  q += digits;
  const char c = *q;
  bool separator = false;
  std::int64_t lines = 0;
  if (c == ';') {
    separator = true;
    ++q;
  } else if (c == '\r' && q[1] == '\n') {
    lines = 1;
    q += 2;
  } else if (c == '\n') {
    lines = 1;
    ++q;
  } else {
    return p;
  }
  if (field_ == 0 && count_ == capacity_) return p;
  negative_ = minus;
  value_ = static_cast<std::int64_t>(v);
  EndNumber();
  if (separator) recordLine_ = line_;
  afterSeparator_ = separator;
  line_ += lines;
  return q;
}

void RgpParser::Feed(const char* p, const char* end) {
  const char* const begin = p;
  const detail::Kernel kernel = detail::ActiveKernel();
  const bool lineKernel = kernel == detail::Kernel::Lines;
  const bool fieldKernel = kernel != detail::Kernel::Bytes;
  while (p < end) {
    if (phase_ == Phase::Expect && lineKernel && line_ != refusedLine_ &&
        p - begin >= detail::kLinesBehind) {
      // Whole lines of the writer's own layout, while the table has room. Their fields
      // go on where the record being read stands.
      const std::int64_t room = std::int64_t{capacity_ - count_} * 3 - field_;
      char* out = reinterpret_cast<char*>(table_ + count_ + 1) + sizeof(std::int32_t) * field_;
      const detail::LinesTaken taken = detail::ReadWriterLines(p, end, out, room);
      if (taken.lines != 0) {
        const std::int64_t fields = field_ + taken.fields;
        count_ += static_cast<std::int32_t>(fields / 3);
        field_ = static_cast<std::uint8_t>(fields % 3);
        line_ += taken.lines;
        recordLine_ = line_ - 1;  // every line taken holds a number
        afterSeparator_ = false;
        p = taken.end;
      }
      // Not again on this line: text that is not the writer's would meet it at every blank.
      if (taken.refused) refusedLine_ = line_;
    }
    if (phase_ == Phase::Expect && fieldKernel) {
      const std::int64_t line = line_;
      while (end - p >= kFastMargin) {
        const char* q = FastField(p);
        if (q == p) break;
        p = q;
        if (lineKernel && line_ != line) break;
      }
      if (line_ != line && lineKernel) continue;  // a new line: whole lines again
      if (p == end) return;
    }
    switch (phase_) {
      case Phase::Expect: {
        char c = *p++;
        if (c == ' ') continue;
        if (c == '\n') {
          ++line_;
          continue;
        }
        if (c == '\r') {
          phase_ = Phase::AwaitLf;
          continue;
        }
        bool minus = c == '-';
        if (!minus && !IsDigit(c)) Fail(RgpErrorKind::MalformedField);
        // The first number of a record past the table's end: stop before storing it.
        if (field_ == 0 && count_ == capacity_) Fail(RgpErrorKind::TooManyRecords);
        afterSeparator_ = false;
        negative_ = minus;
        value_ = minus ? 0 : c - '0';
        phase_ = minus ? Phase::Sign : Phase::Digits;
        continue;
      }
      case Phase::Sign:
        if (!IsDigit(*p)) Fail(RgpErrorKind::MalformedField);
        value_ = *p++ - '0';
        phase_ = Phase::Digits;
        continue;
      case Phase::Digits: {
        std::int64_t v = value_;
        while (p < end && IsDigit(*p)) {
          v = v * 10 + (*p++ - '0');
          if (v > kMagnitudeLimit) Fail(RgpErrorKind::NumberOutOfRange);
        }
        value_ = v;
        if (p == end) return;
        EndNumber();
        phase_ = Phase::After;
        continue;
      }
      case Phase::After: {
        char c = *p++;
        if (c == ' ') continue;
        if (c == ';') {
          afterSeparator_ = true;
          recordLine_ = line_;
          phase_ = Phase::Expect;
        } else if (c == '\n') {
          ++line_;
          phase_ = Phase::Expect;
        } else if (c == '\r') {
          phase_ = Phase::AwaitLf;
        } else {
          Fail(RgpErrorKind::MalformedField);
        }
        continue;
      }
      case Phase::AwaitLf:
        if (*p++ != '\n') Fail(RgpErrorKind::MalformedField);  // a CR without its LF
        ++line_;
        phase_ = Phase::Expect;
        continue;
    }
  }
}

void RgpParser::Finish() {
  if (phase_ == Phase::Digits) {
    EndNumber();
    phase_ = Phase::After;
  }
  if (phase_ == Phase::Sign || phase_ == Phase::AwaitLf) Fail(RgpErrorKind::MalformedField);
  if (field_ != 0 || afterSeparator_)
    throw RgpFormatError(RgpErrorKind::IncompleteRecord, recordLine_);
  if (count_ == 0) throw RgpFormatError(RgpErrorKind::NoRecord, 0);
}

void ParseRgpText(std::string_view text, RunRec* table, std::int32_t& n) {
  n = 0;
  RgpParser parser(table);
  parser.Feed(text.data(), text.data() + text.size());
  parser.Finish();
  n = parser.count();
}

void ReadRgpFile(const std::u16string& path, RunRec* table, std::int32_t& n) {
  n = 0;
  std::int16_t number = forms::FreeFile();
  if (number == 0) throw forms::FileError(forms::FileOp::Open, path, EMFILE);
  forms::Open(path, forms::OpenMode::Input, number);
  try {
    auto chunk = std::make_unique<char[]>(kReadChunk);
    RgpParser parser(table);
    while (std::size_t got = forms::ReadBytes(number, chunk.get(), kReadChunk))
      parser.Feed(chunk.get(), chunk.get() + got);
    parser.Finish();
    forms::Close(number);
    n = parser.count();
  } catch (const RgpFormatError& e) {
    forms::Close(number);
    throw RgpFormatError(e.kind, e.line, path);
  } catch (...) {
    forms::Close(number);
    throw;
  }
}

}  // namespace rgnfile

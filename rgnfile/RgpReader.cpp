#include "rgnfile/RgpReader.h"

#include <cerrno>
#include <memory>

#include "platform/forms/TextFile.h"

namespace rgnfile {
namespace {

constexpr std::int64_t kMagnitudeLimit = std::int64_t{1} << 31;  // |INT32_MIN|
constexpr std::size_t kReadChunk = 256 * 1024;

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace

RgpParser::RgpParser(RunRec* table, std::int32_t capacity) : table_(table), capacity_(capacity) {}

void RgpParser::Fail(RgpErrorKind kind) const { throw RgpFormatError(kind, line_); }

void RgpParser::EndNumber() {
  if (!negative_ && value_ > kMagnitudeLimit - 1) Fail(RgpErrorKind::NumberOutOfRange);
  auto v = static_cast<std::int32_t>(negative_ ? -value_ : value_);
  RunRec& rec = table_[count_ + 1];
  switch (field_) {
    case 0: rec.X = v; break;
    case 1: rec.Y = v; break;
    default: rec.Width = v; break;
  }
  recordLine_ = line_;
  if (++field_ == 3) {
    field_ = 0;
    ++count_;
  }
}

void RgpParser::Feed(const char* p, const char* end) {
  while (p < end) {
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
  if (field_ != 0 || afterSeparator_) throw RgpFormatError(RgpErrorKind::IncompleteRecord, recordLine_);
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

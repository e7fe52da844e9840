// The validating .rgp reader: every layout it accepts, every fault with its kind and
// line, the table bound, and files.
#include "rgnfile/RgpReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

#include "platform/forms/FileSeam.h"
#include "platform/forms/TextFile.h"
#include "rgnfile/RgpLineKernel.h"
#include "rgnfile/RgpWriter.h"
#include "tests/support/Errors.h"
#include "tests/support/FaultSeam.h"
#include "tests/support/TempDir.h"

namespace {

using rgnfile::kTableLast;
using rgnfile::RgpErrorKind;
using rgnfile::RgpFormatError;
using rgnfile::RunRec;
using rgntest::TempDir;
using rgntest::WriteAll;

using namespace std::string_literals;
using Records = std::vector<std::vector<int>>;

// One table shared by the tests through Parse and Read, built at the first call and never cleared.
// Records sit in slots 1 to n, hence the extra slot for index 0. The next parse overwrites them,
// so results have to be copied out before it runs.
std::vector<RunRec>& Table() {
  static std::vector<RunRec> table(kTableLast + 1);
  return table;
}

using rgnfile::detail::Kernel;

const char* Name(Kernel k) {
  switch (k) {
    case Kernel::Bytes: return "bytes kernel";
    case Kernel::Fields: return "fields kernel";
    case Kernel::Lines: return "lines kernel";
  }
  return "?";
}

// The reader's kernels this processor runs.
std::vector<Kernel> Kernels() {
  // A kernel the processor lacks is left out here, so the tests pass over it and do not fail in
  // KernelScope.
  std::vector<Kernel> out;
  for (Kernel k : {Kernel::Bytes, Kernel::Fields, Kernel::Lines})
    if (rgnfile::detail::KernelAvailable(k)) out.push_back(k);
  return out;
}

// Makes the reader use one kernel while it lives.
class KernelScope {
 public:
  // The initializer reads the active kernel before the body replaces it; the other order would
  // save the new one and restore nothing. Scopes may nest, as each puts back what it found.
  explicit KernelScope(Kernel k) : saved_(rgnfile::detail::ActiveKernel()) {
    EXPECT_TRUE(rgnfile::detail::UseKernel(k));
  }
  ~KernelScope() { rgnfile::detail::UseKernel(saved_); }
  // A copy would restore the saved kernel a second time, possibly in the middle of another scope.
  KernelScope(const KernelScope&) = delete;
  KernelScope& operator=(const KernelScope&) = delete;

 private:
  Kernel saved_;
};

// How a text reaches the reader. The fast paths need up to 72 bytes ahead of them, more
// than most table rows have; Padded adds blanks behind the text (accepted after the last
// record, and behind every fault below), so each of its bytes is read with room ahead.
enum class Feeding { Whole, Padded, ByteByByte };

const char* Name(Feeding f) {
  switch (f) {
    case Feeding::Whole: return "fed whole";
    case Feeding::Padded: return "fed whole, padded";
    case Feeding::ByteByByte: return "fed byte by byte";
  }
  return "?";
}

// Returns a copy of the records read. A format error is not caught here but reaches the caller,
// which is what the malformed texts rely on; Read below is the form that catches it.
Records Parse(std::string_view text, Feeding feeding = Feeding::Whole) {
  RunRec* table = Table().data();
  std::int32_t n = 0;
  if (feeding == Feeding::ByteByByte) {
    rgnfile::RgpParser parser(table);
    // Pieces of one byte force the parser to carry a half-read number, a CR awaiting its LF and
    // the line count from one call to the next. Finish then closes the last number and reports a
    // text that stops too early.
    for (char c : text) parser.Feed(&c, &c + 1);
    parser.Finish();
    n = parser.count();
  } else if (feeding == Feeding::Padded) {
    // 96 blanks exceed the 72 bytes the fast paths look ahead, so even the last byte of the text
    // has enough room behind it.
    const std::string padded = std::string(text) + std::string(96, ' ');
    rgnfile::ParseRgpText(padded, table, n);
  } else {
    rgnfile::ParseRgpText(text, table, n);
  }
  Records out;
  for (int i = 1; i <= n; ++i) out.push_back({table[i].X, table[i].Y, table[i].Width});
  return out;
}

// Runs `check` once for every kernel and feeding, each under its trace.
template <typename Check>
void OnEveryPath(Check check) {
  // The kernel is the outer loop, so one scope covers its three feedings. With all three kernels
  // present, the check runs nine times, and the traces tell which combination failed.
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    for (Feeding f : {Feeding::Whole, Feeding::Padded, Feeding::ByteByByte}) {
      SCOPED_TRACE(Name(f));
      check(f);
    }
  }
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct Layout {
  const char* name;
  std::string text;
  Records records;
};

class AcceptedLayouts : public testing::TestWithParam<Layout> {};

TEST_P(AcceptedLayouts, ReadTheRecords) {
  OnEveryPath([](Feeding f) { EXPECT_EQ(Parse(GetParam().text, f), GetParam().records); });
}

const Records kExample = {{2, 1, 2}, {5, 1, 1}, {1, 2, 5}};

// A line end separates two numbers just as ";" does, and a ";" followed by a line end counts as
// one separator. So " 2\r\n 1\r\n 2\r\n" is the record 2, 1, 2. Blanks are padding and separate
// nothing, as BlankSeparated among the faults shows. Leading zeros do not count towards the range:
// 00002147483647 has 14 digits and still fits.
INSTANTIATE_TEST_SUITE_P(
    Rgp, AcceptedLayouts,
    testing::Values(
        Layout{"WritersOwn", " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5\r\n", kExample},
        Layout{"NoLastLineEnd", " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5", kExample},
        Layout{"BareLf", " 2; 1; 2\n 5; 1; 1\n 1; 2; 5\n", kExample},
        Layout{"MixedLineEnds", " 2; 1; 2\n 5; 1; 1\r\n 1; 2; 5\n", kExample},
        Layout{"NumbersOverSeveralLines", " 2\r\n 1\r\n 2\r\n 5;\r\n 1;\r\n 1\r\n 1\r\n 2; 5\r\n",
               kExample},
        Layout{"RecordsOnOneLine", " 2; 1; 2; 5; 1; 1; 1; 2; 5\r\n", kExample},
        Layout{"NoBlanks", "2;1;2\r\n5;1;1\r\n1;2;5\r\n", kExample},
        Layout{"ManyBlanks", "   2;    1;  2\r\n     5; 1; 1 \r\n 1 ; 2 ;5  \r\n", kExample},
        Layout{"MinusSigns", "-5;-0; 0\r\n", {{-5, 0, 0}}},
        Layout{"Extremes", "-2147483648; 2147483647; 0\r\n", {{INT32_MIN, INT32_MAX, 0}}},
        Layout{"LeadingZeros", " 007; 0; 00002147483647\r\n", {{7, 0, INT32_MAX}}},
        Layout{"BlankLinesAndBlanksAfterTheLast", " 2; 1; 2\r\n\r\n   \r\n\n  ", {{2, 1, 2}}},
        Layout{"BlankLinesBeforeAndBetween", "\r\n\n 2; 1; 2\r\n\r\n\r\n 5; 1; 1\r\n 1; 2; 5",
               kExample}),
    [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

// Lines count from 1; 0 goes with NoRecord, where there is no line to blame.
struct Fault {
  const char* name;
  std::string text;
  RgpErrorKind kind;
  std::int64_t line;
};

class MalformedText : public testing::TestWithParam<Fault> {};

TEST_P(MalformedText, IsRefusedWithItsKindAndLine) {
  OnEveryPath([](Feeding f) {
    if (auto e = rgntest::Thrown<RgpFormatError>([&] { Parse(GetParam().text, f); })) {
      EXPECT_EQ(e->kind, GetParam().kind);
      EXPECT_EQ(e->line, GetParam().line);
      // Text handed over directly has no file, so the path stays empty; ReadRgpFile's errors carry
      // one, as the file tests below check.
      EXPECT_TRUE(e->path.empty());
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Rgp, MalformedText,
    testing::Values(
        Fault{"Empty", "", RgpErrorKind::NoRecord, 0},
        Fault{"OnlyBlanksAndLineEnds", "  \r\n\r\n \n", RgpErrorKind::NoRecord, 0},
        Fault{"Commas", " 2, 1, 2\r\n", RgpErrorKind::MalformedField, 1},
        Fault{"Tab", " 2;\t1; 2\r\n", RgpErrorKind::MalformedField, 1},
        Fault{"Letters", " 1; 1; 1\r\n x; 1; 1\r\n", RgpErrorKind::MalformedField, 2},
        Fault{"LetterBehindDigits", " 1; 1; 1\r\n 1; 1x; 1\r\n", RgpErrorKind::MalformedField, 2},
        Fault{"SeveralSemicolons", " 1; 1; 1\r\n 1;; 1; 1\r\n", RgpErrorKind::MalformedField, 2},
        Fault{"SemicolonFirst", ";1; 1; 1", RgpErrorKind::MalformedField, 1},
        Fault{"DoubleMinus", " --1; 1; 1", RgpErrorKind::MalformedField, 1},
        Fault{"LoneMinus", "-; 1; 1", RgpErrorKind::MalformedField, 1},
        Fault{"LoneMinusAtTheEnd", " 1; 1; -", RgpErrorKind::MalformedField, 1},
        Fault{"MinusBehindDigits", " 1-; 1; 1", RgpErrorKind::MalformedField, 1},
        Fault{"PlusSign", "+1; 1; 1", RgpErrorKind::MalformedField, 1},
        Fault{"Decimal", " 1.5; 1; 1", RgpErrorKind::MalformedField, 1},
        Fault{"BlankSeparated", " 1 2 3\r\n", RgpErrorKind::MalformedField, 1},
        Fault{"BareCr", " 1; 1; 1\r 2; 2; 2\r\n", RgpErrorKind::MalformedField, 1},
        Fault{"CrAtTheEnd", " 1; 1; 1\r", RgpErrorKind::MalformedField, 1},
        Fault{"NulByte", " 1; 1; 1\r\n\r\n\0"s, RgpErrorKind::MalformedField, 3},
        Fault{"ByteOrderMark", "\xEF\xBB\xBF 1; 1; 1\r\n", RgpErrorKind::MalformedField, 1},
        Fault{"AboveInt32", " 2147483648; 1; 1", RgpErrorKind::NumberOutOfRange, 1},
        Fault{"BelowInt32", " 1; 1; 1\r\n\r\n-2147483649; 1; 1", RgpErrorKind::NumberOutOfRange, 3},
        Fault{"TwentyDigits", " 1; 99999999999999999999; 1", RgpErrorKind::NumberOutOfRange, 1},
        Fault{"TwoNumbersInTheLast", " 1; 1; 1\r\n 2; 2\r\n", RgpErrorKind::IncompleteRecord, 2},
        Fault{"OneNumberInTheLast", " 1; 1; 1\r\n 2\r\n\r\n", RgpErrorKind::IncompleteRecord, 2},
        Fault{"SemicolonAtTheEnd", " 1; 1; 1;", RgpErrorKind::IncompleteRecord, 1},
        Fault{"SemicolonThenBlankLines", " 1; 1; 1\r\n 2;\r\n\r\n", RgpErrorKind::IncompleteRecord,
              2},
        Fault{"OnlyTwoNumbers", " 1; 1", RgpErrorKind::IncompleteRecord, 1}),
    [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

// The text of `n` records " 1; 1; 1".
std::string Repeated(std::int32_t n) {
  std::string text;
  // A record takes 10 bytes: three fields of 2, two semicolons and CR LF. The reservation is
  // therefore exact.
  text.reserve(static_cast<std::size_t>(n) * 10);
  for (std::int32_t i = 0; i < n; ++i) text += " 1; 1; 1\r\n";
  return text;
}

// What the reader made of a text: its records, and the error with the records complete
// when it was thrown.
struct Outcome {
  // An outcome without an error keeps the defaults for kind and line, so two successful reads
  // compare equal by their records alone.
  Records records;
  bool failed = false;
  RgpErrorKind kind = RgpErrorKind::NoRecord;
  std::int64_t line = 0;

  bool operator==(const Outcome&) const = default;
};

// Used by the test library when a comparison fails. It prints the number of records, not their
// values, so two outcomes that differ in a value alone look the same in the message.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << o.records.size() << " records";
  if (o.failed) os << ", error " << static_cast<int>(o.kind) << " on line " << o.line;
  return os;
}

// Reads `text` through a parser fed in pieces of `piece` bytes (0: whole).
Outcome Read(std::string_view text, std::size_t piece = 0,
             std::int32_t capacity = rgnfile::kTableLast) {
  // The parser is made outside the try block because its count is still needed after an error.
  // Format errors become part of the outcome; other exceptions pass through.
  RunRec* table = Table().data();
  rgnfile::RgpParser parser(table, capacity);
  Outcome out;
  try {
    // A step of 0 would never advance. One more than the size gives a single pass over the whole
    // text, and none for an empty text, which then goes straight to Finish.
    if (piece == 0) piece = text.size() + 1;
    for (std::size_t at = 0; at < text.size(); at += piece) {
      const std::size_t n = std::min(piece, text.size() - at);
      parser.Feed(text.data() + at, text.data() + at + n);
    }
    // Inside the try block, since an empty text or an incomplete last record is noticed only once
    // the input ends.
    parser.Finish();
  } catch (const RgpFormatError& e) {
    out.failed = true;
    out.kind = e.kind;
    out.line = e.line;
  }
  // After an error the count still gives the records completed before it, which lets the tests
  // compare how far each path came.
  for (int i = 1; i <= parser.count(); ++i)
    out.records.push_back({table[i].X, table[i].Y, table[i].Width});
  return out;
}

// Records of the value 1 on writer-like lines "0..01;0..01;0..01\n" (leading zeros, LF)
// that take exactly `bytes` bytes (0, or 6 to 81), so the text behind them falls on
// every position of the lines kernel's 64-byte window.
std::string Filler(std::size_t bytes) {
  std::string text;
  // Rounds up, so a line gets at most 27 bytes. For 0 bytes there are no lines, and the divisions
  // below are not reached.
  const std::size_t lines = (bytes + 26) / 27;
  for (std::size_t i = 0; i < lines; ++i) {
    // The bytes are spread evenly, the first lines taking one more where they do not divide; 3 of
    // them go to two semicolons and the LF. For 28 bytes there are two lines of 14 with 11 digits
    // each, split into 4, 4 and 3: "0001;0001;001\n". From 1 to 5 bytes there is no digit for each
    // field and the unsigned subtractions would wrap, which is why those sizes are excluded.
    const std::size_t digits = bytes / lines + (i < bytes % lines ? 1 : 0) - 3;
    for (std::size_t field = 0; field < 3; ++field) {
      const std::size_t d = digits / 3 + (field < digits % 3 ? 1 : 0);
      text += std::string(d - 1, '0') + "1" + (field < 2 ? ";" : "\n");
    }
  }
  return text;
}

// The sizes include both sides of 27 and 54, where another line is added. The record appended to
// the filler keeps size 0 from being an empty text, which would fail with NoRecord.
TEST(RgpReader, FillerTakesItsBytes) {
  for (std::size_t k : {0, 6, 27, 28, 33, 54, 55, 60, 81}) {
    const std::string f = Filler(k);
    EXPECT_EQ(f.size(), k);
    const Outcome o = Read(f + " 1; 1; 1\r\n");
    EXPECT_FALSE(o.failed) << k;
    for (const auto& r : o.records) EXPECT_EQ(r, (std::vector<int>{1, 1, 1}));
  }
}

// Lines amid others, as the lines kernel meets them in a long file, at every position
// of its window: each gives its records, or the same error as anywhere else, with the
// records before it complete.
TEST(RgpReader, LinesAmidALongFileReadAsAlone) {
  // A record is complete once its third number has ended, even if the byte that ends it is the
  // fault. Hence "letter behind" and "cr cr lf" expect one complete record, while a third number
  // out of range leaves none.
  struct Case {
    const char* name;
    std::string lines;
    Records records;  // empty: the error below
    RgpErrorKind kind = RgpErrorKind::MalformedField;
    // Starts at 0, unlike the reader's own line numbers; the check below adds the lines ahead of
    // the case and 1.
    std::int64_t faultLine = 0;  // counted from the case's first line
    std::size_t complete = 0;    // the case's records complete at the fault
  } cases[] = {
      {"writer's", " 2; 1; 2\r\n", {{2, 1, 2}}},
      {"bare lf, no blanks", "2;1;2\n", {{2, 1, 2}}},
      {"no blanks, numbers of every length",
       "12;5;777\r\n98;7654;3\n123;4;56789\n1;23;4567\n",
       {{12, 5, 777}, {98, 7654, 3}, {123, 4, 56789}, {1, 23, 4567}}},
      {"seven digits", " 1234567;-7654321; 1000000\r\n", {{1234567, -7654321, 1000000}}},
      {"eight digits", " 12345678;-87654321; 0\r\n", {{12345678, -87654321, 0}}},
      {"nine digits", " 123456789; 1;-100000000\r\n", {{123456789, 1, -100000000}}},
      {"ten digits", "-2147483648; 2147483647;-99\r\n", {{INT32_MIN, INT32_MAX, -99}}},
      {"negative numbers", "-1;-20;-0\r\n-300; 4;-5\n", {{-1, -20, 0}, {-300, 4, -5}}},
      {"leading zeros", " 00000007; 0;-00012\r\n", {{7, 0, -12}}},
      {"lf then cr lf", " 2; 1; 2\n 5; 1; 1\r\n", {{2, 1, 2}, {5, 1, 1}}},
      {"record over two lines", " 2; 1\r\n 2\r\n", {{2, 1, 2}}},
      {"records over lines",
       " 2; 1; 2; 5\r\n 1\n 1;-3\r\n-4; 5\r\n",
       {{2, 1, 2}, {5, 1, 1}, {-3, -4, 5}}},
      {"semicolon at a line's end", " 2; 1;\r\n 2\r\n", {{2, 1, 2}}},
      {"blank line between", " 2; 1; 2\r\n\r\n 5; 1; 1\r\n", {{2, 1, 2}, {5, 1, 1}}},
      {"more blanks", "  1 ; 2;3  \r\n", {{1, 2, 3}}},
      {"longer than a vector", " 1;                                   2; 3\r\n", {{1, 2, 3}}},
      {"longer than a window", " 1;" + std::string(70, ' ') + "2; 3\r\n", {{1, 2, 3}}},
      {"several semicolons", " 1;; 2; 3\r\n", {}},
      {"cr cr lf", " 1; 2; 3\r\r\n", {}, RgpErrorKind::MalformedField, 0, 1},
      {"cr inside", " 1;\r2; 3\r\n", {}},
      {"cr between numbers", " 1; 2\r3\r\n", {}, RgpErrorKind::MalformedField, 0, 0},
      {"minus at a line's end", " 1; 2;-\r\n", {}},
      {"minus before lf", " 1; 2;-\n", {}},
      {"minus before a blank", " 1;- 2; 3\r\n", {}},
      {"blank at a line's end", " 1; 2; 3 \r\n", {{1, 2, 3}}},
      {"blank line of blanks", " 1; 2; 3\r\n \r\n 4; 5; 6\n", {{1, 2, 3}, {4, 5, 6}}},
      {"double minus", " 1;-2;--3\r\n", {}},
      {"lone minus", " -; 2; 3\r\n", {}},
      {"letter behind", " 1; 2; 3x\r\n", {}, RgpErrorKind::MalformedField, 0, 1},
      {"tab", " 1;\t2; 3\r\n", {}},
      {"nul", " 1; 2; 3\0\r\n"s, {}, RgpErrorKind::MalformedField, 0, 1},
      {"plus", " 1;+2; 3\r\n", {}},
      {"fault on the third line",
       " 1; 2; 3\r\n 4; 5; 6\n 7;8 ; 9x\r\n",
       {},
       RgpErrorKind::MalformedField,
       2,
       3},
      {"out of range", " 1; 2; 2147483648\r\n", {}, RgpErrorKind::NumberOutOfRange},
      {"below range", " 1;-2147483649; 2\r\n", {}, RgpErrorKind::NumberOutOfRange},
      {"out of range, second line",
       " 1; 2; 3\r\n 1; 2; 9999999999\r\n",
       {},
       RgpErrorKind::NumberOutOfRange,
       1,
       1},
  };
  const std::string head = Repeated(10) + "  1; 1; 1\r\n";  // the kernel starts anew behind it
  const std::string tail = Repeated(10);
  // The sizes 6 to 81 are 76 consecutive ones, more than the 64 positions of the window, so a case
  // starts at each of them at least once.
  std::vector<std::size_t> offsets = {0};
  for (std::size_t k = 6; k <= 81; ++k) offsets.push_back(k);
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      for (std::size_t offset : offsets) {
        SCOPED_TRACE(offset);
        const std::string filler = Filler(offset);
        const auto before =
            static_cast<std::int64_t>(11 + std::count(filler.begin(), filler.end(), '\n'));
        const Outcome got = Read(head + filler + c.lines + tail);
        const Records ones(static_cast<std::size_t>(before), {1, 1, 1});
        if (c.records.empty()) {
          EXPECT_TRUE(got.failed);
          EXPECT_EQ(got.kind, c.kind);
          EXPECT_EQ(got.line, before + 1 + c.faultLine);
          // Stops the test on a mismatch, because the comparison below reads that many records and
          // would run past the end of a shorter list. The case's own complete records are counted
          // but not compared.
          ASSERT_EQ(got.records.size(), ones.size() + c.complete);
          EXPECT_TRUE(std::equal(ones.begin(), ones.end(), got.records.begin()));
        } else {
          Outcome want{ones};
          want.records.insert(want.records.end(), c.records.begin(), c.records.end());
          // The ten records of the tail must follow, which shows that the reader picks up again in
          // the right place after the unusual lines.
          want.records.insert(want.records.end(), 10, {1, 1, 1});
          EXPECT_EQ(got, want);
        }
      }
    }
  }
}

// Text of `records` records, `perLine` numbers a line: " i" for the numbers of record i
// ending in CR LF (LF on every fifth line), or "1" ending in LF when `ones`.
std::string Numbered(std::int32_t records, int perLine, bool ones = false) {
  // With 2 records and 2 numbers a line this gives " 1; 1", " 1; 2" and " 2; 2": records run
  // across line ends, so a line may begin in the middle of one.
  std::string text;
  int inLine = 0, lines = 0;
  for (std::int32_t i = 1; i <= records; ++i) {
    for (int field = 0; field < 3; ++field) {
      text += ones ? "1" : " " + std::to_string(i);
      // The very last number ends its line even if the line is not full; otherwise the text would
      // stop with a ";" and count as incomplete.
      const bool last = i == records && field == 2;
      if (++inLine < perLine && !last) {
        text += ";";
        continue;
      }
      inLine = 0;
      // The condition covers the whole left side of the "?". With `ones` the line counter is not
      // touched and the end is LF throughout.
      text += ones || ++lines % 5 == 0 ? "\n" : "\r\n";
    }
  }
  return text;
}

// A table that fills up amid a long file: every record up to its last slot is read in
// order, the next one is refused on the line of its first number before it is stored,
// and nothing is written past the table, whichever path reads the lines.
TEST(RgpReader, TableFillsUpAmidALongFile) {
  struct Layout {
    const char* name;
    int perLine;
    bool ones;
    std::vector<std::int32_t> capacities;
  } layouts[] = {
      {"three numbers a line", 3, false, {1, 2, 11, 12, 13, 20, 35, 36, 37, 63, 64, 65, 100, 333}},
      {"two numbers a line", 2, false, {1, 2, 11, 12, 13, 20, 35, 36, 37, 63, 64, 65, 100, 333}},
      // 32 fields in 64 bytes, the most a window holds: every capacity up to 100.
      {"32 ones a line", 32, true, {}},
  };
  // The third layout's list is filled here, before the loops below run over it.
  for (std::int32_t c = 1; c <= 100; ++c) layouts[2].capacities.push_back(c);
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(layout.name);
      for (std::int32_t capacity : layout.capacities) {
        SCOPED_TRACE(capacity);
        // A table filled exactly, one record too many, and 40 too many, where the overflow comes
        // with more lines still ahead of it.
        for (std::int32_t records : {capacity, capacity + 1, capacity + 40}) {
          const std::string text =
              Numbered(records, layout.perLine, layout.ones) + std::string(96, ' ');
          // Slot 0, the slots 1 to capacity, and one guard slot behind them. The text holds no
          // negative number, so a -7 that is gone means a stray write.
          std::vector<RunRec> area(static_cast<std::size_t>(capacity) + 2, RunRec{-7, -7, -7});
          rgnfile::RgpParser parser(area.data(), capacity);
          if (records == capacity) {
            parser.Feed(text.data(), text.data() + text.size());
            parser.Finish();
          } else {
            // Record capacity + 1 begins with number 3 * capacity (counted from 0).
            const std::int64_t line = 3 * std::int64_t{capacity} / layout.perLine + 1;
            EXPECT_RGP_ERROR(parser.Feed(text.data(), text.data() + text.size()),
                             RgpErrorKind::TooManyRecords, line);
          }
          // The refused record must not be counted. Checked before the loop, so that the slots are
          // looked at only if the count is right.
          ASSERT_EQ(parser.count(), capacity);
          for (std::int32_t i = 1; i <= capacity; ++i) {
            const RunRec& r = area[static_cast<std::size_t>(i)];
            const std::int32_t v = layout.ones ? 1 : i;
            ASSERT_TRUE(r.X == v && r.Y == v && r.Width == v) << i;
          }
          // The guard behind the table and slot 0 must be as they were, also when the table was
          // filled without an error.
          EXPECT_EQ(area.back().X, -7);
          EXPECT_EQ(area.back().Width, -7);
          EXPECT_EQ(area[0].X, -7);
        }
      }
    }
  }
}

// How long files end: the last line without its line end, LF after CR LF lines, blank
// lines and blanks behind the last record.
TEST(RgpReader, LongFilesEndAsShortOnes) {
  const std::string many = Numbered(500, 3);
  // Cuts behind the last digit, so the cases below can put their own ending there.
  const std::string body = many.substr(0, many.find_last_not_of("\r\n") + 1);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"writer's", many},
      {"no line end at the end", body},
      {"lf at the end", body + "\n"},
      {"all lf",
       [&] {
         // Four of five lines end in CR LF in the original text; dropping the CRs leaves LF on all
         // of them.
         std::string t = many;
         t.erase(std::remove(t.begin(), t.end(), '\r'), t.end());
         return t;
       }()},
      {"blank lines behind", many + "\r\n\r\n  \n"},
      {"blanks behind the last number", body + "   "},
  };
  Records want;
  for (int i = 1; i <= 500; ++i) want.push_back({i, i, i});
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // 0 feeds the text whole. The text has some 7500 bytes, so 4096 cuts it once, 100 cuts it
      // many times at changing places within a line, and 1 cuts it everywhere.
      for (std::size_t piece :
           {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{4096}}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(Read(c.text, piece), Outcome{want});
      }
    }
  }
}

// A long file that ends inside a record, however many line ends follow: the error names
// the line of the record's last number or ";".
TEST(RgpReader, LongFilesEndingInsideARecordNameItsLastLine) {
  // These endings leave one or two numbers of record 101, with or without a ";" behind them.
  struct Case {
    const char* name;
    std::string last;
    std::int64_t line;  // counted from the last record's line
  } cases[] = {
      {"two numbers", " 1; 2", 0},       {"two numbers and a semicolon", " 1; 2;", 0},
      {"one number", " 1", 0},           {"a semicolon, then a line end", " 1;\r\n", 0},
      {"over two lines", " 1\r\n 2", 1}, {"over two lines, semicolon", " 1\r\n 2;\n", 1},
  };
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      for (const char* ends : {"\r\n", "\n", " \r\n"}) {
        std::string text = Numbered(100, 3) + c.last;
        // Fifty line ends give the fast paths plenty to read behind the fault. None of them may
        // move the reported line, although each one is counted as a line.
        for (int i = 0; i < 50; ++i) text += ends;
        const Outcome got = Read(text);
        EXPECT_TRUE(got.failed);
        EXPECT_EQ(got.kind, RgpErrorKind::IncompleteRecord);
        EXPECT_EQ(got.line, 101 + c.line);
        EXPECT_EQ(got.records.size(), 100u);
      }
    }
  }
}

// Random long texts of mostly writer lines with now and then something else: every
// kernel, fed whole or in pieces, reads them as the state machine alone reads them
// whole (records, the error, its line and the records complete before it).
TEST(RgpReader, EveryPathReadsRandomTextAsTheStateMachine) {
  // The fixed seed gives the same texts on every run. The numbers are taken by remainder because
  // the standard fixes the generator's sequence but not the results of its distributions.
  std::mt19937 rng(20240611);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto number = [&] {
    // One number in ten may have up to 10 digits and so can leave the 32-bit range; the others
    // have 1 to 4, as is usual in these files.
    const int digits = pick(10) == 0 ? 1 + pick(10) : 1 + pick(4);
    std::string s(1, static_cast<char>('1' + pick(9)));
    for (int i = 1; i < digits; ++i) s += static_cast<char>('0' + pick(10));
    return (pick(8) == 0 ? "-" : pick(8) == 0 ? "" : " ") + s;
  };
  // What may be put behind a number. Some entries are harmless, like the blanks; others are faults
  // or shift the numbers that follow. The list has 11 entries, which the pick below has to match.
  const char* odd[] = {"  ", "\r", "x", ";;", "\t", "\r\n", "\n", ";", "-", " 1", "99999999999"};
  for (int round = 0; round < 150; ++round) {
    std::string text;
    const int lines = 20 + pick(300);
    for (int l = 0; l < lines; ++l) {
      // One line in twenty has 1 to 4 numbers in place of 3, after which records no longer begin
      // where lines do.
      const int fields = pick(20) == 0 ? 1 + pick(4) : 3;
      for (int f = 0; f < fields; ++f) {
        text += number();
        if (pick(60) == 0) text += odd[pick(11)];
        if (f + 1 < fields) text += ";";
      }
      text += pick(5) == 0 ? "\n" : "\r\n";
    }
    // Half of the texts lose their last 1 to 3 bytes, so they may end without a line end, between
    // CR and LF, or within a number. With at least 20 lines the text cannot be too short for this.
    if (pick(2) == 0) text.resize(text.size() - 1 - static_cast<std::size_t>(pick(3)));
    // A failure prints the whole text, since the round alone would not show what was read.
    SCOPED_TRACE(text);
    Outcome want;
    {
      // The byte kernel gives the reference. The inner block ends its scope before the loop sets
      // the next kernel.
      KernelScope scope(Kernel::Bytes);
      want = Read(text);
    }
    for (Kernel k : Kernels()) {
      KernelScope scope(k);
      // 64 is the size of the lines kernel's window; 7 and 333 move the cuts through numbers and
      // CR LF pairs.
      for (std::size_t piece :
           {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{333}}) {
        ASSERT_EQ(Read(text, piece), want) << Name(k) << ", pieces of " << piece;
      }
    }
  }
}

TEST(RgpReader, RecordBeyondTheTableIsRefusedBeforeItIsStored) {
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    // Alone, and with room ahead for the fast paths.
    for (const std::string& text : {Repeated(3), Repeated(3) + std::string(64, ' ')}) {
      // A table of 3 slots (capacity 2) with a guard slot behind it.
      std::vector<RunRec> area(4, RunRec{-7, -7, -7});
      rgnfile::RgpParser parser(area.data(), 2);
      EXPECT_RGP_ERROR(parser.Feed(text.data(), text.data() + text.size()),
                       RgpErrorKind::TooManyRecords, 3);
      EXPECT_EQ(area[3].X, -7);
      EXPECT_EQ(area[0].X, -7);  // slot 0 untouched too
    }
  }
}

TEST(RgpReader, FullTableIsReadAndOneMoreRecordIsRefused) {
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    // As large as the full table plus a guard slot, so a record written one too far hits the guard
    // and not foreign memory.
    std::vector<RunRec> area(kTableLast + 2, RunRec{-7, -7, -7});
    // Neither expected result, so the checks below show that the reader itself sets the count.
    std::int32_t n = -1;
    std::string text = Repeated(kTableLast);
    rgnfile::ParseRgpText(text, area.data(), n);
    EXPECT_EQ(n, kTableLast);
    text += " 9; 9; 9\r\n";
    EXPECT_RGP_ERROR(rgnfile::ParseRgpText(text, area.data(), n), RgpErrorKind::TooManyRecords,
                     kTableLast + 1);
    // An error leaves the count at 0 although the table was filled on the way, so a caller cannot
    // take a partial read for a whole one.
    EXPECT_EQ(n, 0);
    EXPECT_EQ(area[kTableLast + 1].X, -7);
  }
}

TEST(RgpReader, RoundTripGivesTheSameRecordsInOrder) {
  std::mt19937 rng(12345);
  // Slot 0 is a placeholder: writer and reader both take the records from index 1.
  std::vector<RunRec> runs(1);
  // X covers the whole 32-bit range, Y runs from 0 to 1999 and Width from -1 to 1, so negative and
  // zero widths have to survive as well. The record added after the loop brings both extremes, for
  // 20001 in all.
  for (int i = 0; i < 20'000; ++i)
    runs.push_back({static_cast<std::int32_t>(rng()), static_cast<std::int32_t>(rng() % 2000),
                    static_cast<std::int32_t>(rng() % 3) - 1});
  runs.push_back({INT32_MIN, INT32_MAX, 0});
  const auto count = static_cast<std::int32_t>(runs.size() - 1);
  TempDir dir;
  rgnfile::WriteRgpFile(dir.File("r.rgp"), runs.data(), count);
  std::int32_t n = 0;
  rgnfile::ReadRgpFile(dir.File("r.rgp"), Table().data(), n);
  ASSERT_EQ(n, count);
  for (std::int32_t i = 1; i <= n; ++i) {
    ASSERT_EQ(Table()[i].X, runs[i].X) << i;
    ASSERT_EQ(Table()[i].Y, runs[i].Y) << i;
    ASSERT_EQ(Table()[i].Width, runs[i].Width) << i;
  }
  // Number 1 is free again only if both the writer and the reader closed their files.
  EXPECT_EQ(forms::FreeFile(), 1);
}

TEST(RgpReader, FixtureFilesReadAsTheyShould) {
  const char* data = std::getenv("RGN_TEST_DATA");
  // Without the directory of fixtures the test is skipped, not failed.
  if (!data) GTEST_SKIP() << "RGN_TEST_DATA not set";
  const std::string dir = std::string(data) + "/rgp/";
  std::int32_t n = 0;
  for (const char* name : {"example.rgp", "layouts.rgp"}) {
    SCOPED_TRACE(name);
    rgnfile::ReadRgpFile(rgntest::Utf16(dir + name), Table().data(), n);
    Records got;
    for (int i = 1; i <= n; ++i) got.push_back({Table()[i].X, Table()[i].Y, Table()[i].Width});
    EXPECT_EQ(got, kExample);
  }
  const std::u16string truncated = rgntest::Utf16(dir + "truncated.rgp");
  if (auto e = rgntest::Thrown<RgpFormatError>(
          [&] { rgnfile::ReadRgpFile(truncated, Table().data(), n); })) {
    EXPECT_EQ(e->kind, RgpErrorKind::IncompleteRecord);
    EXPECT_EQ(e->line, 3);
    EXPECT_EQ(e->path, truncated);
  }
  // The files before left 3 in the count; the failed read must put it back to 0.
  EXPECT_EQ(n, 0);
}

TEST(RgpReader, FileErrorsAndFormatErrorsNameThePathAndFreeTheNumber) {
  TempDir dir;
  // A value other than 0, so the check below proves that a failed open resets the count too.
  std::int32_t n = 5;
  if (auto e = rgntest::Thrown<forms::FileError>(
          [&] { rgnfile::ReadRgpFile(dir.File("none.rgp"), Table().data(), n); })) {
    EXPECT_EQ(e->op, forms::FileOp::Open);
    EXPECT_EQ(e->error, ENOENT);
    EXPECT_EQ(e->path, dir.File("none.rgp"));
  }
  EXPECT_EQ(n, 0);
  // This file opens, so the error comes from parsing while the file number is in use. The path
  // must be added to it, and the number given back before it leaves the reader.
  WriteAll(dir.Bytes("empty.rgp"), "");
  if (auto e = rgntest::Thrown<RgpFormatError>(
          [&] { rgnfile::ReadRgpFile(dir.File("empty.rgp"), Table().data(), n); })) {
    EXPECT_EQ(e->kind, RgpErrorKind::NoRecord);
    EXPECT_EQ(e->path, dir.File("empty.rgp"));
  }
  EXPECT_EQ(forms::FreeFile(), 1);
}

TEST(RgpReader, ReadsUnderAFreeFileNumber) {
  TempDir dir;
  WriteAll(dir.Bytes("a.rgp"), " 1; 2; 3\r\n");
  forms::Open(dir.File("a.rgp"), forms::OpenMode::Input, 1);  // number 1 is taken
  std::int32_t n = 0;
  rgnfile::ReadRgpFile(dir.File("a.rgp"), Table().data(), n);
  EXPECT_EQ(n, 1);
  // Number 1 is still held by this test and 2 is free again, so the reader took another number and
  // returned it.
  EXPECT_EQ(forms::FreeFile(), 2);
  // Other tests expect number 1 to be free, so it must not stay open.
  forms::Close(1);
}

TEST(RgpReader, AReadFailureIsAFileError) {
  TempDir dir;
  WriteAll(dir.Bytes("a.rgp"), " 1; 2; 3\r\n");
  // The open goes through and the read fails, so the error has to name Read and carry the planned
  // EIO. The plan is in force until the end of the test.
  rgntest::FaultPlan plan({rgntest::Call::Read, EIO});
  std::int32_t n = 0;
  EXPECT_FILE_ERROR(rgnfile::ReadRgpFile(dir.File("a.rgp"), Table().data(), n), forms::FileOp::Read,
                    EIO);
  // The file is closed on this way out as well, although the reading broke off.
  EXPECT_EQ(forms::FreeFile(), 1);
}

}  // namespace

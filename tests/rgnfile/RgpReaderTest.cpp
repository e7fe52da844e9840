// The validating .rgp reader: every layout it accepts, every fault with its kind and
// line, the table bound, and files.
#include "rgnfile/RgpReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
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
  std::vector<Kernel> out;
  for (Kernel k : {Kernel::Bytes, Kernel::Fields, Kernel::Lines})
    if (rgnfile::detail::KernelAvailable(k)) out.push_back(k);
  return out;
}

// Makes the reader use one kernel while it lives.
class KernelScope {
 public:
  explicit KernelScope(Kernel k) : saved_(rgnfile::detail::ActiveKernel()) {
    EXPECT_TRUE(rgnfile::detail::UseKernel(k));
  }
  ~KernelScope() { rgnfile::detail::UseKernel(saved_); }
  KernelScope(const KernelScope&) = delete;
  KernelScope& operator=(const KernelScope&) = delete;

 private:
  Kernel saved_;
};

// How a text reaches the reader. The fast paths need 48 bytes ahead of them, more than
// most table rows have; Padded adds blanks behind the text (accepted after the last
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

Records Parse(std::string_view text, Feeding feeding = Feeding::Whole) {
  RunRec* table = Table().data();
  std::int32_t n = 0;
  if (feeding == Feeding::ByteByByte) {
    rgnfile::RgpParser parser(table);
    for (char c : text) parser.Feed(&c, &c + 1);
    parser.Finish();
    n = parser.count();
  } else if (feeding == Feeding::Padded) {
    const std::string padded = std::string(text) + std::string(64, ' ');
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
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    for (Feeding f : {Feeding::Whole, Feeding::Padded, Feeding::ByteByByte}) {
      SCOPED_TRACE(Name(f));
      check(f);
    }
  }
}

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
  text.reserve(static_cast<std::size_t>(n) * 10);
  for (std::int32_t i = 0; i < n; ++i) text += " 1; 1; 1\r\n";
  return text;
}

// Lines amid others, as the whole-line fast path meets them in a long file: each must
// give its record, or the same error as anywhere else.
TEST(RgpReader, LinesAmidALongFileReadAsAlone) {
  struct Case {
    const char* name;
    std::string line;
    std::vector<int> record;  // empty: the error below
    RgpErrorKind kind = RgpErrorKind::MalformedField;
  } cases[] = {
      {"writer's", " 2; 1; 2\r\n", {2, 1, 2}},
      {"bare lf, no blanks", "2;1;2\n", {2, 1, 2}},
      {"eight digits", " 12345678;-87654321; 0\r\n", {12345678, -87654321, 0}},
      {"ten digits", "-2147483648; 2147483647;-99\r\n", {INT32_MIN, INT32_MAX, -99}},
      {"more blanks", "  1 ; 2;3  \r\n", {1, 2, 3}},
      {"longer than a vector", " 1;                                   2; 3\r\n", {1, 2, 3}},
      {"several semicolons", " 1;; 2; 3\r\n", {}},
      {"cr cr lf", " 1; 2; 3\r\r\n", {}},
      {"cr inside", " 1;\r2; 3\r\n", {}},
      {"double minus", " 1;-2;--3\r\n", {}},
      {"lone minus", " -; 2; 3\r\n", {}},
      {"letter behind", " 1; 2; 3x\r\n", {}},
      {"tab", " 1;\t2; 3\r\n", {}},
      {"nul", " 1; 2; 3\0\r\n"s, {}},
      {"plus", " 1;+2; 3\r\n", {}},
      {"out of range", " 1; 2; 2147483648\r\n", {}, RgpErrorKind::NumberOutOfRange},
      {"below range", " 1;-2147483649; 2\r\n", {}, RgpErrorKind::NumberOutOfRange},
  };
  const std::string pad = Repeated(10);
  for (Kernel k : Kernels()) {
    KernelScope scope(k);
    SCOPED_TRACE(Name(k));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string text = pad + c.line + pad;
      try {
        Records got = Parse(text);
        ASSERT_TRUE(!c.record.empty()) << "accepted";
        ASSERT_EQ(got.size(), 21u);
        EXPECT_EQ(got[10], c.record);
        EXPECT_EQ(got[9], (std::vector<int>{1, 1, 1}));
        EXPECT_EQ(got[11], (std::vector<int>{1, 1, 1}));
      } catch (const RgpFormatError& e) {
        EXPECT_TRUE(c.record.empty()) << e.what();
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.line, 11);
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
    std::vector<RunRec> area(kTableLast + 2, RunRec{-7, -7, -7});
    std::int32_t n = -1;
    std::string text = Repeated(kTableLast);
    rgnfile::ParseRgpText(text, area.data(), n);
    EXPECT_EQ(n, kTableLast);
    text += " 9; 9; 9\r\n";
    EXPECT_RGP_ERROR(rgnfile::ParseRgpText(text, area.data(), n), RgpErrorKind::TooManyRecords,
                     kTableLast + 1);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(area[kTableLast + 1].X, -7);
  }
}

TEST(RgpReader, RoundTripGivesTheSameRecordsInOrder) {
  std::mt19937 rng(12345);
  std::vector<RunRec> runs(1);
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
  EXPECT_EQ(forms::FreeFile(), 1);
}

TEST(RgpReader, FixtureFilesReadAsTheyShould) {
  const char* data = std::getenv("RGN_TEST_DATA");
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
  EXPECT_EQ(n, 0);
}

TEST(RgpReader, FileErrorsAndFormatErrorsNameThePathAndFreeTheNumber) {
  TempDir dir;
  std::int32_t n = 5;
  if (auto e = rgntest::Thrown<forms::FileError>(
          [&] { rgnfile::ReadRgpFile(dir.File("none.rgp"), Table().data(), n); })) {
    EXPECT_EQ(e->op, forms::FileOp::Open);
    EXPECT_EQ(e->error, ENOENT);
    EXPECT_EQ(e->path, dir.File("none.rgp"));
  }
  EXPECT_EQ(n, 0);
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
  EXPECT_EQ(forms::FreeFile(), 2);
  forms::Close(1);
}

TEST(RgpReader, AReadFailureIsAFileError) {
  TempDir dir;
  WriteAll(dir.Bytes("a.rgp"), " 1; 2; 3\r\n");
  rgntest::FaultPlan plan({rgntest::Call::Read, EIO});
  std::int32_t n = 0;
  EXPECT_FILE_ERROR(rgnfile::ReadRgpFile(dir.File("a.rgp"), Table().data(), n), forms::FileOp::Read,
                    EIO);
  EXPECT_EQ(forms::FreeFile(), 1);
}

}  // namespace

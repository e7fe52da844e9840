// The .rgp writer: exact bytes of every field and line, and whole files.
#include "rgnfile/RgpWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/forms/TextFile.h"
#include "tests/support/Errors.h"
#include "tests/support/FaultSeam.h"
#include "tests/support/TempDir.h"

namespace {

using rgnfile::RunRec;
using rgntest::ReadAll;
using rgntest::TempDir;
using rgntest::WriteAll;

// The string takes its extent from the formatter's return value, so the buffer needs no
// terminating null. kMaxRgpLine is just enough for the longest line, checked below with three
// INT32_MIN fields.
std::string Line(RunRec run) {
  char buf[rgnfile::kMaxRgpLine];
  return std::string(buf, rgnfile::FormatRgpLine(buf, run));
}

// Eleven chars hold the sign position and the ten digits of the longest values, such as
// -2147483648, with no room for a null.
std::string Field(std::int32_t v) {
  char buf[11];
  return std::string(buf, rgnfile::FormatRgpField(buf, v));
}

// The worked example: runs (2,1,2), (5,1,1), (1,2,5) behind an unused slot 0.
const std::vector<RunRec> kExample = {{0, 0, 0}, {2, 1, 2}, {5, 1, 1}, {1, 2, 5}};
// Each line is 10 bytes: three fields of a sign position and one digit, two semicolons, then CR
// LF. The tests below rely on that when they cut out the first line with substr(0, 10).
const std::string kExampleBytes =
    "\x20\x32\x3B\x20\x31\x3B\x20\x32\x0D\x0A"
    "\x20\x35\x3B\x20\x31\x3B\x20\x31\x0D\x0A"
    "\x20\x31\x3B\x20\x32\x3B\x20\x35\x0D\x0A";

// The values sit where the digit count changes and at both ends of the range. INT32_MIN is the
// hard one: its magnitude, 2147483648, does not fit in a signed 32-bit integer, so plain negation
// would overflow.
TEST(RgpFormat, FieldsHaveASignPosition) {
  struct Case {
    std::int32_t value;
    const char* text;
  } cases[] = {{0, " 0"},
               {5, " 5"},
               {-5, "-5"},
               {7, " 7"},
               {10, " 10"},
               {-10, "-10"},
               {999999, " 999999"},
               {9999, " 9999"},
               {10000, " 10000"},
               {-10001, "-10001"},
               {99999999, " 99999999"},
               {100000000, " 100000000"},
               {-100000000, "-100000000"},
               {1000000007, " 1000000007"},
               {INT32_MAX, " 2147483647"},
               {INT32_MIN, "-2147483648"},
               {INT32_MIN + 1, "-2147483647"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Field(c.value), c.text);
  }
}

TEST(RgpFormat, LinesAreExactBytes) {
  EXPECT_EQ(Line({2, 1, 2}), kExampleBytes.substr(0, 10));
  EXPECT_EQ(Line({120, 45, 7}), "\x20\x31\x32\x30\x3B\x20\x34\x35\x3B\x20\x37\x0D\x0A");
  EXPECT_EQ(Line({INT32_MIN, INT32_MIN, INT32_MIN}), "-2147483648;-2147483648;-2147483648\r\n");
  // Three fields of 11, two semicolons and CR LF make 37 bytes, so the bound must be exact and not
  // merely large enough.
  EXPECT_EQ(Line({INT32_MIN, INT32_MIN, INT32_MIN}).size(), rgnfile::kMaxRgpLine);
  EXPECT_EQ(Line({0, -5, 5}), " 0;-5; 5\r\n");
}

TEST(RgpFormat, TextOfTheWorkedExampleIsItsThirtyBytes) {
  // The count leaves out slot 0: the vector has four entries, but 3 is passed and output starts at
  // entry 1.
  EXPECT_EQ(rgnfile::FormatRgpText(kExample.data(), 3), kExampleBytes);
  EXPECT_EQ(rgnfile::FormatRgpText(kExample.data(), 0), "");
}

TEST(RgpWriter, WritesTheWorkedExampleFile) {
  TempDir dir;
  rgnfile::WriteRgpFile(dir.File("ex.rgp"), kExample.data(), 3);
  EXPECT_EQ(ReadAll(dir.Bytes("ex.rgp")), kExampleBytes);
  EXPECT_EQ(forms::FreeFile(), 1);  // file number 1 is closed again
}

TEST(RgpWriter, MatchesTheFixtureFile) {
  const char* data = std::getenv("RGN_TEST_DATA");
  if (!data) GTEST_SKIP() << "RGN_TEST_DATA not set";
  TempDir dir;
  rgnfile::WriteRgpFile(dir.File("ex.rgp"), kExample.data(), 3);
  EXPECT_EQ(ReadAll(dir.Bytes("ex.rgp")), ReadAll(std::string(data) + "/rgp/example.rgp"));
}

TEST(RgpWriter, NoRunsGiveAnEmptyFileAndALongerOldFileIsFullyReplaced) {
  TempDir dir;
  // The old content is far longer than the 10 bytes written next, so a writer that did not
  // truncate would leave a tail of sevens.
  WriteAll(dir.Bytes("old.rgp"), std::string(100'000, '7'));
  rgnfile::WriteRgpFile(dir.File("old.rgp"), kExample.data(), 1);
  EXPECT_EQ(ReadAll(dir.Bytes("old.rgp")), kExampleBytes.substr(0, 10));
  rgnfile::WriteRgpFile(dir.File("old.rgp"), kExample.data(), 0);
  EXPECT_EQ(ReadAll(dir.Bytes("old.rgp")), "");
  // The folder must hold just the target, so a leftover helper file would fail here.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.rgp"});
}

TEST(RgpWriter, TwoWritesOfTheSameRunsGiveTheSameBytes) {
  TempDir dir;
  // The one initial element is the unused slot 0; real runs are appended from index 1.
  std::vector<RunRec> runs(1);
  for (int y = 1; y < 300; ++y)
    for (int x = 1; x < 300; x += 3) runs.push_back({x, y, 2});
  // Slot 0 is not counted: 299 rows of 100 runs give 29900.
  const auto n = static_cast<std::int32_t>(runs.size() - 1);
  rgnfile::WriteRgpFile(dir.File("a.rgp"), runs.data(), n);
  // The extra argument must have no effect on the bytes.
  rgnfile::WriteRgpFile(dir.File("b.rgp"), runs.data(), n, 5);
  const std::string a = ReadAll(dir.Bytes("a.rgp"));
  EXPECT_EQ(a, ReadAll(dir.Bytes("b.rgp")));
  EXPECT_EQ(a, rgnfile::FormatRgpText(runs.data(), n));
  EXPECT_EQ(a.back(), '\n');
}

TEST(RgpWriter, AFileThatCannotBeCreatedIsAFileError) {
  TempDir dir;
  // The parent folder does not exist, and the writer is expected to report that rather than create
  // it.
  EXPECT_FILE_ERROR(rgnfile::WriteRgpFile(dir.File("missing/a.rgp"), kExample.data(), 3),
                    forms::FileOp::Create, ENOENT);
  // A failed create must not leave file number 1 in use.
  EXPECT_EQ(forms::FreeFile(), 1);
}

}  // namespace

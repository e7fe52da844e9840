// Region project files the reader must refuse or survive: one record more than the
// table holds, special files, faults of the read calls. The reader gives records or
// a clear error, never writes past its table, never blocks, and frees its file number.
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/TextFile.h"
#include "rgnfile/RgpFormatError.h"
#include "rgnfile/RgpMessages.h"
#include "rgnfile/RgpReader.h"
#include "rgnfile/RgpWriter.h"
#include "tests/app/AppTestSupport.h"
#include "tests/hardening/FaultSeam.h"
#include "tests/hardening/Watchdog.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using apptest::U16;
using apptest::Utf8;
using rgnfile::kTableLast;
using rgnfile::RunRec;

constexpr RunRec kGuard{0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A};

class RgpFault : public ::testing::Test {
 protected:
  // The table as the region builder makes it, with one guard slot behind its end.
  RgpFault() : table(new RunRec[kTableLast + 2]()) { table[kTableLast + 1] = kGuard; }
  ~RgpFault() override {
    EXPECT_EQ(table[kTableLast + 1].X, kGuard.X) << "written past the table";
    EXPECT_EQ(forms::FreeFile(), 1) << "a file number was left open";
  }
  // Reads `path`; the message the user would see, or "" when it was read.
  std::string Read(const fs::path& path) {
    try {
      rgnfile::ReadRgpFile(U16(path), table.get(), n);
      return "";
    } catch (const rgnfile::RgpFormatError& e) {
      kind = e.kind;
      return Utf8(rgnfile::RgpFormatMessage(e));
    } catch (const forms::FileError& e) {
      return Utf8(rgnfile::FileErrorMessage(e));
    }
  }
  apptest::TempDir dir;
  std::unique_ptr<RunRec[]> table;
  std::int32_t n = -1;
  rgnfile::RgpErrorKind kind{};
};

std::string Records(std::int32_t count) {
  auto runs = std::make_unique<RunRec[]>(static_cast<std::size_t>(count) + 1);
  for (std::int32_t i = 1; i <= count; ++i) runs[i] = {i % 1000 + 1, i / 1000 + 1, 1};
  return rgnfile::FormatRgpText(runs.get(), count);
}

// 1,000,000 records fill the table exactly; the 1,000,001st is refused before it is
// stored, with its line, and nothing is handed to the caller.
TEST_F(RgpFault, OneRecordMoreThanTheTableHolds) {
  const std::string full = Records(kTableLast);
  apptest::WriteFile(dir / "full.rgp", full);
  EXPECT_EQ(Read(dir / "full.rgp"), "");
  EXPECT_EQ(n, kTableLast);
  EXPECT_EQ(table[kTableLast].X, kTableLast % 1000 + 1);

  apptest::WriteFile(dir / "over.rgp", full + " 7; 7; 7\r\n");
  const std::string message = Read(dir / "over.rgp");
  EXPECT_EQ(kind, rgnfile::RgpErrorKind::TooManyRecords);
  EXPECT_EQ(n, 0);
  EXPECT_NE(message.find("over.rgp"), std::string::npos) << message;
  EXPECT_NE(message.find("1000001"), std::string::npos) << message;
  std::cout << "[message] 1,000,001 records: " << message << "\n";
}

// Regression: input from a FIFO without a writer used to block until a writer came.
TEST_F(RgpFault, FifoDoesNotBlock) {
  const fs::path fifo = dir / "pipe.rgp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoWatchdog watchdog(fifo, FifoWatchdog::End::Writer);
  const std::string message = Read(fifo);
  EXPECT_FALSE(watchdog.Finish()) << "the reader blocked until a writer came";
  EXPECT_NE(message, "");
  std::cout << "[message] FIFO as .rgp: " << message << "\n";
}

TEST_F(RgpFault, SpecialFilesAreRefused) {
  fs::create_directory(dir / "folder.rgp");
  for (const fs::path& path :
       {fs::path("/dev/null"), fs::path("/dev/zero"), dir / "folder.rgp", dir / "missing.rgp"}) {
    SCOPED_TRACE(path.string());
    const std::string message = Read(path);
    EXPECT_NE(message.find(path.filename().string()), std::string::npos) << message;
    EXPECT_EQ(n, 0);
    std::cout << "[message] " << path.string() << " as .rgp: " << message << "\n";
  }
}

TEST_F(RgpFault, ReadFaultsAreFileErrors) {
  apptest::WriteFile(dir / "a.rgp", Records(5000));
  for (std::size_t after : {std::size_t{0}, std::size_t{9}, std::size_t{30000}}) {
    SCOPED_TRACE(after);
    FaultPlan plan({Call::Read, EIO, after});
    const std::string message = Read(dir / "a.rgp");
    EXPECT_GE(FaultPlan::Strikes(), 1);
    EXPECT_NE(message.find("a.rgp"), std::string::npos) << message;
    EXPECT_EQ(n, 0);
    if (after == 0) std::cout << "[message] read error: " << message << "\n";
  }
}

TEST_F(RgpFault, ShortAndInterruptedReadsGiveTheSameRecords) {
  apptest::WriteFile(dir / "a.rgp", Records(300));
  ChoppyIo choppy(7);
  EXPECT_EQ(Read(dir / "a.rgp"), "");
  ASSERT_EQ(n, 300);
  EXPECT_EQ(table[300].X, 301);
  EXPECT_EQ(table[300].Y, 1);
}

}  // namespace
}  // namespace hardening

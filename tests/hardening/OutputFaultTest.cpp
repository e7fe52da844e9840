// Every way the project file can fail to be written, through the creation command: the
// user gets one clear message naming the file, the default pointer is back, an existing
// file keeps its old bytes, the folder holds no temporary file, no file number stays
// open, and the very next creation works.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/hardening/AppFixture.h"
#include "tests/hardening/FaultSeam.h"
#include "tests/hardening/Watchdog.h"
#include "tests/support/AsciiBitmap.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::WriteFile;

class OutputFault : public AppFaultTest {
 protected:
  void SetUp() override {
    AppFaultTest::SetUp();
    rgntest::WriteAsciiBitmap(dir / "a.bmp", kExampleArt);
    fs::create_directory(dir / "out");
  }
  // The window still works: a creation to a fresh file succeeds.
  void ExpectUsable() {
    ClearMessages();
    Create(dir / "out" / "after.rgp", dir / "a.bmp");
    ExpectFinished();
    EXPECT_EQ(ReadFile(dir / "out" / "after.rgp"), kExampleRgp);
    fs::remove(dir / "out" / "after.rgp");
  }
};

struct SeamCase {
  const char* name;
  Fault fault;
};

// Faults of the system calls in the middle of a write, with an old file in place.
TEST_F(OutputFault, SystemCallFaultsKeepTheOldFile) {
  const SeamCase cases[] = {
      {"folder refuses new files (read-only)", {Call::Open, EACCES}},
      {"file system mounted read-only", {Call::Open, EROFS}},
      {"disk full at the first byte", {Call::Write, ENOSPC}},
      {"disk full after 12 bytes", {Call::Write, ENOSPC, 12}},
      {"quota exceeded", {Call::Write, EDQUOT}},
      {"device error while writing", {Call::Write, EIO}},
      {"sync to disk fails", {Call::Fsync, EIO}},
      {"replacing the old file is refused", {Call::Rename, EACCES}},
      {"closing reports a deferred error", {Call::Close, EIO}},
  };
  const fs::path project = dir / "out" / "p.rgp";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(project, "old contents\r\n");
    const auto listing = Listing(dir / "out");
    ClearMessages();
    {
      FaultPlan plan(c.fault);
      Create(project, dir / "a.bmp");
      EXPECT_GE(FaultPlan::Strikes(), 1) << "the fault was never reached";
    }
    ExpectOneError(project.string());
    Show(c.name);
    EXPECT_EQ(ReadFile(project), "old contents\r\n");
    EXPECT_EQ(Listing(dir / "out"), listing) << "a temporary file was left";
    ExpectUsable();
  }
}

// Places that are no writable file at all.
TEST_F(OutputFault, PlacesThatCannotHoldTheFile) {
  WriteFile(dir / "plain.txt", "x");
  const std::string longName(300, 'n');
  std::string longPath = dir.path().string();
  while (longPath.size() < 5000) longPath += "/sub";
  const struct {
    const char* name;
    std::string project;
  } cases[] = {
      {"folder that does not exist", (dir / "no" / "such" / "p.rgp").string()},
      {"path that is a folder", (dir / "out").string()},
      {"folder path with a slash at the end", (dir / "out").string() + "/"},
      {"a file used as a folder", (dir / "plain.txt" / "p.rgp").string()},
      {"name longer than the file system allows", (dir / "out" / longName).string()},
      {"path longer than the system allows", longPath + "/p.rgp"},
      {"full device", "/dev/full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.project == "/dev/full" && access("/dev/full", W_OK) != 0) continue;
    const auto listing = Listing(dir / "out");
    ClearMessages();
    Create(c.project, dir / "a.bmp");
    ExpectOneError(c.project);
    Show(c.name);
    EXPECT_EQ(Listing(dir / "out"), listing);
    EXPECT_EQ(ReadFile(dir / "plain.txt"), "x");
    ExpectUsable();
  }
  EXPECT_FALSE(fs::exists(dir / "no"));
}

// Real permission bits, where they bind (not for root, whom the seam case covers).
TEST_F(OutputFault, ReadOnlyFolderByPermissions) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; see the seam case";
  const fs::path project = dir / "out" / "p.rgp";
  WriteFile(project, "old contents\r\n");
  fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_exec);
  Create(project, dir / "a.bmp");
  fs::permissions(dir / "out", fs::perms::owner_all);
  ExpectOneError(project.string());
  EXPECT_EQ(ReadFile(project), "old contents\r\n");
  EXPECT_EQ(Listing(dir / "out"), std::vector<std::string>{"p.rgp"});
}

// A read-only file in a writable folder is not replaced behind its back.
TEST_F(OutputFault, ReadOnlyFileIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not bind root";
  const fs::path project = dir / "out" / "p.rgp";
  WriteFile(project, "old contents\r\n");
  fs::permissions(project, fs::perms::owner_read);
  Create(project, dir / "a.bmp");
  ExpectOneError(project.string());
  EXPECT_EQ(ReadFile(project), "old contents\r\n");
}

// A FIFO that nobody reads: the command must not wait for ever for a reader.
// Regression: output to a FIFO without a reader used to block until a reader came.
TEST_F(OutputFault, PipeWithoutReaderDoesNotHang) {
  const fs::path fifo = dir / "out" / "pipe.rgp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  FifoWatchdog watchdog(fifo, FifoWatchdog::End::Reader);
  Create(fifo, dir / "a.bmp");
  EXPECT_FALSE(watchdog.Finish()) << "the command blocked until a reader came";
  ASSERT_EQ(messages.boxes().size(), 1u);
  Show("pipe without reader");
  EXPECT_TRUE(fs::is_fifo(fifo)) << "the pipe was replaced by a file";
}

// Short writes and interrupted calls are the system's normal behaviour, not faults:
// the file comes out byte for byte.
TEST_F(OutputFault, ShortAndInterruptedWritesStillGiveTheWholeFile) {
  const fs::path project = dir / "out" / "p.rgp";
  {
    ChoppyIo choppy(3);
    Create(project, dir / "a.bmp");
  }
  ExpectFinished();
  EXPECT_EQ(ReadFile(project), kExampleRgp);
}

}  // namespace
}  // namespace hardening

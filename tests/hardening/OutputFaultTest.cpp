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

ino_t Inode(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

uid_t Owner(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st.st_uid;
}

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

// Real permission bits, where they bind (not for root, whom the seam cases cover): a
// folder that takes no new file still lets its writable file be written, in place.
TEST_F(OutputFault, ReadOnlyFolderByPermissions) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; see the seam case";
  const fs::path project = dir / "out" / "p.rgp";
  WriteFile(project, "old contents\r\n");
  const ino_t inode = Inode(project);
  fs::permissions(dir / "out", fs::perms::owner_read | fs::perms::owner_exec);
  Create(project, dir / "a.bmp");
  fs::permissions(dir / "out", fs::perms::owner_all);
  ExpectFinished();
  EXPECT_EQ(ReadFile(project), kExampleRgp);
  EXPECT_EQ(Inode(project), inode);
  EXPECT_EQ(Listing(dir / "out"), std::vector<std::string>{"p.rgp"});
}

// Where a rename would change what the user has, the file is written in place: every
// name of it shows the new text; a full disk is found before the old text is touched.
TEST_F(OutputFault, WritesInPlaceWhereARenameWouldChangeTheFile) {
  const struct {
    const char* name;
    std::optional<Fault> fault;  // none: the way alone is under test
    bool secondLink;
    bool chownToOther;  // give the file another owner first (root only)
    bool finished;
  } cases[] = {
      {"a second hard link", std::nullopt, true, false, true},
      {"a folder that takes no new file", Fault{Call::CreateNew, EACCES}, false, false, true},
      {"another owner that cannot be kept", Fault{Call::Fchown, EPERM}, false, true, true},
      {"a second hard link on a full disk", Fault{Call::Fallocate, ENOSPC}, true, false, false},
      {"a second hard link over the quota", Fault{Call::Fallocate, EDQUOT}, true, false, false},
  };
  const fs::path project = dir / "out" / "p.rgp";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.chownToOther && geteuid() != 0) continue;  // only root gives files away
    fs::remove(dir / "out" / "other.rgp");
    WriteFile(project, "old contents\r\n");
    if (c.secondLink) fs::create_hard_link(project, dir / "out" / "other.rgp");
    if (c.chownToOther) {
      ASSERT_EQ(chown(project.c_str(), 4242, 4343), 0);
    }
    const ino_t inode = Inode(project);
    const auto listing = Listing(dir / "out");
    ClearMessages();
    {
      std::optional<FaultPlan> plan;
      if (c.fault) plan.emplace(*c.fault);
      Create(project, dir / "a.bmp");
    }
    const std::string expected = c.finished ? kExampleRgp : "old contents\r\n";
    if (c.finished) {
      ExpectFinished();
    } else {
      ExpectOneError(project.string());
      Show(c.name);
    }
    EXPECT_EQ(ReadFile(project), expected);
    if (c.secondLink) {
      EXPECT_EQ(ReadFile(dir / "out" / "other.rgp"), expected);
    }
    EXPECT_EQ(Inode(project), inode);
    if (c.chownToOther) {
      EXPECT_EQ(Owner(project), 4242u);
    }
    EXPECT_EQ(Listing(dir / "out"), listing) << "a temporary file was left";
    ExpectUsable();
  }
}

// Mode, owner and group survive the usual replace (another owner only for root).
TEST_F(OutputFault, ReplacingKeepsModeOwnerAndGroup) {
  const fs::path project = dir / "out" / "p.rgp";
  WriteFile(project, "old contents\r\n");
  ASSERT_EQ(chmod(project.c_str(), 0604), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(project.c_str(), 4242, 4343), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat(project.c_str(), &before), 0);
  Create(project, dir / "a.bmp");
  ExpectFinished();
  struct stat after {};
  ASSERT_EQ(stat(project.c_str(), &after), 0);
  EXPECT_EQ(ReadFile(project), kExampleRgp);
  EXPECT_EQ(after.st_mode & 07777, 0604u);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
}

// The bitmap named as the project file, under any of its names: refused before anything
// is written, with a message naming the project file; the bitmap keeps its bytes.
TEST_F(OutputFault, TheBitmapItselfIsNeverTheProjectFile) {
  fs::create_hard_link(dir / "a.bmp", dir / "out" / "hard.bmp");
  fs::create_symlink(dir / "a.bmp", dir / "out" / "soft.rgp");
  const std::string bitmapBytes = ReadFile(dir / "a.bmp");
  const struct {
    const char* name;
    std::string project;
  } cases[] = {
      {"the same path", (dir / "a.bmp").string()},
      {"the same path through ./", (dir / "." / "a.bmp").string()},
      {"the same path through a folder and ..", (dir / "out" / ".." / "a.bmp").string()},
      {"a hard link of the bitmap", (dir / "out" / "hard.bmp").string()},
      {"a symbolic link to the bitmap", (dir / "out" / "soft.rgp").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto listing = Listing(dir / "out");
    ClearMessages();
    Create(c.project, dir / "a.bmp");
    ExpectOneError(c.project);
    EXPECT_EQ(LastMessage(),
              "プロジェクトファイル「" + c.project +
                  "」は元のビットマップと同じファイルです。別の名前を指定してください。");
    Show(c.name);
    EXPECT_EQ(ReadFile(dir / "a.bmp"), bitmapBytes);
    EXPECT_EQ(Listing(dir / "out"), listing);
    ExpectUsable();
  }
  // The same bitmap through a symbolic link names the same file too.
  ClearMessages();
  fs::create_symlink(dir / "a.bmp", dir / "link.bmp");
  Create(dir / "a.bmp", dir / "link.bmp");
  ExpectOneError((dir / "a.bmp").string());
  EXPECT_EQ(ReadFile(dir / "a.bmp"), bitmapBytes);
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

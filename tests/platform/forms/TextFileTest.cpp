// Sequential text files: file numbers, lines, numbers, and the replace that never
// leaves a half-written file.
#include "platform/forms/TextFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "tests/support/Errors.h"
#include "tests/support/FaultSeam.h"
#include "tests/support/TempDir.h"

namespace {

using forms::FileError;
using forms::FileOp;
using forms::OpenMode;
using rgntest::Call;
using rgntest::Fault;
using rgntest::FaultPlan;
using rgntest::ReadAll;
using rgntest::TempDir;
using rgntest::WriteAll;

// If f throws nothing, the result carries Open and error 0, which matches no failure expected by
// the callers, so their comparisons fail instead of reading an empty optional.
FileError CaptureError(void (*f)(const TempDir&), const TempDir& dir) {
  return rgntest::Thrown<FileError>([&] { f(dir); }).value_or(FileError(FileOp::Open, u"", 0));
}

TEST(FileNumbers, FreeFileGivesTheLowestUnusedAndMisuseIsALogicError) {
  TempDir dir;
  WriteAll(dir.Bytes("a"), "1\r\n");
  // File numbers are shared by the whole process, so this also relies on earlier tests having
  // closed theirs.
  ASSERT_EQ(forms::FreeFile(), 1);
  forms::Open(dir.File("a"), OpenMode::Input, 1);
  // One file may be open for input under two numbers at once.
  forms::Open(dir.File("a"), OpenMode::Input, 2);
  EXPECT_EQ(forms::FreeFile(), 3);
  forms::Close(1);
  // The lowest gap is reused although 2 is still taken.
  EXPECT_EQ(forms::FreeFile(), 1);
  // Misuse of a number is a logic_error, not a FileError: here 2 is already in use, and 0 and 512
  // are out of range.
  EXPECT_THROW(forms::Open(dir.File("a"), OpenMode::Input, 2), std::logic_error);
  EXPECT_THROW(forms::Open(dir.File("a"), OpenMode::Input, 0), std::logic_error);
  EXPECT_THROW(forms::Open(dir.File("a"), OpenMode::Input, 512), std::logic_error);
  EXPECT_THROW(forms::PrintLine(2, "x"), std::logic_error);  // open for input
  EXPECT_THROW(forms::PrintLine(7, "x"), std::logic_error);  // not open
  forms::Close(7);                                           // not open: nothing happens
  forms::Close(2);
  EXPECT_EQ(forms::FreeFile(), 1);
}

TEST(SequentialOutput, PrintsLinesWithCrLfAndCreatesAMissingFile) {
  TempDir dir;
  forms::Open(dir.File("out.txt"), OpenMode::Output, 1);
  forms::PrintLine(1, " 1; 2; 3");
  forms::PrintLine(1, "");
  // Print adds no line end, so the long line below continues directly after "ab".
  forms::Print(1, "ab");
  forms::PrintLine(1, std::string(300'000, 'x'));  // longer than the buffer
  // Nothing is visible under the name before Close.
  EXPECT_EQ(access(dir.Bytes("out.txt").c_str(), F_OK), -1);
  forms::Close(1);
  EXPECT_EQ(ReadAll(dir.Bytes("out.txt")),
            " 1; 2; 3\r\n\r\nab" + std::string(300'000, 'x') + "\r\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.txt"});
  struct stat st {};
  ASSERT_EQ(stat(dir.Bytes("out.txt").c_str(), &st), 0);
  // The mask can only be read by setting it, so it is set to 0 and put back at once.
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST(SequentialOutput, ReplacesALongerFileKeepingItsPermissions) {
  TempDir dir;
  // Longer than the new text, so any old bytes left behind it would show in the comparison.
  WriteAll(dir.Bytes("old.rgp"), std::string(5000, 'o'));
  chmod(dir.Bytes("old.rgp").c_str(), 0640);
  forms::Open(dir.File("old.rgp"), OpenMode::Output, 1);
  forms::PrintLine(1, "new");
  forms::Close(1);
  EXPECT_EQ(ReadAll(dir.Bytes("old.rgp")), "new\r\n");
  struct stat st {};
  ASSERT_EQ(stat(dir.Bytes("old.rgp").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.rgp"});
}

TEST(SequentialOutput, WritesThroughASymbolicLinkToItsTarget) {
  TempDir dir;
  WriteAll(dir.Bytes("real.rgp"), "old\r\n");
  ASSERT_EQ(symlink("real.rgp", dir.Bytes("link.rgp").c_str()), 0);
  forms::Open(dir.File("link.rgp"), OpenMode::Output, 1);
  forms::PrintLine(1, "new");
  forms::Close(1);
  struct stat st {};
  // lstat looks at the link itself; stat would follow it and could not tell whether the link had
  // been replaced by a regular file.
  ASSERT_EQ(lstat(dir.Bytes("link.rgp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadAll(dir.Bytes("real.rgp")), "new\r\n");
}

TEST(SequentialOutput, NamesTheFileInUtf8) {
  TempDir dir;
  // The second character lies outside the basic plane: a surrogate pair in UTF-16 that must become
  // one four-byte UTF-8 sequence, not two of three bytes.
  std::u16string path = rgntest::Utf16(dir.path()) + u"/形\U0001F600.rgp";
  forms::Open(path, OpenMode::Output, 1);
  forms::Close(1);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"\xe5\xbd\xa2\xf0\x9f\x98\x80.rgp"});
}

// Writes 100,000 lines over an existing file; the old contents must survive any failure.
void WriteManyLines(const TempDir& dir, forms::OutputDurability durability) {
  forms::Open(dir.File("keep.rgp"), OpenMode::Output, 1, durability);
  // Each line is 8 characters plus CR LF, so the whole text is 1,000,000 bytes. The write limits
  // in the fault tables are chosen against this size.
  for (int i = 0; i < 100'000; ++i) forms::PrintLine(1, " 1; 2; 3");
  forms::Close(1);
}
// Has the plain signature CaptureError takes; the parameter type picks this overload when the name
// is passed.
void WriteManyLines(const TempDir& dir) { WriteManyLines(dir, forms::OutputDurability::Durable); }
void WriteManyScratchLines(const TempDir& dir) {
  WriteManyLines(dir, forms::OutputDurability::Scratch);
}

// The cases follow the output from creation to replacement: refused at the start, full part-way,
// full ten bytes short of the 1,000,000, failing to sync, and failing to rename. Whichever step
// fails, the old contents stay and nothing is left beside them.
TEST(SequentialOutput, AFailureLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* name;
    Fault fault;
    FileOp op;
    int error;
  } cases[] = {
      {"disk full part-way", {Call::Write, ENOSPC, 300'000}, FileOp::Write, ENOSPC},
      {"disk full at the last flush", {Call::Write, ENOSPC, 999'990}, FileOp::Write, ENOSPC},
      {"fsync fails", {Call::Fsync, EIO}, FileOp::Write, EIO},
      {"rename fails", {Call::Rename, EXDEV}, FileOp::Replace, EXDEV},
      {"folder refuses a new file", {Call::Open, EACCES}, FileOp::Create, EACCES},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteAll(dir.Bytes("keep.rgp"), "old contents\r\n");
    {
      // Ends with the inner block, so the checks on the folder afterwards run without the fault.
      FaultPlan plan(c.fault);
      FileError e = CaptureError(WriteManyLines, dir);
      // Without a strike the fault was never reached and the case would prove nothing.
      EXPECT_GT(FaultPlan::Strikes(), 0);
      EXPECT_EQ(e.op, c.op);
      EXPECT_EQ(e.error, c.error);
      // The error names the file the caller asked for, not the temporary one being written.
      EXPECT_EQ(e.path, dir.File("keep.rgp"));
      EXPECT_FALSE(e.reason.empty());
    }
    EXPECT_EQ(ReadAll(dir.Bytes("keep.rgp")), "old contents\r\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keep.rgp"});
    EXPECT_EQ(forms::FreeFile(), 1);  // the number is free again
    forms::Close(1);                  // and closing it once more does nothing
  }
}

// A scratch file (rewritten before it is read again) is not waited on to reach the
// disk, but its replace stays whole: a failure keeps the old file, success leaves the
// new text alone under the name.
TEST(SequentialOutput, ScratchOutputIsReplacedWholeWithoutWaitingOnTheDisk) {
  struct Case {
    const char* name;
    Fault fault;
    std::optional<FileOp> op;  // the failure seen, if any
  } cases[] = {
      {"a failing fsync is never asked", {Call::Fsync, EIO}, std::nullopt},
      {"disk full part-way", {Call::Write, ENOSPC, 300'000}, FileOp::Write},
      {"rename fails", {Call::Rename, EXDEV}, FileOp::Replace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteAll(dir.Bytes("keep.rgp"), "old contents\r\n");
    {
      FaultPlan plan(c.fault);
      if (c.op) {
        EXPECT_EQ(CaptureError(WriteManyScratchLines, dir).op, *c.op);
        EXPECT_GT(FaultPlan::Strikes(), 0);
      } else {
        WriteManyScratchLines(dir);
        // No strike shows that fsync was not called at all, rather than called with its failure
        // ignored.
        EXPECT_EQ(FaultPlan::Strikes(), 0);
      }
    }
    const std::string text = ReadAll(dir.Bytes("keep.rgp"));
    if (c.op) {
      EXPECT_EQ(text, "old contents\r\n");
    } else {
      // 100,000 lines of 10 bytes each: the old text is neither kept in front nor left behind.
      EXPECT_EQ(text.size(), 100'000u * 10);
      EXPECT_EQ(text.substr(0, 10), " 1; 2; 3\r\n");
    }
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"keep.rgp"});
    EXPECT_EQ(forms::FreeFile(), 1);
  }
}

// --- Keeping the file's identity -------------------------------------------------

struct stat StatOf(const std::string& path) {
  // Uses lstat, so a symbolic link is reported as a link and not as its target.
  struct stat st {};
  EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
  return st;
}

// Lets a failure from any of the three calls through; callers then check that number 1 was given
// back.
void WriteNewText(const std::u16string& path) {
  forms::Open(path, OpenMode::Output, 1);
  forms::PrintLine(1, "new");
  forms::Close(1);
}

// Which way each kind of target is written, and that every name of it sees the text.
TEST(KeepingIdentity, EachTargetIsWrittenTheWayThatKeepsWhatTheUserHas) {
  struct Case {
    const char* name;
    void (*arrange)(const TempDir& dir);  // makes "p.rgp" (and what it needs)
    bool sameInode;                       // written in place rather than replaced
    bool rootOnly;
    std::optional<Fault> fault;  // in force while the new text is written
  } cases[] = {
      {"a plain file is replaced",
       [](const TempDir& d) { WriteAll(d.Bytes("p.rgp"), "old contents\r\n"); }, false, false,
       std::nullopt},
      {"a file with a second hard link is written in place",
       [](const TempDir& d) {
         // Longer than the new text, so writing in place also has to cut off the rest.
         WriteAll(d.Bytes("p.rgp"), "old contents, longer than the new\r\n");
         ASSERT_EQ(link(d.Bytes("p.rgp").c_str(), d.Bytes("other.rgp").c_str()), 0);
       },
       true, false, std::nullopt},
      {"a writable file in a folder that takes no new file is written in place",
       [](const TempDir& d) { WriteAll(d.Bytes("p.rgp"), "old contents\r\n"); }, true, false,
       Fault{Call::CreateNew, EACCES}},
      {"a file whose owner cannot be given to a new file is written in place",
       [](const TempDir& d) {
         WriteAll(d.Bytes("p.rgp"), "old contents\r\n");
         ASSERT_EQ(chown(d.Bytes("p.rgp").c_str(), 4242, 4343), 0);
       },
       true, true, Fault{Call::Fchown, EPERM}},
      {"another owner that can be kept: replaced, owner kept",
       [](const TempDir& d) {
         WriteAll(d.Bytes("p.rgp"), "old contents\r\n");
         ASSERT_EQ(chown(d.Bytes("p.rgp").c_str(), 4242, 4343), 0);
       },
       false, true, std::nullopt},
      {"a link to a file with two names writes the file in place",
       [](const TempDir& d) {
         WriteAll(d.Bytes("real.rgp"), "old\r\n");
         ASSERT_EQ(link(d.Bytes("real.rgp").c_str(), d.Bytes("other.rgp").c_str()), 0);
         // Two steps have to be followed: p.rgp leads to real.rgp, and that file has a second
         // name, so replacing it would leave other.rgp with the old text.
         ASSERT_EQ(symlink("real.rgp", d.Bytes("p.rgp").c_str()), 0);
       },
       true, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootOnly && geteuid() != 0) continue;  // only root can give files away
    TempDir dir;
    struct stat before {};
    c.arrange(dir);
    // Follows a symbolic link, so inode, owner and link count are those of the file that gets
    // written. The mode is set only after this, which is why it is compared with 0640 and not with
    // the earlier value.
    ASSERT_EQ(stat(dir.Bytes("p.rgp").c_str(), &before), 0);
    ASSERT_EQ(chmod(dir.Bytes("p.rgp").c_str(), 0640), 0);
    {
      std::optional<FaultPlan> plan;
      // Put in force only after the files are arranged, so the fault meets nothing but the write
      // under test.
      if (c.fault) plan.emplace(*c.fault);
      WriteNewText(dir.File("p.rgp"));
      // Shows that the replacement was tried and refused, and that writing in place was the answer
      // to it.
      if (c.fault) {
        EXPECT_GT(FaultPlan::Strikes(), 0);
      }
    }
    struct stat after {};
    ASSERT_EQ(stat(dir.Bytes("p.rgp").c_str(), &after), 0);
    EXPECT_EQ(ReadAll(dir.Bytes("p.rgp")), "new\r\n");
    EXPECT_EQ(after.st_ino == before.st_ino, c.sameInode);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // Cases with a second hard link call it other.rgp; it must show the new text too.
    if (before.st_nlink > 1) {
      EXPECT_EQ(ReadAll(dir.Bytes("other.rgp")), "new\r\n");
    }
    for (const std::string& name : dir.Names()) {
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    EXPECT_EQ(forms::FreeFile(), 1);
  }
}

TEST(KeepingIdentity, ADanglingLinkCreatesItsTarget) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.Bytes("sub").c_str(), 0755), 0);
  // Resolved from the folder of p.rgp, so the file has to appear in sub.
  ASSERT_EQ(symlink("sub/made.rgp", dir.Bytes("p.rgp").c_str()), 0);
  // Resolved from sub, so it points into a folder "nowhere" beside sub that is never made.
  ASSERT_EQ(symlink("../nowhere/x.rgp", dir.Bytes("sub/lost.rgp").c_str()), 0);
  WriteNewText(dir.File("p.rgp"));
  EXPECT_TRUE(S_ISLNK(StatOf(dir.Bytes("p.rgp")).st_mode));
  EXPECT_TRUE(S_ISREG(StatOf(dir.Bytes("sub/made.rgp")).st_mode));
  EXPECT_EQ(ReadAll(dir.Bytes("sub/made.rgp")), "new\r\n");

  // A link into a folder that does not exist fails as a missing folder would.
  EXPECT_FILE_ERROR(WriteNewText(dir.File("sub/lost.rgp")), FileOp::Create, ENOENT);
  // A failed write behind a dangling link leaves the link dangling as before.
  {
    // Two of the five bytes of "new" plus CR LF get through before the disk is full, so the target
    // fails part-way.
    FaultPlan plan({Call::Write, ENOSPC, 2});
    ASSERT_EQ(symlink("sub/second.rgp", dir.Bytes("q.rgp").c_str()), 0);
    EXPECT_THROW(WriteNewText(dir.File("q.rgp")), FileError);
  }
  EXPECT_TRUE(S_ISLNK(StatOf(dir.Bytes("q.rgp")).st_mode));
  EXPECT_EQ(access(dir.Bytes("sub/second.rgp").c_str(), F_OK), -1);
  EXPECT_EQ(forms::FreeFile(), 1);
}

// Written in place (a file with two names): a full disk or quota is found while the
// reservation is made, before a byte of the old text changes; a file system without
// reservations still gets the whole text.
TEST(KeepingIdentity, InPlaceReservesTheRoomBeforeTouchingTheOldText) {
  // With EOPNOTSUPP the write goes on without a reservation, once growing the file from 5 bytes to
  // 1,000,000 and once shrinking it from 2,000,000. The other errors stop it while the old text is
  // still whole.
  struct Case {
    const char* name;
    int fallocateError;
    std::string old;
    int error;  // 0: written
  } cases[] = {
      {"disk full", ENOSPC, "old\r\n", ENOSPC},
      {"quota used up", EDQUOT, std::string(10, 'o'), EDQUOT},
      {"device error while reserving", EIO, "old\r\n", EIO},
      {"no reservations, longer text", EOPNOTSUPP, "old\r\n", 0},
      {"no reservations, shorter text", EOPNOTSUPP, std::string(2'000'000, 'o'), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteAll(dir.Bytes("keep.rgp"), c.old);
    // The second name is what forces writing in place; a file with one name would be replaced and
    // never reach the reservation.
    ASSERT_EQ(link(dir.Bytes("keep.rgp").c_str(), dir.Bytes("other.rgp").c_str()), 0);
    const ino_t inode = StatOf(dir.Bytes("keep.rgp")).st_ino;
    {
      FaultPlan plan({Call::Fallocate, c.fallocateError});
      if (c.error == 0) {
        WriteManyLines(dir);
      } else {
        FileError e = CaptureError(WriteManyLines, dir);
        EXPECT_EQ(e.op, FileOp::Write);
        EXPECT_EQ(e.error, c.error);
      }
      // Exactly one strike: the reservation is tried once and not repeated, whether the write then
      // stops or goes on.
      EXPECT_EQ(FaultPlan::Strikes(), 1);
    }
    std::string expected = c.old;
    if (c.error == 0) {
      expected.clear();
      for (int i = 0; i < 100'000; ++i) expected += " 1; 2; 3\r\n";
    }
    EXPECT_EQ(ReadAll(dir.Bytes("keep.rgp")), expected);
    EXPECT_EQ(ReadAll(dir.Bytes("other.rgp")), expected);
    // The same inode shows the text was written in place and not swapped in, on success and on
    // failure alike.
    EXPECT_EQ(StatOf(dir.Bytes("keep.rgp")).st_ino, inode);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"keep.rgp", "other.rgp"}));
    EXPECT_EQ(forms::FreeFile(), 1);
  }
}

// Past the reservation the old text gives way; a failure there is still reported and
// the file number is free again (what it risks is told in the README).
TEST(KeepingIdentity, InPlaceFailuresAfterTheReservationAreReported) {
  struct Case {
    const char* name;
    Fault fault;
  } cases[] = {
      {"device error while writing", {Call::Write, EIO, 1000}},
      {"cutting off the old rest fails", {Call::Ftruncate, EIO}},
      {"sync fails", {Call::Fsync, EIO}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Twice the size of the new text, so the old rest has to be cut off; otherwise the ftruncate
    // fault would never strike.
    WriteAll(dir.Bytes("keep.rgp"), std::string(2'000'000, 'o'));
    ASSERT_EQ(link(dir.Bytes("keep.rgp").c_str(), dir.Bytes("other.rgp").c_str()), 0);
    FaultPlan plan(c.fault);
    FileError e = CaptureError(WriteManyLines, dir);
    EXPECT_GT(FaultPlan::Strikes(), 0);
    // Writing, cutting off and syncing all report as Write; only the error number differs. The
    // contents are not compared, since the old text may be partly overwritten by then.
    EXPECT_EQ(e.op, FileOp::Write);
    EXPECT_EQ(e.error, c.fault.error);
    EXPECT_EQ(forms::FreeFile(), 1);
  }
}

TEST(SequentialOutput, AFailedNewFileLeavesNothing) {
  TempDir dir;
  {
    FaultPlan plan({Call::Write, ENOSPC, 1000});
    EXPECT_THROW(WriteManyLines(dir), FileError);
  }
  // With no old file to keep, the folder must be as empty as before, without a partial file or a
  // temporary one.
  EXPECT_TRUE(dir.Names().empty());
}

TEST(SequentialOutput, AFullDeviceReportsTheWrite) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // Wraps all three steps because buffering decides whether the full device is noticed in a
  // PrintLine or only in Close.
  const auto fill = [] {
    forms::Open(u"/dev/full", OpenMode::Output, 1);
    for (int i = 0; i < 100'000; ++i) forms::PrintLine(1, " 1; 2; 3");
    forms::Close(1);
  };
  EXPECT_FILE_ERROR(fill(), FileOp::Write, ENOSPC);
  EXPECT_EQ(forms::FreeFile(), 1);
}

TEST(SequentialOutput, PlacesThatCannotBeWrittenFailAtOpen) {
  TempDir dir;
  ASSERT_EQ(mkdir(dir.Bytes("sub").c_str(), 0755), 0);
  WriteAll(dir.Bytes("file"), "");
  struct Case {
    const char* name;
    std::u16string path;
    int error;
  } cases[] = {
      {"a folder", dir.File("sub"), EISDIR},
      {"a folder with a slash", dir.File("sub/"), EISDIR},
      {"a missing folder", dir.File("missing/a.rgp"), ENOENT},
      {"a file as folder", dir.File("file/a.rgp"), ENOTDIR},
      {"empty path", u"", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The place is checked at Open although the file appears under its name only at Close, so the
    // caller learns of it before printing anything.
    EXPECT_FILE_ERROR(forms::Open(c.path, OpenMode::Output, 1), FileOp::Create, c.error);
    // Should Open succeed against expectation, the number is released so that the next case still
    // starts from 1.
    if (forms::FreeFile() != 1) forms::Close(1);
    EXPECT_EQ(forms::FreeFile(), 1);
  }
}

TEST(SequentialOutput, ReadOnlyFileAndFolderAreRefused) {
  if (geteuid() == 0)
    GTEST_SKIP() << "permissions do not bind root; the seam test covers the folder";
  TempDir dir;
  WriteAll(dir.Bytes("ro.rgp"), "old\r\n");
  chmod(dir.Bytes("ro.rgp").c_str(), 0444);
  // The folder is writable, so a rename could replace the file all the same; its own read-only
  // mode must be respected.
  EXPECT_THROW(forms::Open(dir.File("ro.rgp"), OpenMode::Output, 1), FileError);
  EXPECT_EQ(ReadAll(dir.Bytes("ro.rgp")), "old\r\n");
  // Read and search only: the folder takes no new file.
  ASSERT_EQ(mkdir(dir.Bytes("ro").c_str(), 0555), 0);
  EXPECT_THROW(forms::Open(dir.File("ro/a.rgp"), OpenMode::Output, 1), FileError);
}

TEST(SequentialInput, ReadsNumbersInTheToolkitsWay) {
  TempDir dir;
  // Numbers are separated by semicolons, blanks and line ends, CR LF or a lone LF, and an empty
  // line is skipped. The last two are the limits of a 32-bit number.
  WriteAll(dir.Bytes("in"), " 2; 1; 2\r\n-5;  0\n\r\n 2147483647; -2147483648  \r\n");
  forms::Open(dir.File("in"), OpenMode::Input, 3);
  std::int32_t v = 0;
  std::vector<std::int32_t> got;
  // Eof has to look past the trailing blanks and line end; if it did not, the loop would go round
  // once more with no number left to read.
  do {
    forms::InputNumber(3, v);
    got.push_back(v);
  } while (!forms::Eof(3));
  forms::Close(3);
  EXPECT_EQ(got, (std::vector<std::int32_t>{2, 1, 2, -5, 0, INT32_MAX, INT32_MIN}));
}

TEST(SequentialInput, ANonNumberIsAnErrorWithItsLine) {
  TempDir dir;
  // In turn: a letter, one more than the largest 32-bit number, a doubled sign, and a comma, which
  // does not separate numbers.
  for (const char* text : {" 1\r\n x", " 1\r\n 2147483648", " 1\r\n --1", " 1\r\n 1,2"}) {
    SCOPED_TRACE(text);
    WriteAll(dir.Bytes("in"), text);
    forms::Open(dir.File("in"), OpenMode::Input, 1);
    std::int32_t v = 0;
    forms::InputNumber(1, v);
    try {
      forms::InputNumber(1, v);
      ADD_FAILURE() << "read " << v;
    } catch (const forms::InputFormatError& e) {
      EXPECT_EQ(e.line, 2);
    }
    // A format error leaves the file open, so the number has to be closed before the next text
    // uses it.
    forms::Close(1);
  }
}

TEST(SequentialInput, MissingFileFolderAndReadFailureAreFileErrors) {
  TempDir dir;
  WriteAll(dir.Bytes("in"), " 1\r\n");
  struct Case {
    const char* name;
    std::u16string path;
    FileOp op;
    int error;
  } cases[] = {
      {"missing", dir.File("none"), FileOp::Open, ENOENT},
      {"folder", rgntest::Utf16(dir.path()), FileOp::Open, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening a folder for reading succeeds at system level, so Open must detect it itself to
    // report EISDIR here and not at the first read.
    EXPECT_FILE_ERROR(forms::Open(c.path, OpenMode::Input, 1), c.op, c.error);
    EXPECT_EQ(forms::FreeFile(), 1);
  }
  FaultPlan plan({Call::Read, EIO});
  forms::Open(dir.File("in"), OpenMode::Input, 1);
  // Opening does not fail under this fault; Eof has to read ahead to answer, so the failure
  // surfaces there.
  EXPECT_FILE_ERROR(forms::Eof(1), FileOp::Read, EIO);
  forms::Close(1);
}

}  // namespace

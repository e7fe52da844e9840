// Files committed in groups: each is whole or untouched as a single output file is,
// keeps the old file's mode, leaves nothing beside it, and is reported once.
#include "platform/forms/OutputBatch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/FileError.h"
#include "platform/forms/FileSeam.h"
#include "tests/support/Errors.h"
#include "tests/support/FaultSeam.h"
#include "tests/support/TempDir.h"

namespace {

using forms::FileError;
using forms::FileOp;

// What done() reported per index: nothing (placed) or the error's op and errno.
struct Outcome {
  bool reported = false;
  std::optional<FileOp> op;
  int error = 0;
};

class Outcomes {
 public:
  forms::OutputBatch::Done Recorder() {
    return [this](std::size_t index, const std::exception_ptr& e) {
      std::lock_guard lock(mutex_);
      Outcome& o = by_[index];
      EXPECT_FALSE(o.reported) << "index " << index << " reported twice";
      o.reported = true;
      if (!e) return;
      try {
        std::rethrow_exception(e);
      } catch (const FileError& f) {
        o.op = f.op;
        o.error = f.error;
      } catch (...) {
        ADD_FAILURE() << "index " << index << ": not a FileError";
      }
    };
  }
  Outcome operator[](std::size_t index) {
    std::lock_guard lock(mutex_);
    return by_[index];
  }

 private:
  std::mutex mutex_;
  std::map<std::size_t, Outcome> by_;
};

std::string Text(std::size_t i) { return "text of file " + std::to_string(i) + "\r\n"; }

// Room for 16 waiting files makes the writers wait for the committer now and then;
// the default room lets groups grow large enough to be put in place on several threads.
class OutputBatchRoom : public ::testing::TestWithParam<std::size_t> {};

TEST_P(OutputBatchRoom, ManyThreadsEachFileWholeOnceReportedNothingLeftBeside) {
  rgntest::TempDir dir;
  constexpr std::size_t kFiles = 400;
  // Every third file is there already, read-write for its owner only.
  std::vector<std::string> names;
  for (std::size_t i = 0; i < kFiles; ++i) {
    names.push_back("f" + std::to_string(i) + ".rgp");
    if (i % 3 == 0) {
      rgntest::WriteAll(dir.Bytes(names[i]), "old");
      ::chmod(dir.Bytes(names[i]).c_str(), 0600);
    }
  }
  Outcomes outcomes;
  {
    forms::OutputBatch batch(outcomes.Recorder(), GetParam());
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> writers;
    for (int w = 0; w < 6; ++w) {
      writers.emplace_back([&] {
        for (std::size_t i = next++; i < kFiles; i = next++)
          batch.Write(i, dir.File(names[i]), Text(i));
      });
    }
    writers.clear();
    batch.Finish();
  }
  for (std::size_t i = 0; i < kFiles; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(outcomes[i].reported);
    EXPECT_FALSE(outcomes[i].op.has_value());
    EXPECT_EQ(rgntest::ReadAll(dir.Bytes(names[i])), Text(i));
    if (i % 3 == 0) {
      struct ::stat st {};
      ASSERT_EQ(::stat(dir.Bytes(names[i]).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
  }
  EXPECT_EQ(dir.Names().size(), kFiles);  // no temporary file left
}

INSTANTIATE_TEST_SUITE_P(Rooms, OutputBatchRoom, ::testing::Values(16, 0));

// A fault in the commit: which files are placed, and what the others report.
struct CommitFault {
  const char* name;
  rgntest::Fault fault;
  bool newPlaced;       // a file that was not there
  bool existingPlaced;  // a file that replaces an old one
  FileOp op;            // of the failures
};

class OutputBatchFault : public ::testing::TestWithParam<CommitFault> {};

TEST_P(OutputBatchFault, FailedFilesAreReportedAndLeaveTheOldAsItWas) {
  const CommitFault& c = GetParam();
  rgntest::TempDir dir;
  rgntest::WriteAll(dir.Bytes("old.rgp"), "old");
  Outcomes outcomes;
  {
    rgntest::FaultPlan plan(c.fault);
    forms::OutputBatch batch(outcomes.Recorder());
    batch.Write(0, dir.File("new.rgp"), "new");
    batch.Write(1, dir.File("old.rgp"), "replaced");
    batch.Finish();
  }
  const Outcome fresh = outcomes[0], old = outcomes[1];
  ASSERT_TRUE(fresh.reported && old.reported);
  EXPECT_EQ(!fresh.op.has_value(), c.newPlaced);
  EXPECT_EQ(!old.op.has_value(), c.existingPlaced);
  for (const Outcome& o : {fresh, old}) {
    if (o.op) {
      EXPECT_EQ(*o.op, c.op);
    }
  }
  if (c.newPlaced) {
    EXPECT_EQ(rgntest::ReadAll(dir.Bytes("new.rgp")), "new");
  } else {
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.rgp"});
  }
  EXPECT_EQ(rgntest::ReadAll(dir.Bytes("old.rgp")), c.existingPlaced ? "replaced" : "old");
  EXPECT_LE(dir.Names().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Commit, OutputBatchFault,
    ::testing::Values(
        // The group's sync fails: each file is synced alone instead, and gets there.
        CommitFault{"GroupSync", {rgntest::Call::Syncfs, EIO}, true, true, FileOp::Write},
        // New files and replacements alike are linked in (a replacement beside the old
        // file, then renamed over it).
        CommitFault{"Link", {rgntest::Call::Link, ENOSPC}, false, false, FileOp::Replace},
        CommitFault{"Rename", {rgntest::Call::Rename, EXDEV}, true, false, FileOp::Replace},
        CommitFault{"Close", {rgntest::Call::Close, EIO}, false, false, FileOp::Close}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputBatch, NoSyncAtAllFailsEveryFileAndKeepsTheOld) {
  rgntest::TempDir dir;
  rgntest::WriteAll(dir.Bytes("old.rgp"), "old");
  Outcomes outcomes;
  {
    rgntest::SeamGuard guard;
    forms::FileSeam().syncfs = [](int) {
      errno = EIO;
      return -1;
    };
    forms::FileSeam().fsync = [](int) {
      errno = EIO;
      return -1;
    };
    forms::OutputBatch batch(outcomes.Recorder());
    batch.Write(0, dir.File("new.rgp"), "new");
    batch.Write(1, dir.File("old.rgp"), "replaced");
    batch.Finish();
  }
  for (std::size_t i : {0u, 1u}) {
    ASSERT_TRUE(outcomes[i].op.has_value());
    EXPECT_EQ(*outcomes[i].op, FileOp::Write);
    EXPECT_EQ(outcomes[i].error, EIO);
  }
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.rgp"});
  EXPECT_EQ(rgntest::ReadAll(dir.Bytes("old.rgp")), "old");
}

// A file of the target's name that appears while the new one waits is replaced, as a
// rename would replace it.
TEST(OutputBatch, TargetMadeMeanwhileIsReplacedWhole) {
  rgntest::TempDir dir;
  static std::string target;
  target = dir.Bytes("late.rgp");
  Outcomes outcomes;
  {
    rgntest::SeamGuard guard;
    forms::FileSeam().link = [](int fd, const char* to) {
      if (to == target && ::access(to, F_OK) != 0) rgntest::WriteAll(target, "someone else's");
      return forms::RealFileSyscalls().link(fd, to);
    };
    forms::OutputBatch batch(outcomes.Recorder());
    batch.Write(0, dir.File("late.rgp"), "ours");
    batch.Finish();
  }
  EXPECT_TRUE(outcomes[0].reported);
  EXPECT_FALSE(outcomes[0].op.has_value());
  EXPECT_EQ(rgntest::ReadAll(target), "ours");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"late.rgp"});
}

// Through a symbolic link the file it points at is written (made, for a dangling link)
// and the link stays, as for a single output file.
TEST(OutputBatch, SymbolicLinksAreFollowedAndStay) {
  rgntest::TempDir dir;
  rgntest::WriteAll(dir.Bytes("real.rgp"), "old");
  std::filesystem::create_symlink("real.rgp", dir / "link.rgp");
  std::filesystem::create_symlink("made.rgp", dir / "dangling.rgp");
  Outcomes outcomes;
  {
    forms::OutputBatch batch(outcomes.Recorder());
    batch.Write(0, dir.File("link.rgp"), "through the link");
    batch.Write(1, dir.File("dangling.rgp"), "made behind the link");
    batch.Finish();
  }
  for (std::size_t i : {0u, 1u}) EXPECT_FALSE(outcomes[i].op.has_value());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.rgp"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.rgp"));
  EXPECT_EQ(rgntest::ReadAll(dir.Bytes("real.rgp")), "through the link");
  EXPECT_EQ(rgntest::ReadAll(dir.Bytes("made.rgp")), "made behind the link");
  EXPECT_EQ(dir.Names().size(), 4u);
}

// What fails before the commit throws from Write and is not reported again.
TEST(OutputBatch, FailuresBeforeTheCommitThrowFromWrite) {
  rgntest::TempDir dir;
  Outcomes outcomes;
  forms::OutputBatch batch(outcomes.Recorder());
  EXPECT_FILE_ERROR(batch.Write(0, dir.File("missing/a.rgp"), "x"), FileOp::Create, ENOENT);
  EXPECT_FILE_ERROR(batch.Write(1, u"", "x"), FileOp::Create, ENOENT);
  {
    rgntest::FaultPlan plan({rgntest::Call::Write, ENOSPC});
    EXPECT_FILE_ERROR(batch.Write(2, dir.File("full.rgp"), "x"), FileOp::Write, ENOSPC);
  }
  batch.Finish();
  for (std::size_t i : {0u, 1u, 2u}) EXPECT_FALSE(outcomes[i].reported);
  EXPECT_TRUE(dir.Names().empty());
}

}  // namespace

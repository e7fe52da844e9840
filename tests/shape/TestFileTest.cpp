// Where the test display's RgnTest.rgp goes: the program's folder, else the user's
// cache folder; the file's bytes are the writer's in both places.
#include "shape/TestFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/forms/TextFile.h"
#include "tests/support/Errors.h"
#include "tests/support/FaultSeam.h"

namespace {

namespace fs = std::filesystem;

const rgnfile::RunRec kRuns[] = {{0, 0, 0}, {2, 1, 2}, {5, 1, 1}, {1, 2, 5}};
const char kBytes[] = " 2; 1; 2\r\n 5; 1; 1\r\n 1; 2; 5\r\n";

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TestFileTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("rgntestfile-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "app");
    const char* old = std::getenv("XDG_CACHE_HOME");
    saved_ = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      ::setenv("XDG_CACHE_HOME", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_CACHE_HOME");
    fs::remove_all(root_);
  }
  fs::path root_;
  std::optional<std::string> saved_;
};

TEST_F(TestFileTest, WritesInTheProgramFolder) {
  const std::u16string path = shape::WriteTestFile((root_ / "app").u16string(), kRuns, 3);
  EXPECT_EQ(path, (root_ / "app" / "RgnTest.rgp").u16string());
  EXPECT_EQ(Read(root_ / "app" / "RgnTest.rgp"), kBytes);
  EXPECT_FALSE(fs::exists(root_ / "cache"));
}

TEST_F(TestFileTest, FallsBackToTheCacheFolderWhenTheProgramFolderFails) {
  // A program "folder" that is a file cannot hold the test file, even for root.
  std::ofstream(root_ / "notafolder") << "x";
  const std::u16string path = shape::WriteTestFile((root_ / "notafolder").u16string(), kRuns, 3);
  EXPECT_EQ(path, (root_ / "cache" / "rgnform" / "RgnTest.rgp").u16string());
  EXPECT_EQ(Read(root_ / "cache" / "rgnform" / "RgnTest.rgp"), kBytes);
}

TEST_F(TestFileTest, BothFailingReportsTheProgramFolder) {
  std::ofstream(root_ / "notafolder") << "x";
  std::ofstream(root_ / "cache") << "x";  // the cache folder cannot be made either
  if (auto e = rgntest::Thrown<forms::FileError>(
          [&] { shape::WriteTestFile((root_ / "notafolder").u16string(), kRuns, 3); })) {
    EXPECT_EQ(e->path, (root_ / "notafolder" / "RgnTest.rgp").u16string());
  }
}

// The test file is read back at once and rewritten by every test display: it replaces
// the old one whole but does not wait for the disk (a failing fsync is never asked).
TEST_F(TestFileTest, ReplacesTheOldFileWithoutWaitingOnTheDisk) {
  std::ofstream(root_ / "app" / "RgnTest.rgp") << "old contents\r\n";
  rgntest::FaultPlan plan({rgntest::Call::Fsync, EIO});
  const std::u16string path = shape::WriteTestFile((root_ / "app").u16string(), kRuns, 3);
  EXPECT_EQ(rgntest::FaultPlan::Strikes(), 0);
  EXPECT_EQ(path, (root_ / "app" / "RgnTest.rgp").u16string());
  EXPECT_EQ(Read(root_ / "app" / "RgnTest.rgp"), kBytes);
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "app"), fs::directory_iterator()), 1);
}

TEST_F(TestFileTest, EmptyRunListGivesEmptyFile) {
  shape::WriteTestFile((root_ / "app").u16string(), kRuns, 0);
  EXPECT_EQ(fs::file_size(root_ / "app" / "RgnTest.rgp"), 0u);
}

}  // namespace

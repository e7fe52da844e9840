/*
 * Exercises the process-level helpers: the executable's folder, the current folder, the twips
 * scale, picture loading without a toolkit, and leaving the program at once. The current folder
 * belongs to the whole process, so a test that changes it saves it first and puts it back before
 * ending. Files and folders made here carry the process id in their names, which keeps parallel
 * runs apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/forms/App.h"
#include "platform/forms/Picture.h"
#include "platform/forms/PictureError.h"
#include "tests/support/AsciiBitmap.h"

namespace {

// Widens byte by byte without decoding, so it is right for ASCII only.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST(App, AppPathIsTheExecutablesFolder) {
  const auto exe = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(forms::AppPath(), U16(exe.parent_path().string()));
  EXPECT_NE(forms::AppPath().back(), u'/');
}

TEST(App, CurDirFollowsTheProcess) {
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path("/tmp");
  EXPECT_EQ(forms::CurDir(), u"/tmp");
  std::filesystem::current_path(saved);
}

// Regression: a folder whose name holds an overlong "/" (C0 AF) came back with a real
// "/" in it, so a file meant for that folder was written one level up.
TEST(App, MalformedBytesInTheFolderNameNeverBecomeAPathCharacter) {
  const auto saved = std::filesystem::current_path();
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("rgn-app-" + std::to_string(::getpid()));
  // The literal is split before "b" because a hex escape takes every hex digit that follows it.
  const std::filesystem::path odd = base /
                                    "a\xc0\xaf"
                                    "b\xed\xa0\x80";
  std::filesystem::create_directories(odd);
  std::filesystem::current_path(odd);
  const std::u16string dir = forms::CurDir();
  // Moves out before the folder is deleted, and before any expectation.
  std::filesystem::current_path(saved);
  std::filesystem::remove_all(base);
  // One U+FFFD stands for each malformed byte: two for C0 AF, three for the encoded surrogate ED
  // A0 80.
  EXPECT_EQ(dir, U16(base.string()) + u"/a\uFFFD\uFFFDb\uFFFD\uFFFD\uFFFD");
}

TEST(App, TwipsPerPixelWithoutToolkitIs15) {
  EXPECT_FLOAT_EQ(forms::TwipsPerPixelX(), 15);
  EXPECT_FLOAT_EQ(forms::TwipsPerPixelY(), 15);
}

// Without the toolkit, BMP still loads (our own decoder); other formats cannot.
TEST(App, LoadPictureWithoutDecoderFails) {
  const std::string dir = testing::TempDir();
  const std::string png = dir + "/app_test_" + std::to_string(::getpid()) + ".png";
  const std::string bmp = dir + "/app_test_" + std::to_string(::getpid()) + ".bmp";
  // Just a signature and a chunk length, with no image behind them.
  rgntest::WriteBytes(png, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13});
  rgntest::WriteAsciiBitmap(bmp, {"..", ".#"});
  try {
    forms::LoadPicture(U16(png));
    ADD_FAILURE() << "no error";
  } catch (const forms::PictureError& e) {
    EXPECT_EQ(e.kind(), forms::PictureError::Kind::Unreadable);
    EXPECT_EQ(e.path(), U16(png));
  }
  const forms::Picture picture = forms::LoadPicture(U16(bmp));
  EXPECT_EQ(picture.ColorAt(1, 1), 0x000000u);
  EXPECT_EQ(picture.ColorAt(0, 1), 0xFFFFFFu);
  std::filesystem::remove(png);
  std::filesystem::remove(bmp);
}

TEST(AppDeathTest, EndLeavesAtOnceWithCodeZero) {
  EXPECT_EXIT(
      {
        std::atexit([] { std::_Exit(3); });  // an exit handler must not run
        forms::End();
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace

// The test display when its file cannot be written anywhere, or its bitmap goes bad
// between two displays: one message, no preview, no region left; the next display works.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/App.h"
#include "platform/win32/Gdi.h"
#include "tests/hardening/AppFixture.h"
#include "tests/hardening/FaultSeam.h"
#include "tests/support/AsciiBitmap.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using apptest::U16;

class TestDisplayFault : public AppFaultTest {
 protected:
  void SetUp() override {
    // The test file falls back to the cache folder; keep that inside the scratch folder.
    const char* old = std::getenv("XDG_CACHE_HOME");
    savedCache = old ? old : "";
    hadCache = old != nullptr;
    setenv("XDG_CACHE_HOME", (dir / "cache").c_str(), 1);
    AppFaultTest::SetUp();
    rgntest::WriteAsciiBitmap(dir / "a.bmp", kExampleArt);
  }
  ~TestDisplayFault() override {
    if (hadCache) {
      setenv("XDG_CACHE_HOME", savedCache.c_str(), 1);
    } else {
      unsetenv("XDG_CACHE_HOME");
    }
  }
  void ClickTestDisplay(const fs::path& bitmap) {
    form.Text2.Text(U16(bitmap));
    before = HandleCounts::Now();
    form.Command4.PerformClick();
  }
  std::string savedCache;
  bool hadCache = false;
};

TEST_F(TestDisplayFault, FileThatCannotBeWrittenAnywhere) {
  const std::size_t regions = win32::LiveRegionCount();
  {
    FaultPlan plan({Call::Open, EACCES});
    ClickTestDisplay(dir / "a.bmp");
  }
  ExpectOneError("RgnTest.rgp");
  Show("test file cannot be written");
  EXPECT_EQ(win32::LiveRegionCount(), regions);
  // Works again at once; the preview's region belongs to the preview.
  ClearMessages();
  ClickTestDisplay(dir / "a.bmp");
  EXPECT_TRUE(messages.boxes().empty()) << LastMessage();
}

// The bitmap chosen is the program's own RgnTest.rgp: it is not overwritten.
TEST_F(TestDisplayFault, TheTestFileIsNeverTheBitmap) {
  const fs::path testFile = fs::path(apptest::Utf8(forms::AppPath())) / "RgnTest.rgp";
  if (access(testFile.parent_path().c_str(), W_OK) != 0) GTEST_SKIP() << "program folder read-only";
  fs::copy_file(dir / "a.bmp", testFile, fs::copy_options::overwrite_existing);
  const std::string bitmapBytes = apptest::ReadFile(testFile);
  ClickTestDisplay(testFile);
  ExpectOneError(testFile.string());
  EXPECT_NE(LastMessage().find("は元のビットマップと同じファイルです。"), std::string::npos)
      << LastMessage();
  Show("the bitmap is RgnTest.rgp");
  EXPECT_EQ(apptest::ReadFile(testFile), bitmapBytes);
  fs::remove(testFile);
  EXPECT_FALSE(fs::exists(dir / "cache" / "rgnform" / "RgnTest.rgp"));
}

TEST_F(TestDisplayFault, BitmapGoneBadBetweenTwoDisplays) {
  ClickTestDisplay(dir / "a.bmp");
  ASSERT_TRUE(messages.boxes().empty()) << LastMessage();
  const std::size_t regions = win32::LiveRegionCount();
  apptest::WriteFile(dir / "a.bmp", "BM");
  ClickTestDisplay(dir / "a.bmp");
  ExpectOneError((dir / "a.bmp").string());
  Show("bitmap gone bad before a test display");
  EXPECT_EQ(win32::LiveRegionCount(), regions) << "the refused display changed the regions";
}

}  // namespace
}  // namespace hardening

// The kept picture: a second load of an unchanged file shares the pixels without
// decoding; any change to the file (contents, times, a new file under the name) and a
// file too fresh for its stamp to vouch for it decode again.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/forms/Picture.h"
#include "platform/forms/PictureCache.h"
#include "platform/forms/PictureError.h"
#include "platform/forms/PictureFile.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::u16string U16(const fs::path& p) {
  const std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

std::timespec Now() {
  std::timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

// Waits until the file's stamp can vouch for it (a few clock ticks).
void Settle(const fs::path& file) {
  const forms::FileStamp stamp = forms::StampOfPath(file.string());
  for (int i = 0; i < 300 && !forms::StampSettled(stamp, Now()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(forms::StampSettled(stamp, Now()));
}

class PictureCacheTest : public testing::Test {
 protected:
  void TearDown() override { forms::LastPicture().Clear(); }
  // Loads `file` and says whether it was decoded for that.
  forms::Picture Load(const fs::path& file, bool& decoded) {
    const std::uint64_t before = forms::PictureDecodeCount();
    forms::Picture p = forms::LoadPicture(U16(file));
    decoded = forms::PictureDecodeCount() != before;
    return p;
  }
  rgntest::TempDir dir;
};

TEST_F(PictureCacheTest, UnchangedFileIsDecodedOnce) {
  const fs::path file = dir / "a.bmp";
  rgntest::WriteAsciiBitmap(file, {"...", ".#."});
  Settle(file);
  bool decoded = false;
  const forms::Picture first = Load(file, decoded);
  EXPECT_TRUE(decoded);
  const forms::Picture second = Load(file, decoded);
  EXPECT_FALSE(decoded);
  EXPECT_TRUE(first == second);
  EXPECT_EQ(first.Bits(), second.Bits());  // the same shared pixels
  // The uncached road always decodes, and keeps nothing.
  const std::uint64_t before = forms::PictureDecodeCount();
  EXPECT_FALSE(forms::LoadPictureUncached(U16(file)) == first);
  EXPECT_EQ(forms::PictureDecodeCount(), before + 1);
  EXPECT_TRUE(Load(file, decoded) == first);
  EXPECT_FALSE(decoded);
}

TEST_F(PictureCacheTest, ChangedFileIsDecodedAgain) {
  const struct {
    const char* name;
    void (*change)(const fs::path& file);
    bool newColours;
  } cases[] = {
      {"new contents of the same size",
       [](const fs::path& f) {
         rgntest::WriteAsciiBitmap(f, {"...", "..#"});
       },
       true},
      {"the same contents, touched",
       [](const fs::path& f) { ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), nullptr, 0), 0); },
       false},
      {"mtime set back to what it was",
       [](const fs::path& f) {
         struct stat st {};
         ASSERT_EQ(::stat(f.c_str(), &st), 0);
         rgntest::WriteAsciiBitmap(f, {"...", "#.."});
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
       },
       true},
      {"another file renamed over it",
       [](const fs::path& f) {
         rgntest::WriteAsciiBitmap(f.string() + ".new", {"...", "#.#"});
         fs::rename(f.string() + ".new", f);
       },
       true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / ("b" + std::to_string(n++) + ".bmp");
    rgntest::WriteAsciiBitmap(file, {"...", ".#."});
    Settle(file);
    bool decoded = false;
    const forms::Picture before = Load(file, decoded);
    ASSERT_TRUE(Load(file, decoded) == before);
    c.change(file);
    Settle(file);
    const forms::Picture after = Load(file, decoded);
    EXPECT_TRUE(decoded);
    EXPECT_FALSE(after == before);
    EXPECT_EQ(after.ColorAt(1, 1) != before.ColorAt(1, 1), c.newColours);
  }
}

// A file written within the last clock ticks may change again without its stamp
// changing: it is never kept, so each load decodes.
TEST_F(PictureCacheTest, StampOnlyVouchesForSettledFiles) {
  const std::timespec now = Now();
  const std::int64_t ns = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
  auto stampAt = [](std::int64_t at) {
    forms::FileStamp s;
    s.mtimeSec = s.ctimeSec = at / 1'000'000'000;
    s.mtimeNsec = s.ctimeNsec = at % 1'000'000'000;
    return s;
  };
  const struct {
    const char* name;
    std::int64_t age;  // nanoseconds before now
    bool settled;
  } cases[] = {
      {"just written", 1'000'000 + 1, false},
      {"in the future", -1'000'000'001, false},
      {"a second ago, to the nanosecond", 1'000'000'001, true},
      {"whole seconds only, a second ago", 1'000'000'000 + ns % 1'000'000'000, false},
      {"whole seconds only, three seconds ago", 3'000'000'000LL + ns % 1'000'000'000, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(forms::StampSettled(stampAt(ns - c.age), now), c.settled);
  }
  // A change of ctime alone (the contents rewritten, mtime set back) keeps it unsettled.
  forms::FileStamp s = stampAt(ns - 5'000'000'001LL);
  s.ctimeSec = now.tv_sec;
  s.ctimeNsec = now.tv_nsec;
  EXPECT_FALSE(forms::StampSettled(s, now));
}

TEST_F(PictureCacheTest, FailuresAreNotKept) {
  const fs::path file = dir / "c.bmp";
  EXPECT_THROW(forms::LoadPicture(U16(file)), forms::PictureError);
  rgntest::WriteAsciiBitmap(file, {"...", ".#."});
  Settle(file);
  EXPECT_EQ(forms::LoadPicture(U16(file)).ColorAt(1, 1), 0u);
  fs::remove(file);
  EXPECT_THROW(forms::LoadPicture(U16(file)), forms::PictureError);
}

}  // namespace

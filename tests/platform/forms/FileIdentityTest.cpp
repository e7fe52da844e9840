// Two paths of one file are told apart from two files by device and inode.
#include "platform/forms/FileIdentity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(FileIdentity, SameFileSeesThroughLinksAndDots) {
  rgntest::TempDir dir;
  std::ofstream(dir / "a.bmp") << "BM";
  // Holds the same bytes as a.bmp, so a comparison by contents would wrongly call the two one
  // file.
  std::ofstream(dir / "b.bmp") << "BM";
  // The folder has to exist, because the system walks through it to resolve "sub/../a.bmp".
  fs::create_directory(dir / "sub");
  fs::create_hard_link(dir / "a.bmp", dir / "hard.bmp");
  // A relative link target is resolved from the link's own folder, not from the current one.
  fs::create_symlink("a.bmp", dir / "soft.rgp");
  fs::create_symlink("none.bmp", dir / "dangling.rgp");
  const auto u = [&](const std::string& name) { return (dir / name).u16string(); };
  const struct {
    const char* name;
    std::u16string a, b;
    bool same;
  } cases[] = {
      {"one path twice", u("a.bmp"), u("a.bmp"), true},
      {"through ./", u("./a.bmp"), u("a.bmp"), true},
      {"through a folder and ..", u("sub/../a.bmp"), u("a.bmp"), true},
      {"a hard link", u("hard.bmp"), u("a.bmp"), true},
      {"a symbolic link", u("soft.rgp"), u("a.bmp"), true},
      {"two files with the same bytes", u("b.bmp"), u("a.bmp"), false},
      {"a file that does not exist", u("new.rgp"), u("a.bmp"), false},
      {"a dangling link", u("dangling.rgp"), u("a.bmp"), false},
      {"an empty path", u"", u("a.bmp"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(forms::SameFile(c.a, c.b), c.same);
    // Both functions must agree: the refusal throws exactly where the comparison says "same", and
    // a missing file or empty path passes quietly.
    if (c.same) {
      EXPECT_THROW(forms::RefuseSameFile(c.a, c.b), forms::SameFileError);
    } else {
      EXPECT_NO_THROW(forms::RefuseSameFile(c.a, c.b));
    }
  }
}

}  // namespace

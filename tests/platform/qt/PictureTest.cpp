// Loading pictures: colours exactly as in the file, and every failure named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>

#include "platform/forms/Picture.h"
#include "platform/forms/PictureError.h"
#include "tests/support/AsciiBitmap.h"

namespace {

namespace fs = std::filesystem;
using Kind = forms::PictureError::Kind;

std::u16string U16(const fs::path& p) {
  const std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

class LoadPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("forms_picture_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Path(const char* name) const { return dir_ / name; }

  Kind FailureOf(const fs::path& path) {
    try {
      forms::LoadPicture(U16(path));
    } catch (const forms::PictureError& e) {
      EXPECT_EQ(e.path(), U16(path));
      return e.kind();
    }
    ADD_FAILURE() << "loaded " << path;
    return Kind::NotFound;
  }

  fs::path dir_;
};

const rgntest::AsciiRows kRows = {"......",  //
                                  ".##.wr",  //
                                  "#####b"};

TEST_F(LoadPictureTest, BitmapGivesItsSizeAndExactColours) {
  rgntest::WriteAsciiBitmap(Path("shape.bmp"), kRows);
  const forms::Picture p = forms::LoadPicture(U16(Path("shape.bmp")));
  ASSERT_EQ(p.Width(), 6);
  ASSERT_EQ(p.Height(), 3);
  EXPECT_EQ(p.ColorAt(0, 0), 0xFFFFFFu);
  EXPECT_EQ(p.ColorAt(1, 1), 0x000000u);
  EXPECT_EQ(p.ColorAt(4, 1), 0xFFFFFEu);  // one step off white stays off white
  EXPECT_EQ(p.ColorAt(5, 1), 0x0000FFu);
  EXPECT_EQ(p.ColorAt(5, 2), 0xFF0000u);
  EXPECT_EQ(p.ColorAt(0, 2), 0x000000u);
  EXPECT_EQ(p.Bits()[5 + 1 * p.Stride()] & 0xFFFFFFu, 0xFF0000u);  // 0xAARRGGBB rows
}

TEST_F(LoadPictureTest, OtherFormatsQtReadsLoadToo) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(1, 2, 3));
  image.setPixel(1, 0, qRgb(255, 255, 255));
  ASSERT_TRUE(image.save(QString::fromStdString(Path("p.png").string())));
  // The extension does not decide: content does.
  fs::rename(Path("p.png"), Path("p.bmp"));
  const forms::Picture p = forms::LoadPicture(U16(Path("p.bmp")));
  EXPECT_EQ(p.ColorAt(0, 0), 0x030201u);
  EXPECT_EQ(p.ColorAt(1, 0), 0xFFFFFFu);
}

TEST_F(LoadPictureTest, MissingFileAndFolderAreNotFound) {
  EXPECT_EQ(FailureOf(Path("none.bmp")), Kind::NotFound);
  EXPECT_EQ(FailureOf(dir_), Kind::NotFound);
  EXPECT_EQ(FailureOf(fs::path()), Kind::NotFound);
}

TEST_F(LoadPictureTest, TextFileIsNotAPicture) {
  rgntest::WriteBytes(Path("notes.bmp"), {'h', 'e', 'l', 'l', 'o', '\n'});
  EXPECT_EQ(FailureOf(Path("notes.bmp")), Kind::NotAPicture);
  rgntest::WriteBytes(Path("empty.bmp"), {});
  EXPECT_EQ(FailureOf(Path("empty.bmp")), Kind::NotAPicture);
}

TEST_F(LoadPictureTest, TruncatedBitmapIsUnreadable) {
  const auto whole = rgntest::AsciiBitmapBytes(kRows);
  for (std::size_t keep : {whole.size() - 4, std::size_t{60}, std::size_t{54}, std::size_t{20}}) {
    SCOPED_TRACE(keep);
    rgntest::WriteBytes(Path("cut.bmp"),
                        std::vector<std::uint8_t>(whole.begin(), whole.begin() + keep));
    const Kind kind = FailureOf(Path("cut.bmp"));
    EXPECT_TRUE(kind == Kind::Unreadable || kind == Kind::NotAPicture);
  }
  // Only the last row's padding missing: all pixels are there.
  rgntest::WriteBytes(Path("nopad.bmp"), std::vector<std::uint8_t>(whole.begin(), whole.end() - 2));
  EXPECT_EQ(forms::LoadPicture(U16(Path("nopad.bmp"))).Width(), 6);
}

TEST_F(LoadPictureTest, EnormousHeaderIsRefusedBeforeDecoding) {
  auto bytes = rgntest::AsciiBitmapBytes(kRows);
  struct Case {
    const char* name;
    std::int32_t width, height;
  } cases[] = {{"wide", 100000, 3},
               {"tall", 6, 100000},
               {"huge area", 16000, 16000},
               {"top-down huge", 6, -100000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 4; ++i) {
      bytes[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.width) >> (8 * i));
      bytes[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.height) >> (8 * i));
    }
    rgntest::WriteBytes(Path("big.bmp"), bytes);
    EXPECT_EQ(FailureOf(Path("big.bmp")), Kind::TooLarge);
  }
}

TEST_F(LoadPictureTest, UnreadableFileIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  rgntest::WriteAsciiBitmap(Path("locked.bmp"), kRows);
  fs::permissions(Path("locked.bmp"), fs::perms::none);
  EXPECT_EQ(FailureOf(Path("locked.bmp")), Kind::Unreadable);
}

}  // namespace

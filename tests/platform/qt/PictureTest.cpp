// Loading pictures: colours exactly as in the file, and every failure named.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <filesystem>
#include <vector>

#include "platform/forms/Picture.h"
#include "platform/forms/PictureError.h"
#include "tests/support/AsciiBitmap.h"

namespace {

namespace fs = std::filesystem;
using Kind = forms::PictureError::Kind;

// Writes small picture files into a temporary directory, loads them, and checks either exact
// pixels or the kind of PictureError thrown. Damaged files are made from whole ones by cutting or
// patching bytes, so that each case differs from a loadable picture in one known way. JPEG and GIF
// bytes are built in memory from the same black block on white, which lets one set of pixel checks
// serve both formats. The fixture owns the directory and removes it after each test.
std::u16string U16(const fs::path& p) {
  const std::string s = p.string();
  return std::u16string(s.begin(), s.end());
}

class LoadPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("forms_picture_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Path(const char* name) const { return dir_ / name; }

  // Returns the kind of error that loading throws and checks on the way that the error names the
  // path asked for. A load that succeeds fails the test; the NotFound returned then is only there
  // to return something.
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

// Six columns by three rows. The checks below show the letters: '.' is white, '#' black, 'w' one
// step off white, 'r' red and 'b' blue.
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
  // ColorAt gives 0x00BBGGRR, so red is 0x0000FF here.
  EXPECT_EQ(p.ColorAt(5, 1), 0x0000FFu);
  EXPECT_EQ(p.ColorAt(5, 2), 0xFF0000u);
  EXPECT_EQ(p.ColorAt(0, 2), 0x000000u);
  // The same red pixel in the raw bits, where red is the high colour byte. Rows are Stride()
  // apart, and the mask drops the alpha byte.
  EXPECT_EQ(p.Bits()[5 + 1 * p.Stride()] & 0xFFFFFFu, 0xFF0000u);  // 0xAARRGGBB rows
}

TEST_F(LoadPictureTest, OtherFormatsQtReadsLoadToo) {
  QImage image(2, 1, QImage::Format_RGB32);
  image.setPixel(0, 0, qRgb(1, 2, 3));
  image.setPixel(1, 0, qRgb(255, 255, 255));
  // Saved under .png first because Qt picks the format to write from the suffix.
  ASSERT_TRUE(image.save(QString::fromStdString(Path("p.png").string())));
  // The extension does not decide: content does.
  fs::rename(Path("p.png"), Path("p.bmp"));
  const forms::Picture p = forms::LoadPicture(U16(Path("p.bmp")));
  EXPECT_EQ(p.ColorAt(0, 0), 0x030201u);
  EXPECT_EQ(p.ColorAt(1, 0), 0xFFFFFFu);
}

TEST_F(LoadPictureTest, MissingFileAndFolderAreNotFound) {
  EXPECT_EQ(FailureOf(Path("none.bmp")), Kind::NotFound);
  // The folder exists, yet it counts as not found because it is no file to load.
  EXPECT_EQ(FailureOf(dir_), Kind::NotFound);
  EXPECT_EQ(FailureOf(fs::path()), Kind::NotFound);
}

TEST_F(LoadPictureTest, TextFileIsNotAPicture) {
  rgntest::WriteBytes(Path("notes.bmp"), {'h', 'e', 'l', 'l', 'o', '\n'});
  EXPECT_EQ(FailureOf(Path("notes.bmp")), Kind::NotAPicture);
  // An empty file does exist, so the answer is NotAPicture and not NotFound.
  rgntest::WriteBytes(Path("empty.bmp"), {});
  EXPECT_EQ(FailureOf(Path("empty.bmp")), Kind::NotAPicture);
}

TEST_F(LoadPictureTest, TruncatedBitmapIsUnreadable) {
  const auto whole = rgntest::AsciiBitmapBytes(kRows);
  // The row padding is 2 bytes, so losing 4 also takes 2 bytes of pixels. Keeping 60 leaves a few
  // pixel bytes after the usual 54 bytes of headers, 54 leaves none, and 20 ends inside the
  // headers.
  for (std::size_t keep : {whole.size() - 4, std::size_t{60}, std::size_t{54}, std::size_t{20}}) {
    SCOPED_TRACE(keep);
    rgntest::WriteBytes(Path("cut.bmp"),
                        std::vector<std::uint8_t>(whole.begin(), whole.begin() + keep));
    const Kind kind = FailureOf(Path("cut.bmp"));
    // Both kinds are accepted, as a file cut within its headers may no longer be recognised as a
    // bitmap.
    EXPECT_TRUE(kind == Kind::Unreadable || kind == Kind::NotAPicture);
  }
  // Only the last row's padding missing: all pixels are there.
  rgntest::WriteBytes(Path("nopad.bmp"), std::vector<std::uint8_t>(whole.begin(), whole.end() - 2));
  EXPECT_EQ(forms::LoadPicture(U16(Path("nopad.bmp"))).Width(), 6);
}

TEST_F(LoadPictureTest, EnormousHeaderIsRefusedBeforeDecoding) {
  // Only the size fields of a whole bitmap are changed; the file stays as small as before.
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
    // A BMP holds its width at offset 18 and its height at 22, low byte first: 100000 is
    // 0x000186A0 and is written A0 86 01 00. A negative height, which means rows stored top-down,
    // goes through as its two's complement bytes.
    for (int i = 0; i < 4; ++i) {
      bytes[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.width) >> (8 * i));
      bytes[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.height) >> (8 * i));
    }
    rgntest::WriteBytes(Path("big.bmp"), bytes);
    EXPECT_EQ(FailureOf(Path("big.bmp")), Kind::TooLarge);
  }
}

using Bytes = std::vector<std::uint8_t>;

// A 40 x 30 picture: white, with a black block from (5, 5) to (34, 24).
bool BlackBlock(int x, int y) { return x >= 5 && x < 35 && y >= 5 && y < 25; }

// Quality 100 keeps the compression loss small, since the test compares colours exactly.
Bytes JpegBytes() {
  QImage image(40, 30, QImage::Format_RGB32);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      image.setPixel(x, y, BlackBlock(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 100);
  return Bytes(buffer.data().begin(), buffer.data().end());
}

// The same picture as a GIF (Qt writes none): a 128-colour table (0 white, 1 black)
// and LZW codes of 8 bits, each pixel one code, a clear code before the table grows.
Bytes GifBytes() {
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 40, 0, 30, 0, 0xF6, 0, 0};
  for (int i = 0; i < 128; ++i) {
    const std::uint8_t v = i == 1 ? 0 : 255;
    gif.insert(gif.end(), {v, v, v});
  }
  // The image descriptor for the full 40 x 30 area, then the code size 7. That makes 0x80 the
  // clear code and 0x81 the end code, and codes start out 8 bits wide, so each fits one byte.
  gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 40, 0, 30, 0, 0, 7});
  Bytes codes;
  for (int i = 0; i < 40 * 30; ++i) {
    // A decoder adds an entry for nearly every code, starting at 130, and would go over to 9-bit
    // codes at 256. Clearing after 100 pixels stops it short of 230, so one byte per code stays
    // right.
    if (i % 100 == 0) codes.push_back(0x80);
    codes.push_back(BlackBlock(i % 40, i / 40) ? 1 : 0);
  }
  codes.push_back(0x81);
  // GIF data comes in blocks of at most 255 bytes, each led by its length. The 1200 pixels, 12
  // clear codes and 1 end code make 1213 bytes: four full blocks and one of 193.
  for (std::size_t at = 0; at < codes.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, codes.size() - at);
    gif.push_back(static_cast<std::uint8_t>(n));
    gif.insert(gif.end(), codes.begin() + static_cast<std::ptrdiff_t>(at),
               codes.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // A block of length 0 ends the image data, and 0x3B is the file's trailer.
  gif.insert(gif.end(), {0, 0x3B});
  return gif;
}

// The first n bytes; n must not be larger than the size of b.
Bytes Head(const Bytes& b, std::size_t n) {
  return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n));
}

// Qt's readers fill what a cut JPEG or GIF lacks (grey, black) and call it a success;
// such a file is refused, and only what lies after a whole picture may be missing.
TEST_F(LoadPictureTest, JpegAndGifCutShortAreUnreadable) {
  const Bytes jpeg = JpegBytes(), gif = GifBytes();
  ASSERT_GT(jpeg.size(), 100u);
  Bytes jpegAndMore = jpeg;
  jpegAndMore.insert(jpegAndMore.end(), {0, 0, 0, 0x18, 'f', 't', 'y', 'p', 0xFF, 0xD8});
  // Takes off the closing 0 and the trailer, then puts back the trailer alone.
  Bytes gifNoTerminator = Head(gif, gif.size() - 2);
  gifNoTerminator.push_back(0x3B);
  // A camera's thumbnail in an APP1 segment brings an end marker of its own.
  Bytes thumbnail = {0xFF, 0xD8, 0xFF, 0xE1, 0, 12};
  // The segment length 12 counts its own 2 bytes and these 10, so the end marker FF D9 lies inside
  // the segment and must not pass for the picture's end.
  thumbnail.insert(thumbnail.end(), {'E', 'x', 'i', 'f', 0, 0, 0xFF, 0xD8, 0xFF, 0xD9});
  // The picture's own start marker, its first 2 bytes, is skipped because the new header already
  // has one.
  thumbnail.insert(thumbnail.end(), jpeg.begin() + 2, jpeg.end());
  // The GIF cuts rest on its layout: 13 bytes of header, 384 of colour table, 11 of descriptor and
  // code size, 1218 of data blocks and 2 at the end, 1628 in all. Half plus 200 is 1014, inside
  // the data that starts at 408; 100 falls in the table.
  struct Case {
    const char* name;
    Bytes bytes;
    bool loads;
  } cases[] = {
      {"whole JPEG", jpeg, true},
      {"JPEG with data after its end (a phone's motion photo)", jpegAndMore, true},
      {"JPEG cut in half", Head(jpeg, jpeg.size() / 2), false},
      {"JPEG without its end marker", Head(jpeg, jpeg.size() - 2), false},
      {"JPEG cut in its headers", Head(jpeg, 30), false},
      {"JPEG with a thumbnail", thumbnail, true},
      {"JPEG with a thumbnail, without its end marker", Head(thumbnail, thumbnail.size() - 2),
       false},
      {"whole GIF", gif, true},
      {"GIF without its trailer", Head(gif, gif.size() - 1), true},
      {"GIF cut in its image data", Head(gif, gif.size() / 2 + 200), false},
      {"GIF ending right after its data", Head(gif, gif.size() - 2), true},
      {"GIF whose writer left out the 0 before the trailer", gifNoTerminator, true},
      {"GIF cut in its last data block", Head(gif, gif.size() - 3), false},
      {"GIF cut in its colour table", Head(gif, 100), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rgntest::WriteBytes(Path("p"), c.bytes);
    if (!c.loads) {
      EXPECT_EQ(FailureOf(Path("p")), Kind::Unreadable);
      continue;
    }
    const forms::Picture p = forms::LoadPicture(U16(Path("p")));
    ASSERT_EQ(p.Width(), 40);
    ASSERT_EQ(p.Height(), 30);
    // One point inside the block and two in opposite white corners. (38, 28) is stored near the
    // end, where filler for missing data would show.
    EXPECT_EQ(p.ColorAt(20, 15), 0x000000u);
    EXPECT_EQ(p.ColorAt(1, 1), 0xFFFFFFu);
    EXPECT_EQ(p.ColorAt(38, 28), 0xFFFFFFu);
  }
}

TEST_F(LoadPictureTest, UnreadableFileIsReported) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  rgntest::WriteAsciiBitmap(Path("locked.bmp"), kRows);
  // The file can still be deleted in TearDown, since deleting depends on the rights of the
  // directory.
  fs::permissions(Path("locked.bmp"), fs::perms::none);
  EXPECT_EQ(FailureOf(Path("locked.bmp")), Kind::Unreadable);
}

}  // namespace

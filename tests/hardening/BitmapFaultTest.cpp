// Bitmaps that change between the browse and the scan, that are no picture at all, or
// whose headers claim enormous sizes: one clear message, nothing written, and the
// loader refuses a claimed size from the header before it allocates anything.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/forms/Picture.h"
#include "platform/forms/PictureError.h"
#include "tests/hardening/AppFixture.h"
#include "tests/hardening/Watchdog.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/ScriptedFileDialog.h"

namespace hardening {
namespace {

namespace fs = std::filesystem;
using apptest::ReadFile;
using apptest::U16;
using apptest::WriteFile;
using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A 24-bit BMP whose header claims width × height, followed by a few pixel bytes only.
Bytes ClaimingBmp(std::int32_t width, std::int32_t height, std::uint16_t bits = 24,
                  std::uint32_t compression = 0) {
  Bytes b(54 + 64, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, bits);
  Put32(b, 30, compression);
  return b;
}

// An OS/2 BMP (12-byte header, 16-bit sizes).
Bytes ClaimingCoreBmp(std::uint16_t width, std::uint16_t height) {
  Bytes b(26 + 64, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 10, 26);
  Put32(b, 14, 12);
  Put16(b, 18, width);
  Put16(b, 20, height);
  Put16(b, 22, 1);
  Put16(b, 24, 24);
  return b;
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return ~c;
}

// A PNG that holds only its IHDR, claiming width × height RGB pixels.
Bytes ClaimingPng(std::uint32_t width, std::uint32_t height) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  for (std::uint32_t v : {width, height})
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  for (std::uint8_t v : {8, 2, 0, 0, 0}) b.push_back(v);
  const std::uint32_t crc = Crc32(b.data() + 12, 17);
  for (int i = 3; i >= 0; --i) b.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  // A few bytes of pixel data and the end, so the header is read to its first IDAT.
  const std::uint8_t tail[] = {0, 0, 0, 2, 'I', 'D', 'A', 'T', 0x78, 0x9C, 0,    0,    0,
                               0, 0, 0, 0, 0,   'I', 'E', 'N', 'D',  0xAE, 0x42, 0x60, 0x82};
  const std::size_t idat = b.size();
  b.insert(b.end(), std::begin(tail), std::end(tail));
  const std::uint32_t idatCrc = Crc32(b.data() + idat + 4, 6);
  for (int i = 0; i < 4; ++i)
    b[idat + 10 + i] = static_cast<std::uint8_t>(idatCrc >> (8 * (3 - i)));
  return b;
}

class BitmapFault : public AppFaultTest {
 protected:
  void SetUp() override {
    AppFaultTest::SetUp();
    rgntest::WriteAsciiBitmap(dir / "a.bmp", kExampleArt);
    good = ReadFile(dir / "a.bmp");
    WriteFile(dir / "p.rgp", "old contents\r\n");
  }
  // Chooses `bitmap` with the browse button, as the user does.
  void Browse(const fs::path& bitmap) {
    rgntest::ScriptedFileDialog files;
    win32::ScopedUi ui = files.Install();
    files.Confirm({U16(bitmap)});
    form.Command2.PerformClick();
    ASSERT_EQ(form.Text2.Text(), U16(bitmap));
  }
  void ClickCreate() {
    form.Text1.Text(U16(dir / "p.rgp"));
    before = HandleCounts::Now();
    form.Command3.PerformClick();
  }
  void ExpectRefused(const fs::path& bitmap) {
    ExpectOneError(bitmap.string());
    EXPECT_EQ(ReadFile(dir / "p.rgp"), "old contents\r\n");
  }
  std::string good;
};

// The file is changed after the browse and before 作成開始.
TEST_F(BitmapFault, ChangedBetweenBrowseAndScan) {
  const struct {
    const char* name;
    void (*change)(const fs::path& file, const std::string& good);
  } cases[] = {
      {"deleted", [](const fs::path& f, const std::string&) { fs::remove(f); }},
      {"emptied", [](const fs::path& f, const std::string&) { WriteFile(f, ""); }},
      {"cut inside the file header",
       [](const fs::path& f, const std::string& g) { WriteFile(f, g.substr(0, 10)); }},
      {"cut after the headers",
       [](const fs::path& f, const std::string& g) { WriteFile(f, g.substr(0, 54)); }},
      {"cut inside the pixel rows",
       [](const fs::path& f, const std::string& g) { WriteFile(f, g.substr(0, g.size() - 30)); }},
      {"replaced by a folder",
       [](const fs::path& f, const std::string&) {
         fs::remove(f);
         fs::create_directory(f);
       }},
      {"replaced by text",
       [](const fs::path& f, const std::string&) { WriteFile(f, "not a picture\r\n"); }},
      {"made unreadable",
       [](const fs::path& f, const std::string&) { fs::permissions(f, fs::perms::none); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path bitmap = dir / ("b" + std::to_string(n++) + ".bmp");
    WriteFile(bitmap, good);
    Browse(bitmap);
    c.change(bitmap, good);
    if (std::string(c.name) == "made unreadable" && ReadFile(bitmap) == good) {
      fs::permissions(bitmap, fs::perms::owner_all);
      continue;  // root reads it anyway
    }
    ClearMessages();
    ClickCreate();
    ExpectRefused(bitmap);
    Show(c.name);
  }
  // Still usable.
  ClearMessages();
  Browse(dir / "a.bmp");
  ClickCreate();
  ExpectFinished();
  EXPECT_EQ(ReadFile(dir / "p.rgp"), kExampleRgp);
}

// A FIFO that nobody writes to must not hang the program.
// Regression: the picture loader used to open a FIFO and block until a writer came.
TEST_F(BitmapFault, FifoDoesNotHang) {
  const fs::path fifo = dir / "pipe.bmp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    FifoWatchdog watchdog(fifo, FifoWatchdog::End::Writer);
    form.Text2.Text(U16(fifo));
    ClickCreate();
    EXPECT_FALSE(watchdog.Finish()) << "the scan blocked until a writer came";
  }
  ExpectRefused(fifo);
  Show("FIFO as bitmap");
}

// Endless and empty devices are refused.
TEST_F(BitmapFault, Devices) {
  for (const char* device : {"/dev/null", "/dev/zero"}) {
    SCOPED_TRACE(device);
    ClearMessages();
    form.Text2.Text(U16(device));
    ClickCreate();
    ExpectRefused(device);
    Show(device);
  }
}

struct Claim {
  const char* name;
  Bytes bytes;
  bool sizeKnown = true;  // false: the decoder itself rejects the header as invalid
};

// Headers that claim more pixels than the toolkit takes are refused as too large, from
// the header alone (the files hold only a few bytes of pixels).
TEST_F(BitmapFault, EnormousClaimsAreRefusedFromTheHeader) {
  const Claim claims[] = {
      {"BMP 1,000,000 x 1,000,000", ClaimingBmp(1'000'000, 1'000'000)},
      {"BMP 2^31-1 x 1", ClaimingBmp(0x7FFFFFFF, 1)},
      {"BMP 1 x 2^31-1", ClaimingBmp(1, 0x7FFFFFFF)},
      {"BMP top-down, height -2^31", ClaimingBmp(100, INT32_MIN)},
      {"BMP 16,000 x 16,000 (each side allowed, the area not)", ClaimingBmp(16000, 16000)},
      {"BMP RLE8 60,000 x 60,000", ClaimingBmp(60000, 60000, 8, 1)},
      {"BMP 32-bit bit fields 40,000 x 40,000", ClaimingBmp(40000, 40000, 32, 3)},
      {"OS/2 BMP 65,535 x 65,535", ClaimingCoreBmp(65535, 65535)},
      {"PNG 100,000 x 100,000", ClaimingPng(100'000, 100'000)},
      {"PNG 2^31-1 x 2^31-1", ClaimingPng(0x7FFFFFFF, 0x7FFFFFFF), false},
  };
  int n = 0;
  for (const auto& c : claims) {
    SCOPED_TRACE(c.name);
    const fs::path bitmap = dir / ("claim" + std::to_string(n++) + ".bmp");
    rgntest::WriteBytes(bitmap, c.bytes);
    try {
      (void)forms::LoadPicture(U16(bitmap));
      ADD_FAILURE() << "loaded";
    } catch (const forms::PictureError& e) {
      if (c.sizeKnown) {
        EXPECT_EQ(e.kind(), forms::PictureError::Kind::TooLarge) << e.reason();
      } else {
        EXPECT_NE(e.kind(), forms::PictureError::Kind::NotFound) << e.reason();
      }
    }
    ClearMessages();
    form.Text2.Text(U16(bitmap));
    ClickCreate();
    ExpectRefused(bitmap);
    if (n == 1) Show("enormous size in the header");
  }
}

}  // namespace
}  // namespace hardening

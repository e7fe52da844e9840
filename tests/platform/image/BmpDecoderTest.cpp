// Our BMP decoder against an independent one (ImageMagick's convert), pixel by pixel,
// on a table of generated files: every header version × depth × compression × row
// order, short palettes, RLE streams with deltas and absolute runs, 16-bit and odd bit
// fields. Where ImageMagick 6 is no oracle, the file is checked against a twin it
// reads: OS/2 2.x headers (it cannot read 16 bytes, and reads the 4-byte palette
// entries of 64 as 3-byte ones) against the same pixels under a 40-byte header,
// BI_ALPHABITFIELDS (unknown to it) against BI_BITFIELDS. Bit fields of other widths
// than 5, 6 and 8 it shifts without repeating the bits (4 bits: 0xF gives 0xF0, not
// 255): those are checked against the widening rule itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/image/BmpDecoder.h"
#include "platform/image/Channel.h"
#include "platform/image/ImageError.h"
#include "tests/platform/image/BmpWriter.h"
#include "tests/platform/image/Magick.h"
#include "tests/support/AsciiBitmap.h"
#include "tests/support/TempDir.h"

namespace {

using bmptest::Bytes;
using bmptest::Layout;

// Where a case's expected pixels come from. Both twin kinds run our own decoder on a second file,
// so they prove only that two layouts agree; the twin's layout gets its outside check from the
// cases compared with ImageMagick. WideningRule computes the pixels from the packed values and
// therefore needs a case that has them.
enum class Oracle { Magick, TwinHeader40, TwinBitFields, WideningRule };

struct Case {
  std::string name;
  Layout layout;
  int width = 13;  // odd: rows need padding, RLE4 ends on half a byte
  int height = 6;
  // When given, it holds width × height entries, because the comparison reads it by pixel index.
  std::vector<std::uint32_t> values;  // packed pixels, top row first; empty: generated
  Oracle oracle = Oracle::Magick;
};

// The text becomes part of the case name, which is both the trace label and the name of the file
// written for ImageMagick, so different compressions need different words.
std::string CompressionName(std::uint32_t c) {
  switch (c) {
    case 0: return "rgb";
    case 1: return "rle8";
    case 2: return "rle4";
    case 3: return "bitfields";
    default: return "alphabitfields";
  }
}

// Every header × depth × compression × row order the format allows.
std::vector<Case> Layouts() {
  std::vector<Case> cases;
  for (int header : {12, 16, 40, 52, 56, 64, 108, 124}) {
    const bool core = header == 12;
    const bool os2 = header == 16 || header == 64;
    for (int bpp : {1, 4, 8, 16, 24, 32}) {
      for (std::uint32_t c : {0u, 1u, 2u, 3u, 6u}) {
        // The 12-byte and OS/2 headers take uncompressed pixels at 1, 4, 8 and 24 bits only. RLE
        // needs its own depth and a header other than 12 or 16, so the 64-byte header does get it.
        // Bit fields need 16 or 32 bits and neither of those header families.
        const bool valid = (c == 0 && (!(core || os2) || bpp <= 8 || bpp == 24)) ||
                           (c == 1 && bpp == 8 && header != 12 && header != 16) ||
                           (c == 2 && bpp == 4 && header != 12 && header != 16) ||
                           ((c == 3 || c == 6) && (bpp == 16 || bpp == 32) && !core && !os2);
        if (!valid) continue;
        for (bool topDown : {false, true}) {
          if (topDown && (core || os2)) continue;
          Case k;
          k.name = "h" + std::to_string(header) + "_" + std::to_string(bpp) + "bit_" +
                   CompressionName(c) + (topDown ? "_topdown" : "_bottomup");
          k.layout.header = header;
          k.layout.bpp = bpp;
          k.layout.compression = c;
          k.layout.topDown = topDown;
          if (bpp == 16) {
            const std::uint32_t m[4] = {0xF800, 0x07E0, 0x001F, 0u};
            std::copy(m, m + 4, k.layout.masks);
          } else if (bpp == 32) {
            // Only compression 6 sets an alpha mask. Its twin changes the compression alone, so
            // the colour masks stay the same on both sides.
            const std::uint32_t m[4] = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                        c == 6 ? 0xFF000000u : 0u};
            std::copy(m, m + 4, k.layout.masks);
          }
          // The two twin kinds cannot collide: the condition above admits compression 6 only for
          // headers that are not OS/2 ones.
          if (c == 6) k.oracle = Oracle::TwinBitFields;
          if (os2) k.oracle = Oracle::TwinHeader40;
          cases.push_back(k);
        }
      }
    }
  }
  return cases;
}

Case Packed(std::string name, int bpp, std::uint32_t compression, std::vector<std::uint32_t> masks,
            std::vector<std::uint32_t> values, int width, int header = 40,
            Oracle oracle = Oracle::Magick) {
  // Builds a case from explicit packed pixels. The values must fill whole rows, since the division
  // for the height drops a remainder, and there may be at most four masks, the room the layout
  // has. An empty mask list leaves the layout's defaults.
  Case k;
  k.oracle = oracle;
  k.name = std::move(name);
  k.layout.header = header;
  k.layout.bpp = bpp;
  k.layout.compression = compression;
  std::copy(masks.begin(), masks.end(), k.layout.masks);
  k.width = width;
  // The height has to be taken before the values are moved out below.
  k.height = static_cast<int>(values.size()) / width;
  k.values = std::move(values);
  return k;
}

// Every value of a channel of `mask` (the others at 0), then all ones.
std::vector<std::uint32_t> Ramp(std::uint32_t mask, int perRow) {
  std::vector<std::uint32_t> v;
  // The mask must not be 0, for which __builtin_ctz is undefined. For 0x7C00 the shift is 10, so
  // the ramp is 0, 0x0400 and so on up to 0x7C00: 32 values, four full rows of 8. The limit of
  // 1024 keeps a wide mask from making a huge picture.
  const int low = __builtin_ctz(mask);
  for (std::uint32_t i = 0; i <= (mask >> low) && v.size() < 1024; ++i) v.push_back(i << low);
  while (v.size() % perRow != 0) v.push_back(mask);
  return v;
}

std::vector<Case> Specials() {
  std::vector<Case> cases;
  // Each call appends one case, and the lines after it adjust that case through cases.back(). Such
  // a line must stay directly below its own call, or it changes another case.
  auto palette = [&](std::string name, int bpp, std::uint32_t compression, int colorsUsed,
                     bool beyond) {
    Case k;
    k.name = std::move(name);
    k.layout.bpp = bpp;
    k.layout.compression = compression;
    k.layout.colorsUsed = colorsUsed;
    k.layout.indicesBeyondPalette = beyond;
    k.width = 17;
    k.height = 9;
    cases.push_back(k);
  };
  palette("short_palette_8bit_3_colours", 8, 0, 3, false);
  palette("short_palette_4bit_5_colours", 4, 0, 5, false);
  palette("short_palette_1bit_1_colour", 1, 0, 1, false);
  palette("short_palette_rle8_7_colours", 8, 1, 7, false);
  palette("short_palette_rle4_2_colours", 4, 2, 2, false);
  palette("core_palette_cut_by_the_pixel_offset", 8, 0, 6, false);
  cases.back().layout.header = 12;  // no count of colours: the pixel offset ends the table
  cases.back().oracle = Oracle::TwinHeader40;  // ImageMagick wants 256 entries here
  palette("core_4bit_palette_cut_by_the_pixel_offset", 4, 0, 3, false);
  // Unlike the 8-bit core case above, this one keeps ImageMagick as its oracle.
  cases.back().layout.header = 12;
  palette("indices_beyond_8bit_palette_of_3", 8, 0, 3, true);
  palette("indices_beyond_4bit_palette_of_5", 4, 0, 5, true);
  palette("8bit_wide_rows", 8, 0, 0, false);
  cases.back().width = 300;  // 64 pixels at a time where the processor allows, then the rest
  palette("8bit_wide_rows_short_palette_topdown", 8, 0, 200, true);
  cases.back().width = 129;
  cases.back().layout.topDown = true;
  palette("24bit_wide_rows", 24, 0, 0, false);
  cases.back().width = 301;  // 16 pixels at a time where the processor allows, then the rest
  palette("rle8_wide", 8, 1, 0, false);
  cases.back().width = 300;  // runs and deltas across a long row
  palette("rle4_wide", 4, 2, 0, false);
  cases.back().width = 301;

  // 16 bits: white must stay white (5-5-5 and 5-6-5), every level of every channel.
  cases.push_back(
      Packed("rgb16_555_white", 16, 0, {}, {0x7FFF, 0x7FFF, 0x0000, 0x7FFE, 0x7BFF, 0x7FDF}, 3));
  // After white and black come three near-whites, each with one channel a single step down: 0xFFFE
  // in blue, 0xF7FF in red, 0xFFDF in green. Red 30 of 31 widens to 247 and green 62 of 63 to 251,
  // so a decoder that rounds everything near the top to white fails.
  cases.push_back(Packed("bitfields16_565_white", 16, 3, {0xF800, 0x07E0, 0x001F},
                         {0xFFFF, 0xFFFF, 0x0000, 0xFFFE, 0xF7FF, 0xFFDF}, 3));
  cases.push_back(Packed("rgb16_555_red_levels", 16, 0, {}, Ramp(0x7C00, 8), 8));
  cases.push_back(
      Packed("bitfields16_565_green_levels", 16, 3, {0xF800, 0x07E0, 0x001F}, Ramp(0x07E0, 8), 8));
  cases.push_back(Packed("bitfields16_444", 16, 3, {0x0F00, 0x00F0, 0x000F}, Ramp(0x0F00, 4), 4, 40,
                         Oracle::WideningRule));
  cases.push_back(Packed("bitfields16_332", 16, 3, {0x00E0, 0x001C, 0x0003}, Ramp(0x00E0, 4), 4, 40,
                         Oracle::WideningRule));
  // All eight mixtures of full and empty channels: 5 is binary 101, red and blue on, so it gives
  // FF00FF.
  cases.push_back(Packed("bitfields16_one_bit_channels", 16, 3, {0x4, 0x2, 0x1},
                         {0, 1, 2, 3, 4, 5, 6, 7}, 4, 40, Oracle::WideningRule));
  cases.push_back(Packed("bitfields16_7_bit_blue", 16, 3, {0xC000, 0x3F80, 0x007F}, Ramp(0x007F, 8),
                         8, 40, Oracle::WideningRule));
  // 0xFFFF and 0x7FFF differ only in the alpha bit and must both come out as opaque white.
  cases.push_back(Packed("bitfields16_1555_alpha", 16, 6, {0x7C00, 0x03E0, 0x001F, 0x8000},
                         {0xFFFF, 0x7FFF, 0x8000, 0x0000}, 2, 40, Oracle::TwinBitFields));
  // The low byte belongs to no mask and must not leak into a colour: 0x000000FF is black and
  // 0xABCDEF12 is ABCDEF.
  cases.push_back(Packed("bitfields32_rgbx_high", 32, 3, {0xFF000000, 0x00FF0000, 0x0000FF00},
                         {0xFFFFFF00, 0x12345600, 0x000000FF, 0xABCDEF12}, 2));
  // Red lies in the lowest byte here, so 0x00563412 decodes to 123456, and 0xFF000000, whose bits
  // are all outside the masks, to black.
  cases.push_back(Packed("bitfields32_bgr_swapped", 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000},
                         {0x00FFFFFF, 0x00563412, 0xFF000000, 0x00EFCDAB}, 2));
  cases.push_back(Packed("bitfields32_6_bit_red_in_header_v5", 32, 3, {0x3F, 0xFF00, 0xFF0000},
                         Ramp(0x3F, 8), 8, 124, Oracle::WideningRule));
  cases.push_back(Packed("bitfields32_5_bit_green_in_header_52", 32, 3, {0xFF000000, 0x1F, 0xFF00},
                         Ramp(0x1F, 8), 8, 52, Oracle::WideningRule));
  // Wider than 8 bits: the top 8 bits.
  cases.push_back(Packed("bitfields32_10_10_10", 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF},
                         {0x3FFFFFFF, 0x00000000, 0x00300C03, 0x3FC00000, 0x000FF000, 0x000003FC,
                          0x20080200, 0x1FF7FDFF},
                         4, 40, Oracle::WideningRule));
  // Three bits are dropped from red: 0x0020 is level 1 and gives 0, 0x8000 is level 1024 and gives
  // 128, 0x7FFF has level 1023 and gives 127.
  cases.push_back(Packed("bitfields16_11_bit_red", 16, 3, {0xFFE0, 0x001C, 0x0003},
                         {0xFFFF, 0x0000, 0x0020, 0xFFC0, 0x8000, 0x7FFF}, 3, 40,
                         Oracle::WideningRule));
  cases.push_back(Packed("alphabitfields32_v4", 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000},
                         {0x00FFFFFF, 0xFFFFFFFF, 0x80102030, 0x00000000}, 2, 108,
                         Oracle::TwinBitFields));
  return cases;
}

// The widening rule written out: the channel's bits repeated as a string of digits,
// the first 8 taken.
std::uint32_t Widened(std::uint32_t value, const std::uint32_t* masks) {
  // Works on text digits and shares no arithmetic with the decoder, so an error there is not
  // repeated here. Level 16 of a 5-bit channel is 10000, repeated 1000010000, and its first eight
  // digits, 10000100, make 132.
  std::uint32_t rgb = 0;
  for (int c = 0; c < 3; ++c) {
    std::string bits;
    for (int b = 31; b >= 0; --b) {
      if (masks[c] >> b & 1) bits += (value >> b & 1) ? '1' : '0';
    }
    std::string repeated;
    while (!bits.empty() && repeated.size() < 8) repeated += bits;
    // An empty mask has no digits and counts as 0; std::stoul would throw on an empty string.
    const std::uint32_t v = bits.empty() ? 0 : std::stoul(repeated.substr(0, 8), nullptr, 2);
    // Red, green and blue land at bits 16, 8 and 0, the order of the decoder's pixels, with the
    // alpha byte left at 0.
    rgb |= v << (16 - 8 * c);
  }
  return rgb;
}

std::vector<std::uint32_t> Decode(const Bytes& file) {
  image::MemorySource source(file);
  const image::Bitmap b = image::DecodeBmp(source);
  // The pixels are copied out because the bitmap ends with this function. A DecodeError passes
  // through to the caller.
  return std::vector<std::uint32_t>(b.pixels.get(),
                                    b.pixels.get() + static_cast<std::size_t>(b.width) * b.height);
}

Bytes FileOf(const Case& k) {
  // The last argument is the same constant on each call. A case's file is built more than once,
  // for ImageMagick, for our decoder and for a twin, and the comparison makes sense only if all of
  // them show the same picture.
  return k.values.empty() ? bmptest::MakeBmp(k.layout, k.width, k.height, 0xC0FFEE)
                          : bmptest::MakePackedBmp(k.layout, k.width, k.height, k.values);
}

// "x,y: ours 0x.., other 0x.." for the first few differing pixels.
std::string Differences(const std::vector<std::uint32_t>& ours,
                        const std::vector<std::uint32_t>& other, int width) {
  std::string text;
  int shown = 0;
  // The loop is bounded by ours alone, so other must be at least as long.
  for (std::size_t i = 0; i < ours.size() && shown < 5; ++i) {
    if ((ours[i] & 0xFFFFFF) == (other[i] & 0xFFFFFF)) continue;
    char line[96];
    // The index is turned back into column and row: in a picture 13 wide, pixel 15 is (2,1).
    std::snprintf(line, sizeof line, " (%d,%d): ours %06X, other %06X", static_cast<int>(i % width),
                  static_cast<int>(i / width), ours[i] & 0xFFFFFF, other[i] & 0xFFFFFF);
    text += line;
    ++shown;
  }
  return text;
}

TEST(BmpDecoder, MatchesImageMagickPixelByPixel) {
  // The skip leaves the whole test, so the twin and widening cases do not run either. The tests
  // below need no ImageMagick.
  if (!bmptest::HaveMagick()) GTEST_SKIP() << "ImageMagick's convert is not installed";
  rgntest::TempDir dir;
  std::vector<Case> cases = Layouts();
  for (Case& k : Specials()) cases.push_back(k);

  // One call of convert for all files it is the oracle of.
  std::vector<std::filesystem::path> files;
  // slot[i] is the place of case i among the files handed to convert. For cases with another
  // oracle it stays 0, means nothing and must not be read.
  std::vector<std::size_t> sizes, slot(cases.size(), 0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    if (k.oracle != Oracle::Magick) continue;
    // Taken before the push, when the size is still the index the new file will get. The sizes are
    // pushed in the same step to stay parallel to the files.
    slot[i] = files.size();
    files.push_back(dir / (k.name + ".bmp"));
    rgntest::WriteBytes(files.back(), FileOf(k));
    sizes.push_back(static_cast<std::size_t>(k.width) * k.height);
  }
  const auto magick = bmptest::MagickRgb(files, sizes);

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& k = cases[i];
    SCOPED_TRACE(k.name);
    std::vector<std::uint32_t> ours;
    try {
      ours = Decode(FileOf(k));
    } catch (const image::DecodeError& e) {
      ADD_FAILURE() << "refused: " << e.what();
      continue;
    }
    // An ASSERT, because the loops below index the other pixels, the packed values and the
    // ImageMagick bytes by this count; a wrong size must end the test first.
    ASSERT_EQ(ours.size(), static_cast<std::size_t>(k.width) * k.height);
    for (std::uint32_t p : ours) ASSERT_EQ(p >> 24, 0xFFu) << "alpha is always opaque";
    std::vector<std::uint32_t> other(ours.size());
    if (k.oracle == Oracle::Magick) {
      if (!magick[slot[i]].has_value()) {
        ADD_FAILURE() << "ImageMagick could not read it";
        continue;
      }
      const auto& rgb = *magick[slot[i]];
      for (std::size_t p = 0; p < other.size(); ++p) {
        // ImageMagick's pixels are three bytes each, packed here as 0x00RRGGBB to compare with
        // ours. Alpha is left out, having been checked above.
        other[p] = (std::uint32_t{rgb[3 * p]} << 16) | (std::uint32_t{rgb[3 * p + 1]} << 8) |
                   rgb[3 * p + 2];
      }
    } else if (k.oracle == Oracle::WideningRule) {
      for (std::size_t p = 0; p < other.size(); ++p)
        other[p] = Widened(k.values[p], k.layout.masks);
    } else {
      Case twin = k;
      // One field of the layout changes and everything else is kept, so a difference in the pixels
      // can only come from how that header or compression is read.
      if (k.oracle == Oracle::TwinHeader40) twin.layout.header = 40;
      if (k.oracle == Oracle::TwinBitFields) twin.layout.compression = 3;
      other = Decode(FileOf(twin));
    }
    // Gathered into one flag so that a broken case gives one failure listing a few pixels, not one
    // failure per pixel.
    bool same = true;
    for (std::size_t p = 0; p < ours.size(); ++p)
      same = same && (ours[p] & 0xFFFFFF) == (other[p] & 0xFFFFFF);
    EXPECT_TRUE(same) << Differences(ours, other, k.width);
  }
}

// White stays white in 16 bits: the regression that made a white background shape.
TEST(BmpDecoder, SixteenBitWhiteIsWhite) {
  const struct {
    const char* name;
    std::uint32_t compression;
    std::vector<std::uint32_t> masks;
    std::uint32_t white;
  } cases[] = {{"5-5-5", 0, {}, 0x7FFF},
               {"5-6-5", 3, {0xF800, 0x07E0, 0x001F}, 0xFFFF},
               {"4-4-4", 3, {0x0F00, 0x00F0, 0x000F}, 0x0FFF},
               {"1-1-1", 3, {0x4, 0x2, 0x1}, 0x7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Case k = Packed(c.name, 16, c.compression, c.masks, {c.white, 0}, 2);
    // Compares all 32 bits, alpha included. A plain shift would turn level 31 of 5 bits into 248
    // and white into F8F8F8; repeating the bits gives 255 at every depth listed.
    EXPECT_EQ(Decode(FileOf(k)), (std::vector<std::uint32_t>{0xFFFFFFFF, 0xFF000000}));
  }
}

TEST(BmpDecoder, ChannelsWidenByRepeatingTheirBits) {
  const struct {
    std::uint32_t value;
    int bits;
    std::uint8_t wide;
  } cases[] = {{0, 5, 0},     {31, 5, 255}, {1, 5, 8},     {16, 5, 132},   {63, 6, 255},
               {1, 6, 4},     {32, 6, 130}, {1, 1, 255},   {2, 2, 170},    {3, 3, 109},
               {127, 7, 255}, {64, 7, 129}, {255, 8, 255}, {0x5A, 8, 0x5A}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.bits) + " bits");
    EXPECT_EQ(image::WidenTo8(c.value, c.bits), c.wide);
  }
  // Wider than 8 bits: the top 8 bits.
  const image::Channel ten(0x3FF00000);
  // A Channel is made from a mask and applied to the whole packed pixel. Here the levels are 1023,
  // 512 and 3, and dropping two bits leaves 255, 128 and 0.
  EXPECT_EQ(ten(0x3FF00000), 255u);
  EXPECT_EQ(ten(0x20000000), 128u);
  EXPECT_EQ(ten(0x00300000), 0u);
}

// Damaged and lying headers give the loader's kinds of failure, never a picture.
TEST(BmpDecoder, DamagedFilesAreRefused) {
  using image::DecodeFailure;
  const Bytes good = rgntest::AsciiBitmapBytes({"....", ".##.", "...."});
  // Each change works on a fresh copy, so a case has just its own damage. The offsets used below
  // are those of the BMP headers: 10 pixel offset, 14 header size, 18 width, 22 height, 28 bits
  // per pixel, 30 compression.
  auto with = [&](auto change) {
    Bytes b = good;
    change(b);
    return b;
  };
  // Nothing checks n, so it must not exceed the file's size.
  auto cut = [&](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + n); };
  Layout rle;
  rle.bpp = 8;
  rle.compression = 1;
  // Pixel data starts at 54 + 1024: 14 and 40 bytes of headers, then 256 palette entries of 4
  // bytes. Cutting exactly there leaves a whole palette and no RLE stream.
  const Bytes rleFile = bmptest::MakeBmp(rle, 13, 6, 1);
  Layout fields;
  fields.bpp = 16;
  fields.compression = 3;
  fields.masks[0] = 0xF800, fields.masks[1] = 0x07E0, fields.masks[2] = 0x1F;
  // The three masks take bytes 54 to 65, so a cut at 60 falls inside the second.
  const Bytes fieldsFile = bmptest::MakeBmp(fields, 3, 2, 1);
  Layout indexed;
  indexed.bpp = 8;
  // A cut at 54 + 200 leaves 50 of the 256 palette entries.
  const Bytes indexedFile = bmptest::MakeBmp(indexed, 3, 2, 1);

  const struct {
    const char* name;
    Bytes file;
    // The kind matters as much as the refusal. The oversized cases are tiny files that also lack
    // the pixels they announce, yet must report TooLarge, so the limits have to be checked before
    // the amount of data.
    DecodeFailure kind;
  } cases[] = {
      {"no signature", with([](Bytes& b) { b[0] = 'X'; }), DecodeFailure::NotAPicture},
      {"signature only", cut(good, 2), DecodeFailure::Unreadable},
      {"cut inside the file header", cut(good, 10), DecodeFailure::Unreadable},
      {"cut inside the info header", cut(good, 30), DecodeFailure::Unreadable},
      {"cut inside the pixel rows", cut(good, good.size() - 8), DecodeFailure::Unreadable},
      {"header size 7", with([](Bytes& b) { bmptest::Put32(b, 14, 7); }),
       DecodeFailure::Unreadable},
      {"header larger than the file", with([](Bytes& b) { bmptest::Put32(b, 14, 4000); }),
       DecodeFailure::Unreadable},
      {"7 bits per pixel", with([](Bytes& b) { bmptest::Put16(b, 28, 7); }),
       DecodeFailure::Unreadable},
      {"embedded JPEG", with([](Bytes& b) { bmptest::Put32(b, 30, 4); }),
       DecodeFailure::Unreadable},
      {"RLE8 with 24 bits", with([](Bytes& b) { bmptest::Put32(b, 30, 1); }),
       DecodeFailure::Unreadable},
      {"width 0", with([](Bytes& b) { bmptest::Put32(b, 18, 0); }), DecodeFailure::Unreadable},
      {"negative width", with([](Bytes& b) { bmptest::Put32(b, 18, 0xFFFFFFFB); }),
       DecodeFailure::Unreadable},
      {"height 0", with([](Bytes& b) { bmptest::Put32(b, 22, 0); }), DecodeFailure::Unreadable},
      {"pixel offset past the end", with([](Bytes& b) { bmptest::Put32(b, 10, 5000); }),
       DecodeFailure::Unreadable},
      {"width beyond the limit", with([](Bytes& b) { bmptest::Put32(b, 18, 16385); }),
       DecodeFailure::TooLarge},
      {"area beyond the limit", with([](Bytes& b) {
         // 9000 by 9000 is 81,000,000 pixels, while each side stays well under the 16385 of the
         // case above, so it is the area that is refused.
         bmptest::Put32(b, 18, 9000);
         bmptest::Put32(b, 22, 9000);
       }),
       DecodeFailure::TooLarge},
      {"RLE stream cut short", cut(rleFile, rleFile.size() - 10), DecodeFailure::Unreadable},
      {"RLE stream without pixels", cut(rleFile, 54 + 1024), DecodeFailure::Unreadable},
      {"masks cut short", cut(fieldsFile, 60), DecodeFailure::Unreadable},
      {"mask not contiguous", with([&](Bytes&) {}), DecodeFailure::Unreadable},
      {"palette cut short", cut(indexedFile, 54 + 200), DecodeFailure::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes file = c.file;
    // The table row is only a placeholder, because its helper damages copies of the 24-bit file
    // and this case needs one with masks. The row is found by its name, so a new name must be set
    // in both places.
    if (std::string(c.name) == "mask not contiguous") {
      file = fieldsFile;
      // The red mask comes right after the 40-byte header; 0xF0F0 has two separate groups of set
      // bits.
      bmptest::Put32(file, 54, 0xF0F0);
    }
    image::MemorySource source(file);
    try {
      (void)image::DecodeBmp(source);
      ADD_FAILURE() << "decoded";
    } catch (const image::DecodeError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
    }
  }
}

// Every prefix of a file of each kind is refused or decoded, never read past its end.
TEST(BmpDecoder, EveryPrefixIsRefusedOrDecoded) {
  for (const Case& k : Layouts()) {
    SCOPED_TRACE(k.name);
    const Bytes whole = FileOf(k);
    for (std::size_t n = 0; n < whole.size(); ++n) {
      // The prefix gets a buffer of its own, so reading past its end leaves the allocation, where
      // a tool such as AddressSanitizer can report it, and does not quietly find the rest of the
      // whole file.
      const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
      image::MemorySource source(prefix);
      try {
        const image::Bitmap b = image::DecodeBmp(source);
        EXPECT_EQ(b.width, k.width);  // only the last row's padding or the RLE end may be missing
      } catch (const image::DecodeError& e) {
        // A cut only removes bytes and the picture is a small one, so no prefix may be taken for
        // an oversized picture.
        EXPECT_NE(e.kind(), image::DecodeFailure::TooLarge) << n << ": " << e.what();
      }
    }
  }
}

}  // namespace

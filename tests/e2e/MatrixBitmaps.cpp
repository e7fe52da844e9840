/*
 * Draws the ring and noise pictures as rows of legend characters, with the legend that colours
 * them.
 */
#include "tests/e2e/MatrixBitmaps.h"

#include <random>
#include <string>

namespace e2e {

const rgntest::AsciiLegend& Legend() {
  // Values are 0xBBGGRR: 0x00A0F0 has red F0, green A0, blue 00, hence orange.
  static const rgntest::AsciiLegend legend{
      {'.', 0xFFFFFF}, {'k', 0x101010}, {'o', 0x00A0F0}, {'p', 0xA02080}, {'n', 0x204060}};
  return legend;
}

rgntest::AsciiRows Ring() {
  rgntest::AsciiRows rows(kRingH, std::string(kRingW, '.'));
  for (int y = 0; y < kRingH; ++y)
    for (int x = 0; x < kRingW; ++x) {
      // Squared distances stay in integers: 22 from the centre is ring, 50 is not.
      const int d2 = (x - kRingCx) * (x - kRingCx) + (y - kRingCy) * (y - kRingCy);
      char& c = rows[std::size_t(y)][std::size_t(x)];
      if (x == 0 || y == 0)
        c = 'k';
      else if (d2 < 50 * 50 && d2 >= 22 * 22)
        c = x < kRingCx ? 'o' : 'p';
    }
  return rows;
}

rgntest::AsciiRows Noise() {
  // Seeded afresh on each call, so the noise is always the same.
  std::mt19937 rng(10);
  rgntest::AsciiRows rows(160, std::string(200, '.'));
  for (auto& row : rows)
    for (char& c : row) c = rng() % 2 ? 'n' : '.';
  return rows;
}

}  // namespace e2e

#include "platform/image/BmpRowsVbmi.h"

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace image::vbmi {

Planes PlanesOf(const Palette& palette) {
  Planes p;
  for (std::size_t i = 0; i < 256; ++i) {
    p.blue[i] = static_cast<std::uint8_t>(palette[i]);
    p.green[i] = static_cast<std::uint8_t>(palette[i] >> 8);
    p.red[i] = static_cast<std::uint8_t>(palette[i] >> 16);
  }
  return p;
}

#if defined(__x86_64__)

bool Available() {
  static const bool have = __builtin_cpu_supports("avx512f") &&
                           __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("avx512vbmi");
  return have;
}

#define RGN_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Each plane is four registers; one permute of a register pair per half of the index
// range (the low 7 bits pick the byte) and a blend on bit 7 give the plane's bytes of
// 64 pixels; unpacks interleave the planes into pixels. The scalar loop pays a
// dependent table load per pixel; this, under half an instruction.
RGN_VBMI std::int32_t Indexed8(const std::uint8_t* row, std::uint32_t* out, std::int32_t width,
                               const Planes& planes) {
  const __m512i b0 = _mm512_load_si512(planes.blue), b1 = _mm512_load_si512(planes.blue + 64);
  const __m512i b2 = _mm512_load_si512(planes.blue + 128),
                b3 = _mm512_load_si512(planes.blue + 192);
  const __m512i g0 = _mm512_load_si512(planes.green), g1 = _mm512_load_si512(planes.green + 64);
  const __m512i g2 = _mm512_load_si512(planes.green + 128),
                g3 = _mm512_load_si512(planes.green + 192);
  const __m512i r0 = _mm512_load_si512(planes.red), r1 = _mm512_load_si512(planes.red + 64);
  const __m512i r2 = _mm512_load_si512(planes.red + 128), r3 = _mm512_load_si512(planes.red + 192);
  const __m512i alpha = _mm512_set1_epi8(static_cast<char>(0xFF));
  // The unpacks interleave within 128-bit lanes; taking the indices in this order
  // makes their four results pixels 0-15, 16-31, 32-47 and 48-63.
  alignas(64) std::uint8_t order[64];
  for (int p = 0; p < 64; ++p)
    order[p] = static_cast<std::uint8_t>(16 * ((p / 4) % 4) + 4 * (p / 16) + p % 4);
  const __m512i spread = _mm512_load_si512(order);
  const __mmask64 all = ~__mmask64{0};
  std::int32_t x = 0;
  for (; x + 64 <= width; x += 64) {
    const __m512i idx = _mm512_maskz_permutexvar_epi8(all, spread, _mm512_loadu_si512(row + x));
    const __mmask64 high = _mm512_movepi8_mask(idx);  // index bit 7
    const __m512i b = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(b0, idx, b1),
                                             _mm512_permutex2var_epi8(b2, idx, b3));
    const __m512i g = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(g0, idx, g1),
                                             _mm512_permutex2var_epi8(g2, idx, g3));
    const __m512i r = _mm512_mask_blend_epi8(high, _mm512_permutex2var_epi8(r0, idx, r1),
                                             _mm512_permutex2var_epi8(r2, idx, r3));
    const __m512i bgLo = _mm512_unpacklo_epi8(b, g), bgHi = _mm512_unpackhi_epi8(b, g);
    const __m512i raLo = _mm512_unpacklo_epi8(r, alpha), raHi = _mm512_unpackhi_epi8(r, alpha);
    _mm512_storeu_si512(out + x, _mm512_unpacklo_epi16(bgLo, raLo));
    _mm512_storeu_si512(out + x + 16, _mm512_unpackhi_epi16(bgLo, raLo));
    _mm512_storeu_si512(out + x + 32, _mm512_unpacklo_epi16(bgHi, raHi));
    _mm512_storeu_si512(out + x + 48, _mm512_unpackhi_epi16(bgHi, raHi));
  }
  return x;
}

// 48 bytes (a masked load: nothing past them is touched) spread into 64 by one byte
// permute, alpha set.
RGN_VBMI std::int32_t Bgr24(const std::uint8_t* row, std::uint32_t* out, std::int32_t width) {
  alignas(64) std::uint8_t order[64];
  for (int p = 0; p < 64; ++p)
    order[p] = static_cast<std::uint8_t>(p % 4 == 3 ? 0 : 3 * (p / 4) + p % 4);
  const __m512i spread = _mm512_load_si512(order);
  const __m512i alpha = _mm512_set1_epi32(static_cast<int>(0xFF000000u));
  const __mmask64 used = (std::uint64_t{1} << 48) - 1;
  const __mmask64 all = ~__mmask64{0};
  std::int32_t x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m512i bytes = _mm512_maskz_loadu_epi8(used, row + 3 * static_cast<std::ptrdiff_t>(x));
    _mm512_storeu_si512(out + x,
                        _mm512_or_si512(_mm512_maskz_permutexvar_epi8(all, spread, bytes), alpha));
  }
  return x;
}

#else

bool Available() { return false; }
std::int32_t Indexed8(const std::uint8_t*, std::uint32_t*, std::int32_t, const Planes&) {
  return 0;
}
std::int32_t Bgr24(const std::uint8_t*, std::uint32_t*, std::int32_t) { return 0; }

#endif

}  // namespace image::vbmi

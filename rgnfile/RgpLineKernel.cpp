#include "rgnfile/RgpLineKernel.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace rgnfile::detail {
namespace {

#define RGN_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// One bit per byte of a 64-byte window, bit i for byte i.
struct Window {
  std::uint64_t digit, semi, lf, cr, sign, minus;  // sign: a blank or "-"
};

RGN_AVX2 inline std::uint64_t Bits(__m256i lo, __m256i hi) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(lo)) |
         std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(hi))} << 32;
}

RGN_AVX2 inline std::uint64_t Match(__m256i lo, __m256i hi, char c) {
  const __m256i k = _mm256_set1_epi8(c);
  return Bits(_mm256_cmpeq_epi8(lo, k), _mm256_cmpeq_epi8(hi, k));
}

RGN_AVX2 inline Window Classify(const char* p) {
  const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  const __m256i zero = _mm256_set1_epi8('0'), nine = _mm256_set1_epi8(9);
  const __m256i vlo = _mm256_sub_epi8(lo, zero), vhi = _mm256_sub_epi8(hi, zero);
  Window w;
  w.digit = Bits(_mm256_cmpeq_epi8(_mm256_min_epu8(vlo, nine), vlo),
                 _mm256_cmpeq_epi8(_mm256_min_epu8(vhi, nine), vhi));
  w.semi = Match(lo, hi, ';');
  w.lf = Match(lo, hi, '\n');
  w.cr = Match(lo, hi, '\r');
  w.minus = Match(lo, hi, '-');
  w.sign = Match(lo, hi, ' ') | w.minus;
  return w;
}

// Bytes of the window that break the line layout. A fault is marked at a byte of its
// own line, never at an earlier line's end, so the lines before the first mark are
// whole lines of the layout. Together the marks leave a blank or "-" only in front of a
// digit: behind it a ";", CR or LF would lack their number, and a second sign would not
// stand where a field begins.
inline std::uint64_t Faults(const Window& w) {
  const std::uint64_t d = w.digit;
  const std::uint64_t fieldStart = ((w.semi | w.lf) << 1) | 1;
  std::uint64_t bad = ~(d | w.semi | w.lf | w.cr | w.sign);
  bad |= w.sign & ~fieldStart;         // a sign only where a field begins
  bad |= (w.semi | w.cr) & ~(d << 1);  // ";" and CR right behind a number
  bad |= (w.cr << 1) & ~w.lf;          // CR only in CR LF
  bad |= w.lf & ~((d | w.cr) << 1);    // a number on every line, at its end
  const std::uint64_t d2 = d & (d << 1), d4 = d2 & (d2 << 2), d8 = d4 & (d4 << 4);
  bad |= d8 & (d << 8);  // the ninth digit in a row
  return bad;
}

// The 8 bytes that end with the next field's last digit; clears the field from `lasts`.
RGN_AVX2 inline std::uint64_t NextField(const char* p, std::uint64_t& lasts) {
  const auto z = static_cast<std::int64_t>(_tzcnt_u64(lasts));
  lasts = _blsr_u64(lasts);
  std::uint64_t chunk;
  std::memcpy(&chunk, p + z - 7, 8);
  return chunk;
}

// Four fields' values from the 8 bytes that end with each one's last digit, stored as
// 32-bit integers. The digits are the run of digit bytes at the top of each 8; below
// it is a blank, "-" or a separator, and what lies below that is another field's.
RGN_AVX2 inline void StoreFour(char* out, std::uint64_t f0, std::uint64_t f1, std::uint64_t f2,
                               std::uint64_t f3) {
  const __m256i bytes = _mm256_set_epi64x(static_cast<long long>(f3), static_cast<long long>(f2),
                                          static_cast<long long>(f1), static_cast<long long>(f0));
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  const __m256i ten = _mm256_set1_epi8(10);
  // 0xFF at each byte that is no digit and at every byte below it.
  __m256i other = _mm256_cmpeq_epi8(_mm256_max_epu8(values, ten), values);
  other = _mm256_or_si256(other, _mm256_srli_epi64(other, 8));
  other = _mm256_or_si256(other, _mm256_srli_epi64(other, 16));
  other = _mm256_or_si256(other, _mm256_srli_epi64(other, 32));
  const __m256i digits = _mm256_andnot_si256(other, values);
  const __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));
  const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
  const __m256i eights = _mm256_add_epi64(_mm256_mul_epu32(quads, _mm256_set1_epi64x(10000)),
                                          _mm256_srli_epi64(quads, 32));
  const __m256i packed =
      _mm256_permutevar8x32_epi32(eights, _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(packed));
}

// The 4 bytes that end with the next field's last digit; clears the field from `lasts`.
RGN_AVX2 inline std::int32_t NextShortField(const char* p, std::uint64_t& lasts) {
  const auto z = static_cast<std::int64_t>(_tzcnt_u64(lasts));
  lasts = _blsr_u64(lasts);
  std::int32_t chunk;
  std::memcpy(&chunk, p + z - 3, 4);
  return chunk;
}

// Eight fields of at most 4 digits from the 4 bytes that end with each one's last
// digit, stored as 32-bit integers; as StoreFour otherwise.
RGN_AVX2 inline void StoreEight(char* out, const char* p, std::uint64_t& lasts) {
  const std::int32_t f0 = NextShortField(p, lasts), f1 = NextShortField(p, lasts);
  const std::int32_t f2 = NextShortField(p, lasts), f3 = NextShortField(p, lasts);
  const std::int32_t f4 = NextShortField(p, lasts), f5 = NextShortField(p, lasts);
  const std::int32_t f6 = NextShortField(p, lasts), f7 = NextShortField(p, lasts);
  const __m256i bytes = _mm256_setr_epi32(f0, f1, f2, f3, f4, f5, f6, f7);
  const __m256i values = _mm256_sub_epi8(bytes, _mm256_set1_epi8('0'));
  __m256i other = _mm256_cmpeq_epi8(_mm256_max_epu8(values, _mm256_set1_epi8(10)), values);
  other = _mm256_or_si256(other, _mm256_srli_epi32(other, 8));
  other = _mm256_or_si256(other, _mm256_srli_epi32(other, 16));
  const __m256i digits = _mm256_andnot_si256(other, values);
  const __m256i pairs = _mm256_maddubs_epi16(digits, _mm256_set1_epi16(0x010A));
  const __m256i quads = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00010064));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), quads);
}

}  // namespace

bool HasLineKernel() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                          __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return has;
}

RGN_AVX2 LinesTaken ReadWriterLines(const char* p, const char* end, char* out, std::int64_t room) {
  LinesTaken taken{p, 0, 0, false};
  while (end - p >= kLinesMargin && room - taken.fields >= kLinesRoom) {
    const Window w = Classify(p);
    const std::uint64_t bad = Faults(w);
    const std::uint64_t ends = w.lf & ((bad & (0 - bad)) - 1);  // line ends before the fault
    if (ends == 0) {
      taken.refused = true;
      break;
    }
    const auto bytes = static_cast<std::uint32_t>(64 - __builtin_clzll(ends));
    const std::uint64_t lines = ~std::uint64_t{0} >> (64 - bytes);
    const std::uint64_t starts = w.digit & ~(w.digit << 1) & lines;
    std::uint64_t lasts = w.digit & ~(w.digit >> 1) & lines;
    const std::uint64_t negative = (w.minus << 1) & starts;
    const auto n = static_cast<std::int64_t>(_mm_popcnt_u64(starts));
    char* o = out + 4 * taken.fields;
    const std::uint64_t d = w.digit, d4 = d & (d << 1) & (d << 2) & (d << 3);
    if ((d4 & (d << 4) & lines) == 0) {
      // No field longer than 4 digits (every pixel coordinate below 10,000): eight at once.
      for (std::int64_t i = 0; i < n; i += 8) StoreEight(o + 4 * i, p, lasts);
    } else {
      for (std::int64_t i = 0; i < n; i += 4) {
        const std::uint64_t f0 = NextField(p, lasts);
        const std::uint64_t f1 = NextField(p, lasts);
        const std::uint64_t f2 = NextField(p, lasts);
        const std::uint64_t f3 = NextField(p, lasts);
        StoreFour(o + 4 * i, f0, f1, f2, f3);
      }
    }
    for (std::uint64_t m = negative; m != 0; m = _blsr_u64(m)) {
      // The field's index among the window's fields: the first digits before it.
      const auto index = _mm_popcnt_u64(starts & ((m & (0 - m)) - 1));
      std::int32_t v;
      std::memcpy(&v, o + 4 * index, 4);
      v = -v;
      std::memcpy(o + 4 * index, &v, 4);
    }
    taken.fields += n;
    taken.lines += static_cast<std::int64_t>(_mm_popcnt_u64(ends));
    p += bytes;
    taken.end = p;
  }
  return taken;
}

}  // namespace rgnfile::detail

#else

namespace rgnfile::detail {
bool HasLineKernel() { return false; }
LinesTaken ReadWriterLines(const char* p, const char*, char*, std::int64_t) {
  return {p, 0, 0, false};
}
}  // namespace rgnfile::detail

#endif

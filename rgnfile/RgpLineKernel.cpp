#include "rgnfile/RgpLineKernel.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

namespace rgnfile::detail {
namespace {

#define RGN_AVX2 __attribute__((target("avx2,bmi,bmi2,popcnt")))

// The value of the `digits` (1..8) digit bytes at q.
inline std::uint32_t Digits8(const char* q, int digits) {
  std::uint64_t chunk;
  std::memcpy(&chunk, q, 8);
  std::uint64_t v = (chunk ^ 0x3030303030303030ULL) << (8 * (8 - digits));
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFULL;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFULL;
  v = (v * 10000 + (v >> 32)) & 0x00000000FFFFFFFFULL;
  return static_cast<std::uint32_t>(v);
}

inline std::uint32_t Span(int a, int b) {  // bits a..b-1
  return static_cast<std::uint32_t>((std::uint64_t{1} << b) - (std::uint64_t{1} << a));
}

// Reads the field p[a..b); false when it is not a sign position and 1 to 8 digits.
inline bool Field(const char* p, int a, int b, std::uint32_t digit, std::uint32_t sign,
                  std::int32_t& value) {
  const int lead = ((sign >> a) & 1) ? 1 : 0;
  const int first = a + lead;
  const int n = b - first;
  if (n < 1 || n > 8 || (Span(first, b) & ~digit) != 0) return false;
  const std::uint32_t magnitude = Digits8(p + first, n);
  value =
      p[a] == '-' ? -static_cast<std::int32_t>(magnitude) : static_cast<std::int32_t>(magnitude);
  return true;
}

// Bit i set when byte i of v is c.
RGN_AVX2 inline std::uint32_t Match(__m256i v, char c) {
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, _mm256_set1_epi8(c))));
}

}  // namespace

bool HasLineKernel() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
                          __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
  return has;
}

RGN_AVX2 std::size_t ParseWriterLine(const char* p, RunRec& run) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const std::uint32_t lf = Match(v, '\n');
  if (lf == 0) return 0;
  const int e = static_cast<int>(_tzcnt_u32(lf));
  const std::uint32_t before = Span(0, e);
  const std::uint32_t semi = Match(v, ';') & before;
  const std::uint32_t cr = Match(v, '\r') & before;
  if (_mm_popcnt_u32(semi) != 2 || (cr != 0 && cr != (1u << (e - 1)))) return 0;
  const int s1 = static_cast<int>(_tzcnt_u32(semi));
  const int s2 = static_cast<int>(_tzcnt_u32(_blsr_u32(semi)));
  const int end = cr ? e - 1 : e;
  const __m256i values = _mm256_xor_si256(v, _mm256_set1_epi8(0x30));
  const std::uint32_t digit = static_cast<std::uint32_t>(_mm256_movemask_epi8(
      _mm256_cmpeq_epi8(_mm256_min_epu8(values, _mm256_set1_epi8(9)), values)));
  const std::uint32_t sign = Match(v, ' ') | Match(v, '-');
  RunRec r;
  if (!Field(p, 0, s1, digit, sign, r.X) || !Field(p, s1 + 1, s2, digit, sign, r.Y) ||
      !Field(p, s2 + 1, end, digit, sign, r.Width))
    return 0;
  run = r;
  return static_cast<std::size_t>(e) + 1;
}

}  // namespace rgnfile::detail

#else

namespace rgnfile::detail {
bool HasLineKernel() { return false; }
std::size_t ParseWriterLine(const char*, RunRec&) { return 0; }
}  // namespace rgnfile::detail

#endif

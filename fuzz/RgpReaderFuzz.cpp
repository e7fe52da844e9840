// The .rgp reader on arbitrary bytes: it either yields records or throws
// RgpFormatError with a known kind and a line inside the text; it never writes past
// the table. Oracles on top: the text fed in two pieces (split where a hash of it says)
// and fed byte by byte gives the same result as the text in one piece, every kernel of
// the reader gives the same result, and what it read, written out again by the writer,
// reads back to the same records; with the full table, every kernel gives what the
// state machine alone gives. The whole input is the text (so valid files are
// seeds as they stand).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "rgnfile/RgpFormatError.h"
#include "rgnfile/RgpLineKernel.h"
#include "rgnfile/RgpReader.h"
#include "rgnfile/RgpWriter.h"
#include "rgnfile/RunRec.h"

namespace {

using rgnfile::RgpErrorKind;
using rgnfile::RgpFormatError;
using rgnfile::RunRec;

// Small tables reach the "too many records" path with short inputs.
constexpr std::int32_t kSmallCapacity = 7;

struct Outcome {
  bool ok = false;
  RgpErrorKind kind{};
  std::int64_t line = 0;
  std::int32_t count = 0;  // records complete
};

// Guard slots around the table catch a write past its end as a changed value.
constexpr RunRec kGuard{0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A};

bool SameRec(const RunRec& a, const RunRec& b) {
  return a.X == b.X && a.Y == b.Y && a.Width == b.Width;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

std::int64_t LinesIn(std::string_view text) {
  return 1 + std::count(text.begin(), text.end(), '\n');
}

// Feeds the text in two pieces split at `split`, or one byte at a time for kByteByByte.
constexpr std::size_t kByteByByte = SIZE_MAX;

Outcome Parse(std::string_view text, std::size_t split, RunRec* table, std::int32_t capacity) {
  Outcome out;
  table[capacity + 1] = kGuard;
  rgnfile::RgpParser parser(table, capacity);
  try {
    if (split == kByteByByte) {
      for (const char& c : text) parser.Feed(&c, &c + 1);
    } else {
      parser.Feed(text.data(), text.data() + split);
      parser.Feed(text.data() + split, text.data() + text.size());
    }
    parser.Finish();
    out.ok = true;
  } catch (const RgpFormatError& e) {
    out.kind = e.kind;
    out.line = e.line;
    Check(e.path.empty());
  }
  out.count = parser.count();  // on an error: the records complete before it
  Check(SameRec(table[capacity + 1], kGuard));
  Check(parser.count() >= 0 && parser.count() <= capacity);
  return out;
}

void CheckSame(const Outcome& a, const RunRec* ta, const Outcome& b, const RunRec* tb) {
  Check(a.ok == b.ok && a.count == b.count);
  if (!a.ok) Check(a.kind == b.kind && a.line == b.line);
  for (std::int32_t i = 1; i <= a.count; ++i) Check(SameRec(ta[i], tb[i]));
}

void CheckOutcome(const Outcome& o, std::string_view text, std::int32_t capacity) {
  if (o.ok) {
    Check(o.count >= 1 && o.count <= capacity);
    return;
  }
  switch (o.kind) {
    case RgpErrorKind::NoRecord: Check(o.line == 0); break;
    case RgpErrorKind::MalformedField:
    case RgpErrorKind::NumberOutOfRange:
    case RgpErrorKind::IncompleteRecord:
    case RgpErrorKind::TooManyRecords: Check(o.line >= 1 && o.line <= LinesIn(text)); break;
    default: std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static auto* whole = new RunRec[kSmallCapacity + 2];
  static auto* pieces = new RunRec[kSmallCapacity + 2];
  static auto* again = new RunRec[kSmallCapacity + 2];
  static auto* large = new RunRec[rgnfile::kTableLast + 2];
  static auto* largeToo = new RunRec[rgnfile::kTableLast + 2];
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
  const std::size_t split = hash % (size + 1);

  // The program's own path: the full table, the whole text at once.
  std::int32_t n = -1;
  large[rgnfile::kTableLast + 1] = kGuard;
  try {
    rgnfile::ParseRgpText(text, large, n);
    Check(n >= 1 && n <= rgnfile::kTableLast);
  } catch (const RgpFormatError& e) {
    Check(n == 0 && e.line >= 0 && e.line <= LinesIn(text));
  }
  Check(SameRec(large[rgnfile::kTableLast + 1], kGuard));

  // With the full table the whole-line kernel is in play too: each kernel, the text fed
  // whole and split, gives what the state machine alone gives.
  using rgnfile::detail::Kernel;
  const Kernel fastest = rgnfile::detail::ActiveKernel();
  rgnfile::detail::UseKernel(Kernel::Bytes);
  const Outcome full = Parse(text, 0, large, rgnfile::kTableLast);
  for (Kernel k : {Kernel::Fields, Kernel::Lines}) {
    if (!rgnfile::detail::UseKernel(k)) continue;
    CheckSame(full, large, Parse(text, 0, largeToo, rgnfile::kTableLast), largeToo);
    CheckSame(full, large, Parse(text, split, largeToo, rgnfile::kTableLast), largeToo);
  }
  rgnfile::detail::UseKernel(fastest);

  // Split feeding, byte-by-byte feeding and the kernel must not change anything.
  const Outcome a = Parse(text, 0, whole, kSmallCapacity);
  CheckOutcome(a, text, kSmallCapacity);
  CheckSame(a, whole, Parse(text, split, pieces, kSmallCapacity), pieces);
  CheckSame(a, whole, Parse(text, kByteByByte, pieces, kSmallCapacity), pieces);
  for (Kernel k : {Kernel::Bytes, Kernel::Fields, Kernel::Lines}) {
    if (k == fastest || !rgnfile::detail::UseKernel(k)) continue;
    CheckSame(a, whole, Parse(text, 0, pieces, kSmallCapacity), pieces);
  }
  rgnfile::detail::UseKernel(fastest);

  // Round trip through the writer.
  if (a.ok) {
    const std::string written = rgnfile::FormatRgpText(whole, a.count);
    const Outcome c = Parse(written, written.size() / 2, again, kSmallCapacity);
    Check(c.ok && c.count == a.count);
    for (std::int32_t i = 1; i <= a.count; ++i) Check(SameRec(whole[i], again[i]));
  }
  return 0;
}

#pragma once
// Inside the reader: runs of whole lines in the writer's own layout, recognised and
// read 64 bytes at a time with AVX2 where the processor has it.
#include <cstddef>
#include <cstdint>

namespace rgnfile::detail {

// True when the processor runs ReadWriterLines.
bool HasLineKernel();

// The ways the reader goes through a text; all give the same records and errors.
enum class Kernel {
  Bytes,   // the state machine alone, one byte at a time
  Fields,  // plus whole fields of the writer's layout read eight bytes at once (portable)
  Lines,   // plus whole writer lines read with AVX2 (x86-64 processors that have it)
};

// True when this build and processor can run kernel k.
bool KernelAvailable(Kernel k);

// The kernel the reader uses; at start the fastest one available.
Kernel ActiveKernel();

// Makes the reader use kernel k (tests and benchmarks run each one); false, and nothing
// changed, when k is not available here.
bool UseKernel(Kernel k);

// Bytes ReadWriterLines needs readable at the point it reads from (a 64-byte window and
// 8 behind it), and before it: a field's value is taken from the 8 bytes that end with
// its last digit.
constexpr std::ptrdiff_t kLinesMargin = 72;
constexpr std::ptrdiff_t kLinesBehind = 7;
// Fields of room ReadWriterLines needs for one more window: a window holds at most 32
// fields ("1;" 32 times), and they are stored four at a time.
constexpr std::int64_t kLinesRoom = 32;

// What ReadWriterLines took.
struct LinesTaken {
  const char* end;     // behind the line end of the last line taken
  std::int64_t lines;  // lines taken (each ended by its line end)
  std::int64_t fields;
  bool refused;  // it stopped at `end` on text that is not of this layout
};

// Reads whole lines from p, where the reader expects a number and kLinesBehind bytes
// of text already read lie before it, while kLinesMargin bytes remain before `end` and
// `room` leaves kLinesRoom: each line one or more fields
// separated by ";" and ended by CR LF or LF, a field a blank or "-" (or nothing) and 1
// to 8 digits. Stores the fields' values in text order as 32-bit integers at `out`
// (fields only, so a record may span lines as the reader allows) and may write up to
// 3 more behind them. Stops before the first line that is anything else (longer than
// 64 bytes included); that line stays for the general reader.
LinesTaken ReadWriterLines(const char* p, const char* end, char* out, std::int64_t room);

}  // namespace rgnfile::detail

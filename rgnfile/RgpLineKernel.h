#pragma once
// Inside the reader: one whole line in the writer's own layout, recognised and read
// with AVX2 where the processor has it.
#include <cstddef>

#include "rgnfile/RunRec.h"

namespace rgnfile::detail {

// True when the processor runs ParseWriterLine.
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

// Reads a line " X; Y; W" + CR LF (or LF) at p, each field a blank or "-" and 1 to 8
// digits (or the digits alone), into `run`; returns the bytes consumed with the line
// end, or 0 when the line is anything else (it then stays for the general reader).
// Reads up to 32 bytes at p, and 8 more behind a field's first digit.
std::size_t ParseWriterLine(const char* p, RunRec& run);

}  // namespace rgnfile::detail

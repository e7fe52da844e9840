#pragma once
// Sequential text files under file numbers, as the forms toolkit keeps them.
//
// Output never leaves a half-written file behind and keeps the file's identity (see
// OutputFile.h): the text goes to a new file beside the target that only a successful
// Close puts in its place, or, where that would change the file's identity, is kept
// whole in memory and written over the file at Close once its room is reserved.
// Character devices and pipes (/dev/null, /dev/full) are written as the text comes.
//
// Failures of the system (open, write, read, close, replace) throw FileError. Misuse by
// the caller (a number outside 1..kMaxFileNumber, a number already open, printing to
// a file open for input) throws std::logic_error. Closing a number that is not open
// does nothing. Paths are UTF-16 and reach the system as UTF-8 bytes (platform/forms/Utf8.h).
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/forms/FileError.h"
#include "platform/forms/OutputDurability.h"

namespace forms {

constexpr std::int16_t kMaxFileNumber = 511;

enum class OpenMode { Input, Output };

// The lowest file number not open, or 0 when all are in use.
std::int16_t FreeFile();

// Opens `path` under `fileNumber`. Output: a missing file is created, an existing one
// is replaced at Close, as `durability` says (OutputDurability.h). A directory, a missing folder or
// an unwritable place fails here.
void Open(const std::u16string& path, OpenMode mode, std::int16_t fileNumber,
          OutputDurability durability = OutputDurability::Durable);

// Writes `text` (bytes in the ANSI code page) and CR LF; buffered. A write failure
// abandons the file (as Close would after a failure) and throws FileError.
void PrintLine(std::int16_t fileNumber, std::string_view text);

// Writes `bytes` as they are, without a line end; for writers that build many lines
// at once.
void Print(std::int16_t fileNumber, std::string_view bytes);

// Reads one number: passes over blanks and line ends, reads an optional "-" and the
// digits, then consumes a ";" with one blank behind it, or the line end.
// Throws InputFormatError when no 32-bit number stands there.
void InputNumber(std::int16_t fileNumber, std::int32_t& value);

// Reads up to `capacity` raw bytes of a file open for input; 0 at the end.
std::size_t ReadBytes(std::int16_t fileNumber, char* dst, std::size_t capacity);

// True when all of the text of a file open for input has been consumed.
bool Eof(std::int16_t fileNumber);

// Closes the file. For output, flushes, syncs (unless opened Scratch) and puts the file
// in place; on failure the target is left as it was, the number is free again, and
// FileError is thrown.
void Close(std::int16_t fileNumber);

}  // namespace forms

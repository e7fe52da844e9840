#pragma once
// Writer of region project files: one run per line, " X; Y; Width" CR LF, each field
// led by a blank where a minus sign would stand.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/forms/TextFile.h"
#include "rgnfile/RunRec.h"

namespace rgnfile {

// Longest line: three 11-byte fields, two ";", CR LF.
constexpr std::size_t kMaxRgpLine = 37;

// Writes the field of `value` (sign position, then digits) at `out`; returns its end.
// `out` needs room for 11 bytes.
char* FormatRgpField(char* out, std::int32_t value);

// Writes the line of `run` with its CR LF at `out`; returns its end. `out` needs
// room for kMaxRgpLine bytes.
char* FormatRgpLine(char* out, const RunRec& run);

// The whole file text of Runs[1..RunCount].
std::string FormatRgpText(const RunRec* Runs, std::int32_t RunCount);

// Writes Runs[1..RunCount] to `path` through the toolkit's sequential output file
// under `fileNumber`. A missing file is created, an existing one replaced; on failure
// throws forms::FileError and an existing file keeps its old contents. `durability` as
// for forms::Open.
void WriteRgpFile(const std::u16string& path, const RunRec* Runs, std::int32_t RunCount,
                  std::int16_t fileNumber = 1,
                  forms::OutputDurability durability = forms::OutputDurability::Durable);

}  // namespace rgnfile

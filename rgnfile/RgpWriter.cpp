#include "rgnfile/RgpWriter.h"

#include <charconv>

#include "platform/forms/TextFile.h"

namespace rgnfile {

char* FormatRgpField(char* out, std::int32_t value) {
  // The sign position holds a blank for values of 0 and more; to_chars writes the "-".
  if (value >= 0) *out++ = ' ';
  return std::to_chars(out, out + 11, value).ptr;
}

char* FormatRgpLine(char* out, const RunRec& run) {
  out = FormatRgpField(out, run.X);
  *out++ = ';';
  out = FormatRgpField(out, run.Y);
  *out++ = ';';
  out = FormatRgpField(out, run.Width);
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

std::string FormatRgpText(const RunRec* Runs, std::int32_t RunCount) {
  std::string text(static_cast<std::size_t>(RunCount > 0 ? RunCount : 0) * kMaxRgpLine, '\0');
  char* out = text.data();
  for (std::int32_t i = 1; i <= RunCount; ++i) out = FormatRgpLine(out, Runs[i]);
  text.resize(static_cast<std::size_t>(out - text.data()));
  return text;
}

void WriteRgpFile(const std::u16string& path, const RunRec* Runs, std::int32_t RunCount,
                  std::int16_t fileNumber) {
  // A failed write abandons the file itself (the old file stays), so there is nothing
  // to clean up here.
  forms::Open(path, forms::OpenMode::Output, fileNumber);
  char line[kMaxRgpLine];
  for (std::int32_t i = 1; i <= RunCount; ++i) {
    char* end = FormatRgpLine(line, Runs[i]);
    forms::PrintLine(fileNumber, std::string_view(line, static_cast<std::size_t>(end - line - 2)));
  }
  forms::Close(fileNumber);
}

}  // namespace rgnfile

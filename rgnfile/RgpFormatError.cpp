/*
 * Composes the message of a region project file error and keeps its kind, line and path as fields,
 * so a handler need not parse the text.
 */
#include "rgnfile/RgpFormatError.h"

#include "platform/forms/Utf8.h"

namespace rgnfile {
namespace {

const char* KindText(RgpErrorKind kind) {
  switch (kind) {
    case RgpErrorKind::NoRecord: return "no record";
    case RgpErrorKind::MalformedField: return "malformed field";
    case RgpErrorKind::NumberOutOfRange: return "number outside the 32-bit range";
    case RgpErrorKind::IncompleteRecord: return "text ends inside a record";
    case RgpErrorKind::TooManyRecords: return "more records than the table holds";
  }
  // Reached only by a value outside the enumerators.
  return "malformed text";
}

std::string Describe(RgpErrorKind kind, std::int64_t line, const std::u16string& path) {
  std::string text = "region project file";
  if (!path.empty()) text += " '" + forms::ToUtf8(path) + "'";
  if (line > 0) text += ", line " + std::to_string(line);
  return text + ": " + KindText(kind);
}

}  // namespace

// The base class is built first, so Describe reads the path before it is moved from.
RgpFormatError::RgpFormatError(RgpErrorKind kind_, std::int64_t line_, std::u16string path_)
    : std::runtime_error(Describe(kind_, line_, path_)),
      kind(kind_),
      line(line_),
      path(std::move(path_)) {}

}  // namespace rgnfile

/*
 * Builds the exception for a failed picture load, joining path, kind and reason into the what()
 * text.
 */
#include "platform/forms/PictureError.h"

#include "platform/win32/CodePage.h"

namespace forms {
namespace {

const char* KindText(PictureError::Kind kind) {
  switch (kind) {
    case PictureError::Kind::NotFound: return "file not found";
    case PictureError::Kind::NotAPicture: return "not a picture";
    case PictureError::Kind::Unreadable: return "picture cannot be read";
    case PictureError::Kind::TooLarge: return "picture too large";
  }
  // Reached only by a value outside the enumeration.
  return "picture error";
}

std::string Describe(PictureError::Kind kind, const std::u16string& path,
                     const std::string& reason) {
  std::string text = win32::ToAnsi(path) + ": " + KindText(kind);
  // For example "a.bmp: file not found (no such file)"; an empty reason leaves out the brackets.
  if (!reason.empty()) text += " (" + reason + ")";
  return text;
}

}  // namespace

// The base class is initialised first, so Describe reads path and reason before they are moved
// into the members.
PictureError::PictureError(Kind kind, std::u16string path, std::string reason)
    : std::runtime_error(Describe(kind, path, reason)),
      kind_(kind),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

}  // namespace forms

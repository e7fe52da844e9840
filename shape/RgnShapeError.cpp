/*
 * Gives a shape failure two texts: a fixed English one for what(), and a Japanese one for the
 * user, built on request from the stored kind, path and record.
 */
#include "shape/RgnShapeError.h"

#include <string>

namespace shape {
namespace {

const char* What(RgnShapeErrorKind kind) {
  return kind == RgnShapeErrorKind::EmptyShape ? "region project file gives an empty window shape"
                                               : "run coordinates leave the 32-bit range";
}

// The decimal text holds only ASCII digits and perhaps a minus sign, so widening it char by char
// gives valid UTF-16.
std::u16string Digits(std::int32_t value) {
  const std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

RgnShapeError::RgnShapeError(RgnShapeErrorKind k, std::u16string p, std::int32_t r)
    : std::runtime_error(What(k)), kind(k), path(std::move(p)), record(r) {}

std::u16string RgnShapeMessage(const RgnShapeError& error) {
  const std::u16string file = u"リージョンプロジェクトファイル「" + error.path + u"」";
  if (error.kind == RgnShapeErrorKind::EmptyShape)
    return file + u"には、ウィンドウに表示できる点がありません。";
  return file + u"の " + Digits(error.record) +
         u" 番目のランは座標が大きすぎるため、ウィンドウの形にできません。";
}

}  // namespace shape

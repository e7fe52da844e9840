#pragma once
// A region project file whose runs give no usable window shape.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace shape {

enum class RgnShapeErrorKind {
  EmptyShape,          // no run covers a pixel of the window: it would vanish
  CoordinateOverflow,  // a run's edge, moved by the frame offsets, leaves 32 bits
};

struct RgnShapeError : std::runtime_error {
  RgnShapeError(RgnShapeErrorKind kind, std::u16string path, std::int32_t record = 0);

  RgnShapeErrorKind kind;
  std::u16string path;  // the region project file
  std::int32_t record;  // 1-based record of the overflow, 0 otherwise
};

// The user's text for the error, e.g. "リージョンプロジェクトファイル「a.rgp」には
// ウィンドウに表示できる点がありません。"
std::u16string RgnShapeMessage(const RgnShapeError& error);

}  // namespace shape

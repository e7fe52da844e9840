#pragma once
// Scalar types and mode enums of the forms toolkit.
#include <cstdint>

namespace forms {

using Boolean = std::int16_t;  // 16-bit booleans: any value other than 0 counts as true
constexpr Boolean True = -1;
constexpr Boolean False = 0;
using Single = float;           // twips and scale values
using Currency = std::int64_t;  // fixed point, ×10,000

enum class MousePointerKind : std::int16_t { Default = 0, Hourglass = 11 };
enum class BorderStyleKind : std::int16_t {
  None = 0,
  FixedSingle = 1,
  Sizable = 2,
  FixedDialog = 3
};
enum class StartUpPositionKind : std::int16_t {
  Manual = 0,
  CenterOwner = 1,
  CenterScreen = 2,
  WindowsDefault = 3
};
// Units of a picture box's inner coordinates.
enum class ScaleModeKind : std::int16_t { Twips = 1, Pixels = 3 };
// Why a form is asked to close (the UnloadMode of Form_QueryUnload).
enum class UnloadModeKind : std::int16_t { FormControlMenu = 0, FormCode = 1, AppWindows = 2 };

inline bool IsTrue(Boolean b) { return b != 0; }
inline Boolean ToBoolean(bool b) { return b ? True : False; }

}  // namespace forms

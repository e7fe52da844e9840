#pragma once
// Conversions between twips and screen pixels (rounded to the nearest pixel).
#include <cmath>

#include "platform/forms/App.h"

namespace forms {

inline int TwipsToPixelsX(Single twips) {
  return static_cast<int>(std::lround(twips / TwipsPerPixelX()));
}
inline int TwipsToPixelsY(Single twips) {
  return static_cast<int>(std::lround(twips / TwipsPerPixelY()));
}
inline Single PixelsToTwipsX(int pixels) { return static_cast<Single>(pixels) * TwipsPerPixelX(); }
inline Single PixelsToTwipsY(int pixels) { return static_cast<Single>(pixels) * TwipsPerPixelY(); }

}  // namespace forms

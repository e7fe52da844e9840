#pragma once
// Conversions between the layer's colour values (0x00BBGGRR) and Qt's colours.
#include <QColor>

#include "platform/win32/Types.h"

namespace qtk {

inline QColor ToQColor(win32::COLORREF c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

inline win32::COLORREF ToColorRef(const QColor& c) {
  const QColor rgb = c.toRgb();
  return static_cast<win32::COLORREF>(rgb.red()) |
         (static_cast<win32::COLORREF>(rgb.green()) << 8) |
         (static_cast<win32::COLORREF>(rgb.blue()) << 16);
}

}  // namespace qtk

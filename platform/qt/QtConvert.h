#pragma once
// Conversions between the toolkit's types and Qt's, in one place.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <string>

#include "platform/forms/Font.h"
#include "platform/forms/Picture.h"
#include "platform/win32/Types.h"

class QFont;

namespace qtk {

QString ToQString(const std::u16string& text);
std::u16string FromQString(const QString& text);
// 0x00BBGGRR <-> QColor.
QColor ToQColor(std::uint32_t bgr);
std::uint32_t FromQColor(const QColor& color);
QRect ToQRect(const win32::RECT& rect);
// A read-only view of the picture's pixels; valid while `picture` lives. Null when empty.
QImage ToQImage(const forms::Picture& picture);
// Copies `image` (any format) into a picture of 0xAARRGGBB rows.
forms::Picture ToPicture(const QImage& image);
QFont ToQFont(const forms::Font& font);

}  // namespace qtk

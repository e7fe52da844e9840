/*
 * Translates strings, colours, rectangles, pictures and fonts between the forms layer and Qt.
 * Strings are copied, while pictures may share pixel memory, which makes lifetimes matter there.
 */
#include "platform/qt/QtConvert.h"

#include <QFont>
#include <cstring>
#include <vector>

namespace qtk {

QString ToQString(const std::u16string& text) {
  // The length is passed explicitly, so embedded null characters survive.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// Red sits in the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ToQColor(std::uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t FromQColor(const QColor& color) {
  return static_cast<std::uint32_t>(color.red()) |
         (static_cast<std::uint32_t>(color.green()) << 8) |
         (static_cast<std::uint32_t>(color.blue()) << 16);
}

QRect ToQRect(const win32::RECT& rect) {
  // Built from a size because QRect's own right edge is inclusive: left 10 and right 30 give width
  // 20.
  return QRect(QPoint(rect.left, rect.top), QSize(rect.right - rect.left, rect.bottom - rect.top));
}

QImage ToQImage(const forms::Picture& picture) {
  if (picture.IsEmpty()) return QImage();
  // Nothing is copied, so the picture's pixels must outlive the image. The stride counts pixels
  // and Qt wants bytes, hence the 4.
  return QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                static_cast<qsizetype>(picture.Stride() * 4), QImage::Format_RGB32);
}

forms::Picture ToPicture(const QImage& image) {
  // The picture shares the image's pixels (a shallow copy when already RGB32), so a
  // large bitmap is held once, not twice.
  auto rgb = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_RGB32));
  const auto* bits = reinterpret_cast<const std::uint32_t*>(rgb->constBits());
  // Passing rgb along keeps the pixels alive for as long as the picture holds it.
  return forms::Picture(rgb->width(), rgb->height(), rgb->bytesPerLine() / 4, bits, rgb);
}

QFont ToQFont(const forms::Font& font) {
  QFont f(ToQString(font.Name));
  // Sizes are in ten-thousandths of a point: 97500 gives 9.75. Zero or less keeps Qt's default
  // size.
  if (font.Size > 0) f.setPointSizeF(static_cast<double>(font.Size) / 10000.0);
  f.setBold(forms::IsTrue(font.Bold));
  f.setItalic(forms::IsTrue(font.Italic));
  f.setUnderline(forms::IsTrue(font.Underline));
  f.setStrikeOut(forms::IsTrue(font.Strikethrough));
  return f;
}

}  // namespace qtk

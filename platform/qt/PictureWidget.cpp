/*
 * Paints a bordered box with a picture in it; each setter stores its value and schedules a repaint
 * that reads it.
 */
#include "platform/qt/PictureWidget.h"

#include <qdrawutil.h>
#include <QPainter>

#include "platform/qt/QtConvert.h"

namespace qtk {

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent), backColor_(Qt::lightGray) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void PictureWidget::setPicture(const forms::Picture& picture) {
  picture_ = picture;
  // The image points into the pixels of picture_ without copying them, so it is made from the
  // member and not from the parameter.
  image_ = ToQImage(picture_);
  update();
}

void PictureWidget::setBackColor(const QColor& color) {
  backColor_ = color;
  update();
}

void PictureWidget::setBorderWidth(int pixels) {
  border_ = pixels;
  update();
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // With a border of 2, a 100 by 80 widget leaves 96 by 76 at (2, 2).
  const QRect inner = rect().adjusted(border_, border_, -border_, -border_);
  if (border_ > 0) {
    qDrawShadePanel(&painter, rect(), palette(), true, border_ / 2 > 0 ? border_ / 2 : 1);
    if (border_ >= 2) {
      qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), true, 1);
    }
  }
  painter.fillRect(inner, backColor_);
  if (!image_.isNull()) {
    painter.setClipRect(inner);
    painter.drawImage(inner.topLeft(), image_);
  }
}

}  // namespace qtk

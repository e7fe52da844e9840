/*
 * Paints a form's background and turns mouse events into clicks, reporting both through callbacks
 * that may be empty. The setters store the new value, request a repaint and then run onChanged, so
 * a listener already sees the new state.
 */
#include "platform/qt/ClientArea.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/qt/QtConvert.h"

namespace qtk {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent), backColor_(Qt::lightGray) {
  // Qt no longer clears the area before a paint, so paintEvent has to fill the whole exposed
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::setBackColor(const QColor& color) {
  backColor_ = color;
  update();
  if (onChanged) onChanged();
}

void ClientArea::setPicture(const forms::Picture& picture) {
  picture_ = picture;
  // Made from the member, not the argument, because the image is a view of pixels that the member
  // keeps alive.
  image_ = ToQImage(picture_);
  update();
  if (onChanged) onChanged();
}

void ClientArea::setPaintedByWindow(bool on) {
  paintedByWindow_ = on;
  // An opaque child would keep the window from painting what lies under it.
  setAttribute(Qt::WA_OpaquePaintEvent, !on);
  update();
}

void ClientArea::paintEvent(QPaintEvent* event) {
  if (!paintedByWindow_) {
    QPainter painter(this);
    painter.fillRect(event->rect(), backColor_);
    if (!image_.isNull()) painter.drawImage(QPoint(0, 0), image_);
  }
  // Runs even when the window does the painting and nothing was drawn here.
  if (onPainted) onPainted();
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click && onClick) onClick();
}

}  // namespace qtk

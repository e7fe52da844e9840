#pragma once
// The client area of a form's window: paints the back colour and the background
// picture (at its top-left, own size) and holds the controls' widgets. In a shaped
// window the window paints all of it, and the client area only holds the controls.
#include <QImage>
#include <QWidget>
#include <functional>

#include "platform/forms/Picture.h"

namespace qtk {

class ClientArea : public QWidget {
  Q_OBJECT

 public:
  explicit ClientArea(QWidget* parent);

  void setBackColor(const QColor& color);
  QColor backColor() const { return backColor_; }
  void setPicture(const forms::Picture& picture);
  // A view of the background picture's pixels (null when there is none).
  const QImage& pictureImage() const { return image_; }
  // On: paints nothing itself (the window does).
  void setPaintedByWindow(bool on);
  // Runs on a click (left button pressed and released inside the area).
  std::function<void()> onClick;
  // Runs when the back colour or the picture changes.
  std::function<void()> onChanged;
  // Runs after each paint.
  std::function<void()> onPainted;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor backColor_;
  forms::Picture picture_;  // keeps image_'s pixels alive
  QImage image_;
  bool pressed_ = false;
  bool paintedByWindow_ = false;
};

}  // namespace qtk

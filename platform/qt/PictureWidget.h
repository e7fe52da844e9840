#pragma once
// The widget of a picture box: a sunken border, the back colour inside, the picture at
// the inner top-left corner at its own size.
#include <QImage>
#include <QWidget>

#include "platform/forms/Picture.h"

namespace qtk {

class PictureWidget : public QWidget {
  Q_OBJECT

 public:
  explicit PictureWidget(QWidget* parent);
  void setPicture(const forms::Picture& picture);
  void setBackColor(const QColor& color);
  void setBorderWidth(int pixels);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  forms::Picture picture_;
  QImage image_;
  QColor backColor_;
  int border_ = 2;
};

}  // namespace qtk

/*
 * Draws a plain-text label itself in place of QLabel's painting, so that it can choose where lines
 * break.
 */
#include "platform/qt/LabelWidget.h"

#include <QPainter>
#include <QTextOption>

namespace qtk {

LabelWidget::LabelWidget(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWordWrap(true);
  setMargin(0);
  setFocusPolicy(Qt::NoFocus);
}

void LabelWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The colour group follows the enabled state, so a disabled label takes the palette's disabled
  // text colour.
  painter.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  QTextOption option(alignment());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(contentsRect()), text(), option);
}

}  // namespace qtk

#include "platform/qt/FormWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QVariant>
#include <QPainter>

namespace qtk {

FormWindow::FormWindow(forms::Form& form) : QWidget(nullptr), form_(&form), client_(new ClientArea(this)) {
  client_->onClick = [this] {
    if (form_) form_->OnPeerClick();
  };
  applyFlags();
  setClientSize(clientSize_);
}

void FormWindow::setFrame(const forms::FrameSettings& frame) {
  frame_ = frame;
  applyFlags();
  setClientSize(clientSize_);
}

void FormWindow::setSelfFramed(bool on, const QMargins& margins) {
  const QRect clientRect = clientScreenRect();
  selfFramed_ = on;
  margins_ = on ? margins : QMargins();
  applyFlags();
  setClientSize(clientRect.size());
  setClientScreenPos(clientRect.topLeft());
}

void FormWindow::setNonClientPainter(std::function<void(QPainter&, FormWindow&)> painter) {
  nonClientPainter_ = std::move(painter);
  update();
}

void FormWindow::applyFlags() {
  Qt::WindowFlags flags = Qt::Window;
  if (selfFramed_ || frame_.borderStyle == forms::BorderStyleKind::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame_.controlBox) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      if (frame_.minButton) flags |= Qt::WindowMinimizeButtonHint;
      if (frame_.maxButton) flags |= Qt::WindowMaximizeButtonHint;
    }
  }
  if (flags == windowFlags()) return;
  const bool visible = isVisible();
  const QRect geometryBefore = geometry();
  setWindowFlags(flags);  // hides the window
  setGeometry(geometryBefore);
  if (visible) show();
}

void FormWindow::setBusyCursor(bool busy) {
  busy_ = busy;
  static const char* const kBusy = "rgnBusyCursor";
  static const char* const kSaved = "rgnSavedCursor";
  for (QWidget* child : client_->findChildren<QWidget*>()) {
    const bool isBusy = child->property(kBusy).toBool();
    if (busy && !isBusy) {
      child->setProperty(kBusy, true);
      if (child->testAttribute(Qt::WA_SetCursor)) child->setProperty(kSaved, child->cursor());
      child->setCursor(Qt::WaitCursor);
    } else if (!busy && isBusy) {
      child->setProperty(kBusy, QVariant());
      if (const QVariant saved = child->property(kSaved); saved.isValid()) {
        child->setCursor(saved.value<QCursor>());
        child->setProperty(kSaved, QVariant());
      } else {
        child->unsetCursor();
      }
    }
  }
  if (busy) {
    setCursor(Qt::WaitCursor);
  } else {
    unsetCursor();
  }
}

QRect FormWindow::clientScreenRect() const {
  const QMargins m = frameMarginsPx();
  return QRect(geometry().topLeft() + QPoint(m.left(), m.top()), clientSize_);
}

void FormWindow::setClientScreenPos(const QPoint& pos) {
  const QMargins m = frameMarginsPx();
  setGeometry(QRect(pos - QPoint(m.left(), m.top()), size()));
}

void FormWindow::setClientSize(const QSize& size) {
  clientSize_ = size.expandedTo(QSize(0, 0));
  const QMargins m = frameMarginsPx();
  const QSize outer = clientSize_.grownBy(m);
  const bool sizable = frame_.borderStyle == forms::BorderStyleKind::Sizable && !selfFramed_;
  if (sizable) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(outer);
  } else {
    setFixedSize(outer);
  }
  layoutClient();
}

void FormWindow::layoutClient() {
  const QMargins m = frameMarginsPx();
  client_->setGeometry(QRect(QPoint(m.left(), m.top()), clientSize_));
}

void FormWindow::report() {
  if (!form_) return;
  const QRect r = clientScreenRect();
  form_->OnPeerClientMoved(r.x(), r.y());
  form_->OnPeerClientResized(r.width(), r.height());
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (form_ == nullptr) {
    event->accept();
    return;
  }
  if (!form_->OnPeerCloseRequest(forms::UnloadModeKind::FormControlMenu)) {
    event->ignore();
    return;
  }
  event->accept();
  // The window is closed: the form unloads once this event is over.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (form_) form_->Unload();
      },
      Qt::QueuedConnection);
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  report();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  clientSize_ = size().shrunkBy(frameMarginsPx()).expandedTo(QSize(0, 0));
  layoutClient();
  report();
}

void FormWindow::paintEvent(QPaintEvent*) {
  if (selfFramed_ && nonClientPainter_) {
    QPainter painter(this);
    nonClientPainter_(painter, *this);
  }
}

}  // namespace qtk

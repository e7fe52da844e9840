/*
 * Ties a form to its top-level window: settings become window flags, margins and geometry, and
 * window events go back to the form through its OnPeer calls. The client size is the leading
 * value: the outer size is that plus the frame margins, and resizeEvent does the sum backwards.
 * Until placed_ is set, moves are not reported and a flag change hands on no position. A shaped
 * window is painted whole from one cached image, which invalidateSurface marks stale and surface()
 * rebuilds when next asked.
 */
#include "platform/qt/FormWindow.h"

#include <QCloseEvent>
#include <QCursor>
#include <QPainter>
#include <QVariant>
#include <QWindow>

#include "platform/qt/ShapedSurface.h"

namespace qtk {

FormWindow::FormWindow(forms::Form& form)
    : QWidget(nullptr), form_(&form), client_(new ClientArea(this)) {
  client_->onClick = [this] {
    if (form_) form_->OnPeerClick();
  };
  client_->onChanged = [this] { invalidateSurface(); };
  client_->onPainted = [this] { notePainted(); };
  applyFlags();
  setClientSize(clientSize_);
}

void FormWindow::setFrame(const forms::FrameSettings& frame) {
  frame_ = frame;
  applyFlags();
  // The border style also decides whether the size is fixed, so the unchanged client size has to
  // be applied again.
  setClientSize(clientSize_);
}

void FormWindow::setSelfFramed(bool on, const QMargins& margins) {
  // Unchanged: no geometry request at all (a window manager may take any as a move).
  if (on == selfFramed_ && (on ? margins : QMargins()) == margins_) return;
  // Taken before the frame changes, so that the client area can keep its place on the screen while
  // the window's corner moves. For a client area at (100, 100) and new margins of 8 left and 30
  // top, the window goes to (92, 70).
  const QRect clientRect = clientScreenRect();
  selfFramed_ = on;
  margins_ = on ? margins : QMargins();
  applyFlags();
  setClientSize(clientRect.size());
  if (placed_) {
    const QMargins m = frameMarginsPx();
    setGeometry(QRect(clientRect.topLeft() - QPoint(m.left(), m.top()), size()));
  }
  invalidateSurface();
}

void FormWindow::setNonClientPainter(std::function<void(QPainter&, FormWindow&)> painter) {
  nonClientPainter_ = std::move(painter);
  invalidateSurface();
}

void FormWindow::setShape(std::vector<QRect> rects) {
  shape_ = std::move(rects);
  shaped_ = true;
  // The window paints the client area itself; the client paints nothing under it.
  client_->setPaintedByWindow(true);
  invalidateSurface();
}

void FormWindow::clearShape() {
  shaped_ = false;
  shape_.clear();
  surface_ = QImage();
  // No real ratio is 0, so while this stands the next shaped paint reports its ratio through
  // onDevicePixelRatioChanged.
  shapeRatio_ = 0;
  client_->setPaintedByWindow(false);
  update();
}

void FormWindow::invalidateSurface() {
  // Only marks the image; composing waits for surface(), so several changes in a row cost one
  // composition.
  surfaceDirty_ = true;
  if (shaped_) update();
}

// Recomposes when the image is marked stale, is null or was made for another ratio; the last case
// catches a move to a screen with a different scale, which need not mark anything. Without a shape
// the result is a null image. The reference is to the member, so a later call can change what it
// shows.
const QImage& FormWindow::surface() {
  const double ratio = devicePixelRatioF();
  if (!shaped_) {
    surface_ = QImage();
  } else if (surfaceDirty_ || surface_.isNull() || surfaceRatio_ != ratio) {
    SurfaceLayout layout;
    layout.window = size();
    layout.client = frameMarginsPx();
    layout.backColor = client_->backColor();
    layout.picture = &client_->pictureImage();
    if (selfFramed_ && nonClientPainter_)
      layout.nonClient = [this](QPainter& p) { nonClientPainter_(p, *this); };
    layout.shape = shape_;
    layout.map = DeviceMap{ratio};
    surface_ = ComposeShapedSurface(layout);
    surfaceRatio_ = ratio;
    surfaceDirty_ = false;
  }
  return surface_;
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
  // Setting flags hides the window, so callers that change nothing relevant must leave here or the
  // window would flicker.
  if (flags == windowFlags()) return;
  const bool visible = isVisible();
  const QRect geometryBefore = geometry();
  setWindowFlags(flags);  // hides the window
  // A position is handed on only once the window has one: setting it would tell the
  // window manager "placed by the user" and keep it from choosing.
  if (placed_) {
    setGeometry(geometryBefore);
  } else {
    setAttribute(Qt::WA_Moved, false);
    resize(geometryBefore.size());
  }
  if (visible) show();
}

void FormWindow::setBusyCursor(bool busy) {
  busy_ = busy;
  static const char* const kBusy = "rgnBusyCursor";
  static const char* const kSaved = "rgnSavedCursor";
  for (QWidget* child : client_->findChildren<QWidget*>()) {
    // The mark makes repeated calls harmless: without it a second busy call would save the wait
    // cursor as the child's own.
    const bool isBusy = child->property(kBusy).toBool();
    if (busy && !isBusy) {
      child->setProperty(kBusy, true);
      // Only a cursor the child set itself is saved. A child without one inherits its parent's,
      // and unsetCursor later brings that back.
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
  // Set before the geometry, because moveEvent reports to the form only once the window counts as
  // placed.
  placed_ = true;
  setGeometry(QRect(pos - QPoint(m.left(), m.top()), size()));
}

std::uint32_t FormWindow::nativeId() {
  winId();  // makes the native window if there is none
  QWindow* native = windowHandle();
  return static_cast<std::uint32_t>(native ? native->winId() : winId());
}

// Here the position is that of the window's own corner, margins included, whereas
// setClientScreenPos takes the client area's. Without a native window the geometry is merely
// stored for when one is made.
void FormWindow::renewNativeAt(const QPoint& pos) {
  placed_ = true;
  setGeometry(QRect(pos, size()));
  QWindow* native = windowHandle();
  if (!native) return;
  native->destroy();
  // The new X window is made at the place: weston takes a new window's place from
  // where it was created, not from a move asked for before the map.
  native->setGeometry(QRect(pos, size()));
  native->create();
}

void FormWindow::setClientSize(const QSize& size) {
  clientSize_ = size.expandedTo(QSize(0, 0));
  const QMargins m = frameMarginsPx();
  const QSize outer = clientSize_.grownBy(m);
  const bool sizable = frame_.borderStyle == forms::BorderStyleKind::Sizable && !selfFramed_;
  if (sizable) {
    // An earlier setFixedSize leaves the minimum and maximum equal, and resize would be held to
    // them, so both limits are opened first.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(outer);
  } else {
    setFixedSize(outer);
  }
  // Needed even when the outer size stays the same: no resize event comes then, and changed
  // margins would not reach the client area.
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

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::FontChange)
    invalidateSurface();
}

void FormWindow::closeEvent(QCloseEvent* event) {
  if (form_ == nullptr) {
    event->accept();
    return;
  }
  // The form may refuse, which keeps the window open; nothing is unloaded in that case.
  if (!form_->OnPeerCloseRequest(forms::UnloadModeKind::FormControlMenu)) {
    event->ignore();
    return;
  }
  event->accept();
  // The window is closed: the form unloads once this event is over.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Tested again because the form may have let go of the window before the queued call runs.
        // If the window itself is destroyed first, Qt drops the call.
        if (form_) form_->Unload();
      },
      Qt::QueuedConnection);
}

void FormWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous show events come from the window system, as when a minimised window is restored;
  // only a show from the program starts the waiting.
  if (!event->spontaneous()) awaitingPaint_ = awaitingManager_ = true;
  placed_ = true;  // from now on the window has the place the window manager gave it
  report();
}

void FormWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  awaitingPaint_ = awaitingManager_ = false;
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (placed_) report();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The reverse of setClientSize: an outer size of 208 × 134 with margins of 4 left, right and
  // bottom and 30 top gives 200 × 100. A window smaller than its margins gives 0, not a negative
  // size.
  clientSize_ = size().shrunkBy(frameMarginsPx()).expandedTo(QSize(0, 0));
  layoutClient();
  invalidateSurface();
  if (form_) form_->OnPeerClientResized(clientSize_.width(), clientSize_.height());
}

void FormWindow::paintEvent(QPaintEvent*) {
  notePainted();
  if (!shaped_) return;
  const double ratio = devicePixelRatioF();
  // Runs before surface(), so that a shape the callback sets for the new ratio is already in the
  // image drawn below.
  if (ratio != shapeRatio_ && onDevicePixelRatioChanged) onDevicePixelRatioChanged(ratio);
  const QImage& image = surface();
  QPainter painter(this);
  // Device pixels one to one: the image already holds every pixel as it is shown.
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  // Replaces the target pixels, alpha included. The default mode would blend, and transparent
  // pixels outside the shape would leave what was there before.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(0, 0), image);
}

}  // namespace qtk

#include "platform/qt/QtFormPeer.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/QtControlPeer.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowShape.h"
#include "platform/qt/X11Desktop.h"
#include "platform/qt/X11Shape.h"

namespace qtk {

QtFormPeer::QtFormPeer(forms::Form& form) : window_(new FormWindow(form)) {
  handle_ = win32::RegisterWindow(*this);
  window_->setHandle(handle_);
}

QtFormPeer::~QtFormPeer() {
  win32::UnregisterWindow(handle_);
  if (window_) {
    window_->detach();
    window_->hide();
    // Not deleted at once: this may run inside one of the window's own handlers.
    window_->deleteLater();
  }
}

std::unique_ptr<forms::ControlPeer> QtFormPeer::CreateControl(forms::Control& control,
                                                              forms::ControlKind kind) {
  return std::make_unique<QtControlPeer>(control, kind, window_->client());
}

void QtFormPeer::SetCaption(const std::u16string& caption) {
  window_->setWindowTitle(ToQString(caption));
  window_->update();
}

void QtFormPeer::SetFrame(const forms::FrameSettings& frame) { window_->setFrame(frame); }

void QtFormPeer::SetBackColor(std::uint32_t bgr) { window_->client()->setBackColor(ToQColor(bgr)); }

void QtFormPeer::SetPicture(const forms::Picture& picture) {
  window_->client()->setPicture(picture);
}

void QtFormPeer::SetMousePointer(forms::MousePointerKind pointer) {
  window_->setBusyCursor(pointer == forms::MousePointerKind::Hourglass);
}

void QtFormPeer::SetFont(const forms::Font& font) { window_->setFont(ToQFont(font)); }

void QtFormPeer::SetClientSize(int width, int height) {
  window_->setClientSize(QSize(width, height));
}

void QtFormPeer::MoveClient(int x, int y) {
  hiddenAt_.reset();  // a place given now wins over the one the window had
  window_->setClientScreenPos(QPoint(x, y));
}

void QtFormPeer::CenterOnScreen(int outerWidth, int outerHeight, int frameLeft, int frameTop) {
  QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  MoveClient(area.x() + (area.width() - outerWidth) / 2 + frameLeft,
             area.y() + (area.height() - outerHeight) / 2 + frameTop);
}

void QtFormPeer::SetTabOrder(const std::vector<forms::ControlPeer*>& order) {
  QWidget* previous = nullptr;
  for (forms::ControlPeer* peer : order) {
    QWidget* w = static_cast<QtControlPeer*>(peer)->widget();
    if (w == nullptr || w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

void QtFormPeer::Show() {
  // weston maps a window shown again 32 pixels up and left of where it was, whatever
  // it asks, but puts a new one where it asks to be.
  if (hiddenAt_ && !window_->isVisible()) window_->renewNativeAt(*hiddenAt_);
  hiddenAt_.reset();
  const bool raise = QGuiApplication::platformName() != QLatin1String("offscreen");
  const bool wasVisible = window_->isVisible();
  const bool onX = QGuiApplication::platformName() == QLatin1String("xcb");
  // A shaped window's picture is composed before anything waits on the X server: the
  // server meanwhile takes in the shape just sent (tens of thousands of rectangles for
  // noise), and the first paint after the map only puts the picture.
  if (!wasVisible && window_->isShaped()) window_->surface();
  const bool manager = onX && x11::WindowManagerRunning();
  // Without a window manager a hidden window is raised before it is shown: restacking a
  // shown window makes the X server work out its clip again, which for a shape of tens
  // of thousands of rectangles costs as much as showing it. A window manager stacks
  // what it maps itself (weston even moves a window restacked before its map, to its
  // frame margin) and is asked once the window is shown.
  if (raise && !wasVisible && onX && !manager) window_->raise();
  window_->show();
  if (raise && (wasVisible || !onX || manager)) window_->raise();
  window_->activateWindow();
}

void QtFormPeer::Hide() {
  // Qt's own idea of the place can be stale under weston (it said 0,0 for a window at
  // 217,75): the server's is asked.
  if (window_->isVisible() && x11::WestonWindowManager()) {
    if (const auto at = x11::RootPosition(window_->nativeId())) {
      const double ratio = window_->devicePixelRatioF();
      hiddenAt_ = QPoint(qRound(at->x() / ratio), qRound(at->y() / ratio));
    }
  }
  window_->hide();
}

bool QtFormPeer::IsVisible() const { return window_ && window_->isVisible(); }

void QtFormPeer::ApplyShape(std::span<const win32::RECT> rects, bool shaped, bool redraw) {
  ApplyWindowShape(*window_, rects, shaped, redraw);
}

}  // namespace qtk

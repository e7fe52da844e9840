#pragma once
// The native top-level window of a form. Two modes:
// - decorated (the default): an ordinary window framed by the desktop; the client
//   area fills it, so its geometry is the client area's;
// - self-framed (for shaped forms): a frameless window of the outer size that paints
//   its own non-client part; the client area lies inside at the frame margins.
// Either way it reports the client area's screen position and size to its form.
#include <QMargins>
#include <QWidget>
#include <functional>

#include "platform/forms/Form.h"
#include "platform/qt/ClientArea.h"
#include "platform/win32/Types.h"

namespace qtk {

class FormWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FormWindow(forms::Form& form);

  // The form, or nullptr once the window has been detached from it.
  forms::Form* form() const { return form_; }
  void detach() { form_ = nullptr; }
  win32::HWND handle() const { return handle_; }
  void setHandle(win32::HWND handle) { handle_ = handle; }

  ClientArea* client() const { return client_; }
  QString caption() const { return windowTitle(); }
  const QImage& backgroundPicture() const { return client_->pictureImage(); }
  QColor backColor() const { return client_->backColor(); }

  // Frame flags of the decorated mode.
  void setFrame(const forms::FrameSettings& frame);
  const forms::FrameSettings& frame() const { return frame_; }
  // Switches between the modes; the client area keeps its place on the screen.
  void setSelfFramed(bool on, const QMargins& margins);
  bool isSelfFramed() const { return selfFramed_; }
  QMargins frameMarginsPx() const { return selfFramed_ ? margins_ : QMargins(); }
  // Paints the non-client part in self-framed mode (over the whole window, before the
  // client area paints itself).
  void setNonClientPainter(std::function<void(QPainter&, FormWindow&)> painter);

  // The wait cursor over the whole window, controls included (a text box's own
  // I-beam gives way to it), until set back.
  void setBusyCursor(bool busy);
  bool hasBusyCursor() const { return busy_; }

  QRect clientScreenRect() const;
  void setClientScreenPos(const QPoint& pos);
  void setClientSize(const QSize& size);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyFlags();
  void layoutClient();
  void report();

  forms::Form* form_;
  win32::HWND handle_ = 0;
  ClientArea* client_;
  forms::FrameSettings frame_;
  bool selfFramed_ = false;
  bool busy_ = false;
  QMargins margins_;
  QSize clientSize_{320, 240};
  std::function<void(QPainter&, FormWindow&)> nonClientPainter_;
};

}  // namespace qtk

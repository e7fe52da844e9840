#pragma once
// The native top-level window of a form. Two modes:
// - decorated (the default): an ordinary window framed by the desktop; the client
//   area fills it, so its geometry is the client area's;
// - self-framed (for shaped forms): a frameless window of the outer size that paints
//   its own non-client part; the client area lies inside at the frame margins.
// Either way it reports the client area's screen position and size to its form.
//
// A shaped window paints itself in one piece: an image of its device size (frame,
// client area, picture, alpha 0 outside the shape) made when something it shows
// changes, and copied to the screen on each paint.
#include <QImage>
#include <QMargins>
#include <QWidget>
#include <functional>
#include <vector>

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
  // Paints the non-client part in self-framed mode, in logical coordinates over the
  // whole window, before the client area.
  void setNonClientPainter(std::function<void(QPainter&, FormWindow&)> painter);

  // The shape (y-x banded, logical window coordinates, inside the window): from now on
  // the window paints itself through its surface image.
  void setShape(std::vector<QRect> rects);
  void clearShape();
  bool isShaped() const { return shaped_; }
  const std::vector<QRect>& shape() const { return shape_; }
  // The image the shaped window paints, in device pixels at the window's device pixel
  // ratio (made now if it is out of date).
  const QImage& surface();
  // Something the surface shows has changed.
  void invalidateSurface();
  // Runs when the window's device pixel ratio is seen to differ from the one its shape
  // was last set for (the window moved to another screen, the scale changed).
  std::function<void(double)> onDevicePixelRatioChanged;
  double shapeRatio() const { return shapeRatio_; }
  void setShapeRatio(double ratio) { shapeRatio_ = ratio; }

  // True from a show until the window has been exposed and painted once.
  bool awaitsFirstPaint() const { return awaitingPaint_; }
  void notePainted() { awaitingPaint_ = false; }
  // True from a show until the message pass has seen a window manager take the window.
  bool awaitsManager() const { return awaitingManager_; }
  void noteManaged() { awaitingManager_ = false; }

  // The wait cursor over the whole window, controls included (a text box's own
  // I-beam gives way to it), until set back.
  void setBusyCursor(bool busy);
  bool hasBusyCursor() const { return busy_; }

  // The X id of the native window as it is now (made if there is none).
  std::uint32_t nativeId();
  // Lets the next show map a new native window asking to be at `pos` (outer top-left);
  // the old one goes. For a hidden window.
  void renewNativeAt(const QPoint& pos);
  // True once the window has a place: one it was given, or the first show's.
  bool isPlaced() const { return placed_; }
  QRect clientScreenRect() const;
  void setClientScreenPos(const QPoint& pos);
  void setClientSize(const QSize& size);

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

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
  // Until the window has a place (one given, or one the window manager chose at the
  // first show), the layer asks for none: the window manager places it.
  bool placed_ = false;
  bool awaitingPaint_ = false;
  bool awaitingManager_ = false;
  QMargins margins_;
  QSize clientSize_{320, 240};
  std::function<void(QPainter&, FormWindow&)> nonClientPainter_;

  bool shaped_ = false;
  std::vector<QRect> shape_;
  QImage surface_;
  bool surfaceDirty_ = true;
  double surfaceRatio_ = 0;
  double shapeRatio_ = 0;
};

}  // namespace qtk

#include "platform/qt/WindowShape.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/qt/DeviceMap.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/X11Shape.h"
#include "platform/win32/SystemMetrics.h"

namespace qtk {
namespace {

// The parts of y-x banded `rects` inside a window of `size`, in order; they stay banded.
// The bands above and below the window are found by search, not visited: a noise
// picture larger than its preview has half of its runs there.
std::vector<QRect> ClipToWindow(std::span<const win32::RECT> rects, const QSize& size) {
  const int width = size.width(), height = size.height();
  const auto first = std::partition_point(rects.begin(), rects.end(),
                                          [](const win32::RECT& r) { return r.bottom <= 0; });
  const auto last = std::partition_point(first, rects.end(),
                                         [height](const win32::RECT& r) { return r.top < height; });
  std::vector<QRect> clipped;
  clipped.reserve(std::size_t(last - first));
  for (auto it = first; it != last; ++it) {
    const win32::RECT& r = *it;
    const int left = std::max(r.left, 0), right = std::min(r.right, width);
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, height);
    if (left < right && top < bottom) clipped.emplace_back(left, top, right - left, bottom - top);
  }
  return clipped;
}

std::vector<QRect> ToDevice(const std::vector<QRect>& rects, const DeviceMap& map) {
  std::vector<QRect> device;
  device.reserve(rects.size());
  for (const QRect& r : rects) {
    const QRect d = map.Rect(r);
    if (!d.isEmpty()) device.push_back(d);
  }
  return device;
}

// The input region for a Wayland surface: the shape itself while it is short, else a
// coarser region that holds it: groups of rows, each from the leftmost to the rightmost
// shape pixel of the group. Each rectangle is one message to the compositor, and
// thousands of them at once overflow the connection (the program is then cut off).
std::vector<QRect> CoarseInput(const std::vector<QRect>& shape) {
  constexpr std::size_t kMaxRects = 128;
  if (shape.size() <= kMaxRects) return shape;
  const int top = shape.front().top(), bottom = shape.back().bottom();
  const int rowsPerGroup = (bottom - top + 1 + int(kMaxRects) - 1) / int(kMaxRects);
  std::vector<QRect> coarse;
  for (const QRect& r : shape) {
    const int group = (r.top() - top) / rowsPerGroup;
    const int groupTop = top + group * rowsPerGroup;
    const QRect cell(QPoint(r.left(), groupTop), QPoint(r.right(), groupTop + rowsPerGroup - 1));
    if (!coarse.empty() && coarse.back().top() == groupTop) {
      coarse.back() = coarse.back().united(cell);
    } else {
      coarse.push_back(cell);
    }
  }
  return coarse;
}

// The non-client part the layer draws for a shaped window, at the metric sizes: a
// 1-pixel border line, the frame band, and the caption bar with the caption.
void PaintNonClient(QPainter& p, FormWindow& w) {
  const win32::FrameMetrics f = win32::LayerFrame();
  const int border = win32::GetSystemMetrics(win32::SM_CXBORDER);
  const QRect outer = w.rect();
  p.fillRect(outer, QColor(0xD4, 0xD0, 0xC8));
  p.setPen(QColor(0x40, 0x40, 0x40));
  for (int i = 0; i < border; ++i) p.drawRect(outer.adjusted(i, i, -1 - i, -1 - i));
  const QRect caption(f.left, f.top - f.caption, outer.width() - f.left - f.right, f.caption);
  QLinearGradient g(caption.topLeft(), caption.topRight());
  g.setColorAt(0, QColor(0x0A, 0x24, 0x6A));
  g.setColorAt(1, QColor(0xA6, 0xCA, 0xF0));
  p.fillRect(caption, g);
  QFont font = w.font();
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(caption.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft, w.caption());
}

// Keeps a window's X shape and sets it again whenever the native window is made anew,
// shown, or put on a screen of another device pixel ratio (the X shape belongs to the
// native window, which Qt may re-create, and is in device pixels).
class ShapeKeeper : public QObject {
 public:
  explicit ShapeKeeper(FormWindow& window) : QObject(&window), window_(&window) {
    setObjectName(kName);
    window.installEventFilter(this);
    window.onDevicePixelRatioChanged = [this](double) { SetX11(false); };
  }
  // The window's keeper, or nullptr. (Found by name: the class has no meta-object of
  // its own for findChild to tell it apart by.)
  static ShapeKeeper* Find(FormWindow& window) {
    return static_cast<ShapeKeeper*>(
        window.findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
  }
  static ShapeKeeper& Of(FormWindow& window) {
    if (ShapeKeeper* k = Find(window)) return *k;
    return *new ShapeKeeper(window);
  }
  static constexpr const char* kName = "rgnShapeKeeper";

  void Set(std::vector<QRect> rects) {
    FormWindow& w = *window_;
    const bool reshape = w.isShaped() && w.isVisible();
    w.setShape(std::move(rects));
    MaskControls();
    SetX11(reshape);
  }
  ~ShapeKeeper() override { x11::DropMapExposures(std::uint32_t(sentTo_), false); }

  void Clear() {
    FormWindow& w = *window_;
    x11::DropMapExposures(std::uint32_t(sentTo_), false);
    sentTo_ = 0;
    w.clearShape();
    w.client()->clearMask();
    if (x11::HasShape()) {
      x11::ClearShape(w.nativeId());
    } else if (QWindow* native = w.windowHandle()) {
      native->setMask(QRegion());
    }
  }

 protected:
  // A new native window never has the shape; one that is shown again keeps it, and
  // sending tens of thousands of rectangles again would cost the server as much again.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || !window_->isShaped()) return false;
    if (event->type() == QEvent::WinIdChange ||
        (event->type() == QEvent::Show && !SentToThisWindow()))
      SetX11(false);
    return false;
  }

 private:
  // Controls paint themselves over the window's surface: a mask keeps them inside the
  // shape where compositors show pixels outside X SHAPE. Only forms with controls pay.
  void MaskControls() {
    FormWindow& w = *window_;
    ClientArea* client = w.client();
    if (client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
      client->clearMask();
      return;
    }
    QRegion region;
    region.setRects(w.shape().data(), int(w.shape().size()));
    const QMargins m = w.frameMarginsPx();
    client->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1)
                                     : region.translated(-m.left(), -m.top()));
  }

  // The X shape, in device pixels. `reshape`: the window is on screen with another
  // shape. Drawing is clipped to the X shape, and compositors that ignore it show the
  // window's whole buffer; so, where one runs, the pixels that leave the shape are
  // painted transparent (through the old and new shapes together) before it shrinks.
  void SetX11(bool reshape) {
    FormWindow& w = *window_;
    if (!x11::HasShape()) {
      SetInputRegion();
      return;
    }
    const double ratio = w.devicePixelRatioF();
    // At ratio 1 the device rectangles are the window's own.
    std::vector<QRect> mapped;
    if (ratio != 1.0) mapped = ToDevice(w.shape(), DeviceMap{ratio});
    const std::span<const QRect> device = ratio != 1.0 ? mapped : std::span(w.shape());
    const auto id = w.nativeId();
    if (reshape && x11::CompositorRunning()) {
      x11::AddToBoundingShape(id, device);
      w.repaint();
    }
    x11::SetShape(id, device);
    w.setShapeRatio(ratio);
    if (sentTo_ != id) x11::DropMapExposures(std::uint32_t(sentTo_), false);
    x11::DropMapExposures(id, true);
    sentTo_ = id;
  }

  // The X shape of the current shape is on the current native window, at its ratio.
  bool SentToThisWindow() {
    FormWindow& w = *window_;
    // The native window as it is now: QWidget's own id stays the old one when the
    // layer makes a new native window for a show (weston).
    return sentTo_ != 0 && WId(w.nativeId()) == sentTo_ && w.shapeRatio() == w.devicePixelRatioF();
  }

  // Without X (native Wayland): the picture's alpha already shows only the shape; the
  // window's mask becomes the surface's input region, so clicks outside the shape go
  // through wherever the compositor honours it. (QWindow's mask, unlike a widget's,
  // does not clip painting.)
  void SetInputRegion() {
    FormWindow& w = *window_;
    w.winId();
    QWindow* native = w.windowHandle();
    if (!native) return;
    const std::vector<QRect> input = CoarseInput(w.shape());
    QRegion region;
    region.setRects(input.data(), int(input.size()));
    native->setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
    w.setShapeRatio(w.devicePixelRatioF());
  }

  QPointer<FormWindow> window_;
  WId sentTo_ = 0;  // the native window the X shape went to last
};

// True where the X shape alone may not cut the window: no X SHAPE (native Wayland), or a
// compositing manager, which may show a window's whole buffer by its alpha. Elsewhere
// an opaque window is cheaper: the X server composites a window with alpha onto the
// screen through its clip, tens of thousands of rectangles for a noise bitmap.
bool NeedsAlpha() { return !x11::HasShape() || x11::CompositorRunning(); }

}  // namespace

// A shaped window draws its own frame: it becomes a frameless top-level window of the
// outer size, its client area at the metric offsets on the screen place it had (a form
// without border has none). Everything outside the region is cut away by the X SHAPE
// bounding shape (which also bounds where it takes clicks) and, where that may not be
// enough, also by the surface the window paints, which has alpha 0 there (the window
// is then translucent).
void ApplyWindowShape(FormWindow& window, std::span<const win32::RECT> rects, bool shaped,
                      bool redraw) {
  ShapeKeeper& keeper = ShapeKeeper::Of(window);
  if (!shaped) {
    keeper.Clear();
    window.setNonClientPainter(nullptr);
    window.setSelfFramed(false, QMargins());
  } else {
    if (!window.testAttribute(Qt::WA_TranslucentBackground) && NeedsAlpha()) {
      window.setAttribute(Qt::WA_TranslucentBackground);
      // The visual is chosen when the native window is made. Becoming self-framed
      // makes it anew; a window that is frameless already is made anew here.
      const bool frameless =
          window.isSelfFramed() || window.frame().borderStyle == forms::BorderStyleKind::None;
      if (window.internalWinId() != 0 && frameless) {
        const bool visible = window.isVisible();
        const QRect geometry = window.geometry();
        window.setWindowFlags(window.windowFlags() ^ Qt::BypassGraphicsProxyWidget);
        if (window.isPlaced()) {
          window.setGeometry(geometry);
        } else {
          window.setAttribute(Qt::WA_Moved, false);
          window.resize(geometry.size());
        }
        if (visible) window.show();
      }
    }
    const bool framed = window.frame().borderStyle != forms::BorderStyleKind::None;
    const win32::FrameMetrics f = win32::LayerFrame();
    window.setSelfFramed(true, framed ? QMargins(f.left, f.top, f.right, f.bottom) : QMargins());
    window.winId();  // the X shape needs the native window, shown or not
    keeper.Set(ClipToWindow(rects, window.size()));
    window.setNonClientPainter(framed ? std::function<void(QPainter&, FormWindow&)>(PaintNonClient)
                                      : nullptr);
  }
  if (redraw) window.update();
}

QRegion AppliedWindowShape(FormWindow& window, bool* shaped) {
  if (shaped) *shaped = window.isShaped();
  QRegion region;
  region.setRects(window.shape().data(), int(window.shape().size()));
  return region;
}

}  // namespace qtk

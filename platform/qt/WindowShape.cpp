#include "platform/qt/WindowShape.h"

#include <QEvent>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <algorithm>
#include <vector>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include "platform/qt/FormWindow.h"
#include "platform/win32/SystemMetrics.h"

namespace qtk {
namespace {

QRegion ToQRegion(std::span<const win32::RECT> rects, const QRect& bounds) {
  // The rectangles come banded and disjoint, so they can be set in one go.
  std::vector<QRect> clipped;
  clipped.reserve(rects.size());
  for (const win32::RECT& r : rects) {
    const QRect q = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)) & bounds;
    if (!q.isEmpty()) clipped.push_back(q);
  }
  QRegion region;
  region.setRects(clipped.data(), int(clipped.size()));
  return region;
}

xcb_connection_t* X11Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return nullptr;
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(x11->connection(), &xcb_shape_id);
  return shape && shape->present ? x11->connection() : nullptr;
}

// Sets (or, with `region` null, removes) the X SHAPE bounding and input shapes.
void SetX11Shape(FormWindow& window, const QRegion* region) {
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (!region) {
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_NONE);
    xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
  } else {
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(std::size_t(region->rectCount()));
    for (const QRect& r : *region)
      rects.push_back({std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                       std::uint16_t(r.height())});
    // A long list is set in parts of at most 8192 rectangles, the first replacing the
    // shape and the rest added to it: one request of the whole list can exceed what the
    // server takes, and is then dropped without a word.
    const std::size_t perRequest =
        std::clamp<std::size_t>((std::size_t(xcb_get_maximum_request_length(c)) - 4) / 2, 1, 8192);
    for (xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT}) {
      std::size_t done = 0;
      do {
        const std::size_t count = std::min(perRequest, rects.size() - done);
        xcb_shape_rectangles(c, done == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION, kind,
                             done == 0 ? XCB_CLIP_ORDERING_YX_BANDED : XCB_CLIP_ORDERING_UNSORTED,
                             id, 0, 0, std::uint32_t(count), rects.data() + done);
        done += count;
      } while (done < rects.size());
    }
  }
  xcb_flush(c);
}

// The non-client part the layer draws for a shaped window, at the metric sizes: a
// 1-pixel border line, the frame band, and the caption bar with the caption.
void PaintNonClient(QPainter& p, FormWindow& w, const QRegion& clip) {
  const win32::FrameMetrics f = win32::LayerFrame();
  const int border = win32::GetSystemMetrics(win32::SM_CXBORDER);
  const QRect outer = w.rect();
  p.setClipRegion(clip);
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

// Keeps a window's shape and sets it again whenever the native window is made anew
// or shown (the X shape belongs to the native window, which Qt may re-create).
class ShapeKeeper : public QObject {
 public:
  explicit ShapeKeeper(FormWindow& window) : QObject(&window), window_(&window) {
    setObjectName(kName);
    window.installEventFilter(this);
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

  void Set(QRegion region) {
    region_ = std::move(region);
    shaped_ = true;
    Apply();
  }
  void Clear() {
    shaped_ = false;
    region_ = QRegion();
    window_->clearMask();
    window_->client()->clearMask();
    SetX11Shape(*window_, nullptr);
  }
  const QRegion& region() const { return region_; }
  bool shaped() const { return shaped_; }

  void Apply() {
    FormWindow& w = *window_;
    // An empty region leaves nothing visible; a widget mask cannot say "nothing", so
    // the masks get a pixel outside the window and the X shape gets no rectangle.
    const QRegion mask = region_.isEmpty() ? QRegion(-1, -1, 1, 1) : region_;
    w.setMask(mask);
    const QMargins m = w.frameMarginsPx();
    w.client()->setMask(mask.translated(-m.left(), -m.top()));
    SetX11Shape(w, &region_);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && shaped_ &&
        (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show))
      Apply();
    return false;
  }

 private:
  QPointer<FormWindow> window_;
  QRegion region_;
  bool shaped_ = false;
};

}  // namespace

// A shaped window draws its own frame: it becomes a frameless, translucent top-level
// window of the outer size, its client area at the metric offsets on the screen place
// it had. Everything outside the region is cut away three times over: by the X SHAPE
// bounding and input shapes, by widget masks (so nothing paints there), and by the
// translucent background (alpha 0 where nothing paints) for compositors that ignore X
// SHAPE on XWayland windows.
void ApplyWindowShape(FormWindow& window, std::span<const win32::RECT> rects, bool shaped,
                      bool redraw) {
  ShapeKeeper& keeper = ShapeKeeper::Of(window);
  if (!shaped) {
    keeper.Clear();
    window.setNonClientPainter(nullptr);
    window.setSelfFramed(false, QMargins());
  } else {
    if (!window.testAttribute(Qt::WA_TranslucentBackground)) {
      window.setAttribute(Qt::WA_TranslucentBackground);
      // The visual is chosen when the native window is made. Becoming self-framed
      // makes it anew; a window that is frameless already is made anew here.
      const bool frameless = window.isSelfFramed() ||
                             window.frame().borderStyle == forms::BorderStyleKind::None;
      if (window.internalWinId() != 0 && frameless) {
        const bool visible = window.isVisible();
        const QRect geometry = window.geometry();
        window.setWindowFlags(window.windowFlags() ^ Qt::BypassGraphicsProxyWidget);
        window.setGeometry(geometry);
        if (visible) window.show();
      }
    }
    const win32::FrameMetrics f = win32::LayerFrame();
    window.setSelfFramed(true, QMargins(f.left, f.top, f.right, f.bottom));
    window.winId();  // the X shape needs the native window, shown or not
    keeper.Set(ToQRegion(rects, window.rect()));
    window.setNonClientPainter([&keeper](QPainter& p, FormWindow& w) {
      PaintNonClient(p, w, keeper.region());
    });
  }
  if (redraw) {
    window.update();
    window.client()->update();
  }
}

QRegion AppliedWindowShape(FormWindow& window, bool* shaped) {
  const ShapeKeeper* keeper = ShapeKeeper::Find(window);
  if (shaped) *shaped = keeper && keeper->shaped();
  return keeper ? keeper->region() : QRegion();
}

}  // namespace qtk

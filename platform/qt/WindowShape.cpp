#include "platform/qt/WindowShape.h"

#include <QRegion>

#include "platform/forms/FrameMetrics.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtConvert.h"

namespace qtk {

// A first version: a mask over the decorated window. The desktop's frame stays, and
// the region's rectangles are moved by the frame offsets onto the client area.
void ApplyWindowShape(FormWindow& window, std::span<const win32::RECT> rects, bool shaped,
                      bool redraw) {
  if (!shaped && rects.empty()) {
    window.clearMask();
  } else {
    const forms::FrameMetrics m = forms::CurrentFrameMetrics();
    const QPoint offset(m.horizontal, m.caption + m.vertical);
    QRegion region;
    for (const win32::RECT& r : rects) {
      if (r.right > r.left && r.bottom > r.top) region += ToQRect(r).translated(-offset);
    }
    if (region.isEmpty()) region = QRegion(-1, -1, 1, 1);  // nothing visible
    window.setMask(region);
  }
  if (redraw) window.update();
}

}  // namespace qtk

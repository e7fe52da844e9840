#pragma once
// Applies a window region to a form's native window.
#include <QRegion>
#include <span>

#include "platform/win32/Types.h"

namespace qtk {

class FormWindow;

// Cuts `window` to the union of `rects` (y-x banded, as a region's rectangles are),
// given in window coordinates ((0, 0) is the outer top-left corner, the client area
// starts at the system metrics' frame offsets). The window then draws its own frame
// and caption at the metric sizes and keeps its client area where it was on the
// screen. `rects` empty with `shaped` false makes the window an ordinary decorated one
// again; empty with `shaped` true leaves nothing visible.
void ApplyWindowShape(FormWindow& window, std::span<const win32::RECT> rects, bool shaped,
                      bool redraw);
// The shape last applied (window coordinates, cut to the window), for tests.
QRegion AppliedWindowShape(FormWindow& window, bool* shaped = nullptr);

}  // namespace qtk

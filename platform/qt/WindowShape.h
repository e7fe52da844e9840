#pragma once
// Applies a window region to a form's native window.
#include <span>

#include "platform/win32/Types.h"

namespace qtk {

class FormWindow;

// Cuts `window` to the union of `rects`, given in window coordinates ((0, 0) is the
// outer top-left corner, the client area starts at the system metrics' frame
// offsets). `rects` empty with `shaped` false makes the window rectangular again;
// empty with `shaped` true leaves nothing visible.
void ApplyWindowShape(FormWindow& window, std::span<const win32::RECT> rects, bool shaped,
                      bool redraw);

}  // namespace qtk

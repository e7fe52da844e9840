#pragma once
// What the program's X windows need to know of the desktop they are on, asked on the
// program's own X connection. Every call answers "no" where there is no X11 connection
// (offscreen, native Wayland).
#include <QPoint>
#include <cstdint>
#include <optional>

namespace qtk::x11 {

// True when weston's X window manager runs (it names itself "Weston WM"). It maps a
// window that is shown again off by its frame margin and ignores moves asked for later,
// but puts a new window where it asks to be.
bool WestonWindowManager();
// True when no window has the keyboard: the focus is None, PointerRoot or the root window.
bool KeyboardWithNobody();
// Where the server has the window's top-left corner, in root (device) coordinates.
std::optional<QPoint> RootPosition(std::uint32_t window);

}  // namespace qtk::x11

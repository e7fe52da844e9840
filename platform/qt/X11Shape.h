#pragma once
// The X SHAPE extension on the program's own X connection, in device pixels. Every call
// does nothing where there is no X11 connection (offscreen, native Wayland) or the server
// has no SHAPE.
#include <QRect>
#include <cstdint>
#include <span>

namespace qtk::x11 {

// True on an X connection whose server has SHAPE.
bool HasShape();
// Sets the bounding shape of `window` to the union of `rects` (window coordinates, y-x
// banded); the window takes input exactly there (it keeps no input shape of its own).
// The shape the server holds has one pixel more, above the window (at 0,-1), which the
// window never shows: it spares the server a quadratic check (see the definition).
void SetShape(std::uint32_t window, std::span<const QRect> rects);
// Adds `rects` to the bounding shape only: widens where the window may draw.
void AddToBoundingShape(std::uint32_t window, std::span<const QRect> rects);
// Gives the window back its plain rectangle.
void ClearShape(std::uint32_t window);
// With `on`, the Expose events that mapping `window` brings are dropped: Qt paints and
// puts the whole window on the map notice anyway, and each put through a shape of tens
// of thousands of rectangles costs the server milliseconds. Later exposures pass.
void DropMapExposures(std::uint32_t window, bool on);
// True when a compositing manager owns the screen (an X compositor, or the window
// manager of a Wayland compositor's X server): it shows the window's pixels by alpha.
bool CompositorRunning();
// True when a window manager owns the screen (the WM_S selection).
bool WindowManagerRunning();
// True once a window manager has taken `window`: its WM_STATE is normal or iconic.
bool ManagedByWindowManager(std::uint32_t window);
// Sends what is queued and waits until the server has handled it.
void Sync();

}  // namespace qtk::x11

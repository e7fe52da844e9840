#pragma once
// How a long X SHAPE rectangle list is best sent, for any X client of the program.
#include <cstddef>

namespace x11 {

// Rectangles per shape request: as many as a request of the plain form carries (65,535
// four-byte units, less the 16-byte header; 8 bytes a rectangle). The server does not
// take the big-request form of a shape request: Xlib's gets BadRequest, xcb's leaves the
// window with an empty shape. Each request after the first makes the server join and
// clip the whole shape again, so fewer is cheaper (67,000 rectangles: 9 parts of 8,192
// cost it 2.4-2.8 ms, 3 parts 1.7).
constexpr std::size_t kShapePart = (65535 * 4 - 16) / 8;

// The one-pixel rectangle that leads a shape list, just above a window with an X border
// of `border` pixels: the window never shows it (the server clips a shape to the window
// and its border) but it spares the server a pass. Whenever the server works out a
// shaped window's clip (map, restack, move, a window above moving) it tells whether the
// window is wholly visible by looking up every rectangle of the shape in the window's
// visible part, each look-up walking its row from the left: for noise, 67,000 rectangles
// of ~140 a row, 11-14 ms of every map on Xvfb. The pass ends at the first rectangle in
// after one out: with this pixel first, at the second (the map then takes 3.2-3.6 ms).
struct LeadPixel {
  int x, y;
};
constexpr LeadPixel LeadPixelAbove(int border) { return {-border, -border - 1}; }

}  // namespace x11

#pragma once
// How a long X SHAPE rectangle list is best sent, for any X client of the program.
#include <algorithm>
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
// True when the lead pixel is a band of its own above a list whose first rectangle has
// this top (so the list stays y-x banded with the pixel first).
constexpr bool LeadsAbove(LeadPixel lead, int firstTop) { return firstTop > lead.y; }

// Sends a y-x banded list of `count` rectangles in parts of at most `perRequest`
// (1..kShapePart) through send(set, first, n): set = true replaces the shape, false adds
// to it. Each part is a run of the banded list and so banded itself: the server takes it
// as it is. With `replace`, a list longer than one request goes to an emptied shape, part
// by part: shrinking a shown window from one complex shape to another makes the server
// repaint what it uncovers clipped to a region as complex (76 ms against 5.2 s on Xvfb
// for 67,000 rectangles); from an empty shape it only ever adds. An empty list is one
// request of no rectangles.
template <class SendPart>
void SendInParts(std::size_t count, std::size_t perRequest, bool replace, const SendPart& send) {
  const std::size_t part = std::clamp<std::size_t>(perRequest, 1, kShapePart);
  bool set = replace;
  if (replace && count > kShapePart) {
    send(true, 0, 0);
    set = false;
  }
  std::size_t done = 0;
  do {
    const std::size_t n = std::min(part, count - done);
    send(set, done, n);
    set = false;
    done += n;
  } while (done < count);
}

}  // namespace x11

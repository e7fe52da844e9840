#pragma once
// The outline of a region as closed contours along pixel edges: the outer edges and
// the edges of holes, each walked once, clockwise on screen around the shape. Filled
// with the even-odd rule the contours give exactly the region's pixels.
#include <span>
#include <string>

#include "platform/win32/Types.h"

namespace rgnexport {

// SVG path data ("M x y H x V y ... Z", one subpath per contour) of the region given
// by its banded rectangle list.
std::string OutlinePath(std::span<const win32::RECT> rects);

}  // namespace rgnexport

#pragma once
// Sorting of a region's pending rectangles before their bulk merge.
#include "platform/win32/RectBuf.h"

namespace win32 {

// Sorts by top, then left (the order of a banded list), in time linear in the count.
// Every rectangle of `v` lies in `box` and none is empty. True when every rectangle is
// one pixel high (a run), found on the way.
bool SortByTopLeft(RectBuf& v, const RECT& box);

}  // namespace win32

#pragma once
// GDI regions behind HRGN handles. The layer issues the handles and checks every one it
// is given, so a stale, foreign or deleted handle gives an error result, never a crash.
// A region that a window has accepted (SetWindowRgn) belongs to that window: it cannot
// be deleted or changed through its handle until the window lets it go.
#include <cstddef>
#include <span>

#include "platform/win32/Types.h"

namespace win32 {

class Region;

// Results of the region calls.
constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_ERROR = ERROR;

// Modes of CombineRgn.
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

// A new region of the pixels left..right-1, top..bottom-1 (swapped edges are put in
// order; a rectangle of width or height 0 gives an empty region). 0 when the layer
// holds as many regions as it allows.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
// dest := src1 `mode` src2 (RGN_COPY: dest := src1; src2 is not looked at). dest may be
// one of the sources. The kind of the result (NULLREGION, SIMPLEREGION, COMPLEXREGION),
// or ERROR for an unknown mode or handle, or a dest that a window owns.
int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int mode);
// Frees a region. FALSE for an unknown handle and for a region a window owns.
BOOL DeleteObject(HGDIOBJ hObject);
// The bounding box into *rect (all zero when empty) and the kind, ERROR for an unknown
// handle or a null rect.
int GetRgnBox(HRGN hrgn, RECT* rect);
// TRUE when pixel (x, y) is in the region; FALSE also for an unknown handle.
BOOL PtInRegion(HRGN hrgn, int x, int y);
// TRUE when some pixel of *rect (swapped edges put in order) is in the region; FALSE
// also for an unknown handle or a null rect. Stops at the first such pixel, so it costs
// a search, not a pass over the region.
BOOL RectInRegion(HRGN hrgn, const RECT* rect);
// TRUE when both regions hold the same pixels; FALSE also for an unknown handle.
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);

// For the layer itself (window shapes, tests).
// The banded rectangle list of a region; empty for an unknown handle. Valid until the
// region is next changed or freed.
std::span<const RECT> RegionRects(HRGN hrgn);
// The region behind a handle, nullptr for an unknown one.
const Region* LookupRegion(HRGN hrgn);
// Number of live regions, to find leaks.
std::size_t LiveRegionCount();
// The window that owns the region, 0 when none (or unknown handle).
HWND RegionOwner(HRGN hrgn);
// Gives the region to `hWnd`. FALSE for an unknown handle or one another window owns.
BOOL ClaimRegion(HRGN hrgn, HWND hWnd);
// Frees a region that `hWnd` owns; anything else is left alone.
void FreeWindowOwnedRegion(HRGN hrgn, HWND hWnd);

}  // namespace win32

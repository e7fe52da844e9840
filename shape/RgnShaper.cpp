#include "shape/RgnShaper.h"

#include <limits>

#include "platform/forms/Picture.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/VirtualMemory.h"
#include "platform/win32/WindowRgn.h"
#include "rgnfile/RgpReader.h"
#include "rgnfile/RunRec.h"
#include "shape/RgnShapeError.h"

namespace shape::RgnShaper {
namespace {

using namespace win32;

// The module's region: 0, the region being built, or one a window refused.
HRGN g_shapeRgn = 0;

// The record table: kTableLast + 1 slots in pages that are only touched as records
// arrive, so a short file costs little. Kept from call to call: a test display that
// reads 250,000 records would otherwise fault in 3 MB of fresh pages and give them
// back each time (1-5 ms). Nothing is cleared: a call reads back only the records its
// own file filled.
using RecordTable = ZeroTable<rgnfile::RunRec>;

rgnfile::RunRec* Records() {
  static const RecordTable table(std::size_t(rgnfile::kTableLast) + 1);
  return table.get();
}

bool Fits(std::int64_t v) {
  return v >= std::numeric_limits<std::int32_t>::min() &&
         v <= std::numeric_limits<std::int32_t>::max();
}

// Every edge of every run rectangle must be a 32-bit value; checked before any region
// is made, so a bad file leaves nothing behind.
void CheckCoordinates(const rgnfile::RunRec* table, std::int32_t n, std::int32_t dx,
                      std::int32_t dy, const std::u16string& path) {
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int64_t left = std::int64_t(dx) + table[i].X;
    const std::int64_t top = std::int64_t(dy) + table[i].Y;
    if (!Fits(left) || !Fits(top) || !Fits(left + table[i].Width) || !Fits(top + 1))
      throw RgnShapeError(RgnShapeErrorKind::CoordinateOverflow, path, i);
  }
}

// True when the region leaves at least one pixel of the window's outer rectangle; the
// search stops at the first such pixel.
bool ShowsAnything(HRGN region, const forms::Form& window) {
  const forms::Form::FrameSize f = window.Frame();
  const RECT bounds{0, 0, f.left + window.ClientPixelWidth() + f.right,
                    f.top + window.ClientPixelHeight() + f.bottom};
  return RectInRegion(region, &bounds) != FALSE;
}

void DropShapeRgn() {
  if (g_shapeRgn != 0) DeleteObject(g_shapeRgn);
  g_shapeRgn = 0;
}

}  // namespace

namespace detail {

// One rectangle of one pixel height per run, joined in file order. Kept out of line and
// out of interprocedural optimisation, so every program that links it (the benchmarks
// too) runs the same machine code for the loop. Not vectorised across statements: that
// would pack each run's rectangle into one 16-byte store that the next call reads back
// field by field, which waits for the store (and takes a quarter more instructions).
[[gnu::noipa, gnu::optimize("no-tree-slp-vectorize")]] void BuildShapeRgn(
    const rgnfile::RunRec* table, std::int32_t n, std::int32_t dx, std::int32_t dy) {
  const auto& first = table[1];
  g_shapeRgn =
      CreateRectRgn(dx + first.X, dy + first.Y, dx + first.X + first.Width, dy + first.Y + 1);
  // The handle in a local: the module's variable may be seen by other code, so the
  // loop would load it again after every call that stores memory.
  const HRGN shape = g_shapeRgn;
  for (const rgnfile::RunRec *r = table + 2, *end = table + n + 1; r < end; ++r) {
    const HRGN run = CreateRectRgn(dx + r->X, dy + r->Y, dx + r->X + r->Width, dy + r->Y + 1);
    CombineRgn(shape, shape, run, RGN_OR);
    DeleteObject(run);
  }
}

}  // namespace detail

std::int32_t ApplyRgnFile(forms::Form& window, const std::u16string& rgpPath,
                          const std::u16string& bitmapPath) {
  // A region an earlier call could not hand over is freed, not lost.
  DropShapeRgn();
  rgnfile::RunRec* const table = Records();
  std::int32_t n = 0;

  // Everything that can fail comes before the window is touched.
  const forms::Picture picture = forms::LoadPicture(bitmapPath);
  rgnfile::ReadRgpFile(rgpPath, table, n);  // opens under a free file number

  const std::int32_t dy = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER) +
                          GetSystemMetrics(SM_CYDLGFRAME);
  const std::int32_t dx = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME);
  CheckCoordinates(table, n, dx, dy, rgpPath);

  detail::BuildShapeRgn(table, n, dx, dy);
  if (!ShowsAnything(g_shapeRgn, window)) {
    DropShapeRgn();
    throw RgnShapeError(RgnShapeErrorKind::EmptyShape, rgpPath);
  }

  window.Picture(picture);  // loads the form, hidden, if it is not loaded
  const std::int32_t result = SetWindowRgn(window.hWnd(), g_shapeRgn, -1);
  if (result != 0) g_shapeRgn = 0;  // the window owns it now
  return result;
}

void ReleaseRgn() { DropShapeRgn(); }

HRGN ShapeRgn() { return g_shapeRgn; }

}  // namespace shape::RgnShaper

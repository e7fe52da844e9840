#pragma once
// Shapes any form from a region project file (.rgp) written by this system and the
// bitmap it was made from: the bitmap becomes the form's background picture and the
// form's window region becomes the union of the file's runs, each moved by the frame
// offsets of the system metrics so that it lies over its pixels of the picture.
//
//   shape::RgnShaper::ApplyRgnFile(myForm, u"/path/logo.rgp", u"/path/logo.bmp");
//   myForm.Show();
//
// The module holds a region only while it builds one, and afterwards only a region
// that the window refused; a region the window accepts belongs to the window.
#include <cstdint>
#include <string>

#include "platform/forms/Form.h"
#include "platform/win32/Types.h"
#include "rgnfile/RunRec.h"

namespace shape::RgnShaper {

// Loads the picture, reads the file, builds the region (one CombineRgn per record after
// the first, in file order) and hands it to the window with SetWindowRgn; returns
// SetWindowRgn's result (nonzero: the window took the region). A refused region stays
// in ShapeRgn() until ReleaseRgn or the next call, which frees it first.
//
// Nothing is changed on the window when the picture cannot be loaded
// (forms::PictureError), the file cannot be read (forms::FileError), its text is no
// list of runs or holds no record or too many (rgnfile::RgpFormatError), or its runs
// would leave the window without a visible pixel or leave 32-bit coordinates
// (shape::RgnShapeError). No region is left over after a throw.
std::int32_t ApplyRgnFile(forms::Form& window, const std::u16string& rgpPath,
                          const std::u16string& bitmapPath);

// Frees the region the module holds, if any.
void ReleaseRgn();

// The region the module holds (0 when none).
win32::HRGN ShapeRgn();

namespace detail {
// Steps of ApplyRgnFile, for the benchmarks: makes ShapeRgn() the union of the run
// rectangles of table[1..n] (n >= 1, coordinates checked), each moved by (dx, dy), with
// one CreateRectRgn, CombineRgn and DeleteObject per run after the first, in order.
void BuildShapeRgn(const rgnfile::RunRec* table, std::int32_t n, std::int32_t dx, std::int32_t dy);
}  // namespace detail

}  // namespace shape::RgnShaper

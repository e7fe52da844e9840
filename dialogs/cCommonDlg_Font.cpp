// The font dialog.
#include <cmath>
#include <limits>
#include <string>

#include "dialogs/DialogError.h"
#include "dialogs/GlobalBlock.h"
#include "dialogs/cCommonDlg.h"
#include "platform/win32/DeviceCaps.h"
#include "platform/win32/FontDlg.h"

namespace {

// The toolkit's run-time error number for a division by zero.
constexpr DialogErrorKind kDivisionByZero = static_cast<DialogErrorKind>(11);

// Nearest integer, ties to the even neighbour.
double RoundHalfEven(double x) {
  // Floor makes the difference lie in 0 to below 1 for negative x too: -12.5 gives lower -13,
  // which is odd, so the tie goes to -12. 2.5 stays at 2 and 3.5 becomes 4.
  const double lower = std::floor(x);
  const double diff = x - lower;
  if (diff < 0.5) return lower;
  if (diff > 0.5) return lower + 1.0;
  return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Points per pixel of the device: 72 / LOGPIXELSY.
double PointsPerPixel(win32::HDC dc) {
  const int logPixelsY = win32::GetDeviceCaps(dc, win32::LOGPIXELSY);
  // Floating-point division would not fail here: it would give infinity, and the height computed
  // from it would silently become 0.
  if (logPixelsY == 0) {
    throw DialogError(kDivisionByZero, "ShowFont: the device reports 0 pixels per inch");
  }
  return 72.0 / static_cast<double>(logPixelsY);
}

// A LOGFONT height may be negative, so the sign is dropped: -16 pixels at 96 per inch is -16 x
// 0.75 = -12, stored as 12. The negated comparison also rejects NaN.
std::int16_t ToFontSize(double points) {
  const double whole = RoundHalfEven(std::fabs(points));
  if (!(whole <= std::numeric_limits<std::int16_t>::max())) {
    throw DialogError(DialogErrorKind::Overflow, "ShowFont: size outside the 16-bit range");
  }
  return static_cast<std::int16_t>(whole);
}

// 10 points at 96 pixels per inch are 10 / 0.75 = 13.33, so 13 pixels; read back, 9.75 rounds to
// 10 again.
win32::LONG ToHeight(double pixels) {
  const double whole = RoundHalfEven(pixels);
  if (!(whole >= std::numeric_limits<win32::LONG>::min() &&
        whole <= std::numeric_limits<win32::LONG>::max())) {
    throw DialogError(DialogErrorKind::Overflow, "ShowFont: height outside the 32-bit range");
  }
  return static_cast<win32::LONG>(whole);
}

}  // namespace

void cCommonDlg::ShowFont() {
  win32::LOGFONTA font{};
  font.lfWeight = m_FontBold != 0 ? win32::FW_BOLD : win32::FW_NORMAL;
  font.lfItalic = m_FontItalic != 0 ? 1 : 0;
  font.lfUnderline = m_FontUnderline != 0 ? 1 : 0;
  font.lfStrikeOut = m_FontStrikethru != 0 ? 1 : 0;
  win32::PutFaceName(m_FontName, font.lfFaceName);
  // Cell height (positive) in pixels of the owner's device. Both throw before any
  // block exists: no owner form, or a device without pixels per inch.
  font.lfHeight = ToHeight(static_cast<double>(m_FontSize) / PointsPerPixel(OwnerDC()));

  win32::CHOOSEFONTA cf{};
  {
    GlobalBlock block;
    // Leaving here or at the lock keeps every property as it was, CancelButton included.
    if (!block.Allocate(sizeof font)) return;
    if (!block.Lock()) return;  // the block is freed on the way out
    win32::RtlMoveMemory(block.Address(), &font, sizeof font);
    cf.lStructSize = win32::kChooseFontSize;
    cf.hwndOwner = OwnerWindow();
    cf.hDC = 0;
    cf.lpLogFont = static_cast<win32::LOGFONTA*>(block.Address());
    cf.iPointSize = 0;
    // Without CF_INITTOLOGFONTSTRUCT the dialog would ignore the font passed in. The flag is added
    // for this call only; m_Flags keeps its value.
    cf.Flags = static_cast<win32::DWORD>(m_Flags) | win32::CF_INITTOLOGFONTSTRUCT;
    cf.rgbColors = static_cast<win32::COLORREF>(m_Color);
    cf.nSizeMin = m_Min;
    cf.nSizeMax = m_Max;
    if (win32::ChooseFontA(&cf) != 0) {
      m_CancelButton = False;
    } else {
      // Zero means a plain cancel or a failure; only the extended error tells them apart. A
      // confirm leaves ErrNumber untouched.
      m_ErrNumber = ExtendedError();
      m_CancelButton = True;
    }
    // The dialog wrote its choice into the block, so it must be copied out before the block is
    // freed.
    win32::RtlMoveMemory(&font, block.Address(), sizeof font);
  }  // unlocked, then freed

  // Both branches above have just set CancelButton, so this tests the current dialog, not an
  // earlier one.
  if (m_CancelButton != 0) {
    m_FontBold = False;
    m_FontItalic = False;
    m_FontName.clear();
    m_FontSize = 0;
    m_FontStrikethru = False;
    m_FontUnderline = False;
    m_Color = 0;
    return;
  }
  // Weights from 500 up count as bold, so a 600 font is sent as FW_BOLD next time.
  m_FontBold = font.lfWeight >= 500 ? True : False;
  m_FontItalic = font.lfItalic != 0 ? True : False;
  m_FontName = win32::GetFaceName(font.lfFaceName);
  m_FontSize = ToFontSize(PointsPerPixel(OwnerDC()) * static_cast<double>(font.lfHeight));
  m_FontStrikethru = font.lfStrikeOut != 0 ? True : False;
  m_FontUnderline = font.lfUnderline != 0 ? True : False;
  m_Color = static_cast<std::int32_t>(cf.rgbColors);
}

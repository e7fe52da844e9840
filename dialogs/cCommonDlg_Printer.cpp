// The print dialog.
#include <limits>
#include <optional>

#include "dialogs/cCommonDlg.h"
#include "platform/win32/PrintDlg.h"

namespace {

// A page, bound or copy value as its 16-bit two's complement (-1 goes in as 65535);
// nothing for a value outside -32768 to 32767.
std::optional<win32::WORD> ToWord(std::int32_t value) {
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<win32::WORD>(static_cast<std::int16_t>(value));
}

// A returned field read as signed 16 bits (65535 comes back as -1).
std::int32_t FromWord(win32::WORD value) { return static_cast<std::int16_t>(value); }

}  // namespace

// Never throws: a missing owner form or a value that does not fit its 16-bit field ends
// the operation silently, with Action 5 and ErrNumber 0.
void cCommonDlg::ShowPrinter() {
  m_Action = 5;
  m_ErrNumber = 0;
  try {
    win32::PRINTDLGA pd{};
    pd.lStructSize = win32::kPrintDlgSize;
    pd.hwndOwner = OwnerWindow();
    pd.hDC = m_hdc;
    pd.Flags = static_cast<win32::DWORD>(m_Flags);
    const auto from = ToWord(m_FromPage);
    if (!from) return;
    const auto to = ToWord(m_ToPage);
    if (!to) return;
    const auto min = ToWord(m_Min);
    if (!min) return;
    const auto max = ToWord(m_Max);
    if (!max) return;
    const auto copies = ToWord(m_Copies);
    if (!copies) return;
    pd.nFromPage = *from;
    pd.nToPage = *to;
    pd.nMinPage = *min;
    pd.nMaxPage = *max;
    pd.nCopies = *copies;

    const win32::BOOL result = win32::PrintDlgA(&pd);
    if (result == 0) {
      // A failed dialog reports its extended error (0 for a plain cancel), so a caller
      // can tell a missing printer from a confirmed dialog.
      m_ErrNumber = ExtendedError();
      if (m_CancelError != 0) m_CancelButton = True;
    } else if (result == 1) {
      m_FromPage = FromWord(pd.nFromPage);
      m_ToPage = FromWord(pd.nToPage);
      m_Min = FromWord(pd.nMinPage);
      m_Max = FromWord(pd.nMaxPage);
      m_Copies = FromWord(pd.nCopies);
    } else {
      m_ErrNumber = ExtendedError();
    }
  } catch (...) {
    // The operation's error guard: it ends here, keeping what it had set.
  }
}

// The colour dialog.
#include <array>

#include "dialogs/GlobalBlock.h"
#include "dialogs/cCommonDlg.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/ColorDlg.h"
#include "platform/win32/Module.h"

namespace {

constexpr win32::COLORREF kWhite = 0xFFFFFF;
constexpr std::size_t kTableBytes = sizeof(win32::COLORREF) * win32::kCustomColorCount;
static_assert(kTableBytes == 64);

}  // namespace

void cCommonDlg::ShowColor() {
  // Sixteen white custom colours, new in every call: what the user defines is not kept.
  std::array<win32::COLORREF, win32::kCustomColorCount> table;
  table.fill(kWhite);

  // The record starts all 0, so a failed allocation or lock leaves rgbResult 0.
  win32::CHOOSECOLORA cc{};
  {
    GlobalBlock block;
    if (block.Allocate(kTableBytes) && block.Lock()) {
      win32::RtlMoveMemory(block.Address(), table.data(), kTableBytes);
      // The template name is the text "0"; the platform receives its ANSI copy.
      const std::string templateName = win32::ToAnsi(u"0");
      cc.lStructSize = win32::kChooseColorSize;
      cc.hwndOwner = OwnerWindow();  // throws without an owner; the block is released
      cc.hInstance = win32::GetModuleHandleA(nullptr);
      cc.rgbResult = static_cast<win32::COLORREF>(m_Color);
      cc.lpCustColors = static_cast<win32::COLORREF*>(block.Address());
      cc.Flags = static_cast<win32::DWORD>(m_Flags);
      cc.lCustData = 0;
      cc.lpfnHook = nullptr;
      cc.lpTemplateName = templateName.c_str();
      if (win32::ChooseColorA(&cc) != 0) {
        m_CancelButton = False;
      } else {
        m_ErrNumber = ExtendedError();
        m_CancelButton = True;
      }
    }
  }  // unlocked (when locked) and freed here
  m_Color = static_cast<std::int32_t>(cc.rgbResult);
}

/*
 * Hands the request to the installed message box backend and returns its answer unchanged.
 */
#include "platform/forms/MsgBox.h"

#include "platform/forms/Backend.h"
#include "platform/win32/MessageBoxUi.h"
#include "platform/win32/UiBackend.h"

namespace forms {

std::int32_t MsgBox(const std::u16string& prompt, std::uint32_t buttonsAndIcon,
                    const std::u16string& title) {
  win32::MessageBoxUi* ui = win32::CurrentUi().messageBox;
  if (ui == nullptr) return 0;
  const Backend* backend = CurrentBackend();
  // Without a forms backend the box is still shown, with owner 0.
  const win32::HWND owner = backend ? backend->ActiveWindow() : 0;
  return ui->show(owner, prompt, title, buttonsAndIcon);
}

}  // namespace forms

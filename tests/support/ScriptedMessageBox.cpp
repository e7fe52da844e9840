/*
 * Takes over the message box slot, records each box before onShow sees it, and answers OK.
 */
#include "tests/support/ScriptedMessageBox.h"

namespace rgntest {

ScriptedMessageBox::ScriptedMessageBox() : saved_(win32::CurrentUi()) {
  win32::CurrentUi().messageBox = this;
}

ScriptedMessageBox::~ScriptedMessageBox() {
  // A backend put in the slot since then stays there; other slots are not touched.
  if (win32::CurrentUi().messageBox == this) win32::CurrentUi().messageBox = saved_.messageBox;
}

win32::INT ScriptedMessageBox::show(win32::HWND owner, const std::u16string& text,
                                    const std::u16string& caption, win32::UINT style) {
  boxes_.push_back(Box{owner, text, caption, style});
  if (onShow) onShow(boxes_.back());
  return win32::IDOK;
}

}  // namespace rgntest

#pragma once
// A message box backend for tests: records every box it is asked to show and answers
// OK at once. Installs itself in win32::CurrentUi() for its lifetime.
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/MessageBoxUi.h"
#include "platform/win32/UiBackend.h"

namespace rgntest {

class ScriptedMessageBox : public win32::MessageBoxUi {
 public:
  struct Box {
    win32::HWND owner;
    std::u16string text;
    std::u16string caption;
    win32::UINT style;
  };

  ScriptedMessageBox();
  ~ScriptedMessageBox() override;

  win32::INT show(win32::HWND owner, const std::u16string& text, const std::u16string& caption,
                  win32::UINT style) override;

  const std::vector<Box>& boxes() const { return boxes_; }
  void clear() { boxes_.clear(); }
  // Runs while a box is "open" (after it is recorded, before OK is answered), so a
  // test can look at the program's state at that moment.
  std::function<void(const Box&)> onShow;

 private:
  std::vector<Box> boxes_;
  win32::UiBackend saved_;
};

}  // namespace rgntest

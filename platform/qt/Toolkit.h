#pragma once
// Start-up of the Qt toolkit: made once in main() (and in widget tests) before any form
// is shown. Creates the QApplication, sets the Japanese UI font, installs the forms
// backend and the default modal UI backends (message box, dialogs, help).
#include <memory>

#include "platform/win32/UiBackend.h"

class QApplication;
class QTranslator;

namespace forms {
class Form;
}

namespace qtk {

class QtBackend;
class QtMessageBox;
class KeyboardKeeper;

class Toolkit {
 public:
  Toolkit(int& argc, char** argv);
  ~Toolkit();
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // Shows `startup` and runs the message loop; returns the exit code.
  int Run(forms::Form& startup);

 private:
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QtBackend> backend_;
  std::unique_ptr<QtMessageBox> messageBox_;
  std::unique_ptr<QTranslator> translator_;
  std::unique_ptr<KeyboardKeeper> keyboardKeeper_;
  win32::UiBackend savedUi_;
};

}  // namespace qtk

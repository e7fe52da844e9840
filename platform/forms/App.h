#pragma once
// Process-wide services of the toolkit.
#include <string>

#include "platform/forms/Types.h"

namespace forms {

class Form;

// The program's folder (where its executable lies), no trailing separator.
std::u16string AppPath();
// The process's current directory.
std::u16string CurDir();
// Ends the process at once: no handler runs, nothing is flushed.
[[noreturn]] void End();
// Lets pending window messages run once.
void DoEvents();
// The screen's twips per pixel (1440 / logical dpi; 15 at 96 dpi).
Single TwipsPerPixelX();
Single TwipsPerPixelY();
// Shows the start-up form and runs the message loop; returns the exit code.
int RunApplication(Form& startup);

}  // namespace forms

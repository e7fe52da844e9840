#pragma once
// The native side of the forms toolkit: platform/qt installs one at start-up
// (qtk::Toolkit). Without one, forms keep their properties but make no windows, and
// pictures cannot be decoded.
#include <memory>
#include <string>

#include "platform/forms/FormPeer.h"
#include "platform/win32/Types.h"

namespace forms {

class Form;
class Picture;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual std::unique_ptr<FormPeer> CreateForm(Form& form) = 0;
  // Decodes a picture file; throws PictureError.
  virtual Picture DecodePicture(const std::u16string& path) = 0;
  // One pass of pending window messages.
  virtual void DoEvents() = 0;
  // Logical dots per inch of the screen.
  virtual int LogicalDpiX() const = 0;
  virtual int LogicalDpiY() const = 0;
  // The active (foreground) form's window, or 0.
  virtual win32::HWND ActiveWindow() const = 0;
  // The family of the default UI font.
  virtual std::u16string DefaultFontName() const = 0;
  // Called just before the process ends at once: leaves the screen cheap to repaint.
  virtual void BeforeEnd() {}
  // Runs the message loop until the application quits; returns its exit code.
  virtual int Run() = 0;
};

// The backend in force, or nullptr.
Backend* CurrentBackend();
// Installs `backend` (not owned; nullptr removes it).
void InstallBackend(Backend* backend);

}  // namespace forms

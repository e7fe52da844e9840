#pragma once
// The forms toolkit's native side on Qt Widgets: windows, picture decoding, the
// message loop and the screen's resolution.
#include "platform/forms/Backend.h"

namespace qtk {

class QtBackend : public forms::Backend {
 public:
  std::unique_ptr<forms::FormPeer> CreateForm(forms::Form& form) override;
  forms::Picture DecodePicture(const std::u16string& path) override;
  void DoEvents() override;
  void BeforeEnd() override;
  int LogicalDpiX() const override;
  int LogicalDpiY() const override;
  win32::HWND ActiveWindow() const override;
  std::u16string DefaultFontName() const override;
  int Run() override;
};

}  // namespace qtk

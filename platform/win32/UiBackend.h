#pragma once
// The one replaceable backend for everything that shows modal UI: message boxes, the
// common dialogs and the help engines. platform/qt installs the real Qt dialogs at
// start-up; tests install scripted ones that record what they were handed and answer
// as told. Each concern's interface is declared in its own header.

namespace win32 {

class MessageBoxUi;   // platform/win32/MessageBoxUi.h
class FileDialogUi;   // platform/win32/FileDialogUi.h
class ColorDialogUi;  // platform/win32/ColorDialogUi.h
class FontDialogUi;   // platform/win32/FontDialogUi.h
class PrintDialogUi;  // platform/win32/PrintDialogUi.h
class HelpUi;         // platform/win32/HelpUi.h

struct UiBackend {
  MessageBoxUi* messageBox = nullptr;
  FileDialogUi* fileDialog = nullptr;
  ColorDialogUi* colorDialog = nullptr;
  FontDialogUi* fontDialog = nullptr;
  PrintDialogUi* printDialog = nullptr;
  HelpUi* help = nullptr;
};

// The backend in force. A slot left nullptr means "none installed": the call that needs
// it fails as the platform fails a dialog it cannot create.
UiBackend& CurrentUi();

// Replaces the backend for the lifetime of the object, restoring the previous one after.
class ScopedUi {
 public:
  explicit ScopedUi(const UiBackend& ui) : saved_(CurrentUi()) { CurrentUi() = ui; }
  ~ScopedUi() { CurrentUi() = saved_; }
  ScopedUi(const ScopedUi&) = delete;
  ScopedUi& operator=(const ScopedUi&) = delete;

 private:
  UiBackend saved_;
};

}  // namespace win32

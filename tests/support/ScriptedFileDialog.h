#pragma once
// A scripted file dialog backend: records every record it is handed over, with the
// bytes of each of its buffers, and answers from a script (cancel when the script is
// empty). Install it with Install(), which keeps the other backend slots as they are.
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/FileDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace rgntest {

struct ShownFileDialog {
  win32::FileDialogRequest request;       // its record pointer is cleared
  win32::OPENFILENAMEA record;            // the record as handed over
  std::optional<std::string> filter;      // up to and including the list's final NUL
  std::optional<std::string> file;        // nMaxFile bytes
  std::optional<std::string> fileTitle;   // nMaxFileTitle bytes
  std::optional<std::string> initialDir;  // up to its NUL
  std::optional<std::string> title;
  std::optional<std::string> defExt;
  std::optional<std::string> customFilter;
  std::optional<std::string> templateName;
};

class ScriptedFileDialog : public win32::FileDialogUi {
 public:
  std::vector<ShownFileDialog> shown;
  std::deque<win32::FileDialogAnswer> answers;
  // Runs while the dialog is "open" (after recording), e.g. to look at the process.
  std::function<void(const win32::FileDialogRequest&)> whileOpen;

  void Confirm(std::vector<std::u16string> paths) {
    answers.push_back({win32::DialogAnswer::Confirmed(), std::move(paths)});
  }
  void Cancel() { answers.push_back({win32::DialogAnswer::Cancelled(), {}}); }
  void Fail(win32::DWORD code) { answers.push_back({win32::DialogAnswer::Failed(code), {}}); }

  win32::FileDialogAnswer Show(const win32::FileDialogRequest& request) override {
    const win32::OPENFILENAMEA& r = *request.record;
    ShownFileDialog s;
    s.request = request;
    s.request.record = nullptr;
    s.record = r;
    if (r.lpstrFilter) {
      const char* p = r.lpstrFilter;
      while (*p != '\0' || *(p + 1) != '\0') ++p;
      s.filter = std::string(r.lpstrFilter, static_cast<std::size_t>(p - r.lpstrFilter) + 2);
    }
    if (r.lpstrFile) s.file = std::string(r.lpstrFile, r.nMaxFile);
    if (r.lpstrFileTitle) s.fileTitle = std::string(r.lpstrFileTitle, r.nMaxFileTitle);
    if (r.lpstrInitialDir) s.initialDir = std::string(r.lpstrInitialDir);
    if (r.lpstrTitle) s.title = std::string(r.lpstrTitle);
    if (r.lpstrDefExt) s.defExt = std::string(r.lpstrDefExt);
    if (r.lpstrCustomFilter) s.customFilter = std::string(r.lpstrCustomFilter);
    if (r.lpTemplateName) s.templateName = std::string(r.lpTemplateName);
    shown.push_back(std::move(s));
    if (whileOpen) whileOpen(request);
    if (answers.empty()) return {win32::DialogAnswer::Cancelled(), {}};
    win32::FileDialogAnswer a = std::move(answers.front());
    answers.pop_front();
    return a;
  }

  // Puts this backend in the file dialog slot for the lifetime of the returned guard.
  win32::ScopedUi Install() {
    win32::UiBackend ui = win32::CurrentUi();
    ui.fileDialog = this;
    return win32::ScopedUi(ui);
  }
};

}  // namespace rgntest

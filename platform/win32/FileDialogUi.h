#pragma once
// Backend interface of the open-file and save-file dialogs (UiBackend::fileDialog).
// GetOpenFileNameA / GetSaveFileNameA check the record, decode its ANSI texts into a
// FileDialogRequest, and write the answer's paths back into the record's buffers.
#include <string>
#include <vector>

#include "platform/win32/CommDlgError.h"
#include "platform/win32/FileDlg.h"

namespace win32 {

enum class FileDialogKind { Open, Save };

struct FileFilter {
  std::u16string description;            // shown in the filter list
  std::vector<std::u16string> patterns;  // "*.rgp", from the ';'-separated pattern
};

// What the dialog is asked, decoded from the record.
struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  HWND owner = 0;             // 0: no owner
  std::u16string title;       // empty: the dialog's own title
  std::u16string initialDir;  // empty: the current directory
  std::u16string fileName;    // preset name of the file-name field (may be empty)
  std::vector<FileFilter> filters;
  int filterIndex = 0;        // 0-based entry selected first (0 also when out of range)
  DWORD flags = 0;            // OFN_* as the caller set them
  std::u16string defaultExt;  // without dot; empty: none
  // The record as the caller handed it over, buffers included, for backends that
  // record what they were shown.
  const OPENFILENAMEA* record = nullptr;
};

struct FileDialogAnswer {
  DialogAnswer answer;
  // On a confirm, the chosen files as absolute paths (several only with
  // OFN_ALLOWMULTISELECT, all in one folder), with the default extension applied.
  std::vector<std::u16string> paths;
};

class FileDialogUi {
 public:
  virtual ~FileDialogUi() = default;
  // Shows the dialog modally and returns when it closes. A real dialog enforces
  // OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST and OFN_OVERWRITEPROMPT itself: it refuses the
  // choice and stays open, as the platform does.
  virtual FileDialogAnswer Show(const FileDialogRequest& request) = 0;
};

}  // namespace win32

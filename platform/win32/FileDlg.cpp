#include "platform/win32/FileDlg.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/win32/CodePage.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/FileDialogUi.h"
#include "platform/win32/UiBackend.h"
#include "platform/win32/Window.h"

namespace win32 {
namespace {

BOOL Fail(DWORD code) {
  SetCommDlgExtendedError(code);
  return FALSE;
}

std::u16string Text(const char* ansi) { return ansi ? FromAnsi(ansi) : std::u16string(); }

std::u16string Trimmed(std::u16string_view s) {
  const auto first = s.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  const auto last = s.find_last_not_of(u' ');
  return std::u16string(s.substr(first, last - first + 1));
}

// lpstrFilter: description NUL pattern NUL ... NUL. A description without its pattern
// at the end of the list is ignored, as the platform does.
std::vector<FileFilter> DecodeFilters(const char* list) {
  std::vector<FileFilter> filters;
  if (!list) return filters;
  for (const char* p = list; *p != '\0';) {
    const std::string_view description(p);
    p += description.size() + 1;
    if (*p == '\0') break;
    const std::string_view pattern(p);
    p += pattern.size() + 1;
    FileFilter f;
    f.description = FromAnsi(description);
    const std::u16string patterns = FromAnsi(pattern);
    for (std::size_t start = 0; start <= patterns.size();) {
      auto end = patterns.find(u';', start);
      if (end == std::u16string::npos) end = patterns.size();
      std::u16string one = Trimmed(std::u16string_view(patterns).substr(start, end - start));
      if (!one.empty()) f.patterns.push_back(std::move(one));
      start = end + 1;
    }
    filters.push_back(std::move(f));
  }
  return filters;
}

FileDialogRequest Decode(FileDialogKind kind, const OPENFILENAMEA& ofn) {
  FileDialogRequest r;
  r.kind = kind;
  r.owner = ofn.hwndOwner;
  r.title = Text(ofn.lpstrTitle);
  r.initialDir = Text(ofn.lpstrInitialDir);
  r.fileName = FromAnsi(std::string_view(ofn.lpstrFile, ::strnlen(ofn.lpstrFile, ofn.nMaxFile)));
  r.filters = DecodeFilters(ofn.lpstrFilter);
  if (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= r.filters.size()) {
    r.filterIndex = static_cast<int>(ofn.nFilterIndex) - 1;
  }
  r.flags = ofn.Flags;
  r.defaultExt = Text(ofn.lpstrDefExt);
  if (!r.defaultExt.empty() && r.defaultExt.front() == u'.') r.defaultExt.erase(0, 1);
  r.record = &ofn;
  return r;
}

struct SplitPath {
  std::u16string folder;  // "/" for the root
  std::u16string name;
};

SplitPath Split(const std::u16string& path) {
  const auto slash = path.rfind(u'/');
  if (slash == std::u16string::npos) return {u"", path};
  return {slash == 0 ? u"/" : path.substr(0, slash), path.substr(slash + 1)};
}

// The title buffer gets as much of the name as fits, cut at a character boundary.
void WriteTitle(OPENFILENAMEA& ofn, const std::u16string& name) {
  if (!ofn.lpstrFileTitle || ofn.nMaxFileTitle == 0) return;
  std::string bytes = ToAnsi(name);
  if (bytes.size() + 1 > ofn.nMaxFileTitle) {
    std::u16string cut = name;
    while (!cut.empty() && bytes.size() + 1 > ofn.nMaxFileTitle) {
      cut.pop_back();
      if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF) cut.pop_back();
      bytes = ToAnsi(cut);
    }
  }
  std::memcpy(ofn.lpstrFileTitle, bytes.data(), bytes.size());
  ofn.lpstrFileTitle[bytes.size()] = '\0';
}

WORD ClampWord(std::size_t v) { return v > 0xFFFF ? 0xFFFF : static_cast<WORD>(v); }

// Writes the chosen paths into the record's buffers as the platform lays them out.
BOOL Deliver(OPENFILENAMEA& ofn, const std::vector<std::u16string>& paths) {
  const bool multi = paths.size() > 1 && (ofn.Flags & OFN_ALLOWMULTISELECT);
  const SplitPath first = Split(paths.front());
  std::string out;
  WORD fileOffset = 0;
  WORD extension = 0;
  if (multi) {
    out = ToAnsi(first.folder);
    out.push_back('\0');
    fileOffset = ClampWord(out.size());
    for (const std::u16string& p : paths) {
      const SplitPath s = Split(p);
      // A file outside the first one's folder is given with its whole path.
      out += ToAnsi(s.folder == first.folder ? s.name : p);
      out.push_back('\0');
    }
    out.push_back('\0');
  } else {
    out = ToAnsi(paths.front());
    fileOffset = ClampWord(out.size() - ToAnsi(first.name).size());
    const auto dot = first.name.rfind(u'.');
    if (dot != std::u16string::npos) {
      extension = ClampWord(fileOffset + ToAnsi(first.name.substr(0, dot + 1)).size());
    }
    out.push_back('\0');
  }
  if (out.size() > ofn.nMaxFile) {
    // The caller learns the size it needs from the buffer's first two bytes.
    if (ofn.nMaxFile >= 2) {
      const WORD need = ClampWord(out.size());
      ofn.lpstrFile[0] = static_cast<char>(need & 0xFF);
      ofn.lpstrFile[1] = static_cast<char>(need >> 8);
    }
    return Fail(FNERR_BUFFERTOOSMALL);
  }
  std::memcpy(ofn.lpstrFile, out.data(), out.size());
  ofn.nFileOffset = fileOffset;
  ofn.nFileExtension = extension;
  if (!multi) WriteTitle(ofn, first.name);

  if (!(ofn.Flags & OFN_NOCHANGEDIR) && !first.folder.empty()) {
    std::error_code ec;  // a folder that went away meanwhile keeps the old directory
    std::filesystem::current_path(std::filesystem::path(first.folder), ec);
  }
  return TRUE;
}

BOOL Run(FileDialogKind kind, OPENFILENAMEA* lpofn) {
  SetCommDlgExtendedError(0);
  if (!lpofn || lpofn->lStructSize != kOpenFileNameSize) return Fail(CDERR_STRUCTSIZE);
  OPENFILENAMEA& ofn = *lpofn;
  if (!ofn.lpstrFile || ofn.nMaxFile == 0) return Fail(CDERR_INITIALIZATION);
  // Hooks and dialog templates have nothing to run on here; asked for without their
  // procedure or resource they fail as the platform does.
  if ((ofn.Flags & OFN_ENABLEHOOK) && !ofn.lpfnHook) return Fail(CDERR_NOHOOK);
  if (ofn.Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))
    return Fail(CDERR_FINDRESFAILURE);
  if (ofn.hwndOwner != 0 && !LookupWindow(ofn.hwndOwner)) return Fail(CDERR_DIALOGFAILURE);
  FileDialogUi* ui = CurrentUi().fileDialog;
  if (!ui) return Fail(CDERR_DIALOGFAILURE);

  const FileDialogAnswer a = ui->Show(Decode(kind, ofn));
  if (a.answer.result == FALSE) return Fail(a.answer.error);
  if (a.paths.empty() || a.paths.front().empty()) return Fail(FNERR_INVALIDFILENAME);
  return Deliver(ofn, a.paths);
}

}  // namespace

BOOL GetOpenFileNameA(OPENFILENAMEA* lpofn) { return Run(FileDialogKind::Open, lpofn); }
BOOL GetSaveFileNameA(OPENFILENAMEA* lpofn) { return Run(FileDialogKind::Save, lpofn); }

}  // namespace win32

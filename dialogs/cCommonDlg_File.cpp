// The open-file and save-file dialogs of cCommonDlg.
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "dialogs/DialogError.h"
#include "dialogs/cCommonDlg.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/FileDlg.h"

namespace {

// Largest file buffer the object builds, in characters. A larger MaxFileSize counts as a
// buffer that cannot be allocated: it would take gigabytes for one file name.
constexpr std::int32_t kMaxFileBuffer = 1 << 24;

// The chosen file out of the returned ANSI file buffer. The platform ends a single path
// with one NUL and leaves the rest of the buffer as it was (a longer preset name shows
// through behind it); a multiple selection is the folder, NUL, each name, NUL, and one
// more NUL. nFileOffset tells them apart: it points into the first text for a single
// path and just past its NUL for a multiple selection. Either way the result has no
// NUL at its end.
std::u16string ChosenFile(const std::string& buffer, win32::WORD fileOffset) {
  const std::size_t firstNul = buffer.find('\0');
  if (firstNul == std::string::npos) return win32::FromAnsi(buffer);
  if (fileOffset <= firstNul) return win32::FromAnsi(std::string_view(buffer).substr(0, firstNul));
  std::size_t end = buffer.find(std::string_view("\0\0", 2));
  if (end == std::string::npos) end = buffer.find_last_not_of('\0') + 1;
  return win32::FromAnsi(std::string_view(buffer).substr(0, end));
}

std::u16string TrimSpaces(const std::u16string& s) {
  const auto first = s.find_first_not_of(u' ');
  if (first == std::u16string::npos) return {};
  return s.substr(first, s.find_last_not_of(u' ') - first + 1);
}

}  // namespace

void cCommonDlg::ShowOpen() { ShowFileDialog(1); }

void cCommonDlg::ShowSave() { ShowFileDialog(2); }

void cCommonDlg::ShowFileDialog(std::int16_t action) {
  // Any error ends the operation silently, with the state it has reached.
  try {
    m_Action = action;
    m_ErrNumber = 0;

    const win32::HWND owner = OwnerWindow();
    if (m_MaxFileSize < 1) {
      throw DialogError(DialogErrorKind::OutOfMemory, "MaxFileSize below 1: no file buffer");
    }
    if (m_MaxFileSize > kMaxFileBuffer) {
      throw DialogError(DialogErrorKind::OutOfMemory, "MaxFileSize too large for a file buffer");
    }
    // File buffer: the preset name (at most MaxFileSize - 1 characters), then NULs up to
    // MaxFileSize characters. Title buffer: FileTitle and one NUL.
    const auto maxFile = static_cast<std::size_t>(m_MaxFileSize);
    std::u16string fileBuffer = m_FileName.substr(0, maxFile - 1);
    fileBuffer.resize(maxFile, u'\0');
    const std::u16string titleBuffer = m_FileTitle + u'\0';

    // ANSI copies of the record's texts, each NUL-terminated (std::string keeps one NUL
    // past its size). The platform writes into the file and title copies in place; each
    // is at least as long in bytes as the character count it is passed with.
    const std::string filter = win32::ToAnsi(m_DialogFilter);
    std::string file = win32::ToAnsi(fileBuffer);
    std::string title = win32::ToAnsi(titleBuffer);
    // A surrogate pair is two characters of the counts but can be one byte ("?" in 932
    // and 1252): NULs pad the copies so they always hold the bytes the counts promise.
    if (file.size() < maxFile) file.resize(maxFile, '\0');
    if (title.size() < titleBuffer.size()) title.resize(titleBuffer.size(), '\0');
    const std::string initialDir = win32::ToAnsi(m_InitDir);
    const std::string dialogTitle = win32::ToAnsi(m_DialogTitle);
    const std::string defaultExt = win32::ToAnsi(m_DefaultExt);

    win32::OPENFILENAMEA ofn;
    std::memset(&ofn, 0, sizeof ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<win32::DWORD>(static_cast<std::int32_t>(m_FilterIndex));
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<win32::DWORD>(m_MaxFileSize);
    ofn.lpstrFileTitle = title.data();
    ofn.nMaxFileTitle = static_cast<win32::DWORD>(titleBuffer.size());
    ofn.lpstrInitialDir = initialDir.c_str();
    ofn.lpstrTitle = dialogTitle.c_str();
    ofn.Flags = static_cast<win32::DWORD>(m_Flags);
    ofn.lpstrDefExt = defaultExt.c_str();
    ofn.lStructSize = win32::kOpenFileNameSize;

    win32::BOOL result = win32::FALSE;
    if (action == 1) {
      result = win32::GetOpenFileNameA(&ofn);
    } else if (action == 2) {
      result = win32::GetSaveFileNameA(&ofn);
    } else {
      return;
    }

    if (result == 0) {
      if (m_CancelError != False) {
        m_CancelButton = True;
        m_FileName.clear();
      }
      // A failed dialog (0 with an extended error) is told apart from a plain cancel.
      m_ErrNumber = ExtendedError();
    } else if (result == 1) {
      m_FileName = ChosenFile(file, ofn.nFileOffset);
      m_FileTitle = TrimSpaces(win32::FromAnsi(title));
    } else {
      m_ErrNumber = ExtendedError();
    }
  } catch (const std::exception&) {
    // Ends silently: the outcome is whatever the properties hold now.
  }
}

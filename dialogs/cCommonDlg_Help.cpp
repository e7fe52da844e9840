// The two help engines and the HelpKey set.
#include <cerrno>
#include <cstdlib>
#include <string>

#include "dialogs/DialogError.h"
#include "dialogs/cCommonDlg.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Help.h"

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

// Accepts a decimal integer with an optional sign and surrounding blanks. Anything
// else (the empty text, letters, fractions, digit groups) is a type mismatch; a number
// outside the 32-bit range is an overflow. The stored number is kept in both cases.
void cCommonDlg::HelpKey(const std::u16string& strNewHelpKey) {
  std::size_t begin = 0;
  std::size_t end = strNewHelpKey.size();
  while (begin < end && IsBlank(strNewHelpKey[begin])) ++begin;
  while (end > begin && IsBlank(strNewHelpKey[end - 1])) --end;
  std::string text;
  for (std::size_t i = begin; i < end; ++i) {
    const char16_t c = strNewHelpKey[i];
    const bool sign = i == begin && (c == u'-' || c == u'+');
    if (!sign && (c < u'0' || c > u'9')) {
      throw DialogError(DialogErrorKind::TypeMismatch, "HelpKey: not a number");
    }
    text.push_back(static_cast<char>(c));
  }
  const std::size_t signs = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (text.size() == signs)
    throw DialogError(DialogErrorKind::TypeMismatch, "HelpKey: not a number");
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
    throw DialogError(DialogErrorKind::Overflow, "HelpKey: number outside the 32-bit range");
  }
  m_HelpKey = static_cast<std::int32_t>(value);
}

void cCommonDlg::ShowHelp() {
  if (m_HelpFile.empty()) return;
  if (m_HelpCommand == 0) return;
  const std::string file = win32::ToAnsi(m_HelpFile);
  win32::WinHelpA(OwnerWindow(), file.c_str(), static_cast<win32::UINT>(m_HelpCommand),
                  static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m_HelpContext)));
  // The file name keeps only what its ANSI copy could carry.
  m_HelpFile = win32::FromAnsi(file);
}

void cCommonDlg::ShowHtmlHelp() {
  if (m_HtmlHelpFile.empty()) return;
  const std::string file = win32::ToAnsi(m_HtmlHelpFile);
  win32::HtmlHelpA(OwnerWindow(), file.c_str(), static_cast<win32::UINT>(m_HtmlHelpCommand),
                   static_cast<std::uintptr_t>(static_cast<std::uint32_t>(m_HtmlHelpContext)));
  m_HtmlHelpFile = win32::FromAnsi(file);
}

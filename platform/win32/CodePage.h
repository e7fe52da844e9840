#pragma once
// The system's ANSI code page: the byte encoding of every text handed to an "A" call
// of the layer (file dialogs, colour and font dialogs, help engines) and of the text
// files. It defaults to the user's locale: UTF-8 (file names on Linux are UTF-8
// bytes), 932 where the locale names Shift_JIS, UTF-8 in the C/POSIX locale so that
// Japanese texts survive. Programs and tests may set another one (932, 1252, ...).
// Conversions go through glibc's iconv.
#include <string>
#include <string_view>

#include "platform/win32/Types.h"

namespace win32 {

constexpr UINT CP_UTF8 = 65001;

// The code page in force (65001 UTF-8, 932 Shift_JIS, 1252 Western, ...).
UINT GetACP();
// Makes `cp` the code page of all later conversions. A code page iconv does not know
// leaves the current one in place and returns false.
bool SetAnsiCodePage(UINT cp);
// The code page the user's locale names (LC_ALL, LC_CTYPE, LANG), by the rules above.
UINT LocaleAnsiCodePage();

// UTF-16 to ANSI bytes over the whole length (embedded NULs kept). A character the
// code page cannot represent, and a lone surrogate, becomes the default char '?'.
std::string ToAnsi(std::u16string_view text);
// ANSI bytes to UTF-16 over the whole length (embedded NULs kept). A byte sequence
// that is not valid in the code page becomes U+FFFD, one per offending byte.
std::u16string FromAnsi(std::string_view bytes);

}  // namespace win32

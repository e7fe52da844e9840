#pragma once
// The one UTF-8 conversion of the toolkit: file names on Linux are bytes, UTF-8 by
// convention, and the system's texts are UTF-16. Decoding is strict: an overlong form,
// an encoded surrogate, a code point above U+10FFFF, a stray continuation byte or a
// sequence cut short becomes U+FFFD (one per maximal invalid part, as Unicode
// recommends), so no malformed byte ever turns into a path character such as "/".
#include <string>
#include <string_view>

namespace forms {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; every malformed part becomes U+FFFD.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace forms

#pragma once
// The one UTF-8 conversion of the toolkit: file names on Linux are bytes, UTF-8 by
// convention, and the system's texts are UTF-16. Decoding is strict: an overlong form,
// an encoded surrogate, a code point above U+10FFFF, a stray continuation byte or a
// sequence cut short becomes U+FFFD (one per maximal invalid part, as Unicode
// recommends), so no malformed byte ever turns into a path character such as "/".
#include <string>
#include <string_view>

namespace forms {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD, except U+DC80 to U+DCFF,
// which give back the byte that FromFileName kept in them.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; every malformed part becomes U+FFFD.
std::u16string FromUtf8(std::string_view bytes);

// A file name's bytes to UTF-16 that ToUtf8 turns back into the same bytes: as FromUtf8,
// but each byte of a malformed part is kept as U+DC00 + the byte (U+DC80 to U+DCFF), so
// a name in Latin-1 or EUC-JP on the disk is still opened and written by its own name.
// These stand-ins are never ASCII, so no malformed byte becomes "/" here either.
std::u16string FromFileName(std::string_view bytes);

// Text for the user: each byte kept by FromFileName shows as U+FFFD.
std::u16string ShownName(std::u16string text);

}  // namespace forms

#include "platform/win32/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace win32 {
namespace {

// iconv names of the code pages the layer is asked for most; others are tried as
// "CP<n>", which glibc knows for the Windows and DOS code pages.
std::string IconvName(UINT cp) {
  switch (cp) {
    case CP_UTF8: return "UTF-8";
    case 932: return "CP932";
    case 20127: return "ASCII";
    case 20932:
    case 51932: return "EUC-JP";
    case 28591: return "ISO-8859-1";
    case 28605: return "ISO-8859-15";
    case 50220: return "ISO-2022-JP";
    default: return "CP" + std::to_string(cp);
  }
}

// Code pages whose bytes 0x00-0x7F are exactly ASCII, so pure ASCII text can skip iconv.
bool AsciiCompatible(UINT cp) {
  return cp == CP_UTF8 || cp == 932 || cp == 1252 || cp == 20127 || cp == 28591 || cp == 28605 ||
         (cp >= 1250 && cp <= 1258) || cp == 936 || cp == 949 || cp == 950;
}

// One open conversion descriptor pair per code page, reused across calls.
struct Converter {
  UINT cp = 0;
  iconv_t to = reinterpret_cast<iconv_t>(-1);    // UTF-16LE -> cp
  iconv_t from = reinterpret_cast<iconv_t>(-1);  // cp -> UTF-16LE

  ~Converter() { Close(); }
  void Close() {
    if (to != reinterpret_cast<iconv_t>(-1)) iconv_close(to);
    if (from != reinterpret_cast<iconv_t>(-1)) iconv_close(from);
    to = from = reinterpret_cast<iconv_t>(-1);
  }
  bool Open(UINT newCp) {
    const std::string name = IconvName(newCp);
    iconv_t t = iconv_open(name.c_str(), "UTF-16LE");
    if (t == reinterpret_cast<iconv_t>(-1)) return false;
    iconv_t f = iconv_open("UTF-16LE", name.c_str());
    if (f == reinterpret_cast<iconv_t>(-1)) {
      iconv_close(t);
      return false;
    }
    Close();
    to = t;
    from = f;
    cp = newCp;
    return true;
  }
};

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

Converter& Current() {
  static Converter conv = [] {
    Converter c;
    if (!c.Open(LocaleAnsiCodePage())) c.Open(CP_UTF8);
    return c;
  }();
  return conv;
}

bool IsAscii(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}
bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

UINT LocaleAnsiCodePage() {
  const char* locale = nullptr;
  for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v != nullptr && *v != '\0') {
      locale = v;
      break;
    }
  }
  if (locale == nullptr) return CP_UTF8;
  // The code set is what follows the dot, up to an optional "@modifier".
  std::string name(locale);
  const auto dot = name.find('.');
  if (dot == std::string::npos) return CP_UTF8;
  std::string codeset = Lower(name.substr(dot + 1, name.find('@', dot) - dot - 1));
  codeset.erase(std::remove(codeset.begin(), codeset.end(), '-'), codeset.end());
  codeset.erase(std::remove(codeset.begin(), codeset.end(), '_'), codeset.end());
  if (codeset == "sjis" || codeset == "shiftjis" || codeset == "cp932" || codeset == "windows31j" ||
      codeset == "mskanji") {
    return 932;
  }
  return CP_UTF8;
}

UINT GetACP() { return Current().cp; }

bool SetAnsiCodePage(UINT cp) {
  Converter& c = Current();
  if (cp == c.cp) return true;
  return c.Open(cp);
}

std::string ToAnsi(std::u16string_view text) {
  Converter& c = Current();
  if (AsciiCompatible(c.cp) && IsAscii(text)) return std::string(text.begin(), text.end());

  iconv(c.to, nullptr, nullptr, nullptr, nullptr);
  std::string out;
  out.resize(text.size() * 4 + 8);
  // iconv's interface takes char** even for input it only reads.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
  size_t inLeft = text.size() * sizeof(char16_t);
  char* dst = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(c.to, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      const size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // EILSEQ (no such character in the code page, or a lone surrogate) or EINVAL (a
    // high surrogate at the very end): the default char stands for one code point.
    if (outLeft == 0) {
      const size_t used = static_cast<size_t>(dst - out.data());
      out.resize(out.size() * 2);
      dst = out.data() + used;
      outLeft = out.size() - used;
    }
    *dst++ = '?';
    --outLeft;
    char16_t unit;
    std::copy_n(in, sizeof unit, reinterpret_cast<char*>(&unit));
    size_t skip = sizeof(char16_t);
    if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 2 * sizeof(char16_t)) {
      char16_t next;
      std::copy_n(in + sizeof unit, sizeof next, reinterpret_cast<char*>(&next));
      if (next >= 0xDC00 && next <= 0xDFFF) skip = 2 * sizeof(char16_t);
    }
    in += skip;
    inLeft -= skip;
    iconv(c.to, nullptr, nullptr, nullptr, nullptr);
  }
  // Flush a stateful encoding (ISO-2022-JP ends in ASCII mode).
  for (;;) {
    if (iconv(c.to, nullptr, nullptr, &dst, &outLeft) != static_cast<size_t>(-1)) break;
    const size_t used = static_cast<size_t>(dst - out.data());
    out.resize(out.size() * 2);
    dst = out.data() + used;
    outLeft = out.size() - used;
  }
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

std::u16string FromAnsi(std::string_view bytes) {
  Converter& c = Current();
  if (AsciiCompatible(c.cp) && IsAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());

  iconv(c.from, nullptr, nullptr, nullptr, nullptr);
  // Every byte gives at most one UTF-16 unit, except a 4-byte UTF-8 sequence (two units).
  std::u16string out(bytes.size() + 4, u'\0');
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size();
  char* dst = reinterpret_cast<char*>(out.data());
  size_t outLeft = out.size() * sizeof(char16_t);
  auto used = [&] { return (out.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t); };
  auto grow = [&] {
    const size_t u = used();
    out.resize(out.size() * 2);
    dst = reinterpret_cast<char*>(out.data() + u);
    outLeft = (out.size() - u) * sizeof(char16_t);
  };
  while (inLeft > 0) {
    if (iconv(c.from, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      grow();
      continue;
    }
    // An invalid or truncated sequence: one replacement character per offending byte.
    if (outLeft < sizeof(char16_t)) grow();
    const char16_t bad = 0xFFFD;
    std::copy_n(reinterpret_cast<const char*>(&bad), sizeof bad, dst);
    dst += sizeof bad;
    outLeft -= sizeof bad;
    ++in;
    --inLeft;
    iconv(c.from, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used());
  return out;
}

}  // namespace win32

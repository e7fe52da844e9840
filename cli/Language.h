#pragma once
// The language of the tool's messages: Japanese when the locale is Japanese, else
// English.
#include <string>

namespace cli {

// True when the first of LC_ALL, LC_MESSAGES and LANG that is set (and not empty)
// starts with "ja".
bool JapaneseLocale();

// `ja` or `en` by the locale.
inline std::string Say(const std::string& ja, const std::string& en) {
  return JapaneseLocale() ? ja : en;
}

}  // namespace cli

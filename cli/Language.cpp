/*
 * Decides the message language once per process from the environment, so a later change to the
 * variables has no effect.
 */
#include "cli/Language.h"

#include <cstdlib>
#include <cstring>

namespace cli {

bool JapaneseLocale() {
  static const bool japanese = [] {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      if (value != nullptr && *value != '\0') return std::strncmp(value, "ja", 2) == 0;
    }
    return false;
  }();
  return japanese;
}

}  // namespace cli

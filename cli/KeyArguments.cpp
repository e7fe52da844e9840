/*
 * Checks the background options of a scan as typed and turns them into the options the scanner
 * takes. ToKeyOptions goes through them one by one and stops at the first bad value with a
 * UsageError, so a result is returned only when all of them hold. ParseColour does the colours and
 * reports failure by its return value, leaving the message to its caller.
 */
#include "cli/KeyArguments.h"

#include <cctype>

#include "cli/Failure.h"
#include "cli/Language.h"

namespace cli {
namespace {

// Never returns, so the code after a failed check may rely on the value being good.
[[noreturn]] void Bad(const std::string& option, const std::string& ja, const std::string& en) {
  throw UsageError(Say(option + " の値が正しくありません: " + ja, option + ": " + en));
}

}  // namespace

// Leaves rgb alone when it returns false. "white" must be in lower case, while hex digits may be
// in either.
bool ParseColour(const std::string& text, std::uint32_t& rgb) {
  if (text == "white") {
    rgb = scan::kWhite;
    return true;
  }
  if (text.size() != 7 || text[0] != '#') return false;
  std::uint32_t v = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    if (c >= '0' && c <= '9') {
      // Each digit moves the earlier ones up four bits, so red ends in the highest of three bytes:
      // "#FF8000" gives 0xFF8000. Six digits cannot overflow 32 bits.
      v = v * 16 + static_cast<std::uint32_t>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
      v = v * 16 + static_cast<std::uint32_t>(c - 'a' + 10);
    } else {
      return false;
    }
  }
  rgb = v;
  return true;
}

scan::KeyOptions ToKeyOptions(const KeyArguments& a) {
  scan::KeyOptions o;
  if (!a.keys.empty()) {
    // Given colours replace the default keys instead of adding to them; without --key the defaults
    // stay.
    o.keys.clear();
    for (const std::string& k : a.keys) {
      std::uint32_t rgb = 0;
      if (!ParseColour(k, rgb))
        Bad("--key", "「" + k + "」は #RRGGBB か white で指定してください。",
            "'" + k + "' is neither #RRGGBB nor white.");
      o.keys.push_back(rgb);
    }
  }
  // A channel runs from 0 to 255, so a larger distance would have no meaning; 0 asks for an exact
  // match.
  if (a.tolerance < 0 || a.tolerance > 255)
    Bad("--tolerance", "0 から 255 までの数にしてください。", "give a number from 0 to 255.");
  o.tolerance = a.tolerance;
  if (a.alphaBelow < 0 || a.alphaBelow > 255)
    Bad("--alpha-below", "0 から 255 までの数にしてください。", "give a number from 0 to 255.");
  o.alphaBelow = a.alphaBelow;
  if (a.background != "key" && a.background != "border")
    Bad("--background", "key か border を指定してください。", "give key or border.");
  o.borderOnly = a.background == "border";
  if (a.minIsland < 0)
    Bad("--min-island", "0 以上の数にしてください。", "give a number of 0 or more.");
  o.minIsland = a.minIsland;
  if (a.fillHoles < 0)
    Bad("--fill-holes", "0 以上の数にしてください。", "give a number of 0 or more.");
  o.fillHoles = a.fillHoles;
  o.allRows = a.allRows;
  return o;
}

}  // namespace cli

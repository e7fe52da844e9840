#pragma once
// A form's font attributes.
#include <string>

#include "platform/forms/Types.h"

namespace forms {

struct Font {
  std::u16string Name;
  Currency Size = 90000;  // points ×10,000 (90000 = 9 pt)
  Boolean Bold = False;
  Boolean Italic = False;
  Boolean Underline = False;
  Boolean Strikethrough = False;
};

bool operator==(const Font& a, const Font& b);

}  // namespace forms

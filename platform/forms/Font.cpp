/*
 * Two fonts are equal when all six attributes match, the name compared exactly, case included.
 */
#include "platform/forms/Font.h"

namespace forms {

bool operator==(const Font& a, const Font& b) {
  return a.Name == b.Name && a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic &&
         a.Underline == b.Underline && a.Strikethrough == b.Strikethrough;
}

}  // namespace forms

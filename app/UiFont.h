#pragma once
// The design-time font of the system's windows: a proportional Gothic face at 9 points,
// so every caption fits its label at the window's fixed layout.
#include "platform/forms/Font.h"

namespace app {

inline forms::Font UiFont() {
  forms::Font font;
  font.Name = u"IPAPGothic";
  font.Size = 90000;
  return font;
}

}  // namespace app

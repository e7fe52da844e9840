#include "examples/shaper/ShapedForm.h"

#include "platform/forms/App.h"

namespace shaperdemo {

ShapedForm::ShapedForm() {
  Caption(u"shaper");
  SetClientSize(9600, 7200);  // 640 x 480 pixels: the part of the bitmap that shows
  StartUpPosition(forms::StartUpPositionKind::CenterScreen);
}

// A shaped window has no close box of its own, so a click ends the program.
void ShapedForm::Form_Click() { forms::End(); }

}  // namespace shaperdemo

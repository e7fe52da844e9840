#include "shape/TestRgn.h"

#include "shape/RgnShaper.h"

namespace shape {

TestRgn::TestRgn() {
  Caption(u"TestRgn");
  BackColor(0x00FF0000);      // blue, where the picture does not reach
  SetClientSize(8640, 6990);  // 576 x 466 pixels at 15 twips per pixel
  StartUpPosition(forms::StartUpPositionKind::WindowsDefault);
}

void TestRgn::Form_Click() {
  Hide();  // stays loaded, with its picture and its region
  RgnShaper::ReleaseRgn();
}

}  // namespace shape

/*
 * Lays out the progress window at a provisional size, which a scan then changes to fit its bitmap.
 */
#include "app/RgnStart.h"

#include "app/UiFont.h"
#include "platform/forms/Types.h"

namespace app {

RgnStart::RgnStart() : Label1(*this), Picture1(*this) {
  Caption(u"リージョン作成中");
  MinButton(forms::False);
  MaxButton(forms::False);
  StartUpPosition(forms::StartUpPositionKind::WindowsDefault);
  SetClientSize(4050, 2880);
  Font(UiFont());

  Label1.Caption(u"以下のビットマップに対するリージョンを作成します");
  Label1.Move(120, 120, 3975, 255);
  Label1.TabIndex(0);
  Picture1.ScaleMode(3);
  // The box takes the picture's size, and the scan works out the window's size from the box.
  Picture1.AutoSize(forms::True);
  Picture1.Move(120, 360, 3855, 2415);
  Picture1.TabIndex(1);
}

void RgnStart::Form_QueryUnload(std::int16_t& Cancel, std::int16_t /*UnloadMode*/) {
  Cancel = forms::True;
}

}  // namespace app

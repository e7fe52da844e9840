#pragma once
// Backend interface of the colour dialog (UiBackend::colorDialog).
#include "platform/win32/ColorDlg.h"
#include "platform/win32/CommDlgError.h"

namespace win32 {

class ColorDialogUi {
 public:
  virtual ~ColorDialogUi() = default;
  // Shows the dialog for a record that ChooseColorA has checked (lpCustColors points
  // to sixteen colours). On a confirm the backend writes rgbResult and may rewrite the
  // custom colours; on a cancel or failure it leaves the record as it was.
  virtual DialogAnswer ChooseColor(CHOOSECOLORA& cc) = 0;
};

}  // namespace win32

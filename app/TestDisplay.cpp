// The test display of the main window: the bitmap's shape on the preview window.
//
// Pieces of MainForm this command builds on (see app/MainForm.h):
//   ScanBitmap()            throws forms::PictureError / ScanOverflow, leaves the hourglass
//   Runs, RunCount          the runs of the last scan
//   ReportMissingInput()    the missing-input message
//   ReportCommandFailure()  inside a catch block: default pointer, error message box
//   TestRgnForm()           the preview window, to be defined here (testRgn_ holds it)
// Clicks arrive through RunCommand, so a click during the scan's message pass is ignored
// and nothing thrown here reaches the toolkit.
#include "app/MainForm.h"

namespace app {

void MainForm::Command4_Click() {}

}  // namespace app

// The test display of the main window: the bitmap's shape on the preview window.
#include "app/MainForm.h"

namespace app {

void MainForm::Command4_Click() {}

}  // namespace app

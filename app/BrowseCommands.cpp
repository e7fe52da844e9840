// The browse commands of the main window: each fills its path field from a file dialog.
#include "app/MainForm.h"

namespace app {

void MainForm::Command1_Click() {}

void MainForm::Command2_Click() {}

}  // namespace app

#pragma once
// The print dialog backend on Qt's print dialog (Qt Print Support). A machine without
// printers still shows the dialog, with printing to a file.

namespace qtk {

// Makes Qt's print dialog the layer's print dialog (UiBackend::printDialog).
void InstallPrintDialogUi();

}  // namespace qtk

#pragma once
// The open-file and save-file dialog backend on Qt's own (non-native) file dialog.

namespace qtk {

// Makes Qt's file dialog the layer's file dialog (UiBackend::fileDialog).
void InstallFileDialogUi();

}  // namespace qtk

#pragma once
// The colour dialog backend on Qt's colour dialog.

namespace qtk {

// Makes Qt's colour dialog the layer's colour dialog (UiBackend::colorDialog).
void InstallColorDialogUi();

}  // namespace qtk

#pragma once
// The font dialog backend on Qt's font dialog, with the text colour list and the size
// limits of the platform's font dialog added.

namespace qtk {

// Makes Qt's font dialog the layer's font dialog (UiBackend::fontDialog).
void InstallFontDialogUi();

}  // namespace qtk

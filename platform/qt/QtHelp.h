#pragma once
// The help engines on this desktop: the help file is handed to the desktop's viewer
// for its kind of file (xdg-open), as one argument and never through a shell. Where
// no launcher exists, nothing happens.

namespace qtk {

// Makes the desktop viewer the layer's help engines (UiBackend::help).
void InstallHelpUi();

}  // namespace qtk

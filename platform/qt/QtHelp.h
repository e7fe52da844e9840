#pragma once
// The help engines on this desktop: the help file is handed to the desktop's viewer
// for its kind of file (xdg-open), as one absolute path and never through a shell.
// Where no launcher exists, or it finds no viewer, the page shows in the program's own
// help window (QtHelpWindow.h). A file that does not exist shows nothing.

namespace qtk {

// Makes the desktop viewer the layer's help engines (UiBackend::help).
void InstallHelpUi();

}  // namespace qtk

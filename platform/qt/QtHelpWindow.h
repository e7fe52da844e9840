#pragma once
// The program's own help window, for when the desktop has no viewer for a help file or
// its viewer fails: one window, reused by every help call, showing an HTML (or plain
// text) page with its title from <title>, its links followed inside the window, back and
// forward, and a search of the page.
#include <QString>

namespace qtk {

// Where the page opens.
enum class HelpPlace {
  Top,     // the start of the page
  Anchor,  // the anchor named by the context number (top when there is none)
  Search,  // the start, with the search field ready
};

// Shows `file` (an absolute path of an existing file) in the help window, raising the
// window when it is open already. `anchor` names the anchor for HelpPlace::Anchor.
// Returns false, showing nothing, for a file that is no text (a binary help format).
bool ShowHelpWindow(const QString& file, HelpPlace place, const QString& anchor);
// Closes the help window if it is open.
void CloseHelpWindow();

}  // namespace qtk

#pragma once
// What the demo reports after a dialog: the lines for standard output (eight per
// dialog, "<What>: Action=n" first; scripts read them, so they keep their form) and the
// lines for the window, which add the colour as #RRGGBB and, after a file dialog, the
// chosen file.
#include <cstdint>
#include <string>
#include <vector>

class cCommonDlg;

namespace demo {

// The eight lines written to standard output.
std::vector<std::u16string> OutputLines(const std::u16string& what, const cCommonDlg& dlg);
// The lines shown in the window (FileName and FileTitle when `what` is "Action" and
// the number was 1 or 2).
std::vector<std::u16string> WindowLines(const std::u16string& what, const cCommonDlg& dlg);

// "0x00BBGGRR" as the object stores it, and "#RRGGBB" as colour pickers show it.
std::u16string ColorRefText(std::int32_t color);
std::u16string HtmlColorText(std::int32_t color);
// The name part of a path (what the file dialog writes as the file's title); empty for
// a multiple selection, whose parts are separated by NUL.
std::u16string TitleOf(const std::u16string& fileName);

}  // namespace demo

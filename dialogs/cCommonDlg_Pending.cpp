// Temporary definitions of the members that the colour, font, print, help and action
// sources provide, so the object links while those sources are being written. Whoever
// writes cCommonDlg_Color.cpp, _Font.cpp, _Printer.cpp, _Help.cpp and _Action.cpp owns
// this file from then on and deletes each definition here as its real one lands
// (and this file when it is empty).
#include <charconv>
#include <string>

#include "dialogs/DialogError.h"
#include "dialogs/cCommonDlg.h"

void cCommonDlg::ShowColor() { (void)OwnerWindow(); }
void cCommonDlg::ShowFont() { (void)OwnerDC(); }
void cCommonDlg::ShowPrinter() { m_Action = 5; m_ErrNumber = 0; }
void cCommonDlg::ShowHelp() {}
void cCommonDlg::ShowHtmlHelp() {}

void cCommonDlg::HelpKey(const std::u16string& strNewHelpKey) {
  std::string text;
  for (char16_t c : strNewHelpKey) {
    if (c > 0x7F) throw DialogError(DialogErrorKind::TypeMismatch, "HelpKey: not a number");
    text.push_back(static_cast<char>(c));
  }
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range)
    throw DialogError(DialogErrorKind::Overflow, "HelpKey: number out of range");
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw DialogError(DialogErrorKind::TypeMismatch, "HelpKey: not a number");
  m_HelpKey = value;
}

void cCommonDlg::Action(std::int16_t intNewAction) {
  m_Action = intNewAction;
  switch (intNewAction) {
    case 1: ShowOpen(); break;
    case 2: ShowSave(); break;
    case 3: ShowColor(); break;
    case 4: ShowFont(); break;
    case 5: ShowPrinter(); break;
    case 6: ShowHelp(); break;
    default: break;
  }
}

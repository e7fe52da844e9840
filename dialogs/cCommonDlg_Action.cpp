// Starting a dialog by its action number.
#include "dialogs/cCommonDlg.h"

// Stores the number whatever it is, then runs the operation it names (1 open, 2 save,
// 3 colour, 4 font, 5 print, 6 help); an error of that operation reaches the caller.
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

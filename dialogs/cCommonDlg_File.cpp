#include "dialogs/cCommonDlg.h"

// FIXME: the file dialogs are being written; until then they only record the action.
void cCommonDlg::ShowOpen() { ShowFileDialog(1); }
void cCommonDlg::ShowSave() { ShowFileDialog(2); }
void cCommonDlg::ShowFileDialog(std::int16_t action) {
  m_Action = action;
  m_ErrNumber = 0;
}

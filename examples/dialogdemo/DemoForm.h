#pragma once
// The demo window "ダイアログ デモ": one button per dialog of cCommonDlg, a check box for
// CancelError, a field and a button that start a dialog by its Action number, and the
// outcome properties shown after each dialog (and written to standard output, one
// "Name=value" per line, eight lines per dialog).
#include <string>

#include "dialogs/cCommonDlg.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace demo {

class DemoForm : public forms::Form {
 public:
  DemoForm();

  forms::CommandButton ColorButton;
  forms::CommandButton FontButton;
  forms::CommandButton PrintButton;
  forms::CommandButton HelpButton;
  forms::CommandButton HtmlHelpButton;
  forms::CheckBox CancelErrorCheck;  // the object's CancelError before every dialog
  forms::Label ActionLabel;
  forms::TextBox ActionText;
  forms::CommandButton ActionButton;
  forms::Label ColorLabel;
  forms::PictureBox ColorSwatch;  // painted in the colour the object holds
  forms::Label Report;            // the outcome, one property per line, wrapped to fit

  // The object, for a look at its properties.
  const cCommonDlg& Dialog() const { return dlg_; }

 private:
  // The object is made once and keeps its properties from one dialog to the next.
  cCommonDlg& OwnedDialog();
  // Runs one dialog; shows what it reports, or the error it raised.
  template <typename F>
  void Run(const char16_t* what, F&& show);
  void ShowReport(const std::u16string& what);

  cCommonDlg dlg_;
  bool ownerSet_ = false;
};

}  // namespace demo

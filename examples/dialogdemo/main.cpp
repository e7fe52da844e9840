// A small program that shows every dialog of the common dialog object from a button and
// prints what each reports: a starting point for programs that use cCommonDlg.
#include "examples/dialogdemo/DemoForm.h"
#include "platform/qt/Toolkit.h"

int main(int argc, char** argv) {
  qtk::Toolkit toolkit(argc, argv);
  demo::DemoForm form;
  return toolkit.Run(form);
}

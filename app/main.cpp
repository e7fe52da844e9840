// The program: the Qt toolkit and the main window.
#include "app/MainForm.h"
#include "platform/qt/Toolkit.h"

int main(int argc, char** argv) {
  qtk::Toolkit toolkit(argc, argv);
  app::MainForm form;
  return toolkit.Run(form);
}

// The creation command: scan the bitmap of Text2, write its runs to the project file
// named in Text1, report the end of the work.
#include "app/MainForm.h"
#include "app/Messages.h"
#include "platform/forms/FileIdentity.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Types.h"
#include "rgnfile/RgpWriter.h"

namespace app {

void MainForm::Command3_Click() {
  if (Text1.Text().empty() || Text2.Text().empty()) {
    ReportMissingInput();
    return;
  }
  try {
    // The bitmap is never the output, under whatever name: refused before any work.
    const std::u16string bitmap = Text2.Text();
    forms::RefuseSameFile(Text1.Text(), bitmap);
    ScanBitmap();
    // The path is read again after the scan; this reading is the one used.
    const std::u16string project = Text1.Text();
    forms::RefuseSameFile(project, bitmap);
    rgnfile::WriteRgpFile(project, Runs.get(), RunCount, 1);
  } catch (...) {
    ReportCommandFailure();
    return;
  }
  MousePointer(forms::MousePointerKind::Default);
  forms::MsgBox(kFinished, forms::MsgBoxStyle::OkOnly | forms::MsgBoxStyle::Information, kCaption);
}

}  // namespace app

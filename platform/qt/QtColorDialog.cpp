#include "platform/qt/QtColorDialog.h"

#include <QApplication>
#include <QColorDialog>

#include "platform/qt/QtConvert.h"
#include "platform/win32/ColorDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace qtk {
namespace {

class QtColorDialogUi final : public win32::ColorDialogUi {
 public:
  win32::DialogAnswer ChooseColor(win32::CHOOSECOLORA& cc) override {
    if (!qApp) return win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE);
    // Qt keeps one process-wide set of custom colours: load the caller's table into it
    // for this dialog and hand the user's back on a confirm.
    for (int i = 0; i < win32::kCustomColorCount; ++i) {
      QColorDialog::setCustomColor(i, ToQColor(cc.lpCustColors[i]));
    }
    QColorDialog dialog(ToQColor(win32::InitialColor(cc)), QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("色の設定"));
    // Qt's own dialog on every desktop: it is the one that shows the custom colours.
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted) return win32::DialogAnswer::Cancelled();
    cc.rgbResult = FromQColor(dialog.selectedColor());
    for (int i = 0; i < win32::kCustomColorCount; ++i) {
      cc.lpCustColors[i] = FromQColor(QColorDialog::customColor(i));
    }
    return win32::DialogAnswer::Confirmed();
  }
};

}  // namespace

void InstallColorDialogUi() {
  static QtColorDialogUi ui;
  win32::CurrentUi().colorDialog = &ui;
}

}  // namespace qtk

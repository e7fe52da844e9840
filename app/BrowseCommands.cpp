// The browse commands of the main window: each fills its path field from a file dialog
// of its own dialog object, owned by the main window and opening in the current
// directory of the moment.
#include <cstdint>
#include <string>

#include "app/MainForm.h"
#include "app/Messages.h"
#include "dialogs/cCommonDlg.h"
#include "platform/forms/App.h"
#include "platform/forms/MsgBox.h"
#include "platform/win32/CommDlgError.h"
#include "platform/win32/FileDlg.h"

namespace app {
namespace {

// Explorer-style, long names, no read-only box, several files allowed, and a typed path
// whose folder does not exist refused by the dialog.
constexpr std::int32_t kBrowseFlags = static_cast<std::int32_t>(
    win32::OFN_HIDEREADONLY | win32::OFN_ALLOWMULTISELECT | win32::OFN_PATHMUSTEXIST |
    win32::OFN_EXPLORER | win32::OFN_LONGNAMES);
static_assert(kBrowseFlags == 0x280A04);

enum class BrowseKind { Save, Open };

// A dialog that failed (rather than being cancelled) tells the user why the field
// stays as it was. `errNumber` is the object's ErrNumber: 32767 - the extended error.
std::u16string BrowseFailureMessage(std::int32_t errNumber) {
  if (errNumber == 32767 - static_cast<std::int32_t>(win32::FNERR_BUFFERTOOSMALL)) {
    return u"選択したファイルのパスが長すぎるため、入力できません。";
  }
  return u"ファイルを選択する画面を表示できませんでした。";
}

// Shows one browse dialog; the chosen path replaces `field`'s text, a dialog without a
// file leaves it as it was.
void Browse(MainForm& form, forms::TextBox& field, BrowseKind kind, const char16_t* title,
            const char16_t* filterText) {
  cCommonDlg dlg;
  dlg.Form(&form);
  dlg.DialogTitle(title);
  std::u16string filter = filterText;
  dlg.Filter(filter);
  dlg.FilterIndex(1);
  dlg.Flags(kBrowseFlags);
  dlg.InitDir(forms::CurDir());
  dlg.CancelError(cCommonDlg::True);
  if (kind == BrowseKind::Save) {
    dlg.ShowSave();
  } else {
    dlg.ShowOpen();
  }
  if (dlg.CancelButton() != cCommonDlg::False) {
    if (dlg.ErrNumber() != 0) {
      forms::MsgBox(BrowseFailureMessage(dlg.ErrNumber()),
                    forms::MsgBoxStyle::OkOnly | forms::MsgBoxStyle::Critical, kCaption);
    }
    return;
  }
  field.Text(dlg.FileName());
}

}  // namespace

void MainForm::Command1_Click() {
  Browse(*this, Text1, BrowseKind::Save, u"ファイルの保存",
         u"リージョンプロジェクト(*.rgp)|*.rgp|");
}

void MainForm::Command2_Click() {
  Browse(*this, Text2, BrowseKind::Open, u"ファイルを開く", u"ビットマップ(*.bmp)|*.bmp|");
}

}  // namespace app

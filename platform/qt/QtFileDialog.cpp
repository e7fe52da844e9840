#include "platform/qt/QtFileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtWindows.h"
#include "platform/win32/FileDialogUi.h"
#include "platform/win32/UiBackend.h"

namespace qtk {
namespace {

using win32::FileDialogKind;

// The platform dialog's rules for a typed or chosen name, checked before the dialog
// may close: a refused name shows why and keeps the dialog open.
class FileDialog final : public QFileDialog {
 public:
  FileDialog(QWidget* parent, const win32::FileDialogRequest& request)
      : QFileDialog(parent), kind_(request.kind), flags_(request.flags) {}

  const QStringList& Accepted() const { return accepted_; }

  void accept() override {
    const QStringList files = Typed();
    if (files.isEmpty()) return;
    // A folder typed or chosen opens it.
    if (files.size() == 1 && QFileInfo(files.front()).isDir()) {
      setDirectory(files.front());
      if (QLineEdit* edit = NameEdit()) edit->clear();
      return;
    }
    const QStringList chosen = kind_ == FileDialogKind::Save ? QStringList{files.front()} : files;
    for (const QString& file : chosen) {
      const QFileInfo info(file);
      const bool folderMustExist = flags_ & (win32::OFN_PATHMUSTEXIST | win32::OFN_FILEMUSTEXIST);
      if (folderMustExist && !QFileInfo(info.absolutePath()).isDir()) {
        Warn(QStringLiteral("%1\nパスが存在しません。\nパスが正しいかどうかを確認してください。")
                 .arg(QDir::toNativeSeparators(file)));
        return;
      }
      if (info.isDir()) {
        Warn(QStringLiteral("%1\nはフォルダです。ファイル名を指定してください。").arg(info.fileName()));
        return;
      }
      if ((flags_ & win32::OFN_FILEMUSTEXIST) && !info.exists()) {
        Warn(QStringLiteral("%1\nファイルが見つかりません。\nファイル名が正しいかどうかを確認してください。")
                 .arg(info.fileName()));
        return;
      }
      if (kind_ == FileDialogKind::Save && (flags_ & win32::OFN_OVERWRITEPROMPT) && info.exists() &&
          !Ask(QStringLiteral("%1 は既に存在します。\n上書きしますか?").arg(info.fileName()))) {
        return;
      }
      if (kind_ == FileDialogKind::Open && (flags_ & win32::OFN_CREATEPROMPT) && !info.exists() &&
          !Ask(QStringLiteral("%1\nこのファイルは存在しません。\n作成しますか?").arg(info.fileName()))) {
        return;
      }
    }
    accepted_ = chosen;
    QDialog::accept();
  }

 private:
  QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

  // The names in the file name field, as the platform's dialog reads its field: one
  // name, or several in double quotes; relative to the folder shown; the default
  // extension added to a name without one. The field follows the selection in the
  // list, so it holds the user's choice either way.
  QStringList Typed() const {
    QLineEdit* edit = NameEdit();
    const QString text = edit ? edit->text().trimmed() : QString();
    if (text.isEmpty()) return {};
    QStringList names;
    if (text.contains(u'"')) {
      const QStringList tokens = text.split(u'"');
      for (qsizetype i = 1; i < tokens.size(); i += 2) {
        if (!tokens[i].isEmpty()) names << tokens[i];
      }
    } else {
      names << text;
    }
    QStringList paths;
    for (QString name : names) {
      if (name == u'~' || name.startsWith(QStringLiteral("~/"))) name.replace(0, 1, QDir::homePath());
      QString path = QDir::cleanPath(directory().absoluteFilePath(name));
      const QFileInfo info(path);
      if (!defaultSuffix().isEmpty() && !info.isDir() && !info.fileName().contains(u'.')) {
        path += u'.' + defaultSuffix();
      }
      paths << path;
    }
    return paths;
  }
  void Warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
  }
  bool Ask(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::NoButton, this);
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.exec();
    return box.clickedButton() == yes;
  }

  FileDialogKind kind_;
  win32::DWORD flags_;
  QStringList accepted_;
};

// "desc (*.a *.b)": Qt takes the patterns from the parentheses at the end; with the
// details hidden it shows the description exactly as the caller wrote it.
QString NameFilter(const win32::FileFilter& f) {
  QStringList patterns;
  for (const std::u16string& p : f.patterns) patterns << ToQString(p);
  if (patterns.isEmpty()) patterns << QStringLiteral("*");
  return ToQString(f.description) + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

class QtFileDialogUi final : public win32::FileDialogUi {
 public:
  win32::FileDialogAnswer Show(const win32::FileDialogRequest& request) override {
    if (!qApp) return {win32::DialogAnswer::Failed(win32::CDERR_DIALOGFAILURE), {}};
    QWidget* parent = WidgetFor(request.owner);
    if (!parent) parent = QApplication::activeWindow();

    FileDialog dialog(parent, request);
    // Qt's own dialog on every desktop, so that it behaves the same everywhere and the
    // rules above are the ones that apply.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);  // asked above, by the flags
    const bool save = request.kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    const bool multi = !save && (request.flags & win32::OFN_ALLOWMULTISELECT);
    if (!save && (request.flags & win32::OFN_FILEMUSTEXIST)) {
      dialog.setFileMode(multi ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
      dialog.setFileMode(QFileDialog::AnyFile);
      if (multi) {
        // Several existing files may be picked while a new name can still be typed.
        for (auto* view : dialog.findChildren<QAbstractItemView*>()) {
          if (view->objectName() == QStringLiteral("listView") ||
              view->objectName() == QStringLiteral("treeView")) {
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
          }
        }
      }
    }
    dialog.setWindowTitle(request.title.empty()
                              ? (save ? QStringLiteral("名前を付けて保存") : QStringLiteral("開く"))
                              : ToQString(request.title));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("ファイルの場所:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("ファイル名(&N):"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("ファイルの種類:"));
    dialog.setLabelText(QFileDialog::Accept, save ? QStringLiteral("保存(&S)") : QStringLiteral("開く(&O)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("キャンセル"));

    QStringList filters;
    for (const win32::FileFilter& f : request.filters) filters << NameFilter(f);
    if (!filters.isEmpty()) {
      dialog.setNameFilters(filters);
      dialog.selectNameFilter(filters.at(request.filterIndex));
    }
    const QString initialDir = ToQString(request.initialDir);
    dialog.setDirectory(!initialDir.isEmpty() && QFileInfo(initialDir).isDir() ? initialDir
                                                                              : QDir::currentPath());
    if (!request.defaultExt.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExt));
    if (!request.fileName.empty()) dialog.selectFile(ToQString(request.fileName));

    if (dialog.exec() != QDialog::Accepted || dialog.Accepted().isEmpty()) {
      return {win32::DialogAnswer::Cancelled(), {}};
    }
    win32::FileDialogAnswer answer{win32::DialogAnswer::Confirmed(), {}};
    for (const QString& file : dialog.Accepted()) {
      answer.paths.push_back(FromQString(QFileInfo(file).absoluteFilePath()));
    }
    return answer;
  }
};

}  // namespace

void InstallFileDialogUi() {
  static QtFileDialogUi ui;
  win32::CurrentUi().fileDialog = &ui;
}

}  // namespace qtk
